/*
 * Runs a panel for the object the canvas is editing in its single-object mode, with up to three
 * parts: a row of tools, a row of actions and a scrolling property editor. Each part exists only
 * while the object has something to show in it and the matching hook allows it. Announcements from
 * the object set bits in a pending mask, and a zero-interval timer turns them into one pass of
 * updates followed by one layout. The object is asked for anew at each update, not cached.
 * teardown() stops the timer and the observation before it lets go of the container.
 */
#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

#include "app/inspector/GroupView.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Object.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// Single bits, so that several parts fit in one pending mask: tools and editor together make 5.
constexpr int kPartTools = 1;
constexpr int kPartActions = 2;
constexpr int kPartEditor = 4;

// Keys observed on the edited object; they must match the names it announces its changes under.
constexpr const char* kToolsKey = "availableTools";
constexpr const char* kActionsKey = "availableToolActions";
constexpr const char* kEditorKey = "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas";

// Fractions are cut off and negative sizes become 0, so 249.7 by -4 gives 249 by 0.
QRect qRect(const platform::Rect& r)
{
    return QRect(int(r.origin.x), int(r.origin.y), int(std::max(0.0, r.size.width)), int(std::max(0.0, r.size.height)));
}

} // namespace

BaseEditObjectToolsModeContainerContentView::BaseEditObjectToolsModeContainerContentView(ContainerView& containerView)
    : BaseContainerContentView(containerView), m_observationOwner(std::make_shared<int>(0))
{
    // The panel must be able to take focus by a click, or keyPressEvent() would not see Escape.
    setFocusPolicy(Qt::ClickFocus);
    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    // An interval of 0 fires when control is back in the event loop, after the code that made the
    // announcements has returned.
    m_updateTimer->setInterval(0);
    QObject::connect(m_updateTimer, &QTimer::timeout, this, [this] { flushPendingUpdates(); });
}

BaseEditObjectToolsModeContainerContentView::~BaseEditObjectToolsModeContainerContentView()
{
    // The base destructor reaches only the base teardown(), so the rows, editor and observers must
    // be released here. The class is named to show that no further override runs.
    BaseEditObjectToolsModeContainerContentView::teardown();
}

std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>
BaseEditObjectToolsModeContainerContentView::objectForSingleObjectToolsMode() const
{
    const auto view = documentCanvasView();
    return view ? view->objectForSingleObjectToolMode() : nullptr;
}

void BaseEditObjectToolsModeContainerContentView::teardown()
{
    if (!m_tornDown) {
        // Raised first, so that anything set off by the steps below finds scheduleUpdate(),
        // flushPendingUpdates() and frameDidChange() closed. The parts go before the base call,
        // which clears the container they were built against. The base call stays outside the
        // guard because it can be repeated.
        m_tornDown = true;
        m_updateTimer->stop();
        m_pendingParts = 0;
        teardownToolsView();
        teardownToolActionsView();
        teardownPropertyEditorView();
        teardownObservers();
    }
    BaseContainerContentView::teardown();
}

void BaseEditObjectToolsModeContainerContentView::createSubviews()
{
    BaseContainerContentView::createSubviews();
    // Observing starts before the parts are built, so a change announced meanwhile is queued and
    // not missed. The layout comes last because the frames depend on which parts exist.
    updateObservers();
    updateToolsView();
    updateToolActionsView();
    updatePropertyEditorView();
    frameDidChange();
}

// --- Observing ---------------------------------------------------------------------------------------

void BaseEditObjectToolsModeContainerContentView::updateObservers()
{
    // The cast gives null when there is no object or when it is not a platform::Object. Nothing is
    // observed then, though the rows and editor can still be filled through the protocol.
    const auto object = std::dynamic_pointer_cast<platform::Object>(objectForSingleObjectToolsMode());
    // The same object keeps its registrations, so repeated calls do not register twice.
    if (object == m_observedRootObject)
        return;
    teardownObservers();
    m_observationOwner = std::make_shared<int>(0);
    m_observedRootObject = object;
    if (!object)
        return;
    for (const auto& [key, part] : {std::pair{kEditorKey, kPartEditor}, std::pair{kToolsKey, kPartTools},
                                    std::pair{kActionsKey, kPartActions}}) {
        const int which = part;
        // The callback ignores the reported change and marks the part; the update reads the
        // current value later. It captures a bare this, so the registrations must be gone before
        // the panel is, which teardown() sees to.
        m_observations.push_back(object->addObserver(m_observationOwner, key, platform::ObservingOptions::None,
                                                     [this, which](const platform::ObservedChange&) { scheduleUpdate(which); }));
    }
}

// Tokens go back to the very object that issued them. That is why the object is held here and
// released after the loop.
void BaseEditObjectToolsModeContainerContentView::teardownObservers()
{
    if (m_observedRootObject)
        for (const auto& token : m_observations)
            m_observedRootObject->removeObserver(token);
    m_observations.clear();
    m_observedRootObject.reset();
}

void BaseEditObjectToolsModeContainerContentView::scheduleUpdate(int part)
{
    if (m_tornDown)
        return;
    // If the editor and tools keys are announced in turn, the mask goes from 4 to 5 and one
    // timeout handles both.
    m_pendingParts |= part;
    // A burst of announcements in one pass makes one update.
    m_updateTimer->start();
}

void BaseEditObjectToolsModeContainerContentView::flushPendingUpdates()
{
    m_updateTimer->stop();
    const int parts = m_pendingParts;
    // Cleared before the updates run, so a change announced during one of them sets a fresh bit
    // and gets its own pass instead of being wiped afterwards.
    m_pendingParts = 0;
    if (m_tornDown || !parts)
        return;
    if (parts & kPartEditor)
        updatePropertyEditorView();
    if (parts & kPartTools)
        updateToolsView();
    if (parts & kPartActions)
        updateToolActionsView();
    // The updates add or remove parts without placing them. One layout here gives new parts their
    // frames and closes the gaps of removed ones.
    frameDidChange();
}

// --- Tools row and actions row ---------------------------------------------------------------------

void BaseEditObjectToolsModeContainerContentView::updateToolsView()
{
    // One tool that is not hidden is enough for the row. A missing list, null entries or a list of
    // hidden tools all lead to its removal. A row that already exists is left as it is.
    bool anyVisible = false;
    if (shouldShowToolsView())
        if (const auto object = objectForSingleObjectToolsMode())
            if (const auto tools = object->availableTools())
                for (const auto& tool : *tools)
                    if (tool && !tool->hidden()) {
                        anyVisible = true;
                        break;
                    }
    if (anyVisible) {
        if (!m_toolsView) {
            m_toolsView = new BaseEditObjectToolsModeContainerToolsView(QRect(), *this, viewForSubviews());
            m_toolsView->show();
        }
        return;
    }
    teardownToolsView();
}

void BaseEditObjectToolsModeContainerContentView::teardownToolsView()
{
    if (!m_toolsView)
        return;
    m_toolsView->teardown();
    m_toolsView->hide();
    // Deletion is put off because the call may come from one of the row's own event handlers,
    // still on the stack. The row is hidden meanwhile, and the cleared pointer takes it out of the
    // layout at once.
    m_toolsView->deleteLater();
    m_toolsView = nullptr;
}

void BaseEditObjectToolsModeContainerContentView::updateToolActionsView()
{
    bool any = false;
    if (shouldShowToolsActionsView())
        if (const auto object = objectForSingleObjectToolsMode())
            if (const auto actions = object->availableToolActions())
                any = !actions->empty();
    if (any) {
        if (!m_toolActionsView) {
            m_toolActionsView = new BaseEditObjectToolsModeContainerToolActionsView(QRect(), *this, viewForSubviews());
            m_toolActionsView->show();
        }
        return;
    }
    teardownToolActionsView();
}

void BaseEditObjectToolsModeContainerContentView::teardownToolActionsView()
{
    if (!m_toolActionsView)
        return;
    m_toolActionsView->teardown();
    m_toolActionsView->hide();
    m_toolActionsView->deleteLater();
    m_toolActionsView = nullptr;
}

// --- Property editor --------------------------------------------------------------------------------

platform::ValueArray BaseEditObjectToolsModeContainerContentView::replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionaries(
    const platform::ValueArray& descriptions)
{
    platform::ValueArray result;
    result.reserve(descriptions.size());
    for (const auto& entry : descriptions) {
        const platform::ValueDictionary* description = entry.asDictionary();
        if (!description) {
            result.push_back(entry);
            continue;
        }
        const auto className = description->find(MNPropertyDescriptionKeys::kPropertyEditorClassName);
        const std::string* name = className != description->end() ? className->second.asString() : nullptr;
        const auto group = description->find(MNPropertyDescriptionKeys::kGroupValueDescriptionProperties);
        const platform::ValueArray* members = group != description->end() ? group->second.asArray() : nullptr;
        // The list passed in is const, so a group is edited in a copy. The recursion reaches
        // groups nested inside groups.
        if (name && *name == "GroupValueEditor" && members) {
            platform::ValueDictionary copy = *description;
            copy[MNPropertyDescriptionKeys::kGroupValueDescriptionProperties] =
                platform::Value(replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionaries(*members));
            result.emplace_back(std::move(copy));
        } else {
            result.push_back(entry);
        }
    }
    return result;
}

// Shows the editor only with the hook's consent, an object, a canvas view and at least one
// description; otherwise it is taken down. An existing editor is kept and given new content, so
// the setup below runs just for the first one.
void BaseEditObjectToolsModeContainerContentView::updatePropertyEditorView()
{
    const auto object = objectForSingleObjectToolsMode();
    const auto view = documentCanvasView();
    if (!shouldShowPropertyEditorView() || !object || !view) {
        teardownPropertyEditorView();
        return;
    }
    const auto targets = object->objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    const auto descriptions = object->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    if (!descriptions || descriptions->empty()) {
        teardownPropertyEditorView();
        return;
    }
    if (!m_propertyEditorView) {
        m_propertyEditorScrollView = new QScrollArea(viewForSubviews());
        m_propertyEditorScrollView->setObjectName("PropertyEditorScrollView");
        m_propertyEditorScrollView->setFrameShape(QFrame::NoFrame);
        m_propertyEditorScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_propertyEditorScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The scroll area must not size the editor itself; adjustPropertyEditorViewSize() does
        // that, since the height depends on the width left beside the scroller.
        m_propertyEditorScrollView->setWidgetResizable(false);
        m_propertyEditorScrollView->setAutoFillBackground(false);
        m_propertyEditorScrollView->viewport()->setAutoFillBackground(false);
        m_propertyEditorScrollView->setGeometry(viewForSubviews()->rect());
        m_propertyEditorView = PropertyEditorView::create(nullptr, nullptr, {}, std::nullopt, measurementUnitManager());
        m_propertyEditorView->setObjectName("ToolsModePropertyEditorView");
        m_propertyEditorView->setGeometry(0, 0, width(), 100);
        m_propertyEditorView->setDelegate(this);
        m_propertyEditorView->setAnimationsEnabled(true);
        m_propertyEditorView->setLeftAndRightSpacing(GroupView::groupViewOptimalLeftRightMargin());
        m_propertyEditorView->setInterEditorSpacing(GroupView::groupViewOptimalTopBottomMargin());
        m_propertyEditorView->setTopSpacing(GroupView::groupViewOptimalTopBottomMargin());
        m_propertyEditorView->setBottomSpacing(GroupView::groupViewOptimalTopBottomMargin());
        m_propertyEditorView->setAutoFillBackground(false);
        // From here the scroll area owns the editor, which matters when they are taken apart in
        // teardownPropertyEditorView().
        m_propertyEditorScrollView->setWidget(m_propertyEditorView);
        m_propertyEditorScrollView->show();
    }
    // No target is skipped, so index i means the same entry in objects and in *targets; the loop
    // below relies on it.
    std::vector<std::shared_ptr<platform::Object>> objects;
    if (targets)
        for (const auto& target : *targets)
            objects.push_back(target.asObject());
    if (objects.size() < 2) {
        // The editor is reused, so additional targets of an earlier selection must be cleared
        // explicitly.
        m_propertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties({}, {});
    } else {
        // The first target drives the editor and the rest are additional: three targets give two
        // additional objects and two description lists. The lists pair up with the objects by
        // position, so a target without an alternate gets the common descriptions to keep the
        // lengths equal.
        PropertyEditorView::ObjectList additional(objects.begin() + 1, objects.end());
        PropertyEditorView::DescriptionLists lists;
        for (std::size_t i = 1; i < objects.size(); ++i) {
            auto alternate = object->alternateCustomPropertyEditDictionaryForSingleObjectEditSelectionForAdditionalValueTargetsForTargetInCanvas(
                *descriptions, (*targets)[i], *view);
            lists.push_back(alternate ? std::move(*alternate) : *descriptions);
        }
        m_propertyEditorView->setAdditionalValueTargetsAndValueDescriptionProperties(std::move(additional), std::move(lists));
    }
    m_propertyEditorView->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(
        replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionaries(*descriptions),
        objects.empty() ? nullptr : objects.front(), false);
}

void BaseEditObjectToolsModeContainerContentView::adjustPropertyEditorViewSize()
{
    if (!m_propertyEditorView || !m_propertyEditorScrollView)
        return;
    // The scroll view's own size, not its viewport's: the viewport follows only when the scroll
    // view has handled its resize, which a hidden panel does later.
    const int frame = 2 * m_propertyEditorScrollView->frameWidth();
    int visibleWidth = m_propertyEditorScrollView->width() - frame;
    const int scrollHeight = m_propertyEditorScrollView->height() - frame;
    // No usable area yet, as before the first layout or with an empty frame; the editor keeps its
    // size until a later call.
    if (visibleWidth <= 0 || scrollHeight <= 0)
        return;
    // Measured up to twice, because narrower editors may need more height. In an area 250 by 400,
    // a need of 600 brings in the scroller; if that is 15 wide, the editors are measured again at
    // 235. A need of 180 fits at once, and the editor is stretched to 400 to fill the area.
    std::int64_t required = m_propertyEditorView->requiredHeightForWidth(visibleWidth);
    if (required > scrollHeight) {
        // The scroller takes its width beside the editors.
        visibleWidth = std::max(0, visibleWidth - m_propertyEditorScrollView->verticalScrollBar()->sizeHint().width());
        required = m_propertyEditorView->requiredHeightForWidth(visibleWidth);
    }
    const int height = required >= scrollHeight ? int(required) : scrollHeight;
    if (m_propertyEditorView->geometry() != QRect(0, 0, visibleWidth, height))
        m_propertyEditorView->setGeometry(0, 0, visibleWidth, height);
}

void BaseEditObjectToolsModeContainerContentView::teardownPropertyEditorView()
{
    if (m_propertyEditorScrollView) {
        m_propertyEditorScrollView->hide();
        // Takes the editor back from the scroll area, which would otherwise delete it along with
        // itself. The editor then has no parent and needs its own deleteLater() below.
        m_propertyEditorScrollView->takeWidget();
    }
    if (m_propertyEditorView) {
        // Cut off first, so that the editor's teardown cannot call back into the panel.
        m_propertyEditorView->setDelegate(nullptr);
        m_propertyEditorView->teardown();
        m_propertyEditorView->hide();
        m_propertyEditorView->deleteLater();
        m_propertyEditorView = nullptr;
    }
    if (m_propertyEditorScrollView) {
        m_propertyEditorScrollView->deleteLater();
        m_propertyEditorScrollView = nullptr;
    }
}

// --- Layout -----------------------------------------------------------------------------------------

EditObjectToolsModeLayout::PanelFrames BaseEditObjectToolsModeContainerContentView::layoutParts(const QRect& b) const
{
    // Gathers what the frame calculation needs and changes nothing in the panel, so both
    // frameDidChange() and rectForContentViews() can use it. A row that does not exist leaves its
    // height at the input's default.
    EditObjectToolsModeLayout::PanelInput input;
    input.bounds = platform::Rect(b.x(), b.y(), b.width(), b.height());
    if (m_toolsView)
        input.toolsRowHeight = double(m_toolsView->requiredHeightForWidth(double(std::int64_t(b.width()))));
    if (m_toolActionsView)
        input.actionsRowHeight = double(m_toolActionsView->requiredHeightForWidth(double(std::int64_t(b.width()))));
    input.hasPropertyEditor = m_propertyEditorView != nullptr;
    input.needsOwnCustomSpace = needsOwnCustomSpaceForContentViews();
    input.editorAboveOwnSpace = propertiesEditViewShouldBePlacedAboveOwnCustomSpaceForContentViews();
    // The editor's full height is measured only when it must share the space with the subclass's
    // own views.
    if (m_propertyEditorView && input.needsOwnCustomSpace)
        input.editorRequiredHeight = m_propertyEditorView->requiredHeightForWidth(b.width());
    input.minimumEditorHeight = [this](std::int64_t free) {
        return minimumHeightOfPropertyViewForTotalHeightWhenUsingOwnCustomSpace(free);
    };
    return EditObjectToolsModeLayout::panelFrames(input);
}

void BaseEditObjectToolsModeContainerContentView::frameDidChange()
{
    // The base call must come first: it places the view for subviews below the button bar, and the
    // rectangle read below is that view's. It also runs after teardown, while the parts are then
    // left alone.
    BaseContainerContentView::frameDidChange();
    if (m_tornDown)
        return;
    const auto frames = layoutParts(viewForSubviews()->rect());
    if (m_toolsView)
        m_toolsView->setGeometry(qRect(frames.toolsRow));
    if (m_toolActionsView)
        m_toolActionsView->setGeometry(qRect(frames.actionsRow));
    if (m_propertyEditorScrollView) {
        // When the calculation gives the editor no frame, the scroll view gets an empty rectangle
        // and the size adjustment returns early.
        m_propertyEditorScrollView->setGeometry(frames.propertyEditor ? qRect(*frames.propertyEditor) : QRect());
        adjustPropertyEditorViewSize();
    }
}

QRect BaseEditObjectToolsModeContainerContentView::rectForContentViews() const
{
    // Worked out anew on each call from the same calculation as the layout, so a subclass placing
    // its views here stays in step with the rows and the editor.
    return qRect(layoutParts(viewForSubviews()->rect()).contentViews);
}

void BaseEditObjectToolsModeContainerContentView::principalBackgroundColorDidChange()
{
    BaseContainerContentView::principalBackgroundColorDidChange();
    if (m_toolsView)
        m_toolsView->update();
    if (m_toolActionsView)
        m_toolActionsView->update();
}

void BaseEditObjectToolsModeContainerContentView::measurementUnitManagerInContainerDidChange()
{
    BaseContainerContentView::measurementUnitManagerInContainerDidChange();
    // Without an editor there is nothing to pass on; one built later takes the current manager
    // when it is created.
    if (m_propertyEditorView)
        m_propertyEditorView->setMeasurementUnitManager(measurementUnitManager());
}

// --- Done and Esc -----------------------------------------------------------------------------------

void BaseEditObjectToolsModeContainerContentView::rolloverDoneButtonClicked()
{
    // The panel does not close itself; it asks the canvas view to leave the mode. Without a canvas
    // view the click does nothing.
    if (const auto view = documentCanvasView())
        view->exitSingleObjectToolMode();
}

void BaseEditObjectToolsModeContainerContentView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        const auto view = documentCanvasView();
        // Escape is consumed only if the canvas view reports that it handled it. Otherwise it goes
        // on like any other key, so a parent can still react to it.
        if (view && view->handleESCKeyEvent()) {
            event->accept();
            return;
        }
    }
    // Up the chain: the parent widgets and then the window's own handling.
    event->ignore();
}
