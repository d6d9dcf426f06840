/*
 * Builds an ellipse from the frame size and, when stroked, the line width. It adds no properties
 * of its own to the class description, so the inherited path mode and stroke settings are its only
 * inputs besides the size.
 */
#include "core/objects/MNEllipseObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNEllipseObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNEllipseObject>("MNEllipseObject", MNBaseConfigureablePathBasedRectObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEllipseObject)

void MNEllipseObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The base class decodes first; the retired line width is read on top of that state.
    MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
    readRetiredLineWidth(coder);
}

std::shared_ptr<MNPathDescriptor>
MNEllipseObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                   const OptionalTransform&) const
{
    float g = 0.0f;
    // A stroke of 10 in a 100 x 50 frame gives an inset of 5 and a 90 x 40 ellipse. A stroke of 40
    // is cut to 25, which gives an inset of 12.5 and 75 x 25, so a wide stroke cannot turn the
    // rectangle inside out.
    if (pathMode() == kPathModeStroke)
        g = std::min({strokeLineWidth(), static_cast<float>(size.width / 2), static_cast<float>(size.height / 2)});
    const double inset = g / 2.0f;
    platform::MutablePath path;
    path.addEllipseInRect(platform::Rect(inset, inset, size.width - 2 * inset, size.height - 2 * inset));
    return configuredDescriptorWithPath(path.path());
}

platform::ValueArray MNEllipseObject::propertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::propertyEditDictionaries();
    list.emplace_back(pathSectionGroupWithRows({}, 0));
    return list;
}

std::string MNEllipseObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_EllipseDisplayName");
}
