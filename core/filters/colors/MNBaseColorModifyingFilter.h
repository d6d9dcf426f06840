#pragma once

// The family of filters that change the colours of everything an object has rendered before them
// in its style, colour by colour: colour controls, hue adjust, invert, replace colour. Vector
// content stays vector: a path plane gets the filter's colour modification as a colour modifier
// that applies when the plane draws; only bitmap and combine planes are recoloured pixel by
// pixel, and only when the object's content changed.
//
// The modification a plane or a recolouring uses is an immutable state of the filter (its
// numbers and colour with the change magic number drawn for them), renewed on every change; the
// filter's own colour operation reads the current state. Caches of modified colours and
// gradients compare the change magic number.
//
// Threads: edits on the main thread; the render hook on the compositor's thread; the colour
// operation and the states from any thread.

#include "core/model/MNBaseFilter.h"
#include "core/render/MNColorModifier.h"

#include <atomic>
#include <memory>
#include <mutex>

class MNBaseColorModifyingFilter : public MNBaseFilter, public MNColorModifier {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- The colour modification
    bool isColorModifier() const override { return true; }
    // The current state's change (the base changes nothing).
    void colorModifyRedGreenBlueAlpha(double* red, double* green, double* blue, double* alpha) const override;
    std::int64_t changeMagicNumberForCaches() const override { return changeMagicNumber(); }
    // The modification as it is now, immutable.
    std::shared_ptr<MNColorModifier> colorModifierState() const;

    std::int64_t changeMagicNumber() const { return m_changeMagicNumber.load(std::memory_order_acquire); }
    // A plain store (copies keep their original's number); the state is made again.
    void setChangeMagicNumber(std::int64_t number);
    // Draws a new number (never the previous one) from the process's thread-safe generator and
    // makes the state again.
    void updateChangeMagicNumber();

    // --- Class answers
    std::int32_t filterType() const override { return 4; }
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override { return "_Color"; }
    std::int32_t defaultFilterPlacement() const override { return 0; }

    // Takes over every plane drawn so far: path planes stay paths carrying the modification,
    // bitmap and combine planes become recoloured bitmap planes (no image in wireframe mode).
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    std::shared_ptr<platform::Object> copy() const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // The immutable state of the modification with the given number; the base's changes nothing.
    virtual std::shared_ptr<MNColorModifier> makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const;
    // Makes the state again with the current number (after a change that keeps the number).
    void renewColorModifierState();

private:
    std::atomic<std::int64_t> m_changeMagicNumber{0};
    mutable std::mutex m_stateLock;
    mutable std::shared_ptr<MNColorModifier> m_state;
};
