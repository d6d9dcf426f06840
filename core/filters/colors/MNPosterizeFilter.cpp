/*
 * Registers the class with its levels, adds their slider row and hands the number to the posterize
 * image filter after bringing it into a usable range.
 */
#include "core/filters/colors/MNPosterizeFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

const platform::ClassInfo& MNPosterizeFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPosterizeFilter>("MNPosterizeFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("levels", &MNPosterizeFilter::levels, &MNPosterizeFilter::setLevels)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPosterizeFilter)

platform::ValueArray MNPosterizeFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(MNFilterParameterSupport::sliderRow("levels", 2, 10, "_Levels"));
    return rows;
}

MNFilterEffectPass::Variation MNPosterizeFilter::effectVariation(const Values&, float)
{
    return {};
}

// The self-comparison fails for a value that is not a number and picks 3; std::max alone would
// turn it into 2. So 1 becomes 2, and 5 stays 5.
std::shared_ptr<platform::imaging::Filter> MNPosterizeFilter::imageFilter(const Values& values,
                                                                         const std::shared_ptr<MNImageDescriptor>&, double,
                                                                         float, const platform::Rect&)
{
    auto filter = namedImageFilter("CIColorPosterize");
    // Fewer than two levels would divide by nothing; a value that is not a number reads as a new
    // filter's.
    const float levels = values.levels == values.levels ? std::max(2.0f, values.levels) : 3.0f;
    // A null filter is returned as it is, with no input set.
    if (filter)
        filter->setValueForKey(double(levels), "inputLevels");
    return filter;
}
