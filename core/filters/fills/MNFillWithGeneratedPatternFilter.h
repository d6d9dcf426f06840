#pragma once

// Fills an object with a generated pattern (stripes, a grid, a checkerboard and the other
// kinds). It composites the object's content planes into one image, hands it to the pattern as
// the mask to paint into, and keeps the result as one bitmap plane; when every content plane is
// a path, a combine plane clips the bitmap with them in vector form (an image's bitmap already
// carries the mask). Shadow, glow and other effect planes of earlier filters are left alone.
//
// The inspector shows a pop-up of the kinds, then the chosen pattern's own editors; choosing
// another kind replaces the pattern with that kind's defaults.
//
// Threads: renders read the pattern through a snapshot the main thread swaps whole; the pattern
// renders from its own snapshot with a random sequence of the render's own.

#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/paint/MNGeneratedPatternDelegate.h"

#include <memory>
#include <mutex>

class MNBaseGeneratedPattern;

class MNFillWithGeneratedPatternFilter : public MNBaseFillFilter, public MNGeneratedPatternDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new fill starts with rounded rectangles.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_FillWithGeneratedPattern"; }

    // --- Parameters
    const std::shared_ptr<MNBaseGeneratedPattern>& generatedPattern() const { return m_generatedPattern; }
    // Undoable, reported as a collection change under "generatedPattern"; the inspector
    // rebuilds its editors.
    void setGeneratedPattern(const std::shared_ptr<MNBaseGeneratedPattern>& pattern);
    // The place of the pattern's kind in the list of kinds; -1 for none.
    std::int64_t patternIndex() const;
    // A new pattern of the kind at the index with its defaults; an index outside the list
    // changes nothing.
    void setPatternIndex(std::int64_t index);

    // --- Host of the pattern
    std::shared_ptr<platform::UndoManager> undoManagerForGeneratedPattern(const MNBaseGeneratedPattern&) const override;
    void generatedPatternDidChange(const MNBaseGeneratedPattern&) override { markUsersDirty(); }

    // --- Filter answers
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The planes the fill paints over: the object's mask, fill, inner path, whole-image effect
    // and combine planes.
    static constexpr std::uint32_t kFilledPlaneTypeFlags = 0x1 | 0x2 | 0x4 | 0x100000 | 0x200000;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Gives the copy a copy of the pattern.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    void attachPattern(const std::shared_ptr<MNBaseGeneratedPattern>& pattern);
    static void detachPattern(const std::shared_ptr<MNBaseGeneratedPattern>& pattern);
    std::shared_ptr<MNBaseGeneratedPattern> renderPattern() const;

    std::shared_ptr<MNBaseGeneratedPattern> m_generatedPattern;
    mutable std::mutex m_renderPatternMutex;
    std::shared_ptr<MNBaseGeneratedPattern> m_renderPattern;
};
