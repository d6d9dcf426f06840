/*
 * Connects an editor widget to a key path on a target object: changes of the target reach the
 * editor through observers, and edits go back through setTargetValue. Initialisation comes first
 * and resolves target and keys; the controls are built afterwards, which is why the enabled state
 * is evaluated again in buildContentDidComplete. After teardown reads give null and writes do
 * nothing. Since a write can cause the editor itself to be dropped, the writing methods keep what
 * they still need in local variables.
 */
#include "app/inspector/BaseValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/color/PanelGeometry.h"
#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Object.h"

#include <QApplication>
#include <QChildEvent>

#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

namespace {

// One handler for all editors; while it is empty, beep() uses the system sound.
BaseValueEditor::BeepHandler& beepHandler()
{
    static BaseValueEditor::BeepHandler handler;
    return handler;
}

} // namespace

BaseValueEditor::BaseValueEditor() = default;

BaseValueEditor::~BaseValueEditor()
{
    // Only what cannot wait for the owner's teardown: no callback may reach a dead editor.
    m_observationOwner.reset();
}

PropertyEditorView* BaseValueEditor::propertyEditorView() const
{
    return m_propertyEditorView.data();
}

void BaseValueEditor::initWithPropertyEditorViewAndValueDescription(PropertyEditorView* view,
                                                                    const platform::ValueDictionary& description)
{
    m_propertyEditorView = view;
    m_valuesTarget = PropertyDescription::valueTarget(description);
    if (!m_valuesTarget && view)
        m_valuesTarget = view->valuesTarget();
    // Target and description must both be in place before observeValueKeys, which reads the keys
    // from one and registers on the other.
    m_valueDescription = description;
    setGeometry(0, 0, 0, 0);
    observeValueKeys();
}

void BaseValueEditor::observeValueKeys()
{
    // The token's only purpose is its lifetime and identity: it marks the observers as belonging
    // to this editor, and its release ends them.
    m_observationOwner = std::make_shared<int>(0);
    m_valueEnabledKey = PropertyDescription::stringOrEmpty(m_valueDescription, Keys::kValueEnabledKey);
    m_valueTargetKey = PropertyDescription::stringOrEmpty(m_valueDescription, Keys::kValueTargetKey);
    const std::weak_ptr<void> owner = m_observationOwner;
    const std::string targetName = m_valuesTarget ? m_valuesTarget->description() : std::string("no object");

    if (!m_valueEnabledKey.empty()) {
        m_valueEnabledKeyIsUsable = PropertyDescription::objectKnowsKeyPath(m_valuesTarget.get(), m_valueEnabledKey);
        if (m_valueEnabledKeyIsUsable) {
            m_valuesTarget->addObserver(owner, m_valueEnabledKey, platform::ObservingOptions::New,
                                        [this](const platform::ObservedChange&) { valueEnabledKeyDidChange(); });
            // This runs before buildContent, so an override of setEnable must cope with controls
            // that are still null.
            valueEnabledKeyDidChange();
        } else {
            HelperLog::systemLog("Value editor: " + targetName + " has no enabling key \"" + m_valueEnabledKey +
                                 "\"; the editor stays enabled");
        }
    }
    if (!m_valueTargetKey.empty()) {
        m_valueTargetKeyIsUsable = PropertyDescription::objectKnowsKeyPath(m_valuesTarget.get(), m_valueTargetKey);
        if (m_valueTargetKeyIsUsable) {
            m_valuesTarget->addObserver(owner, m_valueTargetKey, platform::ObservingOptions::New,
                                        [this](const platform::ObservedChange&) {
                                            // Overrides touch their controls here, and those are
                                            // gone after teardown.
                                            if (!m_tornDown)
                                                valueInTargetDidChange();
                                        });
        } else {
            HelperLog::systemLog("Value editor: " + targetName + " has no key \"" + m_valueTargetKey +
                                 "\"; the editor edits nothing");
        }
    }
}

void BaseValueEditor::valueEnabledKeyDidChange()
{
    if (m_tornDown || !m_valueEnabledKeyIsUsable || !m_valuesTarget)
        return;
    m_enabledByKey = m_valuesTarget->valueForKeyPath(m_valueEnabledKey).boolValue();
    setEnable(m_enabledByKey);
}

void BaseValueEditor::stopObserving()
{
    // Removal needs both the target and the token, so teardown calls this before it lets go of the
    // target.
    if (m_valuesTarget && m_observationOwner)
        m_valuesTarget->removeObserver(std::weak_ptr<void>(m_observationOwner));
    m_observationOwner.reset();
}

void BaseValueEditor::teardown()
{
    if (m_tornDown)
        return;
    // Set before anything is released, so that callbacks and resizes arriving meanwhile are
    // ignored. Overrides do their own part before reaching this check and must therefore bear
    // being called twice.
    m_tornDown = true;
    stopObserving();
    m_valueDescription.clear();
    m_valuesTarget.reset();
    m_propertyEditorView = nullptr;
    m_valueTargetKeyIsUsable = false;
    m_valueEnabledKeyIsUsable = false;
}

void BaseValueEditor::buildContentDidComplete()
{
    if (m_valueEnabledKeyIsUsable)
        valueEnabledKeyDidChange();
}

void BaseValueEditor::updateWithNewValueDescription(const platform::ValueDictionary& description)
{
    // Target, observed keys and their observers stay as initialisation found them. The new
    // description affects what is read from it later, such as the spacing or the usage identifier.
    m_valueDescription = description;
    valueInTargetDidChange();
}

std::int64_t BaseValueEditor::requiredHeightForWidth(double) const
{
    return 0;
}

double BaseValueEditor::ySpacingToPreviousElement() const
{
    return PropertyDescription::boolean(m_valueDescription, Keys::kHasAdditionalSpacingToPrevious)
               ? PropertyEditorView::kAdditionalSpacingToPrevious
               : 0;
}

void BaseValueEditor::setEnable(bool) {}

Value BaseValueEditor::targetValue() const
{
    if (!m_valueTargetKeyIsUsable || !m_valuesTarget)
        return Value();
    return m_valuesTarget->valueForKeyPath(m_valueTargetKey);
}

bool BaseValueEditor::setTargetValue(const Value& value)
{
    if (!m_valueTargetKeyIsUsable || !m_valuesTarget)
        return false;
    // The write may end in a rebuild that drops this editor: keep the target until it returns.
    const std::shared_ptr<platform::Object> target = m_valuesTarget;
    return target->setValueForKeyPath(value, m_valueTargetKey);
}

void BaseValueEditor::writeValueAndCompleteCommonEditingSteps(const Value& value, const std::optional<Value>& change,
                                                             bool handToAdditionalValueTargets, bool tellDelegate)
{
    // The view may drop this editor while it hears of the change: take what is needed first.
    const QPointer<PropertyEditorView> view = m_propertyEditorView;
    const std::string key = m_valueTargetKey;
    if (!setTargetValue(value))
        return;
    // The change is passed on as given; an editor without a meaningful difference, such as a
    // choice from a list, passes nothing and leaves just the value to apply.
    if (handToAdditionalValueTargets && view)
        view->changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValue(key, value, change);
    if (tellDelegate && view)
        view->callDelegateForChangedProperty(key);
}

std::string BaseValueEditor::usageIdentifier() const
{
    return PropertyDescription::stringOrEmpty(m_valueDescription, Keys::kUsageIdentifier);
}

void BaseValueEditor::beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

BaseValueEditor::BeepHandler BaseValueEditor::setBeepHandler(BeepHandler handler)
{
    // The old handler is returned so that a test can put it back; an empty one restores the system
    // beep.
    BeepHandler previous = std::move(beepHandler());
    beepHandler() = std::move(handler);
    return previous;
}

void BaseValueEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Frames are measured from the bottom edge, so a change in height alone already moves every
    // control.
    if (!m_tornDown)
        layoutContent();
}

void BaseValueEditor::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // The event can arrive while the child is still being constructed, so it is used as a plain
    // QWidget and nothing more. With the attribute set, Qt takes the size as explicitly given and
    // skips its automatic adjustment on first show.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_Resized);
}

QRect BaseValueEditor::widgetRectForFrame(const platform::Rect& frame) const
{
    // In an editor 40 high, a frame with y 4 and height 20 starts 16 below the top edge.
    return flipRect(frame, height());
}

std::int64_t BaseValueEditor::textDescriptionWidthForWidth(double width) const
{
    // Without a view the column is 35 % of the width, cut to whole points: 250 gives 87. With a
    // view, the width is cut to whole points first and the view decides.
    if (!m_propertyEditorView)
        return static_cast<std::int64_t>(width * 0.35);
    return m_propertyEditorView->textDescriptionWidthForWidth(static_cast<std::int64_t>(width));
}
