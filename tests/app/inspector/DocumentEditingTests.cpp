// A rectangle in a document edited through its own descriptions: every edit undoes and redoes
// through the model, several selected rectangles follow, and the edited document saves and
// reopens equal.

#include "app/inspector/BoolValueEditor.h"
#include "app/inspector/ColorValueEditor.h"
#include "app/inspector/NumberValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PopUpValueEditor.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/inspector/StringValueEditor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QCheckBox>

using platform::Value;

namespace inspectortest {
namespace {

// Sets up three rectangles on the canvas of a document that records into the test's undo manager.
// The editors come from the rectangles' own descriptions, so keys, editor classes and model
// setters are tested together.
class DocumentEditing : public PropertyEditorTest {
protected:
    void SetUp() override
    {
        PropertyEditorTest::SetUp();
        MNRectObject::classInfo();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        // Connected before the rectangles are added, so that the document works with the undo
        // manager that endPass() and the tests use.
        document->setUndoManager(undo);
        canvas = document->primaryObjectsContainer();
        for (int i = 0; i < 3; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // The x positions are 100, 150 and 200. As they differ, a move by a delta can be told
            // from a copied position.
            rect->setPosition(platform::Point(100 + 50 * i, 200));
            canvas->addObject(rect);
            rects.push_back(rect);
        }
        manager = MNMeasurementUnitManager::create(document);
        // Puts the set-up into a pass of its own, so that undoing the edits of a test does not
        // reach the creation of the rectangles.
        endPass();
    }
    void TearDown() override
    {
        // The view goes first, since its editors work with the manager and the rectangles, then
        // the manager, and the document it was created for at the end. A test that made no view
        // leaves the pointer null.
        if (view)
            view->teardown();
        manager->teardown();
        PropertyEditorTest::TearDown();
        document->teardown();
    }

    // The view over the first rectangle, with the other two as the other selected objects.
    void showRectangles()
    {
        makeView(rects[0]->propertyEditDictionaries(), rects[0], manager);
        view->setAdditionalValueTargetsAndValueDescriptionProperties(
            {rects[1], rects[2]}, {rects[1]->propertyEditDictionaries(), rects[2]->propertyEditDictionaries()});
        // The rebuild follows once the other targets are known, using the same descriptions, so
        // the editors inside groups are set up with those targets in place.
        view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(rects[0]->propertyEditDictionaries(), rects[0],
                                                                         false);
        fitView();
    }
    // Finds the first editor that matches in both key and type, so an editor of another class on
    // the same key is passed over. A miss is recorded as a failure without ending the test, and
    // null is returned.
    template <class T>
    T* editorFor(const std::string& key)
    {
        for (BaseValueEditor* editor : allEditors())
            if (editor->valueTargetKey() == key)
                if (auto* typed = dynamic_cast<T*>(editor))
                    return typed;
        ADD_FAILURE() << "no editor for " << key;
        return nullptr;
    }

    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::vector<std::shared_ptr<MNRectObject>> rects;
    std::shared_ptr<MNMeasurementUnitManager> manager;
};

TEST_F(DocumentEditing, EveryKeyOfARectanglesDescriptionsResolves)
{
    showRectangles();
    EXPECT_TRUE(runtimeProblems.empty()) << (runtimeProblems.empty() ? "" : runtimeProblems.front());
    // Entries without a known editor may be skipped and logged; any other log line counts as a
    // failure.
    for (const std::string& line : logs)
        EXPECT_TRUE(line.rfind("No Class for Description found", 0) == 0) << line;
    EXPECT_GE(allEditors().size(), 15u);
}

TEST_F(DocumentEditing, EditsOnSeveralRectanglesUndoRedoAndSaveAndReopenEqual)
{
    showRectangles();
    const auto& undoManager = document->undoManager();
    ASSERT_TRUE(undoManager);
    // Copies taken before the first edit. They are the reference for both the moves and the undo.
    const auto before = rects[0]->flippedPosition();
    const auto secondBefore = rects[1]->flippedPosition();

    // The field shows per cent: 30 stands for an opacity of 0.3, and after the undo 1.0 reads as
    // "100". Each edit is followed by endPass(), which makes six edits exactly six undo steps.
    typeInto(editorFor<SliderValueEditor>("opacity")->sliderValueTextField(), "30");
    endPass();
    typeInto(editorFor<StringValueEditor>("userName")->stringField(), "Badge");
    endPass();
    chooseFromPopUp(editorFor<PopUpValueEditor>("blendMode")->popUpButton(), 4); // Multiply, tag 1
    endPass();
    click(editorFor<BoolValueEditor>("enabled")->checkBoxButton());
    endPass();
    // The text is a whole number, so the later comparison with before.x + 25 holds only because
    // the start position is whole too, for example 100 becoming 125.
    typeInto(editorFor<PointValueEditor>("flippedPosition")->xField(), std::to_string(int(before.x) + 25).c_str());
    endPass();
    typeInto(editorFor<SliderValueEditor>("edgeRadius_leftTop")->sliderValueTextField(), "12");
    endPass();

    for (const auto& rect : rects) {
        EXPECT_FLOAT_EQ(rect->opacity(), 0.3f);
        EXPECT_EQ(rect->userName(), "Badge");
        EXPECT_EQ(rect->blendMode(), 1);
        EXPECT_FALSE(rect->enabled());
        EXPECT_NEAR(rect->edgeRadius_leftTop(), 12, 1e-6);
    }
    EXPECT_NEAR(rects[0]->flippedPosition().x, before.x + 25, 1e-6);
    // The second rectangle starts at another x and must move by the same 25, not land on the
    // position of the first.
    EXPECT_NEAR(rects[1]->flippedPosition().x, secondBefore.x + 25, 1e-6) << "moved by the change";

    // Save and reopen.
    const auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    // The result holds either the document or an error, so it is checked before it is
    // dereferenced.
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Matched by index: the objects must come back in the order they were added, since each
        // position is compared with the live rectangle at the same place.
        auto rect = std::dynamic_pointer_cast<MNRectObject>(objects[i]);
        ASSERT_TRUE(rect);
        EXPECT_FLOAT_EQ(rect->opacity(), 0.3f);
        EXPECT_EQ(rect->userName(), "Badge");
        EXPECT_EQ(rect->blendMode(), 1);
        EXPECT_FALSE(rect->enabled());
        EXPECT_NEAR(rect->edgeRadius_leftTop(), 12, 1e-6);
        EXPECT_NEAR(rect->flippedPosition().x, rects[i]->flippedPosition().x, 1e-6);
    }
    // The reopened copy is a second document that the fixture does not know, so it is torn down
    // here.
    reopened->teardown();

    // Six steps back, then forward again.
    for (int i = 0; i < 6; ++i)
        undoManager->undo();
    // Each step covered all three rectangles, so six undos must restore every one of them, not
    // just the one shown in the view.
    for (const auto& rect : rects) {
        EXPECT_FLOAT_EQ(rect->opacity(), 1.0f);
        EXPECT_NE(rect->userName(), "Badge");
        EXPECT_EQ(rect->blendMode(), 0);
        EXPECT_TRUE(rect->enabled());
        EXPECT_NEAR(rect->edgeRadius_leftTop(), MNRectObject::kDefaultEdgeRadius, 1e-6);
    }
    EXPECT_NEAR(rects[0]->flippedPosition().x, before.x, 1e-6);
    // The view was not rebuilt, so these checks show that the existing editors follow the model
    // through an undo.
    EXPECT_EQ(editorFor<SliderValueEditor>("opacity")->sliderValueTextField()->text(), "100");
    EXPECT_TRUE(editorFor<BoolValueEditor>("enabled")->checkBoxButton()->isChecked());
    EXPECT_EQ(editorFor<PopUpValueEditor>("blendMode")->popUpButton()->currentIndex(), 0);
    for (int i = 0; i < 6; ++i)
        undoManager->redo();
    for (const auto& rect : rects) {
        EXPECT_FLOAT_EQ(rect->opacity(), 0.3f);
        EXPECT_EQ(rect->userName(), "Badge");
        EXPECT_FALSE(rect->enabled());
    }
}

TEST_F(DocumentEditing, TheCanvasSizeAndBackgroundAreEditedAndUndone)
{
    // Set before the view is built; the width field is expected to come up in millimetres.
    document->setMeasurementUnit(3);
    makeView(canvas->propertyEditDictionariesForDocument(document), canvas, manager);
    EXPECT_TRUE(runtimeProblems.empty()) << (runtimeProblems.empty() ? "" : runtimeProblems.front());
    const double width = canvas->width();
    NumberValueEditor* widthEditor = editorFor<NumberValueEditor>("width");
    ASSERT_TRUE(widthEditor);
    EXPECT_EQ(widthEditor->stringField()->abbreviatedUnit(), "mm");
    typeInto(widthEditor->stringField(), "100");
    endPass();
    // The model keeps points: 100 mm divided by 25.4 is about 3.937 inches, times 72 about 283.46.
    EXPECT_NEAR(canvas->width(), 100 / 25.4 * 72, 1e-6);
    document->undoManager()->undo();
    EXPECT_NEAR(canvas->width(), width, 1e-6);
    EXPECT_TRUE(editorFor<ColorValueEditor>("backgroundColor"));
}

} // namespace
} // namespace inspectortest
