#pragma once

// What the blur filters share about their numbers: the float parameters live in one immutable
// snapshot (`Values`, a plain struct of floats) that a render takes once at its start; the filter
// lists them once, as `static constexpr std::array<FloatParameter, N> kFloatParameters` in
// archive order, and that list drives the undoable setters' reports, the archive, the decoding
// and the copy. `Filter` is the concrete filter class (the undo target). The class answers every
// blur shares are given here too.
//
// A setter: `void setSize(float v) { setParameter("size", &Values::size, v); }`.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/filters/effects/MNFilterEffectPass.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <memory>

template <class Filter, class Values>
class MNBaseBlurFilter : public MNBaseFilter {
public:
    struct FloatParameter {
        const char* key; // property, archive and change-report key
        float Values::*field;
        // What an archive without the key (or with one that is not a number) reads.
        float absentValue = 0;
    };

    // --- What every blur answers
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override { return MNBlurFilterSupport::kCategoryNameKey; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        encodeParameters(coder);
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        decodeParameters(coder);
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(MNBaseFilter::copy());
        if (made)
            copyParametersTo(*made);
        return made;
    }

protected:
    // The effect pass for this filter with its row of variations and its image step.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> runEffectPass(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const MNFilterEffectPass::Variation& variation, const MNFilterEffectPass::ImageStep& step)
    {
        return MNFilterEffectPass::
            runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                std::static_pointer_cast<MNBaseFilter>(this->shared_from_this()), representation, contentsScale,
                compositor, dirtyContent, dirtyGeometry, renderingMode, variation, step);
    }

    float parameterValue(float Values::*field) const { return m_parameters.current().get()->*field; }
    // The values a render reads, taken once.
    std::shared_ptr<const Values> parameterSnapshot() const { return m_parameters.current(); }

    // Undoable as one step and reported under `key`; users of the style are marked dirty. An
    // equal value (two values that are not numbers count as equal) does nothing.
    void setParameter(const char* key, float Values::*field, float value)
    {
        const float old = parameterValue(field);
        if (MNBlurFilterSupport::sameFloat(old, value))
            return;
        this->template changeParameter<Filter>(
            key, platform::Value(old), platform::Value(value),
            [key, field, old](Filter& f) { static_cast<MNBaseBlurFilter&>(f).setParameter(key, field, old); },
            [&] { m_parameters.edit([&](Values& p) { p.*field = value; }); });
    }

    void encodeParameters(platform::KeyedArchiver& coder) const
    {
        const auto values = parameterSnapshot();
        for (const FloatParameter& p : Filter::kFloatParameters)
            coder.encodeFloat((*values).*(p.field), p.key);
    }
    // A missing key or one that is not a number reads the parameter's absent value.
    void decodeParameters(platform::KeyedUnarchiver& coder)
    {
        Values read;
        for (const FloatParameter& p : Filter::kFloatParameters) {
            const float value = coder.containsValueForKey(p.key) ? coder.decodeFloat(p.key) : p.absentValue;
            read.*(p.field) = value == value ? value : p.absentValue;
        }
        m_parameters.edit([&](Values& v) {
            for (const FloatParameter& p : Filter::kFloatParameters)
                v.*(p.field) = read.*(p.field);
        });
    }
    void copyParametersTo(Filter& made) const
    {
        for (const FloatParameter& p : Filter::kFloatParameters)
            static_cast<MNBaseBlurFilter&>(made).setParameter(p.key, p.field, parameterValue(p.field));
    }

private:
    MNFilterParameterSnapshot<Values> m_parameters;
};
