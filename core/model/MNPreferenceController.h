#pragma once

// The core framework's settings: which store it reads, the defaults it registers at launch,
// and the application folder name under which it keeps user content.

#include <memory>
#include <string>

namespace platform {
class UserDefaults;
}

extern const char* const MondrelCorePreference_HighlightMouseOverObjects;
extern const char* const MondrelCorePreference_HighlightSelectedObjectsMethod;
extern const char* const MondrelCorePreference_AnimateGUI;
extern const char* const MondrelCorePreference_ShowHintsForModifiersWhenDragging;
extern const char* const MondrelCorePreference_ReduceQualityIfSlow;
extern const char* const MondrelCorePreference_TimelineStepForwardOrBackTime;
extern const char* const MondrelCorePreference_FadeOutBackgroundWhenEditingPaths;
extern const char* const MondrelCorePreference_FadeOutPathWhenEditingPaths;
extern const char* const MondrelCorePreference_CopyPropertiesFromRecentOjectsToNewlyCreatedObjects;
extern const char* const MondrelPreference_ScrollSelectedObjectsToVisible;
extern const char* const MondrelPreference_ObjectContainersClipToBoundsByDefault;
extern const char* const MondrelPreference_ShowOtherColorsOnColorWheel;
extern const char* const MondrelPreference_SnapToOtherColorsOnColorWheel;
extern const char* const MondrelPreference_AntiAliasingMethodForRetinaScreens;
extern const char* const MondrelPreference_AntiAliasingMethodForNonRetinaScreens;
extern const char* const MondrelPreference_LastSelectedClipartCategory;

class MNPreferenceController {
public:
    static platform::UserDefaults& userDefaults();
    // Without force a key gets its default only when the store holds no value for it; with
    // force every key is overwritten. The clipart category is never written.
    static void setStandardUserDefaults(bool force);
    // The same on a given store, with the sample counts the drawing device supports.
    static void setStandardUserDefaultsInStore(bool force, platform::UserDefaults& store, bool supportsTwoSamples,
                                               bool supportsFourSamples);

    static void setApplicationBundleName(const std::string& name);
    static std::string applicationBundleName();
};
