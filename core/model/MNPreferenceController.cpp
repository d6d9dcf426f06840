/*
 * Holds the key strings of the settings, writes default values into a defaults store and keeps the
 * application's bundle name. setStandardUserDefaults finds out which sample counts the drawing
 * device supports and hands them to setStandardUserDefaultsInStore, which needs no device and
 * works on the store it is given. The bundle name is process-wide state behind a mutex and is not
 * kept in the store.
 */
#include "core/model/MNPreferenceController.h"

#include "core/render/MNDrawingContextProvider.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gpu/Device.h"

#include <mutex>

// The store sees these strings, not the constants' names: altering one cuts it off from the values
// already saved under it. The prefixes differ from key to key, so a string cannot be derived from
// its constant.
const char* const MondrelCorePreference_HighlightMouseOverObjects = "MNHighlightMouseOverObjects";
const char* const MondrelCorePreference_HighlightSelectedObjectsMethod = "MNHighlightSelectedObjectsMethod";
const char* const MondrelCorePreference_AnimateGUI = "MNAnimateGUI";
const char* const MondrelCorePreference_ShowHintsForModifiersWhenDragging = "MNShowHintsForModifiersWhenDragging";
const char* const MondrelCorePreference_ReduceQualityIfSlow = "MNReduceQualityIfSlow";
const char* const MondrelCorePreference_TimelineStepForwardOrBackTime = "MNTimelineStepForwardOrBackTime";
const char* const MondrelCorePreference_FadeOutBackgroundWhenEditingPaths = "MNFadeOutBackgroundWhenEditingPaths";
const char* const MondrelCorePreference_FadeOutPathWhenEditingPaths = "MNFadeOutPathWhenEditingPaths";
const char* const MondrelCorePreference_CopyPropertiesFromRecentOjectsToNewlyCreatedObjects =
    "MNCopyPropertiesFromRecentOjectsToNewlyCreatedObjects";
const char* const MondrelPreference_ScrollSelectedObjectsToVisible = "MondrelPreferenceScrollSelectedObjectsToVisible";
const char* const MondrelPreference_ObjectContainersClipToBoundsByDefault = "MNObjectContainersClipToBoundsByDefault";
const char* const MondrelPreference_ShowOtherColorsOnColorWheel = "ShowOtherColorsOnColorWheel";
const char* const MondrelPreference_SnapToOtherColorsOnColorWheel = "SnapToOtherColorsOnColorWheel";
const char* const MondrelPreference_AntiAliasingMethodForRetinaScreens = "MNAntiAliasingMethodForRetinaScreens";
const char* const MondrelPreference_AntiAliasingMethodForNonRetinaScreens = "MNAntiAliasingMethodForNonRetinaScreens";
const char* const MondrelPreference_LastSelectedClipartCategory = "MNLastSelectedClipartCategory";

namespace {

// Created on first use, so the lock is ready even for a caller that runs during static
// initialisation.
std::mutex& nameLock()
{
    static std::mutex m;
    return m;
}

// Hands out a reference to the shared string itself; hold nameLock() for as long as it is used.
std::string& bundleName()
{
    static std::string name = "Mondrel";
    return name;
}

} // namespace

platform::UserDefaults& MNPreferenceController::userDefaults()
{
    return platform::UserDefaults::standard();
}

void MNPreferenceController::setStandardUserDefaults(bool force)
{
    auto device = MNDrawingContextProvider::metalDevice();
    // Without a device both answers are false, and the device is not dereferenced.
    setStandardUserDefaultsInStore(force, userDefaults(), device && device->supportsTextureSampleCount(2),
                                   device && device->supportsTextureSampleCount(4));
}

void MNPreferenceController::setStandardUserDefaultsInStore(bool force, platform::UserDefaults& store, bool supportsTwoSamples,
                                                            bool supportsFourSamples)
{
    // The store is asked key by key, so a key added to the list below gets its default even in a
    // store that already holds the user's other choices.
    const auto put = [&](const char* key, platform::Value value) {
        if (force || !store.hasStoredValueForKey(key))
            store.setObjectForKey(value, key);
    };
    put(MondrelCorePreference_HighlightMouseOverObjects, platform::Value(true));
    put(MondrelCorePreference_HighlightSelectedObjectsMethod, platform::Value(std::int64_t(1)));
    put(MondrelCorePreference_AnimateGUI, platform::Value(true));
    put(MondrelCorePreference_ShowHintsForModifiersWhenDragging, platform::Value(true));
    put(MondrelCorePreference_ReduceQualityIfSlow, platform::Value(true));
    put(MondrelCorePreference_TimelineStepForwardOrBackTime, platform::Value(0.25f));
    put(MondrelCorePreference_FadeOutBackgroundWhenEditingPaths, platform::Value(true));
    put(MondrelCorePreference_FadeOutPathWhenEditingPaths, platform::Value(true));
    put(MondrelCorePreference_CopyPropertiesFromRecentOjectsToNewlyCreatedObjects, platform::Value(true));
    put(MondrelPreference_ScrollSelectedObjectsToVisible, platform::Value(true));
    put(MondrelPreference_ObjectContainersClipToBoundsByDefault, platform::Value(true));
    put(MondrelPreference_ShowOtherColorsOnColorWheel, platform::Value(true));
    put(MondrelPreference_SnapToOtherColorsOnColorWheel, platform::Value(true));
    put(MondrelPreference_AntiAliasingMethodForRetinaScreens, platform::Value(std::int64_t(3)));
    // Four samples win over two: a device with both gives 2, one with just two samples gives 1,
    // and one with neither gives 3, the value the Retina key receives on every device. Without
    // force, a value stored earlier stays even if the device has changed since.
    const std::int64_t nonRetina = supportsFourSamples ? 2 : supportsTwoSamples ? 1 : 3;
    put(MondrelPreference_AntiAliasingMethodForNonRetinaScreens, platform::Value(nonRetina));
}

void MNPreferenceController::setApplicationBundleName(const std::string& name)
{
    std::lock_guard guard(nameLock());
    bundleName() = name;
}

std::string MNPreferenceController::applicationBundleName()
{
    // The return value is copied while the lock is held; returning a reference would let a caller
    // read the string while setApplicationBundleName replaces it.
    std::lock_guard guard(nameLock());
    return bundleName();
}
