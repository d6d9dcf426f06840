#pragma once

// Shared by the tests of the colour, mask and stylise filters: factories of every filter, a filter
// added the way the style adds a user's, and number lookups through key-value coding.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/colors/MNColorControlFilter.h"
#include "core/filters/colors/MNDotScreenFilter.h"
#include "core/filters/colors/MNHalftoneFilter.h"
#include "core/filters/colors/MNHexagonalPixellateFilter.h"
#include "core/filters/colors/MNHueAdjustFilter.h"
#include "core/filters/colors/MNInvertFilter.h"
#include "core/filters/colors/MNPageCurlFilter.h"
#include "core/filters/colors/MNPixellateFilter.h"
#include "core/filters/colors/MNPosterizeFilter.h"
#include "core/filters/colors/MNReplaceColorFilter.h"
#include "core/filters/colors/MNRubberStampMaskFilter.h"

#include <cmath>
#include <functional>
#include <string>

namespace colortest {

using namespace filltest;
using Factory = std::function<std::shared_ptr<MNBaseFilter>()>;

template <class T> Factory factory()
{
    return [] { return std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<T>()); };
}

template <class T> std::shared_ptr<T> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

inline float floatOf(const platform::Value& value)
{
    if (auto f = value.asFloat())
        return *f;
    if (auto d = value.asDouble())
        return float(*d);
    return NAN;
}

inline std::string stringOf(const platform::Value& value)
{
    auto s = value.asString();
    return s ? *s : std::string();
}

// Every filter of the three families, new.
inline std::vector<Factory> allFilters()
{
    return {factory<MNColorControlFilter>(), factory<MNHueAdjustFilter>(),     factory<MNInvertFilter>(),
            factory<MNReplaceColorFilter>(), factory<MNPosterizeFilter>(),     factory<MNRubberStampMaskFilter>(),
            factory<MNPixellateFilter>(),    factory<MNHexagonalPixellateFilter>(), factory<MNHalftoneFilter>(),
            factory<MNDotScreenFilter>(),    factory<MNPageCurlFilter>()};
}

} // namespace colortest
