#pragma once

// The button that enters a single object's tools mode; the host fills in its target and action.

#include "app/inspector/ButtonValueEditor.h"

class EnterSingleObjectsToolsModeValueEditor : public ButtonValueEditor {};
