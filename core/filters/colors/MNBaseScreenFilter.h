#pragma once

// What the two screens share (the CMYK halftone and the black-and-white dot screen): the screen
// width in canvas points before effects scaling (a new filter's suits the object: 10 at 200
// points of its smaller side, 1 ... 30) and the sharpness (0.66 for a new filter), their editor
// rows and the image filter's inputs. There is no guard: a width of 0 still makes a picture.

#include "core/filters/colors/MNBaseImageEffectFilter.h"

#include <array>

struct MNScreenFilterValues {
    float width = 0;
    float sharpness = 0;
};

template <class Filter>
class MNBaseScreenFilter : public MNBaseImageEffectFilter<Filter, MNScreenFilterValues> {
    using Parent = MNBaseImageEffectFilter<Filter, MNScreenFilterValues>;

public:
    using Values = MNScreenFilterValues;
    using FloatParameter = typename MNFloatParameterFilter<Filter, Values>::FloatParameter;
    static constexpr std::array<FloatParameter, 2> kFloatParameters{
        {{"width", &Values::width}, {"sharpness", &Values::sharpness}}};

    float width() const { return this->parameterValue(&Values::width); }
    float sharpness() const { return this->parameterValue(&Values::sharpness); }
    // Undoable, reported under their names; users of the style are marked dirty.
    void setWidth(float value) { this->setParameter("width", &Values::width, value); }
    void setSharpness(float value) { this->setParameter("sharpness", &Values::sharpness, value); }

    std::string categoryNameKey() const override { return "_Halftone"; }
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override
    {
        MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
        setWidth(float(
            MNBaseFilter::
                initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                    10, 1, 30, 0, 200, object.get())));
        setSharpness(0.66f);
    }
    platform::ValueArray propertyEditDictionaries() const override
    {
        auto rows = MNBaseFilter::propertyEditDictionaries();
        rows.push_back(MNFilterParameterSupport::sliderRow("width", 1, 30, "_Size", true));
        rows.push_back(MNFilterParameterSupport::sliderRow("sharpness", 0, 1, "_Sharpness"));
        return rows;
    }

    static MNFilterEffectPass::Variation effectVariation(const Values&, float) { return {}; }
    static std::shared_ptr<platform::imaging::Filter> imageFilter(const Values& values, const std::shared_ptr<MNImageDescriptor>&,
                                                                 double imageScale, float effectsScaling,
                                                                 const platform::Rect&)
    {
        auto filter = Parent::namedImageFilter(Filter::kImageFilterName);
        if (!filter)
            return filter;
        filter->setValueForKey(Parent::scaledLength(values.width, effectsScaling, imageScale), "inputWidth");
        filter->setValueForKey(double(values.sharpness), "inputSharpness");
        filter->setValueForKey(platform::imaging::FilterVector{0, 0}, "inputCenter");
        return filter;
    }
};
