#pragma once

// A full-width push button for one tool action of a tools-mode object. The action dictionary
// ("title", "target", "actionString") comes from the mode object; the press is answered by the
// target's named action as its class registers it. A target that does not register the name
// does nothing (the miss is logged): names are never looked up anywhere else.

#include "platform/foundation/Value.h"

#include <QPushButton>

class BaseEditObjectToolsModeContainerToolActionsViewButton : public QPushButton {
public:
    explicit BaseEditObjectToolsModeContainerToolActionsViewButton(QWidget* parent = nullptr);

    void setToolActionDictionary(const platform::ValueDictionary& dictionary);
    const platform::ValueDictionary& toolActionDictionary() const { return m_toolActionDictionary; }
    // Sends the action to its target; false when the target is missing or does not answer it.
    bool performToolAction();

private:
    platform::ValueDictionary m_toolActionDictionary;
};
