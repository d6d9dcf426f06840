// The two pattern fills in the styles panel, as a person uses them: the generated fill's pop-up
// swaps the kind and the row's editors with it, the kind's own editors change the pattern with
// undo and what was chosen is saved; the gradient noise's button opens the gradient editor; the
// image pattern fill's stretch editor undoes and its "Edit Pattern" button enters the pattern
// editor on the canvas.

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/PopUpValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNCheckerboardGeneratedPattern.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/paint/MNStarsGeneratedPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"
#include "platform/foundation/UndoManager.h"
#include "tests/app/panels/StylesPanelTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QPixmap>

namespace stylestest {
namespace {

// Each test starts with showWithFill, keeps the fill it returns and checks the model through it.
// Row and editor pointers are shorter lived: after a change that swaps the editors, the tests
// fetch them again with rowFor and editorIn.
class PatternFillRow : public StylesPanelTest {
protected:
    // The fill is in place with its default values before the panel is shown, and the rectangle is
    // selected last, so the panel has the finished style to show.
    template <class Fill> std::shared_ptr<Fill> showWithFill()
    {
        rect = addRectangle();
        auto fill = MNBaseFilter::createNewFilter<Fill>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
        // Ending the pass here keeps adding the fill apart from the edits a test makes later, so
        // undoing those edits leaves the fill on the rectangle.
        endPass();
        showPanel();
        select({rect});
        return fill;
    }
    std::shared_ptr<MNRectObject> rect;
};

// Makes three changes in order: corner radius 12, kind to checkerboard, size 25. Two undos take
// back the size and the kind but not the radius, so the rectangles should return with their edit.
TEST_F(PatternFillRow, ThePopUpSwapsTheKindAndItsEditorsAndEveryChangeUndoes)
{
    auto fill = showWithFill<MNFillWithGeneratedPatternFilter>();
    auto* row = rowFor(fill);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), "Fill With Generated Pattern");
    auto* popUp = editorIn<PopUpValueEditor>(row, "patternIndex");
    ASSERT_TRUE(popUp);
    QComboBox* box = popUp->popUpButton();
    const auto classes = MNBaseGeneratedPattern::generatedPatternClasses();
    // This must stop the test on a mismatch, because the loop below uses the box's count to index
    // the ten titles.
    ASSERT_EQ(box->count(), 10);
    // The order matters beyond this test: others choose a kind by its index, 0 for Stars and 9 for
    // Gradient Noise.
    const QStringList titles = {"Stars", "Rectangles", "Ellipses", "Letters", "Clipart", "Grid", "Checkerboard", "Stripes",
                                "Noise", "Gradient Noise"};
    for (int i = 0; i < box->count(); ++i)
        EXPECT_EQ(box->itemText(i), titles[i]);
    // Places in the list of titles above, counted from 0.
    const int rectangles = 1, checkerboard = 6;
    EXPECT_EQ(box->currentIndex(), rectangles) << "a new fill starts with rounded rectangles";
    ASSERT_TRUE(editorIn<SliderValueEditor>(row, "cornerRadius"));
    EXPECT_TRUE(editorIn<ColorHandleValueEditor>(row, "backgroundColorHandle"));

    // The rectangles' own editor writes the pattern.
    typeInto(editorIn<SliderValueEditor>(row, "cornerRadius")->sliderValueTextField(), "12");
    endPass();
    auto rects = std::dynamic_pointer_cast<MNRectsGeneratedPattern>(fill->generatedPattern());
    ASSERT_TRUE(rects);
    EXPECT_FLOAT_EQ(rects->cornerRadius(), 12);

    chooseFromPopUp(box, checkerboard);
    endPass();
    // Changing the kind swaps the row's editors, so the row is fetched again, and the earlier
    // popUp and box pointers are not used from here on.
    row = rowFor(fill);
    ASSERT_TRUE(row);
    ASSERT_TRUE(std::dynamic_pointer_cast<MNCheckerboardGeneratedPattern>(fill->generatedPattern()));
    EXPECT_FALSE(editorIn<SliderValueEditor>(row, "cornerRadius")) << "the rectangles' editors are gone";
    auto* size = editorIn<SliderValueEditor>(row, "size");
    ASSERT_TRUE(size) << "the checkerboard's editors are shown";
    EXPECT_TRUE(editorIn<ColorHandleValueEditor>(row, "color2Handle"));
    typeInto(size->sliderValueTextField(), "25");
    endPass();
    auto board = std::dynamic_pointer_cast<MNCheckerboardGeneratedPattern>(fill->generatedPattern());
    EXPECT_FLOAT_EQ(board->size(), 25);

    const auto undo = document->undoManager();
    undo->undo();
    // 10 is the size the checkerboard had before 25 was typed. The board is still the fill's
    // pattern at this point, since the change of kind has not been undone yet.
    EXPECT_FLOAT_EQ(board->size(), 10);
    undo->undo();
    // Compares pointers, not contents: undo must put back the very pattern object that was edited,
    // and the radius of 12 comes with it.
    EXPECT_EQ(fill->generatedPattern(), rects) << "the kind comes back with its edits";
    endPass();
    row = rowFor(fill);
    ASSERT_TRUE(editorIn<SliderValueEditor>(row, "cornerRadius"));
    EXPECT_EQ(editorIn<PopUpValueEditor>(row, "patternIndex")->popUpButton()->currentIndex(), rectangles);
    // The message is built only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

// Random positions must be chosen before the count can be typed, as the count's editor is disabled
// until then. The values are checked twice, once in the live pattern and once after a round trip
// through bytes.
TEST_F(PatternFillRow, APersonPicksStarsScattersThemAtRandomAndTheDocumentReopensWithThem)
{
    auto fill = showWithFill<MNFillWithGeneratedPatternFilter>();
    auto* row = rowFor(fill);
    ASSERT_TRUE(row);
    chooseFromPopUp(editorIn<PopUpValueEditor>(row, "patternIndex")->popUpButton(), 0);
    endPass();
    row = rowFor(fill);
    auto stars = std::dynamic_pointer_cast<MNStarsGeneratedPattern>(fill->generatedPattern());
    ASSERT_TRUE(stars);
    auto* count = editorIn<SliderValueEditor>(row, "count");
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->isEnabledByValueEnabledKey()) << "the count waits for random positions";
    auto* positions = editorIn<PopUpValueEditor>(row, "positionsMode");
    ASSERT_TRUE(positions);
    EXPECT_EQ(positions->popUpButton()->itemText(0), "Random");
    chooseFromPopUp(positions->popUpButton(), 0);
    endPass();
    // The row and the count editor are fetched again after the mode changes, so the enabled state
    // is read from the editor now showing.
    row = rowFor(fill);
    count = editorIn<SliderValueEditor>(row, "count");
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->isEnabledByValueEnabledKey());
    typeInto(count->sliderValueTextField(), "42");
    endPass();
    typeInto(editorIn<SliderValueEditor>(row, "sides")->sliderValueTextField(), "7");
    endPass();
    // The pattern object fetched when Stars was chosen is read here, so the edits must have gone
    // into that object and not into a replacement.
    EXPECT_EQ(stars->positionsMode(), MNBaseSpriteBasedGeneratedPattern::kPositionsModeRandom);
    EXPECT_EQ(stars->count(), 42);
    EXPECT_EQ(stars->sides(), 7);

    const auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    // Reading gives either a document or an error, and the assertion below prints the error's
    // description if there is no document.
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_FALSE(objects.empty());
    // Takes the last filter of the last object. If some other filter ended up last, the cast would
    // give null and the next line would stop the test.
    auto readFill = std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(objects.back()->filterCollection()->filters().back());
    ASSERT_TRUE(readFill);
    auto readStars = std::dynamic_pointer_cast<MNStarsGeneratedPattern>(readFill->generatedPattern());
    ASSERT_TRUE(readStars);
    EXPECT_EQ(readStars->positionsMode(), MNBaseSpriteBasedGeneratedPattern::kPositionsModeRandom);
    EXPECT_EQ(readStars->count(), 42);
    EXPECT_EQ(readStars->sides(), 7);
    // The reopened document is a second one beside the fixture's own, so the test tears it down
    // itself.
    reopened->teardown();
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

TEST_F(PatternFillRow, EditGradientOfTheGradientNoiseEntersTheGradientEditor)
{
    auto fill = showWithFill<MNFillWithGeneratedPatternFilter>();
    // Index 9 is Gradient Noise, the last of the ten titles. The assertion on the pattern's class
    // below would catch a change in their order.
    chooseFromPopUp(editorIn<PopUpValueEditor>(rowFor(fill), "patternIndex")->popUpButton(), 9);
    endPass();
    auto* row = rowFor(fill);
    ASSERT_TRUE(std::dynamic_pointer_cast<MNGradientPerlinNoiseGeneratedPattern>(fill->generatedPattern()));
    ASSERT_TRUE(editorIn<SliderValueEditor>(row, "bands"));
    // The button is found by its caption, taken from the same text key and not spelled out here.
    auto* button = buttonIn(row, coreText("_EditGradientButton"));
    ASSERT_TRUE(button);
    click(button->button());
    EXPECT_TRUE(canvasView->isInSingleObjectToolMode());
    // Being in some tool mode is not enough. The number tells which mode was asked for, and it
    // differs from the one the pattern editor asks for in the next test.
    EXPECT_EQ(canvasView->requestedSingleObjectToolsMode(), 2);
    // Gives the editor time to be drawn before the grab. The picture is saved for a person to look
    // at and is not compared.
    wait(200);
    window->grab().save(mondrel::test::picturePath("mondrel-gradient-noise-editor.png").c_str());
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

// The stretch goes from 0.5 to 2 and back with one undo. The button is tried afterwards, so the
// editor is entered with the fill at its starting value.
TEST_F(PatternFillRow, TheStretchEditorUndoesAndEditPatternEntersThePatternEditor)
{
    auto fill = showWithFill<MNFillWithPatternFilter>();
    auto* row = rowFor(fill);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), "Fill With Pattern");
    auto* stretch = editorIn<SliderValueEditor>(row, "xStretch");
    ASSERT_TRUE(stretch);
    ASSERT_TRUE(editorIn<SliderValueEditor>(row, "yPhase"));
    typeInto(stretch->sliderValueTextField(), "2");
    endPass();
    EXPECT_DOUBLE_EQ(fill->xStretch(), 2);
    document->undoManager()->undo();
    // 0.5 is the value a new fill starts with, which undo has to restore exactly.
    EXPECT_DOUBLE_EQ(fill->xStretch(), 0.5);

    // The row need not be fetched again here, since changing the stretch does not swap the editors
    // as a change of kind does.
    auto* button = buttonIn(row, coreText("_EditPatternButton"));
    ASSERT_TRUE(button) << "the fill's tools-mode button";
    click(button->button());
    EXPECT_TRUE(canvasView->isInSingleObjectToolMode());
    EXPECT_EQ(canvasView->requestedSingleObjectToolsMode(), 4);
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

} // namespace
} // namespace stylestest
