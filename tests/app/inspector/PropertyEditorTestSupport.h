#pragma once

// What the property editor tests share: a fixture with an offscreen window holding a property
// editor view 300 points wide, capture of the log, the runtime's key complaints and the beep,
// a recording delegate, small builders for descriptions, and real mouse and key input.

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewDelegateProtocol.h"
#include "core/helpers/HelperLog.h"
#include "platform/foundation/RuntimeDiagnostics.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"
#include "tests/app/inspector/InspectedThing.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class BaseValueEditor;
class MNDocument;
class MNMeasurementUnitManager;
class QComboBox;
class QLineEdit;

namespace inspectortest {

class RecordingDelegate : public PropertyEditorViewDelegateProtocol {
public:
    void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView&, const std::string& key) override
    {
        changedKeys.push_back(key);
        events.push_back("change " + key);
    }
    void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView&, bool animated) override
    {
        frameRequests.push_back(animated);
    }
    void propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key) override
    {
        events.push_back("begin " + key);
    }
    void propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key) override
    {
        events.push_back("end " + key);
    }
    std::vector<std::string> changedKeys;
    std::vector<bool> frameRequests;
    std::vector<std::string> events;
};

// Descriptions: one editor row {class, key, text}, with more keys added by the caller.
platform::ValueDictionary row(const char* editorClass, const char* key = nullptr, const char* text = nullptr);
platform::ValueDictionary group(const char* title, const char* identifier, platform::ValueArray rows);
platform::ValueArray list(std::initializer_list<platform::ValueDictionary> rows);
platform::ValueArray strings(std::initializer_list<const char*> texts);

class PropertyEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new view over the target (the fixture's thing by default) in a shown window, 300 wide
    // and as high as it needs.
    PropertyEditorView* makeView(const platform::ValueArray& descriptions,
                                 std::shared_ptr<platform::Object> target = nullptr,
                                 std::shared_ptr<MNMeasurementUnitManager> manager = nullptr);
    // Sets the view's height from its required height and lets Qt settle.
    void fitView();
    // The first editor (depth first, groups included) of the class.
    template <class T>
    T* editorOfType(int index = 0) const;
    std::vector<BaseValueEditor*> allEditors() const;

    // Ends the run-loop pass, closing the undo group the edits opened.
    void endPass();

    // Real input.
    void click(QWidget* widget, QPoint at = QPoint(-1, -1));
    void typeInto(QWidget* field, const QString& text, bool clearFirst = true);
    void pressKey(QWidget* widget, int key);
    // Opens the pop-up's menu and clicks the item, as a person chooses it (also the item
    // already chosen).
    void chooseFromPopUp(QComboBox* popUp, int index);

    std::shared_ptr<platform::UndoManager> undo;
    std::shared_ptr<InspectedThing> thing;
    std::unique_ptr<QWidget> window;
    PropertyEditorView* view = nullptr;
    RecordingDelegate delegate;
    std::vector<std::string> logs;
    std::vector<std::string> runtimeProblems;
    int beeps = 0;

private:
    HelperLog::Sink m_previousSink;
    platform::RuntimeDiagnosticHandler m_previousDiagnostics;
    BaseValueEditor::BeepHandler m_previousBeep;
};

// The document's unit manager of a new document with the unit (3 millimetres, 2 inches).
struct UnitDocument {
    explicit UnitDocument(std::int32_t unit);
    ~UnitDocument();
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNMeasurementUnitManager> manager;
};

template <class T>
T* PropertyEditorTest::editorOfType(int index) const
{
    for (BaseValueEditor* editor : allEditors())
        if (auto* typed = dynamic_cast<T*>(editor))
            if (index-- == 0)
                return typed;
    return nullptr;
}

} // namespace inspectortest
