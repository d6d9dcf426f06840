#pragma once

// Filters whose parameters are all 32-bit floats, listed once as
// `static constexpr std::array<FloatParameter, N> kFloatParameters` in archive order: that list
// drives the archive, the decoding and the copy on top of the shared parameter machinery
// (MNParameterSnapshotFilter). `Filter` is the concrete filter class (the undo target); `Base`
// the filter class it extends (MNBaseFilter or a base of a filter family).
//
// A setter: `void setSize(float v) { setParameter("size", &Values::size, v); }`.

#include "core/filters/MNParameterSnapshotFilter.h"

#include <memory>
#include <string_view>

template <class Filter, class Values, class Base = MNBaseFilter>
class MNFloatParameterFilter : public MNParameterSnapshotFilter<Filter, Values, Base> {
    using Shared = MNParameterSnapshotFilter<Filter, Values, Base>;

public:
    using FloatParameter = typename Shared::template StoredNumber<float>;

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
            this->copyParametersTo(*made);
        return made;
    }

protected:
    void encodeParameters(platform::KeyedArchiver& coder) const { this->encodeNumbers(coder, Filter::kFloatParameters); }
    // A missing key or one that is not a number reads 0, unless the filter names what such a key
    // reads (`static float missingFloatParameter(std::string_view key)`). A filter that names its
    // editors' ranges (`static void holdToEditorRanges(Values&)`) has the values read held to them.
    void decodeParameters(platform::KeyedUnarchiver& coder)
    {
        Values read;
        this->decodeNumbers(coder, read, Filter::kFloatParameters, [](std::string_view key) {
            if constexpr (requires { Filter::missingFloatParameter(key); })
                return float(Filter::missingFloatParameter(key));
            else
                return 0.f;
        });
        if constexpr (requires { Filter::holdToEditorRanges(read); })
            Filter::holdToEditorRanges(read);
        this->storeParameters([&](Values& v) {
            for (const FloatParameter& p : Filter::kFloatParameters)
                v.*(p.field) = read.*(p.field);
        });
    }
};
