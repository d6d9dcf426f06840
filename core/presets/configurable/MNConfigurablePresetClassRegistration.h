#pragma once

// Declaring and registering table-driven preset classes (MNConfigurablePresetTable.h). Include
// this only in the .cpp that defines them: it brings the class builder in.
//
//   // in the header
//   MN_DECLARE_TABLE_CONFIGURABLE_PRESET(MNBusinessCard1FileConfigurableObjectsContainerPreset)
//   // in the .cpp
//   MN_DEFINE_TABLE_CONFIGURABLE_PRESET(MNBusinessCard1FileConfigurableObjectsContainerPreset, <table>)
//
// Each slot of the table becomes one action of the class, named as the slot's action, so the
// buttons of the point widgets can only call the slot actions the class's own table lists.

#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

template <class Preset>
const platform::ClassInfo& registerTableConfigurablePresetClass(const char* className, const MNConfigurablePresetTable& table)
{
    platform::ClassBuilder<Preset> builder(className, MNBaseFileConfigurableObjectsContainerPreset::classInfo());
    for (std::size_t i = 0; i < table.slotEntries.size(); ++i)
        builder.action(table.slotEntries[i].action, [i](Preset& preset, const platform::Value&) { preset.performSlotAction(i); });
    return builder.registerClass();
}

#define MN_DEFINE_TABLE_CONFIGURABLE_PRESET(ClassName, ...)                                                        \
    const MNConfigurablePresetTable& ClassName::table()                                                            \
    {                                                                                                              \
        static const MNConfigurablePresetTable presetTable __VA_ARGS__;                                            \
        return presetTable;                                                                                        \
    }                                                                                                              \
    const platform::ClassInfo& ClassName::classInfo()                                                              \
    {                                                                                                              \
        static const platform::ClassInfo& info = registerTableConfigurablePresetClass<ClassName>(#ClassName, table()); \
        return info;                                                                                               \
    }                                                                                                              \
    MONDREL_REGISTER_CLASS_AT_LOAD(ClassName)
