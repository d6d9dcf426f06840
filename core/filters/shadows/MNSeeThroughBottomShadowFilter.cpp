/*
 * Adds one stored number, the see-through factor, to the bottom shadow and carries it through
 * creation, editing, archiving and copying, with the base class doing its share first in each of
 * these.
 */
#include "core/filters/shadows/MNSeeThroughBottomShadowFilter.h"

#include "core/filters/shadows/MNShadowFilterSupport.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNSeeThroughBottomShadowFilter::classInfo()
{
    // Registered with MNBottomShadowFilter's info as parent, once, on the first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNSeeThroughBottomShadowFilter>("MNSeeThroughBottomShadowFilter",
                                                               MNBottomShadowFilter::classInfo())
            .supportsSecureCoding()
            .property("seeThroughFactor", &MNSeeThroughBottomShadowFilter::seeThroughFactor,
                      &MNSeeThroughBottomShadowFilter::setSeeThroughFactor)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSeeThroughBottomShadowFilter)

void MNSeeThroughBottomShadowFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBottomShadowFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Stored directly instead of through the setter, so making a filter leaves no undo step for
    // the factor.
    if (!forCopyOrDecoder)
        storeParameters([](Parameters& p) { p.seeThroughFactor = 0.5; });
}

void MNSeeThroughBottomShadowFilter::setSeeThroughFactor(double factor)
{
    setParameter("seeThroughFactor", &Parameters::seeThroughFactor, factor, Report::undoOnly);
}

platform::ValueArray MNSeeThroughBottomShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNBottomShadowFilter::propertyEditDictionaries();
    // The key must stay the name classInfo registers the property under.
    rows.push_back(sliderRow("seeThroughFactor", 0, 1, "_SeeThrough", {.order = 0, .spacingBefore = true}));
    return rows;
}

void MNSeeThroughBottomShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBottomShadowFilter::encodeWithCoder(coder);
    // Written as a double and read back as one; MNSeeThroughShadowFilter uses the same key with a
    // float, so the two archives differ in type.
    coder.encodeDouble(seeThroughFactor(), "seeThroughFactor");
}

void MNSeeThroughBottomShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBottomShadowFilter::initWithCoder(coder);
    const double factor = decodedDouble(coder, "seeThroughFactor");
    // Stored without the setter, so decoding records no undo.
    storeParameters([&](Parameters& p) { p.seeThroughFactor = factor; });
}

std::shared_ptr<platform::Object> MNSeeThroughBottomShadowFilter::copy() const
{
    // The factor is set on the copy explicitly, because initForCopyOrDecoder gives a copy no value
    // of its own. A null base copy is returned as it is.
    auto made = std::static_pointer_cast<MNSeeThroughBottomShadowFilter>(MNBottomShadowFilter::copy());
    if (made)
        made->setSeeThroughFactor(seeThroughFactor());
    return made;
}
