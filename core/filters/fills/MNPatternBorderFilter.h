#pragma once

// A ring round the object tiled with an image pattern: always a picture (the ring mask of the
// border base) through which the pattern is drawn, stretched by `xStretch` and `yStretch`
// (multiples of the tile's own size) and shifted by `xPhase` and `yPhase` (canvas points,
// times the object's effects scaling). The tiling starts at the border picture's corner. The
// pattern's anchor and stretch are edited on the canvas through the pattern editor; copies
// share the pattern object.
//
// While the user drags the object and its passes are slow, the pattern is drawn at the
// lowered scale of the object's representation.
//
// Threads: renders read a snapshot of the pattern and the four numbers that the main thread
// replaces whole after every change.

#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptorDelegate.h"

#include <memory>

class MNPattern;

class MNPatternBorderFilter : public MNBaseBorderFilter, public MNPatternSingleObjectToolsModeAdaptorDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Stretch 1 for every instance; a new border (not a copy or a decoded one) takes a preset
    // tile at random.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_PatternBorder"; }
    bool supportsBorderPathPlane() const override { return false; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }

    // --- Parameters
    const std::shared_ptr<MNPattern>& pattern() const { return m_pattern; }
    // Undoable; not reported (the pattern is not animated).
    void setPattern(const std::shared_ptr<MNPattern>& pattern);
    // Undoable and reported; stretches within 0.01 ... 10, phases within 0 ... 500 (what the
    // editors offer). A stretch that is not a positive number reads 1, a phase that is not a
    // number 0.
    double xStretch() const { return values()->xStretch; }
    void setXStretch(double stretch);
    double yStretch() const { return values()->yStretch; }
    void setYStretch(double stretch);
    double xPhase() const { return values()->xPhase; }
    void setXPhase(double phase);
    double yPhase() const { return values()->yPhase; }
    void setYPhase(double phase);

    static constexpr double kSmallestStretch = 0.01;
    static constexpr double kLargestStretch = 10;
    static constexpr double kLargestPhase = 500;

    platform::ValueArray propertyEditDictionaries() const override;
    // Draws the tiles through the ring mask at the representation's scale.
    void
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object) override;

    // --- Holder of the pattern editor. With M the object's canvas mask rect and e its effects
    // scaling: the anchor is M.origin + phase x e; a tile is patternSize x stretch x e long.
    std::shared_ptr<MNPattern> currentlySelectedPatternForAdaptor(const Adaptor&) const override { return m_pattern; }
    void assignNewPatternFromAdaptor(const std::shared_ptr<MNPattern>& pattern, const Adaptor&) override { setPattern(pattern); }
    std::shared_ptr<MNObjectsContainer> objectsContainerForPatternAdaptor(const Adaptor&) const override;
    bool supportsPatternGeometry() const override { return true; }
    platform::Point canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const override;
    void setNewPatternAnchorPointForAdaptorForAssociatedBaseObject(platform::Point point, const Adaptor&, const EditedObject&) override;
    double xPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const override;
    void setXPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&, const EditedObject&) override;
    double yPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const override;
    void setYPatternStretchLengthForAdaptorForAssociatedBaseObject(double length, const Adaptor&, const EditedObject&) override;
    EditedObject associatedBaseObjectForPatternAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override;
    std::optional<bool> isStillValidForPatternAdaptor() const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    struct Values {
        std::shared_ptr<MNPattern> pattern;
        double xStretch = 1;
        double yStretch = 1;
        double xPhase = 0;
        double yPhase = 0;
    };
    std::shared_ptr<const Values> values() const { return m_values.current(); }
    void setNumber(const char* key, double Values::*field, double value, void (MNPatternBorderFilter::*setter)(double));
    static double stretchInRange(double stretch);
    static double phaseInRange(double phase);

    std::shared_ptr<MNPattern> m_pattern;
    MNFilterParameterSnapshot<Values> m_values;
};
