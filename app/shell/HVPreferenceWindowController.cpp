#include "app/shell/HVPreferenceWindowController.h"

HVPreferenceWindowController& HVPreferenceWindowController::sharedPreferenceWindowController()
{
    static HVPreferenceWindowController controller;
    return controller;
}
