/*
 * Registers the plank class under platform::Object the first time its class info is asked for, and
 * makes empty planks under shared ownership; the function-local static keeps registration to one
 * run even when several threads ask at once.
 */
#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilterSlotPlank.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNBaseSlotBasedPathGeneratorFilterSlotPlank::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseSlotBasedPathGeneratorFilterSlotPlank>("MNBaseSlotBasedPathGeneratorFilterSlotPlank",
                                                                            platform::Object::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNBaseSlotBasedPathGeneratorFilterSlotPlank> MNBaseSlotBasedPathGeneratorFilterSlotPlank::create()
{
    return std::make_shared<MNBaseSlotBasedPathGeneratorFilterSlotPlank>();
}
