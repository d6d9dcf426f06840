// The two pattern fills in the styles panel, as a person uses them: the generated fill's pop-up
// swaps the kind and the row's editors with it, the kind's own editors change the pattern with
// undo; the image pattern fill's stretch editor undoes and its "Edit Pattern" button enters the
// pattern editor on the canvas.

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
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNCheckerboardGeneratedPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "platform/foundation/UndoManager.h"
#include "tests/app/panels/StylesPanelTestSupport.h"

#include <QComboBox>

namespace stylestest {
namespace {

class PatternFillRow : public StylesPanelTest {
protected:
    template <class Fill> std::shared_ptr<Fill> showWithFill()
    {
        rect = addRectangle();
        auto fill = MNBaseFilter::createNewFilter<Fill>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
        endPass();
        showPanel();
        select({rect});
        return fill;
    }
    std::shared_ptr<MNRectObject> rect;
};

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
    ASSERT_EQ(box->count(), int(classes.size()));
    int stripes = -1, checkerboard = -1;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) == "Stripes")
            stripes = i;
        if (box->itemText(i) == "Checkerboard")
            checkerboard = i;
    }
    ASSERT_GE(stripes, 0);
    ASSERT_GE(checkerboard, 0);
    EXPECT_EQ(box->currentIndex(), stripes);
    ASSERT_TRUE(editorIn<SliderValueEditor>(row, "stripesSize"));
    EXPECT_TRUE(editorIn<ColorHandleValueEditor>(row, "stripesColorHandle"));

    // The stripes' own editor writes the pattern.
    typeInto(editorIn<SliderValueEditor>(row, "stripesSize")->sliderValueTextField(), "7");
    endPass();
    auto stripesPattern = std::dynamic_pointer_cast<MNStripesGeneratedPattern>(fill->generatedPattern());
    ASSERT_TRUE(stripesPattern);
    EXPECT_FLOAT_EQ(stripesPattern->stripesSize(), 7);

    chooseFromPopUp(box, checkerboard);
    endPass();
    row = rowFor(fill);
    ASSERT_TRUE(row);
    ASSERT_TRUE(std::dynamic_pointer_cast<MNCheckerboardGeneratedPattern>(fill->generatedPattern()));
    EXPECT_FALSE(editorIn<SliderValueEditor>(row, "stripesSize")) << "the stripes' editors are gone";
    auto* size = editorIn<SliderValueEditor>(row, "size");
    ASSERT_TRUE(size) << "the checkerboard's editors are shown";
    EXPECT_TRUE(editorIn<ColorHandleValueEditor>(row, "color2Handle"));
    typeInto(size->sliderValueTextField(), "25");
    endPass();
    auto board = std::dynamic_pointer_cast<MNCheckerboardGeneratedPattern>(fill->generatedPattern());
    EXPECT_FLOAT_EQ(board->size(), 25);

    const auto undo = document->undoManager();
    undo->undo();
    EXPECT_FLOAT_EQ(board->size(), 10);
    undo->undo();
    EXPECT_EQ(fill->generatedPattern(), stripesPattern) << "the kind comes back with its edits";
    endPass();
    row = rowFor(fill);
    ASSERT_TRUE(editorIn<SliderValueEditor>(row, "stripesSize"));
    EXPECT_EQ(editorIn<PopUpValueEditor>(row, "patternIndex")->popUpButton()->currentIndex(), stripes);
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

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
    EXPECT_DOUBLE_EQ(fill->xStretch(), 0.5);

    auto* button = buttonIn(row, coreText("_EditPatternButton"));
    ASSERT_TRUE(button) << "the fill's tools-mode button";
    click(button->button());
    EXPECT_TRUE(canvasView->isInSingleObjectToolMode());
    EXPECT_EQ(canvasView->requestedSingleObjectToolsMode(), 4);
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

} // namespace
} // namespace stylestest
