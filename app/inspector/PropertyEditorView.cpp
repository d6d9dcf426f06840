/*
 * Keeps a column of editor widgets in step with a list of descriptions. Initialisation, a new unit
 * manager and a unit change all end in the same rebuild, which reuses or makes editors, removes
 * the rest, sorts them and lays them out. Layout also runs alone, after a resize or when an editor
 * asks for another height. Edits pass through here on their way to the additional targets and the
 * delegate. Two flags guard the shared editor list: one drops nested layouts, the other turns away
 * rebuilds and resizes once teardown has begun.
 */
#include "app/inspector/PropertyEditorView.h"

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/PropertyEditorViewDelegateProtocol.h"
#include "app/inspector/PropertyEditorViewUnitObserver.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

namespace {

constexpr const char* kFrameAnimationName = "PropertyEditorViewFrameAnimation";

// A relayout can run inside another animation's step (a panel sliding resizes the editors), and
// the animation timer may still visit this animation later in that same step: it is stopped and
// renamed now, so the next relayout does not find it, and freed only once the step is over.
void stopFrameAnimation(QWidget* editor)
{
    // The slide is found by its name among the editor's direct children, so layoutEditorsAnimated
    // has to create it with the editor as parent and with this name.
    if (auto* running = editor->findChild<QPropertyAnimation*>(kFrameAnimationName, Qt::FindDirectChildrenOnly)) {
        running->setObjectName(QString());
        running->stop();
        running->deleteLater();
    }
}

std::optional<std::string> identifierOf(const ValueDictionary& description)
{
    return PropertyDescription::string(description, Keys::kIdentifier);
}

} // namespace

PropertyEditorView::PropertyEditorView(QWidget* parent) : QWidget(parent) {}

PropertyEditorView::~PropertyEditorView()
{
    // Runs here because the editors still exist at this point; QWidget's destructor deletes the
    // child widgets only afterwards. After an explicit teardown this call does nothing.
    teardown();
}

PropertyEditorView* PropertyEditorView::create(QWidget* parent, const std::shared_ptr<platform::Object>& valuesTarget,
                                               const ValueArray& descriptions,
                                               const std::optional<KeySet>& propertyGroupKeysToDisplay,
                                               const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager,
                                               std::int64_t groupingLevel)
{
    auto* view = new PropertyEditorView(parent);
    // The first build happens inside this call, before the caller has the pointer and can set a
    // delegate, so no delegate is told about anything during it.
    view->initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManagerAndGroupingLevel(
        platform::Rect(0, 0, 300, 500), valuesTarget, descriptions, propertyGroupKeysToDisplay, measurementUnitManager,
        groupingLevel);
    return view;
}

void PropertyEditorView::
    initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManagerAndGroupingLevel(
        const platform::Rect&, const std::shared_ptr<platform::Object>& valuesTarget, const ValueArray& descriptions,
        const std::optional<KeySet>& propertyGroupKeysToDisplay,
        const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager, std::int64_t groupingLevel)
{
    // The frame given is not used: owners set the frame afterwards.
    setGeometry(0, 0, 300, 500);
    m_measurementUnitManager = measurementUnitManager;
    m_unitObserver = std::make_shared<PropertyEditorViewUnitObserver>(this);
    if (m_measurementUnitManager)
        m_measurementUnitManager->addDelegate(m_unitObserver);
    // The group keys, spacings and level are stored before the rebuild at the end, because
    // building filters by the keys and computes the editors' geometry from the spacings.
    m_propertyGroupKeysToDisplay = propertyGroupKeysToDisplay;
    m_leftAndRightSpacing = kDefaultSpacing;
    m_topSpacing = kDefaultSpacing;
    m_bottomSpacing = kDefaultSpacing;
    m_interEditorSpacing = kDefaultInterEditorSpacing;
    m_groupingLevel = groupingLevel;
    rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(descriptions, valuesTarget, false);
}

void PropertyEditorView::
    initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManager(
        const platform::Rect& frame, const std::shared_ptr<platform::Object>& valuesTarget,
        const ValueArray& descriptions, const std::optional<KeySet>& propertyGroupKeysToDisplay,
        const std::shared_ptr<MNMeasurementUnitManager>& measurementUnitManager)
{
    initWithFrameValuesTargetAndValueDescriptionPropertiesAndPropertyGroupKeysToDisplayAndMeasurementUnitManagerAndGroupingLevel(
        frame, valuesTarget, descriptions, propertyGroupKeysToDisplay, measurementUnitManager, 0);
}

void PropertyEditorView::rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
    const ValueArray& descriptions, const std::shared_ptr<platform::Object>& valuesTarget, bool animated)
{
    if (m_tornDown)
        return;
    // Stored before building, since new editors are handed this view during initialisation and can
    // read the target and the list from it.
    m_valuesTarget = valuesTarget;
    m_valuesDescriptionDictionaries = descriptions;
    buildEditorsAnimated(animated);
}

void PropertyEditorView::setAdditionalValueTargetsAndValueDescriptionProperties(ObjectList objects,
                                                                               DescriptionLists lists)
{
    m_additionalValueTargets = std::move(objects);
    m_additionalValueDescriptionDictionaries = std::move(lists);
}

void PropertyEditorView::changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValue(
    const std::string& key, const Value& value, const std::optional<Value>& change)
{
    changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValueAndKeyPathSuffix(key, value, change,
                                                                                      std::string());
}

void PropertyEditorView::changeForAdditionalValueTargetsValueForKeyWithValueWithDeltaValueAndKeyPathSuffix(
    const std::string& key, const Value& value, const std::optional<Value>& change,
    const std::string& keyPathSuffixWithoutOwnKeyPath)
{
    if (m_additionalValueTargets.empty())
        return;
    // Copies: a write may make the host hand this view other objects meanwhile.
    const ObjectList objects = m_additionalValueTargets;
    const DescriptionLists lists = m_additionalValueDescriptionDictionaries;
    PropertyEditorAdditionalValueTargets::changeValueForKey(objects, lists, key, value, change,
                                                            keyPathSuffixWithoutOwnKeyPath);
}

void PropertyEditorView::callDelegateForChangedProperty(const std::string& key)
{
    if (m_delegate)
        m_delegate->valueInPropertyEditorViewDidChangeForKey(*this, key);
}

void PropertyEditorView::callDelegateForChangedPropertyInGroup(const std::string& key)
{
    if (m_delegate)
        m_delegate->valueInGroupOfPropertyEditorViewDidChangeForKey(key);
}

void PropertyEditorView::callDelegateForBeginContinousChangeOfProperty(const std::string& key)
{
    if (m_delegate)
        m_delegate->propertyValueEditorWillBeginToContinouslyChangeValueForKey(key);
}

void PropertyEditorView::callDelegateForEndContinousChangeOfProperty(const std::string& key)
{
    if (m_delegate)
        m_delegate->propertyValueEditorDidEndToContinouslyChangeValueForKey(key);
}

void PropertyEditorView::callDelegateBecausePropertyEditorViewFrameHasToChange(bool animated)
{
    // Layout comes first, so the delegate finds the editors already arranged. If a layout is
    // already running, this call returns at once, but the delegate is still told.
    layoutEditorsAnimated(animated);
    if (m_delegate)
        m_delegate->frameOfPropertyEditorViewNeedsToChangeAnimated(*this, animated);
}

std::int64_t PropertyEditorView::requiredHeightForWidth(double width) const
{
    // Summed in single precision, as the column has always been measured.
    float height = float(m_topSpacing + m_bottomSpacing);
    const double editorWidth = width - 2.0 * m_leftAndRightSpacing;
    // Gaps count only between neighbours: what the first editor wants above it and the last below
    // it is left out. With spacings of 6, a gap of 2 and two editors 20 and 30 high without extra
    // spacing, the result is 12 + 20 + 2 + 30 = 64.
    for (std::size_t i = 0; i < m_valueEditors.size(); ++i) {
        const BaseValueEditor* editor = m_valueEditors[i];
        height += float(editor->requiredHeightForWidth(editorWidth));
        if (i > 0)
            height += float(editor->ySpacingToPreviousElement());
        if (i + 1 < m_valueEditors.size())
            height += float(m_interEditorSpacing + editor->ySpacingToNextElement());
    }
    return static_cast<std::int64_t>(height);
}

std::int64_t PropertyEditorView::textDescriptionWidthForWidth(std::int64_t width) const
{
    // The fraction is cut, not rounded: a width of 290 gives 101, not 102.
    return static_cast<std::int64_t>(double(width) * 0.35);
}

void PropertyEditorView::setMeasurementUnitManager(const std::shared_ptr<MNMeasurementUnitManager>& manager)
{
    if (m_tornDown)
        return;
    // The observer leaves the old manager before the new one is stored; otherwise unit changes in
    // the old manager would still rebuild this view. The same observer object then joins the new
    // manager.
    if (m_measurementUnitManager && m_unitObserver)
        m_measurementUnitManager->removeDelegate(m_unitObserver);
    m_measurementUnitManager = manager;
    if (!m_unitObserver)
        m_unitObserver = std::make_shared<PropertyEditorViewUnitObserver>(this);
    if (m_measurementUnitManager)
        m_measurementUnitManager->addDelegate(m_unitObserver);
    // The stored list and target are handed back in, so the editors are refreshed for the new
    // manager without the host supplying anything again.
    rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(m_valuesDescriptionDictionaries, m_valuesTarget, false);
}

void PropertyEditorView::measurementUnitManagerDidChangeMeasurementUnit(MNMeasurementUnitManager&)
{
    rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(m_valuesDescriptionDictionaries, m_valuesTarget, false);
}

void PropertyEditorView::propertyEditorViewDidBecomeVisible()
{
    for (BaseValueEditor* editor : m_valueEditors)
        editor->propertyEditorViewDidBecomeVisible();
}

void PropertyEditorView::makeValueEditorsFirstResponder()
{
    for (BaseValueEditor* editor : m_valueEditors) {
        QWidget* control = editor->controlForFirstResponder();
        if (!control)
            continue;
        control->setFocus(Qt::OtherFocusReason);
        if (auto* field = qobject_cast<QLineEdit*>(control))
            field->selectAll();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            text->selectAll();
        return;
    }
}

void PropertyEditorView::frameDidChange()
{
    // Editors follow a resize directly rather than sliding, and this also replaces any slide still
    // running. A resize that arrives during a layout is dropped by the guard in
    // layoutEditorsAnimated.
    if (!m_tornDown)
        layoutEditorsAnimated(false);
}

void PropertyEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

void PropertyEditorView::teardown()
{
    if (m_tornDown)
        return;
    // Set before anything is released, so a rebuild, a manager change or a resize triggered by the
    // steps below returns early instead of using half-cleared state.
    m_tornDown = true;
    // The list is emptied before the editors are torn down, so code that calls back into this view
    // meanwhile finds no editors to walk through.
    const std::vector<BaseValueEditor*> editors = std::move(m_valueEditors);
    m_valueEditors.clear();
    for (BaseValueEditor* editor : editors)
        removeEditor(editor);
    m_valuesTarget.reset();
    m_valuesDescriptionDictionaries.clear();
    m_propertyGroupKeysToDisplay.reset();
    m_additionalValueTargets.clear();
    m_additionalValueDescriptionDictionaries.clear();
    // Must come before both pointers are reset: removal needs the manager as well as the very
    // observer that was added.
    if (m_measurementUnitManager && m_unitObserver)
        m_measurementUnitManager->removeDelegate(m_unitObserver);
    m_measurementUnitManager.reset();
    m_unitObserver.reset();
    m_delegate = nullptr;
}

bool PropertyEditorView::animationPreferenceIsOn()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}

void PropertyEditorView::removeEditor(BaseValueEditor* editor)
{
    stopFrameAnimation(editor);
    // Deletion waits for the event loop, so without hiding the editor would stay visible in the
    // column until then.
    editor->hide();
    editor->teardown();
    // Later: the editor may be on the stack, having written the value that led here.
    editor->deleteLater();
}

// Works in three passes: match each shown description to an editor, drop the editors no
// description claimed, then sort and lay out. Reuse keeps the widget itself alive, so an edit that
// leads to a rebuild need not destroy the control being used.
void PropertyEditorView::buildEditorsAnimated(bool animated)
{
    std::unordered_set<BaseValueEditor*> inUse;
    QWidget* previousKeyViewControl = nullptr;
    const int margin = m_leftAndRightSpacing;
    // Copies: building may not see the list change under it.
    const ValueArray descriptions = m_valuesDescriptionDictionaries;
    for (const Value& entry : descriptions) {
        const ValueDictionary* description = entry.asDictionary();
        // Entries that are not dictionaries or belong to a hidden group are skipped silently; an
        // unknown editor class is skipped too, but logged.
        if (!description || !PropertyDescription::isShownForPropertyGroupKeysToDisplay(*description,
                                                                                       m_propertyGroupKeysToDisplay))
            continue;
        const std::optional<std::string> className =
            PropertyDescription::string(*description, Keys::kPropertyEditorClassName);
        if (!className || !BaseValueEditor::isValueEditorClassRegistered(*className)) {
            HelperLog::systemLog("No Class for Description found: " + entry.description());
            continue;
        }
        BaseValueEditor* editor = nullptr;
        if (const std::optional<std::string> identifier = identifierOf(*description)) {
            // Both class and identifier must match, so a description that changes its editor class
            // gets a new editor. Editors made earlier in this loop are already in the list: two
            // descriptions with the same class and identifier share one editor, which ends up with
            // the later description.
            for (BaseValueEditor* existing : m_valueEditors) {
                if (existing->className() == *className && identifierOf(existing->valueDescription()) == identifier) {
                    editor = existing;
                    break;
                }
            }
        }
        if (editor) {
            editor->updateWithNewValueDescription(*description);
            ++m_reusedEditors;
        } else {
            editor = BaseValueEditor::makeValueEditorOfClass(*className);
            if (!editor) {
                HelperLog::systemLog("No Class for Description found: " + entry.description());
                continue;
            }
            editor->setClassName(*className);
            editor->setParent(this);
            editor->initWithPropertyEditorViewAndValueDescription(this, *description);
            editor->setHasJustBeenCreatedAndNeverAligned(true);
            // A provisional frame, so buildContent already has the real width to work with: 300
            // wide with a margin of 6 gives 288. The height of 10000 is only a placeholder until
            // the layout below, and max keeps a narrow view from producing a negative width.
            editor->setGeometry(margin, 0, std::max(0, width() - 2 * margin), 10000);
            editor->buildContent();
            editor->buildContentDidComplete();
            // Needed because setParent hides a widget, and a child added to a visible parent does
            // not appear by itself.
            editor->show();
            m_valueEditors.push_back(editor);
            ++m_createdEditors;
        }
        // The tab chain follows the order of the descriptions, as it is linked before the sort.
        // Editors without such a control are passed over, so their neighbours are linked directly.
        if (QWidget* control = editor->controlForKeyViewChain()) {
            if (previousKeyViewControl && previousKeyViewControl != control)
                QWidget::setTabOrder(previousKeyViewControl, control);
            previousKeyViewControl = control;
        }
        inUse.insert(editor);
    }

    std::vector<BaseValueEditor*> kept;
    kept.reserve(m_valueEditors.size());
    // New editors were put into inUse as well, so only those without a description in this build
    // go. With an empty description list that is all of them.
    for (BaseValueEditor* editor : m_valueEditors) {
        if (inUse.count(editor))
            kept.push_back(editor);
        else
            removeEditor(editor);
    }
    m_valueEditors = std::move(kept);

    // Orders 10, 30, 10 become 30, 10, 10. Between equal orders the position in the editor list
    // decides: reused editors keep their earlier sequence and stand before newly made ones.
    std::stable_sort(m_valueEditors.begin(), m_valueEditors.end(), [](BaseValueEditor* a, BaseValueEditor* b) {
        return PropertyDescription::integer(a->valueDescription(), Keys::kOrder) >
               PropertyDescription::integer(b->valueDescription(), Keys::kOrder);
    });
    layoutEditorsAnimated(animated);
}

void PropertyEditorView::layoutEditorsAnimated(bool animated)
{
    // Moving an editor or laying out its content can lead back here, for example through
    // callDelegateBecausePropertyEditorViewFrameHasToChange. The nested call is dropped, and the
    // outer pass carries on with its own positions.
    if (m_isLayingOut)
        return;
    m_isLayingOut = true;
    // All three must agree: the caller's wish, this view's switch, which is off by default, and
    // the user's preference.
    const bool animate = animated && m_animationsEnabled && animationPreferenceIsOn();
    double y = m_topSpacing;
    bool first = true;
    for (BaseValueEditor* editor : m_valueEditors) {
        // From a top spacing of 6, a first editor 20 high without extra spacing leaves y = 6 + 20
        // + 2 = 28; a second one asking for 16 above it starts at 44. The first editor's own wish
        // for space above is ignored, as in requiredHeightForWidth.
        const double top = first ? y : std::trunc(y + editor->ySpacingToPreviousElement());
        // The factor lets an editor narrow its side margins: with a spacing of 6 and a width of
        // 300, a factor of 0.5 gives a margin of 3 and a width of 294, and a factor of 0 uses the
        // full width.
        const int margin = int(editor->leftAndRightSpacingFactor() * float(m_leftAndRightSpacing));
        const int editorWidth = std::max(0, width() - 2 * margin);
        const std::int64_t editorHeight = editor->requiredHeightForWidth(editorWidth);
        const QRect frame(margin, int(top), editorWidth, int(editorHeight));
        // Stopped before the geometry is read, so an interrupted slide leaves the editor where it
        // had got to, and the next one continues from there.
        stopFrameAnimation(editor);
        const QRect current = editor->geometry();
        // Only an editor that already had a place slides. A new one still has its 10000 high
        // provisional frame and would visibly shrink from it, so it is put in place at once.
        if (animate && !current.isNull() && current != QRect(0, 0, 0, 0) &&
            !editor->hasJustBeenCreatedAndNeverAligned() && current != frame) {
            // The content is laid out for the final width first; then the editor slides.
            editor->setGeometry(frame.x(), current.y(), frame.width(), current.height());
            // No start value is set, so Qt starts from the geometry at the time of start, which is
            // the one just set: x and width are already final, and only y and height move. A
            // finished slide remains a child of the editor until the next stopFrameAnimation frees
            // it.
            auto* slide = new QPropertyAnimation(editor, "geometry", editor);
            slide->setObjectName(kFrameAnimationName);
            slide->setDuration(kLayoutAnimationMilliseconds);
            slide->setEasingCurve(QEasingCurve::InOutQuad);
            slide->setEndValue(frame);
            slide->start();
        } else {
            editor->setGeometry(frame);
        }
        // Comes after the geometry is set, since the content is arranged within the editor's new
        // width. During a slide the editor still has its old height here.
        editor->layoutContent();
        // From the next layout on, this editor has a real position and may slide.
        editor->setHasJustBeenCreatedAndNeverAligned(false);
        // Advances from the final top and height, not from the editor's current geometry, so a
        // running slide does not shift the editors below it. Truncating keeps each start on a
        // whole point.
        y = std::trunc(top + editor->ySpacingToNextElement() + double(editorHeight) + m_interEditorSpacing);
        first = false;
    }
    m_isLayingOut = false;
}
