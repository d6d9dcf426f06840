#pragma once

// What the blur filters share about their numbers: the float parameters live in one immutable
// snapshot (`Values`, a plain struct of floats) that a render takes once at its start; the filter
// lists them once, as `static constexpr std::array<FloatParameter, N> kFloatParameters` in
// archive order, and that list drives the undoable setters' reports, the archive, the decoding
// and the copy. `Filter` is the concrete filter class (the undo target).
//
// A setter: `void setSize(float v) { setParameter("size", &Values::size, v); }`.

#include "core/filters/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"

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
    };

protected:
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
    // A missing key or one that is not a number reads 0.
    void decodeParameters(platform::KeyedUnarchiver& coder)
    {
        Values read;
        for (const FloatParameter& p : Filter::kFloatParameters)
            read.*(p.field) = MNBlurFilterSupport::decodedFloat(coder, p.key);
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
