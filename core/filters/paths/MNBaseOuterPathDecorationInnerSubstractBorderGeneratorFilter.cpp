/*
 * Supplies the outline for decorations cut into an object: the base class's walk asks the path
 * hook here for a path and receives one shifted inward. The shift is a field of the shared Values
 * snapshot, filled without undo for a new filter and read during a pass from the values handed to
 * the hook. Access by key goes through the base's tables, so the "borderInset" property has effect
 * only in a class whose memberParameters() lists that key.
 */
#include "core/filters/paths/MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"

#include "platform/foundation/ClassRegistration.h"

using Filter = MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter;

const platform::ClassInfo& Filter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Filter>("MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter",
                                       MNBaseOuterPathDecorationPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("borderInset", &Filter::borderInset, &Filter::setBorderInset)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseOuterPathDecorationInnerSubstractBorderGeneratorFilter)

void Filter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseOuterPathDecorationPathGeneratorFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or decoded filter gets its inset from copy() or initWithCoder, so no default is
    // stored for it here.
    if (!forCopyOrDecoder)
        storeInsetForObject(nullptr);
}

void Filter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseOuterPathDecorationPathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    storeInsetForObject(object.get());
}

void Filter::storeInsetForObject(const MNBaseObject* object)
{
    // Passes dimension mode 1, where the base's sizedDefault passes 0; the two calls are not
    // interchangeable.
    const double inset =
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            2.5, 0, 25, 1, 200, object);
    storeValues([&](Values& v) { v.borderInset = inset; });
}

Filter::PathPointer Filter::
    alternatePathDescriptorBeforeDecorationsAreTraversedWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        const PathPointer& outline, const PlaneList&, const RepresentationPointer&, const platform::Rect&,
        const Values& values, float scaling) const
{
    if (!outline)
        return nullptr;
    const auto fill = outline->createPathRefWithStrockedElementsAsPath();
    if (!fill)
        return nullptr;
    // The minus sign moves the path inward: an inset of 2.5 at scaling 2 gives a delta of -5.
    return MNPathDescriptor::create(
        HVPathsHelper::offsetPathByDeltaWithPathJoinMode(*fill, -values.borderInset * double(scaling), 1));
}

void Filter::configurePathIteratorBeforeIterateWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
    MNPathDescriptorStructuredIterator& iterator) const
{
    MNBaseOuterPathDecorationPathGeneratorFilter::
        configurePathIteratorBeforeIterateWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(iterator);
    iterator.setDeltaLengthThresholdForDroppingPoints(0.3);
}
