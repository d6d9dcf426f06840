#pragma once

// A ring round the object in one colour of the canvas's palette. On objects with an outline the
// ring stays a vector path painted by a private colour fill (so it draws and exports like a
// colour fill of the ring); elsewhere the ring mask is filled with the colour. The one border
// whose opacity setting acts on its plane.
//
// Threads: renders read a copy of the colour's components, swapped whole whenever the handle or
// its colour changes.

#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/filters/MNFilterColorSlot.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <memory>

class MNColorHandle;

class MNColorBorderFilter : public MNBaseBorderFilter, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The new border's colour: single-precision (0.75, 0, 0, 1).
    static constexpr float kDefaultRed = 0.75f;

    // false: a handle on a new colour of the style's palette (a free colour without one) set to
    // the default colour, made without change recording; true: nothing, for a copy or the
    // decoder.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_ColorBorder"; }
    bool hasOpacitySetting() const override { return true; }

    // --- The colour
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported to the change manager.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    // Sets the handle's colour, for code that holds a platform colour.
    void setColor(const platform::Color& color);
    // The colour as renders see it; clear without a colour.
    platform::Color renderedColor() const;
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    // A border per palette colour, in order of usage, up to the maximum.
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const override;
    void postProcessAfterLoadingFromFile() override;

    // --- Painting the ring
    // Keeps one private colour fill as the plane's draw modifier, given the border's colour.
    void alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
        const PathPlanePointer& plane, const RepresentationPointer& representation, MNCompositor& compositor,
        const std::shared_ptr<MNBaseObject>& object) override;
    // Fills the ring mask with the colour (the plane's opacity carries the border's opacity).
    void
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    void installDefaultColorHandle();
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();

    MNFilterColorSlot m_color;
};
