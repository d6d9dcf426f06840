#pragma once

// Pieces the blur filters share: their texts, their editor rows, how they read a stored number,
// the effects scaling of the object they render, and the named image filters of their steps.

#include "core/filters/MNFilterParameterSupport.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/imaging/Filter.h"

namespace MNBlurFilterSupport {

inline constexpr const char* kCategoryNameKey = "_Blur";

using MNFilterParameterSupport::boundedBlurReach;
using MNFilterParameterSupport::colorRow;
using MNFilterParameterSupport::decodedFloat;
using MNFilterParameterSupport::effectsScalingOf;
using MNFilterParameterSupport::finiteOrZero;
using MNFilterParameterSupport::grownBy;
using MNFilterParameterSupport::localized;
using MNFilterParameterSupport::sameFloat;
using MNFilterParameterSupport::sliderRow;

// The motion blur of the image's filter-image form: length `radius` pixels, angle in degrees.
inline void motionBlurImage(MNImageDescriptor& image, double radius, float directionDegrees)
{
    auto motion = platform::imaging::Filter::filterWithName("CIMotionBlur");
    motion->setValueForKey(radius, "inputRadius");
    motion->setValueForKey(double(float(double(directionDegrees) * 0.017453292519943295)), "inputAngle");
    image.applyCIFilter(motion);
}

} // namespace MNBlurFilterSupport
