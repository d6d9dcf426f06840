#pragma once

// What the shadow and glow filters share about their numbers: the shared parameter machinery
// (MNParameterSnapshotFilter: the snapshot a render takes once at its start, one undoable setter
// for float, double and int values, archive and copy helpers), with values that are not numbers
// ignored by the setters. `Filter` is the class that owns the parameters (the undo target).
//
// A setter: `void setRadius(float v) { setParameter("radius", &Parameters::radius, v); }`.

#include "core/filters/MNParameterSnapshotFilter.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"

#include <cstdint>

template <class Filter, class Parameters>
class MNBaseShadowFilter
    : public MNParameterSnapshotFilter<Filter, Parameters, MNBaseFilter, MNNotANumberSetting::ignored> {
public:
    std::int32_t filterType() const override { return 0; }
};
