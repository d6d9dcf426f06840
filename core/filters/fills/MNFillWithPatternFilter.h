#pragma once

// Fills an object with a tiled image pattern, stretched (`xStretch`, `yStretch`: multiples of
// the tile's own size) and shifted (`xPhase`, `yPhase`: canvas points before the object's
// effects scaling). It paints one bitmap covering all received planes and clips it with them.
// The pattern is placed and stretched on the canvas through the pattern editor, for which the
// fill is the holder.
//
// Threads: renders read a snapshot of the pattern and the four numbers that the main thread
// replaces whole after every change.

#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptorDelegate.h"

#include <memory>
#include <mutex>

class MNPattern;

class MNFillWithPatternFilter : public MNBaseFillFilter, public MNPatternSingleObjectToolsModeAdaptorDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Stretch 0.5 for every new instance; a new fill (not a copy or a decoded one) also takes
    // the default preset.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_FillWithPattern"; }

    // --- Parameters (undoable)
    const std::shared_ptr<MNPattern>& pattern() const { return m_pattern; }
    // Undo only (no change report); the pattern object is shared, never copied.
    void setPattern(const std::shared_ptr<MNPattern>& pattern);
    double xStretch() const { return m_xStretch; }
    void setXStretch(double stretch);
    double yStretch() const { return m_yStretch; }
    void setYStretch(double stretch);
    double xPhase() const { return m_xPhase; }
    void setXPhase(double phase);
    double yPhase() const { return m_yPhase; }
    void setYPhase(double phase);

    // The smallest stretch a document may give (0 would make the tiles vanish or divide by
    // zero).
    static constexpr double kMinimumStretch = 0.01;

    // --- Filter answers
    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // --- Holder of the pattern editor
    std::shared_ptr<MNPattern> currentlySelectedPatternForAdaptor(const Adaptor&) const override { return m_pattern; }
    void assignNewPatternFromAdaptor(const std::shared_ptr<MNPattern>& pattern, const Adaptor&) override { setPattern(pattern); }
    std::shared_ptr<MNObjectsContainer> objectsContainerForPatternAdaptor(const Adaptor&) const override;
    bool supportsPatternGeometry() const override { return true; }
    // With T the object's canvas mask rect and e its effects scaling: (T.x + xPhase·e,
    // T.y + yPhase·e); a tile is patternSize·stretch·e long.
    platform::Point canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const override;
    void setNewPatternAnchorPointForAdaptorForAssociatedBaseObject(platform::Point point, const Adaptor&, const EditedObject&) override;
    double xPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const override;
    void setXPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&, const EditedObject&) override;
    double yPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const override;
    void setYPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&, const EditedObject&) override;
    EditedObject associatedBaseObjectForPatternAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override;
    std::optional<bool> isStillValidForPatternAdaptor() const override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Shares the pattern.
    std::shared_ptr<platform::Object> copy() const override;

private:
    struct Values {
        std::shared_ptr<MNPattern> pattern;
        double xStretch, yStretch, xPhase, yPhase;
    };
    Values values() const;
    void refreshValues();
    void changeNumber(double& field, double value, std::string_view key, void (MNFillWithPatternFilter::*setter)(double));
    // The object's canvas mask rect and effects scaling (zero rect and 1 without object).
    static platform::Rect maskRectOfObject(const EditedObject& object);
    static double effectsScalingOfObject(const EditedObject& object);

    std::shared_ptr<MNPattern> m_pattern;
    double m_xStretch = 0.5;
    double m_yStretch = 0.5;
    double m_xPhase = 0;
    double m_yPhase = 0;
    mutable std::mutex m_valuesMutex;
    Values m_values{nullptr, 0.5, 0.5, 0, 0};
};
