#pragma once

// A blur filter with a palette colour besides its numbers (MNColorHandleFilter over the blur
// base).
//
// Threads: the handle lives on the main thread; a render reads `colorComponents()` once at its
// start. A filter whose colour could not be read draws nothing.

#include "core/filters/MNColorHandleFilter.h"
#include "core/filters/blurs/MNBaseBlurFilter.h"

template <class Filter, class Values>
class MNBaseColoredBlurFilter : public MNColorHandleFilter<Filter, MNBaseBlurFilter<Filter, Values>> {
};
