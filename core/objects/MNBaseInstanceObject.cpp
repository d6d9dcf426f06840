/*
 * Registers the class directly beneath the affine rect object, with secure coding but no
 * properties or actions, so whatever it offers by key is inherited.
 */
#include "core/objects/MNBaseInstanceObject.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNBaseInstanceObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseInstanceObject>("MNBaseInstanceObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseInstanceObject)
