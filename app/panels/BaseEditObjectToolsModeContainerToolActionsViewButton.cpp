/*
 * Turns an action dictionary into a push button and a click into a call on the dictionary's
 * target. The dictionary is stored whole, because the row compares it to decide whether the button
 * can be reused, and it is read again at each press.
 */
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsViewButton.h"

#include "core/model/MNLogging.h"
#include "platform/foundation/Object.h"

namespace {

// A missing key and a value that is not a string both give an empty string.
std::string stringOf(const platform::ValueDictionary& dictionary, const char* key)
{
    const auto found = dictionary.find(key);
    const std::string* text = found != dictionary.end() ? found->second.asString() : nullptr;
    return text ? *text : std::string();
}

} // namespace

BaseEditObjectToolsModeContainerToolActionsViewButton::BaseEditObjectToolsModeContainerToolActionsViewButton(QWidget* parent)
    : QPushButton(parent)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QPushButton::clicked, this, [this] { performToolAction(); });
}

void BaseEditObjectToolsModeContainerToolActionsViewButton::setToolActionDictionary(const platform::ValueDictionary& dictionary)
{
    m_toolActionDictionary = dictionary;
    const std::string title = stringOf(dictionary, "title");
    setText(QString::fromStdString(title));
    // An actionString of "flip" gives the object name "ToolActionButton_flip".
    setObjectName(QString::fromStdString("ToolActionButton_" + stringOf(dictionary, "actionString")));
}

bool BaseEditObjectToolsModeContainerToolActionsViewButton::performToolAction()
{
    // A copy, so the name outlives any change to the dictionary during the call.
    const std::string action = stringOf(m_toolActionDictionary, "actionString");
    const auto found = m_toolActionDictionary.find("target");
    const auto target = found != m_toolActionDictionary.end() ? found->second.asObject() : nullptr;
    if (!target || action.empty() || !target->respondsToAction(action)) {
        MNLogging::logFromObjectTypeMessage("BaseEditObjectToolsModeContainerToolActionsViewButton", 1,
                                            "Tool action not answered by its target: " + action);
        return false;
    }
    // The target is held for the call: the action may end the mode that offered it.
    const auto keep = target;
    return keep->performAction(action, platform::Value());
}
