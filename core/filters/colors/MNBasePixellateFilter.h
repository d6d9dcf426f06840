#pragma once

// What the two pixellations share: the cell size `scale` in canvas points before effects
// scaling (a new filter's suits the object: 5 at 200 points of its smaller side, 1 ... 50), the
// guard (no plane unless the scale is above 0), the editor row and the image filter's inputs
// (cells of scale x effects scaling x image scale pixels, centred on the image).

#include "core/filters/colors/MNBaseImageEffectFilter.h"

#include <array>

struct MNPixellateFilterValues {
    float scale = 0;
};

template <class Filter>
class MNBasePixellateFilter : public MNBaseImageEffectFilter<Filter, MNPixellateFilterValues> {
public:
    using Values = MNPixellateFilterValues;
    using FloatParameter = typename MNFloatParameterFilter<Filter, Values>::FloatParameter;
    static constexpr std::array<FloatParameter, 1> kFloatParameters{{{"scale", &Values::scale}}};

    float scale() const { return this->parameterValue(&Values::scale); }
    // Undoable, reported under "scale"; users of the style are marked dirty.
    void setScale(float value) { this->setParameter("scale", &Values::scale, value); }

    std::string categoryNameKey() const override { return "_Pixelate"; }
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override
    {
        MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
        setScale(float(
            MNBaseFilter::
                initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                    5, 1, 50, 0, 200, object.get())));
    }
    platform::ValueArray propertyEditDictionaries() const override
    {
        auto rows = MNBaseFilter::propertyEditDictionaries();
        rows.push_back(MNFilterParameterSupport::sliderRowWithText("scale", 1, 50, Filter::scaleRowText(), true));
        return rows;
    }

    static std::shared_ptr<platform::imaging::Filter> imageFilter(const Values& values,
                                                                 const std::shared_ptr<MNImageDescriptor>& image,
                                                                 double imageScale, float effectsScaling,
                                                                 const platform::Rect&)
    {
        auto filter = MNBaseImageEffectFilter<Filter, Values>::namedImageFilter(Filter::kImageFilterName);
        if (!filter || !image)
            return filter;
        const platform::Size size = image->size();
        filter->setValueForKey(MNBaseImageEffectFilter<Filter, Values>::scaledLength(values.scale, effectsScaling, imageScale),
                               "inputScale");
        filter->setValueForKey(platform::imaging::FilterVector{size.width / 2, size.height / 2}, "inputCenter");
        return filter;
    }
};
