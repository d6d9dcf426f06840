/*
 * Builds property descriptions and runs a view over them inside a real window, with logs, runtime
 * complaints and beeps collected in the fixture. SetUp installs the three captures before it
 * creates the edited thing and the window, and TearDown takes everything apart before it puts the
 * earlier handlers back. In between, makeView keeps at most one current view, and fitView gives it
 * its height and lets Qt settle. Input helpers send Qt mouse and key events to the widgets, so
 * edits take the same path as a person's.
 */
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include "app/inspector/GroupValueEditor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtTestApplication.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

namespace inspectortest {

// A null key or text leaves its entry out altogether instead of storing an empty one, so row("X")
// holds the class name alone.
platform::ValueDictionary row(const char* editorClass, const char* key, const char* text)
{
    platform::ValueDictionary description{{Keys::kPropertyEditorClassName, editorClass}};
    if (key)
        description[Keys::kValueTargetKey] = key;
    if (text)
        description[Keys::kTextDescription] = text;
    return description;
}

// A null identifier is left out. That matters on a rebuild, where an editor is carried over by its
// identifier.
platform::ValueDictionary group(const char* title, const char* identifier, platform::ValueArray rows)
{
    platform::ValueDictionary description{{Keys::kPropertyEditorClassName, "GroupValueEditor"},
                                          {Keys::kTitle, title},
                                          {Keys::kGroupValueDescriptionProperties, Value(std::move(rows))}};
    if (identifier)
        description[Keys::kIdentifier] = identifier;
    return description;
}

platform::ValueArray list(std::initializer_list<platform::ValueDictionary> rows)
{
    platform::ValueArray entries;
    for (const auto& description : rows)
        entries.emplace_back(description);
    return entries;
}

platform::ValueArray strings(std::initializer_list<const char*> texts)
{
    platform::ValueArray entries;
    for (const char* text : texts)
        entries.emplace_back(text);
    return entries;
}

void PropertyEditorTest::SetUp()
{
    // Qt needs an application object before the first QWidget, so this has to precede the window
    // below.
    mondreltest::ensureQtApplication();
    // This capture and the two after it hold the fixture's this pointer, so TearDown must hand the
    // earlier handlers back before the fixture dies.
    m_previousSink = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
        logs.emplace_back(message);
    });
    m_previousDiagnostics = platform::setRuntimeDiagnosticHandler(
        [this](const std::string& message) { runtimeProblems.push_back(message); });
    m_previousBeep = BaseValueEditor::setBeepHandler([this] { ++beeps; });
    // Animations off unless a test turns them on: frames are then final at once.
    MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    undo = platform::UndoManager::create();
    thing = InspectedThing::create(undo);
    window = std::make_unique<QWidget>();
    window->resize(300, 600);
    window->show();
}

void PropertyEditorTest::TearDown()
{
    // Runs even if the test has torn the view down itself, so teardown has to bear a second call.
    // A test that deletes the view must set the pointer to null.
    if (view)
        view->teardown();
    window.reset();
    // No event loop runs between tests, so pending deleteLater calls are carried out here, while
    // the thing still exists and the captures are still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (thing)
        thing->teardown();
    // Sets the preference to on, whatever it was before SetUp switched it off.
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    BaseValueEditor::setBeepHandler(std::move(m_previousBeep));
    platform::setRuntimeDiagnosticHandler(std::move(m_previousDiagnostics));
    HelperLog::setSink(std::move(m_previousSink));
}

// Replaces the current view, so editor pointers taken from the earlier one are invalid afterwards.
// The delegate is set after creation and hears nothing of the first build.
PropertyEditorView* PropertyEditorTest::makeView(const platform::ValueArray& descriptions,
                                                 std::shared_ptr<platform::Object> target,
                                                 std::shared_ptr<MNMeasurementUnitManager> manager)
{
    if (view) {
        view->teardown();
        delete view;
    }
    view = PropertyEditorView::create(window.get(), target ? target : thing, descriptions, std::nullopt, manager);
    view->setDelegate(&delegate);
    view->show();
    fitView();
    return view;
}

void PropertyEditorTest::fitView()
{
    view->setGeometry(0, 0, 300, int(view->requiredHeightForWidth(300)));
    // The window is never lower than 600 but grows with a taller view, so that rows far down can
    // still be clicked.
    window->resize(300, std::max(600, view->height()));
    QApplication::processEvents();
}

std::vector<BaseValueEditor*> PropertyEditorTest::allEditors() const
{
    std::vector<BaseValueEditor*> found;
    // A std::function, because the lambda has to call itself. A group comes before its contents:
    // a, G{b}, c gives a, G, b, c.
    std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* current) {
        for (BaseValueEditor* editor : current->valueEditors()) {
            found.push_back(editor);
            if (auto* group = dynamic_cast<GroupValueEditor*>(editor))
                if (group->subPropertyEditorView())
                    walk(group->subPropertyEditorView());
        }
    };
    if (view)
        walk(view);
    return found;
}

void PropertyEditorTest::endPass()
{
    platform::RunLoop::main().runOnePass();
}

void PropertyEditorTest::click(QWidget* widget, QPoint at)
{
    // A negative x alone selects the centre, which is what the default point (-1, -1) relies on; y
    // is not looked at.
    const QPoint point = at.x() < 0 ? widget->rect().center() : at;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
}

// Without clearFirst the text goes in at the cursor. No Return or Tab is sent, so ending the edit
// is left to the caller.
void PropertyEditorTest::typeInto(QWidget* field, const QString& text, bool clearFirst)
{
    field->setFocus(Qt::MouseFocusReason);
    if (clearFirst) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
    }
    QTest::keyClicks(field, text);
}

void PropertyEditorTest::pressKey(QWidget* widget, int key)
{
    QTest::keyClick(widget, Qt::Key(key));
}

void PropertyEditorTest::chooseFromPopUp(QComboBox* popUp, int index)
{
    // The list has to be open and laid out before visualRect can give the item's place, hence the
    // processed events in between.
    popUp->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = popUp->view();
    const QRect item = list->visualRect(list->model()->index(index, popUp->modelColumn()));
    // An index outside the menu gives an empty rectangle and stops here. The assertion leaves this
    // helper only; the calling test goes on.
    ASSERT_TRUE(item.isValid()) << "item " << index << " is not in the menu";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QApplication::processEvents();
}

UnitDocument::UnitDocument(std::int32_t unit)
{
    document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // The unit is set before the manager is created, so the manager starts out with it.
    document->setMeasurementUnit(unit);
    manager = MNMeasurementUnitManager::create(document);
}

UnitDocument::~UnitDocument()
{
    manager->teardown();
    document->teardown();
}

} // namespace inspectortest
