#pragma once

// What filters whose parameters are plain numbers share: the numbers live in one immutable
// snapshot (`Values`, a plain struct of floats) that a render takes once at its start; the filter
// lists them once, as `static constexpr std::array<FloatParameter, N> kFloatParameters` in
// archive order, and that list drives the undoable setters' reports, the archive, the decoding
// and the copy. `Filter` is the concrete filter class (the undo target); `Base` the filter class
// it extends (MNBaseFilter or a base of a filter family).
//
// A setter: `void setSize(float v) { setParameter("size", &Values::size, v); }`.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/MNFilterParameterSupport.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <cmath>
#include <memory>

template <class Filter, class Values, class Base = MNBaseFilter>
class MNFloatParameterFilter : public Base {
public:
    struct FloatParameter {
        const char* key; // property, archive and change-report key
        float Values::*field;
    };

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Base::encodeWithCoder(coder);
        encodeParameters(coder);
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        Base::initWithCoder(coder);
        decodeParameters(coder);
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(Base::copy());
        if (made)
            copyParametersTo(*made);
        return made;
    }

protected:
    float parameterValue(float Values::*field) const { return m_parameters.current().get()->*field; }
    // The values a render reads, taken once.
    std::shared_ptr<const Values> parameterSnapshot() const { return m_parameters.current(); }
    // Heard after every change of the numbers (a setter, an undo, decoding), before the users of
    // the style are marked dirty: state derived from the numbers is renewed here.
    virtual void floatParametersDidChange() {}

    // Undoable as one step and reported under `key`; users of the style are marked dirty. An
    // equal value (two values that are not numbers count as equal) does nothing.
    void setParameter(const char* key, float Values::*field, float value)
    {
        const float old = parameterValue(field);
        if (MNFilterParameterSupport::sameFloat(old, value))
            return;
        this->template changeParameter<Filter>(
            key, platform::Value(old), platform::Value(value),
            [key, field, old](Filter& f) { static_cast<MNFloatParameterFilter&>(f).setParameter(key, field, old); },
            [&] {
                m_parameters.edit([&](Values& p) { p.*field = value; });
                floatParametersDidChange();
            });
    }
    // Stores the numbers as they are, without undo or reports (defaults of a new filter).
    template <class Edit>
    void storeParameters(Edit&& edit)
    {
        m_parameters.edit(std::forward<Edit>(edit));
        floatParametersDidChange();
    }

    void encodeParameters(platform::KeyedArchiver& coder) const
    {
        const auto values = parameterSnapshot();
        for (const FloatParameter& p : Filter::kFloatParameters)
            coder.encodeFloat((*values).*(p.field), p.key);
    }
    // A missing key or one that is not a number reads 0, unless the filter names what such a key
    // reads (`static float missingFloatParameter(std::string_view key)`).
    void decodeParameters(platform::KeyedUnarchiver& coder)
    {
        Values read;
        for (const FloatParameter& p : Filter::kFloatParameters) {
            const float value = coder.containsValueForKey(p.key) ? coder.decodeFloat(p.key) : NAN;
            if (value == value)
                read.*(p.field) = value;
            else if constexpr (requires { Filter::missingFloatParameter(p.key); })
                read.*(p.field) = Filter::missingFloatParameter(p.key);
            else
                read.*(p.field) = 0.f;
        }
        storeParameters([&](Values& v) {
            for (const FloatParameter& p : Filter::kFloatParameters)
                v.*(p.field) = read.*(p.field);
        });
    }
    void copyParametersTo(Filter& made) const
    {
        for (const FloatParameter& p : Filter::kFloatParameters)
            static_cast<MNFloatParameterFilter&>(made).setParameter(p.key, p.field, parameterValue(p.field));
    }

private:
    MNFilterParameterSnapshot<Values> m_parameters;
};
