/*
 * Builds a document, a canvas view and a styles panel for each test and lets the test work them
 * with mouse and key events, as a user would. A selection made on the canvas view reaches the
 * panel through a forwarding delegate, and the panel is hosted either directly in a container or
 * in a host that grows with its content. PanelTestFilter is a filter whose validity, rows and
 * values the tests control. Setup swaps the log, diagnostic, beep and alert handlers for ones that
 * record into the fixture, and teardown puts handlers back after the widgets are gone. Edits
 * settle in endPass(), so tests call it between a change and a check.
 */
#include "tests/app/panels/StylesPanelTestSupport.h"

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorImages.h"
#include "app/panels/ContainerView.h"
#include "app/shell/ApplicationAlert.h"
#include "app/panels/EmbeddedNonScrollingStylesContentView.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/filters/MNFilterCollection.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtTestApplication.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

namespace stylestest {

// --- PanelTestFilter ---------------------------------------------------------------------------

const platform::ClassInfo& PanelTestFilter::classInfo()
{
    // The static makes registration happen once, however often a test's setup calls this. The
    // property names given here are the keys that the editor rows below use as their targets.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<PanelTestFilter>("MNStylesPanelTestFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &PanelTestFilter::radius, &PanelTestFilter::setRadius)
            .property("offset", &PanelTestFilter::offset, &PanelTestFilter::setOffset)
            .registerClass();
    return info;
}

std::shared_ptr<PanelTestFilter> PanelTestFilter::make(const std::string& name, std::int32_t category)
{
    auto filter = std::make_shared<PanelTestFilter>();
    filter->name = name;
    filter->category = category;
    return filter;
}

// The reason is written only when the filter is invalid, a string was passed and a reason is set;
// otherwise the caller's string stays as it was.
bool PanelTestFilter::isValidForObjectReasonString(const MNBaseObject&, std::string* reasonText) const
{
    if (!valid && reasonText && reason)
        *reasonText = *reason;
    return valid;
}

platform::ValueArray PanelTestFilter::propertyEditDictionaries() const
{
    // A list set in descriptions replaces everything, including the rows of the base class and
    // extraDescriptions. Without it the order is base rows, radius, offset, then the extras.
    if (descriptions)
        return *descriptions;
    platform::ValueArray rows = MNBaseFilter::propertyEditDictionaries();
    // The range from 0 to 50 is for the slider only; setRadius() takes a value as it is given.
    rows.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
                                                {Keys::kValueTargetKey, "radius"},
                                                {Keys::kTextDescription, "Radius"},
                                                {Keys::kMinValue, 0.0},
                                                {Keys::kMaxValue, 50.0}});
    rows.emplace_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPointValueEditor},
                                                {Keys::kValueTargetKey, "offset"},
                                                {Keys::kTextDescription, "Offset"}});
    for (const auto& extra : extraDescriptions)
        rows.push_back(extra);
    return rows;
}

void PanelTestFilter::setRadius(double radius)
{
    // An equal value leaves early, so setting the same radius twice makes no second change and no
    // undo step.
    if (radius == m_radius)
        return;
    // The old value is captured before the change is applied, and undoing goes through the setter
    // again, which records the way back for redo. Going from 5 to 20, undo calls setRadius(5), and
    // that call captures 20. The undo closure gets the filter as an argument instead of holding on
    // to this.
    changeParameter<PanelTestFilter>(
        "radius", platform::Value(m_radius), platform::Value(radius),
        [old = m_radius](PanelTestFilter& f) { f.setRadius(old); }, [this, radius] { m_radius = radius; });
}

void PanelTestFilter::setOffset(platform::Point offset)
{
    if (offset == m_offset)
        return;
    changeParameter<PanelTestFilter>(
        "offset", platform::Value(m_offset), platform::Value(offset),
        [old = m_offset](PanelTestFilter& f) { f.setOffset(old); }, [this, offset] { m_offset = offset; });
}

// Tells observers of the list to read it again. The description fields are plain members that
// notify nobody, so a test sets them first and calls this afterwards.
void PanelTestFilter::announceDescriptionsChanged()
{
    willChangeValueForKey("propertyEditDictionaries");
    didChangeValueForKey("propertyEditDictionaries");
}

// The base copy has to yield an object of this class, or the cast would be wrong. Radius and
// offset are assigned directly and not through their setters, so copying a filter makes no undo
// step.
std::shared_ptr<platform::Object> PanelTestFilter::copy() const
{
    auto made = std::static_pointer_cast<PanelTestFilter>(MNBaseFilter::copy());
    made->name = name;
    made->category = category;
    made->valid = valid;
    made->reason = reason;
    made->m_radius = m_radius;
    made->m_offset = m_offset;
    return made;
}

// The base part goes first, and the keys have to match those in initWithCoder(). The validity, the
// reason and the description lists are not written, so a filter that was read back has their
// defaults.
void PanelTestFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    coder.encodeString(name, "name");
    coder.encodeInt32(category, "category");
    coder.encodeDouble(m_radius, "radius");
    coder.encodePoint(m_offset, "offset");
}

void PanelTestFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // A missing name reads as an empty string instead of failing. As in copy(), the values go
    // straight into the fields, because reading a document is not an edit.
    name = coder.decodeString("name").value_or("");
    category = coder.decodeInt32("category");
    m_radius = coder.decodeDouble("radius");
    m_offset = coder.decodePoint("offset");
}

// --- Hosts -------------------------------------------------------------------------------------

namespace {

// Turns the canvas view's selection callback into a plain function, so the fixture need not be a
// delegate itself. An empty function is allowed and does nothing.
class SelectionForwarder : public MNDocumentCanvasViewDelegate {
public:
    explicit SelectionForwarder(std::function<void()> changed) : m_changed(std::move(changed)) {}
    void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView&) override
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

} // namespace

// The caller keeps the returned pointer, since the same object is needed again to remove the
// delegate from the canvas view.
std::shared_ptr<MNDocumentCanvasViewDelegate> makeSelectionForwarder(std::function<void()> changed)
{
    return std::make_shared<SelectionForwarder>(std::move(changed));
}

InspectorLikeHost::InspectorLikeHost(const std::shared_ptr<MNDocument>& document,
                                     const std::shared_ptr<MNDocumentCanvasView>& canvasView, QWidget* parent)
    : QWidget(parent)
{
    m_title = new QLabel(QString::fromStdString(platform::Bundle::named("app")->localizedStringForKey("_StylesContentView_Title", "")),
                         this);
    QFont font = m_title->font();
    font.setPixelSize(12);
    font.setBold(true);
    m_title->setFont(font);
    m_container = new ContainerView(this);
    m_container->setDocument(document);
    m_container->setDocumentCanvasView(canvasView);
    // The handler is in place before the class names are set, because setting them brings up the
    // content view, and the host must already follow its size by then.
    m_container->setContentSizeChangeHandler([this](bool) { fitToContent(); });
    m_container->setContentViewClassNames({EmbeddedNonScrollingStylesContentView::kClassName});
}

InspectorLikeHost::~InspectorLikeHost()
{
    // Runs before the QWidget destructor deletes the children, so the container is taken down
    // while it and its content view still exist.
    m_container->teardown();
}

// Null when the container has no front view or when that view is of another class; showPanel()
// asserts on it.
StylesContentView* InspectorLikeHost::panel() const
{
    return dynamic_cast<StylesContentView*>(m_container->currentFrontContentView());
}

void InspectorLikeHost::fitToContent()
{
    // Counts the calls, so a test can see how often the content asked for a new size.
    ++m_resizes;
    // The required height depends on the width, so it is asked for at the present one. The title
    // strip takes 24: content 300 high gives a container of 300 at y 24 and a host of 324.
    const int height = int(m_container->combinedRequiredHeightForCompleteContentOfContentViewsForWidth(width()).height());
    m_container->setGeometry(0, 24, width(), std::max(0, height));
    setMinimumHeight(24 + height);
    resize(width(), 24 + height);
}

void InspectorLikeHost::resizeEvent(QResizeEvent*)
{
    m_title->setGeometry(8, 4, width() - 16, 18);
    // The same split as in fitToContent(), for a size set from outside. A host lower than the
    // title strip gives the container height 0 instead of a negative one.
    m_container->setGeometry(0, 24, width(), std::max(0, height() - 24));
}

// --- Fixture -----------------------------------------------------------------------------------

void StylesPanelTest::SetUp()
{
    // No QWidget can be made without an application object, so this comes before everything else.
    // The class registrations follow because archives find classes by their registered names.
    mondreltest::ensureQtApplication();
    StylesContentView::registerClasses();
    PanelTestFilter::classInfo();
    MNRectObject::classInfo();
    // The earlier handlers are kept for TearDown(). The new ones capture this fixture, so they
    // must not stay installed after the test.
    m_previousSink = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
        logs.emplace_back(message);
    });
    m_previousDiagnostics = platform::setRuntimeDiagnosticHandler(
        [this](const std::string& message) { runtimeProblems.push_back(message); });
    m_previousBeep = BaseValueEditor::setBeepHandler([this] { ++beeps; });
    // Without animations the rows are in their final places as soon as a pass has run, so tests
    // can read positions without waiting.
    setAnimations(false);
    ApplicationAlert::resetShownAlerts();
    ApplicationAlert::setAnswererForTesting([this](const AlertRequest& request) {
        // With no answer queued the last button is taken: with three buttons that is the first
        // button's code + 3 - 1, the code of the third. In the detaching question this is the one
        // that cancels.
        if (alertAnswers.empty())
            return ApplicationAlert::kFirstButtonReturn + static_cast<int>(request.buttons.size()) - 1;
        const int answer = alertAnswers.front();
        // An answer serves one alert only, so a test that expects two alerts queues two answers in
        // the order they will be shown.
        alertAnswers.pop_front();
        return answer;
    });
    document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setUndoManager(platform::UndoManager::create());
    canvas = document->primaryObjectsContainer();
    canvasView = MNDocumentCanvasView::create(platform::Size(800, 600));
    canvasView->setDocument(document);
    endPass();
}

void StylesPanelTest::TearDown()
{
    // The forwarder goes first, so that nothing done to the canvas view from here on calls into a
    // panel that is being taken down.
    if (canvasView && m_forwarder)
        canvasView->removeDelegate(m_forwarder);
    if (container)
        container->teardown();
    // Deletes the window with its child widgets; an embedded host takes down its own container in
    // its destructor.
    window.reset();
    // Widgets that were released with deleteLater() are deleted here, while the document and
    // canvas view they may refer to still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    endPass();
    if (canvasView) {
        canvasView->setDocument(nullptr);
        canvasView->teardown();
    }
    document->teardown();
    // The setting is stored in the user defaults and would outlast the test, so it is switched on
    // again, whatever it was before.
    setAnimations(true);
    ApplicationAlert::setAnswererForTesting(nullptr);
    BaseValueEditor::setBeepHandler(std::move(m_previousBeep));
    platform::setRuntimeDiagnosticHandler(std::move(m_previousDiagnostics));
    // The log sink is given back last, so messages written during the teardown are still recorded
    // by this fixture.
    HelperLog::setSink(std::move(m_previousSink));
}

void StylesPanelTest::setAnimations(bool on)
{
    MNPreferenceController::userDefaults().setBoolForKey(on, MondrelCorePreference_AnimateGUI);
}

void StylesPanelTest::showPanel(bool embedded, int width, int height)
{
    window = std::make_unique<QWidget>();
    window->resize(width, height);
    // Just one of host and container is set, depending on embedded, and later code tests those
    // pointers to tell the two cases apart.
    if (embedded) {
        host = new InspectorLikeHost(document, canvasView, window.get());
        host->setGeometry(0, 0, width, height);
        m_panel = host->panel();
    } else {
        container = new ContainerView(window.get());
        container->setGeometry(0, 0, width, height);
        container->setDocument(document);
        container->setDocumentCanvasView(canvasView);
        container->setContentViewClassNames({StylesContentView::kClassName});
        m_panel = dynamic_cast<StylesContentView*>(container->currentFrontContentView());
    }
    ASSERT_TRUE(m_panel);
    // The forwarder may outlive the panel. A QPointer becomes null when the panel is deleted, and
    // the callback then does nothing.
    QPointer<StylesContentView> panel(m_panel);
    m_forwarder = makeSelectionForwarder([panel] {
        if (panel)
            panel->selectedObjectsDidChange();
    });
    canvasView->addDelegate(m_forwarder);
    window->show();
    QApplication::processEvents();
    // The host is fitted once more after the window has been shown and its events handled, since
    // the earlier sizes were taken before the layout was final.
    if (host)
        host->fitToContent();
}

std::shared_ptr<MNRectObject> StylesPanelTest::addRectangle(const std::vector<std::shared_ptr<MNBaseFilter>>& filters)
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The count is taken before the object is added, so the first rectangle is at x 100, the
    // second at 130 and the third at 160, and no two have the same position.
    rect->setPosition(platform::Point(100 + 30 * double(canvas->objects().size()), 200));
    canvas->addObject(rect);
    // Without filters the object keeps the empty private style it was made with, which some tests
    // rely on as the plain case.
    if (!filters.empty())
        rect->filterCollection()->setFilters(filters);
    // Setting up is a step of its own, apart from what the test does next.
    endPass();
    return rect;
}

// The canvas view tells the forwarder, which tells the panel; the events handled afterwards let
// the widgets catch up before the test looks at them.
void StylesPanelTest::select(const std::vector<std::shared_ptr<MNRectObject>>& objects)
{
    canvasView->setSelectedObjects(MNBaseObjectList(objects.begin(), objects.end()));
    QApplication::processEvents();
}

// One pass of the run loop carries out rebuilds that were put off and closes the current undo
// step. Two edits with no call between them may therefore end up in one step.
void StylesPanelTest::endPass()
{
    platform::RunLoop::main().runOnePass();
}

void StylesPanelTest::wait(int milliseconds)
{
    QTest::qWait(milliseconds);
}

bool StylesPanelTest::waitUntil(const std::function<bool()>& done)
{
    // Returns as soon as the condition holds; the 10 seconds are only the limit, after which the
    // result is false.
    return QTest::qWaitFor(done, 10000);
}

// Only the filter rows, in the order of the panel's subviews; other subviews are left out. A
// rebuild may replace the rows, so tests fetch them again after a change. The list is empty before
// showPanel().
std::vector<StylesContentViewFilterSubView*> StylesPanelTest::rows() const
{
    std::vector<StylesContentViewFilterSubView*> found;
    if (m_panel)
        for (auto* row : m_panel->subviews())
            if (auto* filterRow = dynamic_cast<StylesContentViewFilterSubView*>(row))
                found.push_back(filterRow);
    return found;
}

std::vector<std::string> StylesPanelTest::rowTitles() const
{
    std::vector<std::string> titles;
    for (auto* row : rows())
        titles.push_back(row->title());
    return titles;
}

// Compares the filter objects themselves, so a row that shows a copy with equal values is not
// found.
StylesContentViewFilterSubView* StylesPanelTest::rowFor(const std::shared_ptr<MNBaseFilter>& filter) const
{
    for (auto* row : rows())
        if (row->filter() == filter)
            return row;
    return nullptr;
}

std::optional<std::string> StylesPanelTest::placeholder() const
{
    return m_panel ? m_panel->placeholderString() : std::nullopt;
}

namespace {

// Sends the event straight to the widget and returns once it has been handled. The global position
// is worked out at the moment of sending, which matters in a drag where the widget itself moves.
// Here button is the one that changed and buttons are those held after the event: left and left
// for a press, none and left for a drag, left and none for a release.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

void StylesPanelTest::press(QWidget* widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

// The point is in the widget's own coordinates and may lie outside it, as a drag to another row
// does.
void StylesPanelTest::dragTo(QWidget* widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

void StylesPanelTest::release(QWidget* widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void StylesPanelTest::hover(QWidget* widget, QPoint at)
{
    // Moves the pointer first, for code that asks where the cursor is, and then sends a move with
    // no button held, so the widget is sure to get one.
    QTest::mouseMove(widget, at);
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void StylesPanelTest::leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Hits the centre. Where the place inside the widget decides what happens, tests use press() and
// release() with a point instead.
void StylesPanelTest::click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Selects the old text and deletes it before typing, so the result does not depend on what the
// field held; Return then commits it. An empty text commits a cleared field.
void StylesPanelTest::typeInto(QWidget* field, const QString& text)
{
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void StylesPanelTest::chooseFromPopUp(QComboBox* popUp, int index)
{
    // The list has to be open and laid out before it can say where an item is. Separators count in
    // the index, as it is the item's row in the model.
    popUp->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = popUp->view();
    const QRect item = list->visualRect(list->model()->index(index, popUp->modelColumn()));
    ASSERT_TRUE(item.isValid()) << "item " << index << " is not in the menu";
    // Clicks on the viewport and not on the list view, because visualRect() gives its rectangle in
    // viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QApplication::processEvents();
}

std::vector<BaseValueEditor*> StylesPanelTest::editorsIn(StylesContentViewBaseSubView* row) const
{
    std::vector<BaseValueEditor*> found;
    // Goes depth first: a group editor is listed before the editors inside it, down through nested
    // groups. It is a std::function because a plain lambda cannot call itself by name. A missing
    // row or a row without an editor view gives an empty list.
    std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
        for (BaseValueEditor* editor : view->valueEditors()) {
            found.push_back(editor);
            if (auto* group = dynamic_cast<GroupValueEditor*>(editor))
                if (group->subPropertyEditorView())
                    walk(group->subPropertyEditorView());
        }
    };
    if (row && row->propertyEditorView())
        walk(row->propertyEditorView());
    return found;
}

// Takes the first button with this title in the order of editorsIn(), including buttons inside
// groups; null if there is none.
ButtonValueEditor* StylesPanelTest::buttonIn(StylesContentViewBaseSubView* row, const std::string& title) const
{
    for (BaseValueEditor* editor : editorsIn(row))
        if (auto* button = dynamic_cast<ButtonValueEditor*>(editor))
            if (PropertyDescription::stringOrEmpty(button->valueDescription(), Keys::kTitle) == title)
                return button;
    return nullptr;
}

// Follows the order of editorsIn() and keeps repeated titles, so a test can check the number and
// order of the buttons as well.
std::vector<std::string> StylesPanelTest::buttonTitlesIn(StylesContentViewBaseSubView* row) const
{
    std::vector<std::string> titles;
    for (BaseValueEditor* editor : editorsIn(row))
        if (auto* button = dynamic_cast<ButtonValueEditor*>(editor))
            titles.push_back(PropertyDescription::stringOrEmpty(button->valueDescription(), Keys::kTitle));
    return titles;
}

// Uses the lookup the property editors use, so a null image here means the name would show nothing
// in the panel either.
QImage StylesPanelTest::bundleImage(const char* name)
{
    return PropertyEditorImages::imageForValue(platform::Value(name));
}

// Expected texts are read from the same bundle the code takes them from, so the tests hold in
// whatever language is loaded.
std::string StylesPanelTest::coreText(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

} // namespace stylestest
