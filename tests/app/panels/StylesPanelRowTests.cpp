// One filter row: its header (icon, warning line, title buttons and their hover), its editors and
// the buttons it puts among them, the timeline it draws, and what its buttons do, with undo.

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/panels/StylesContentViewBaseSubViewTitleButton.h"
#include "app/panels/StylesContentViewFilterSubView.h"
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNShadedBorderFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UndoManager.h"
#include "tests/app/panels/StylesPanelTestSupport.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QTest>

namespace Keys = MNPropertyDescriptionKeys;

namespace stylestest {
namespace {

using Strings = std::vector<std::string>;

// Fixture for a single filter row. A test makes its filters, passes them to showWith(), finds a
// row with rowFor() and works its buttons and editors. The document, canvas, panel and the records
// the tests read (beeps, logs, runtimeProblems) come from the base class.
class StylesRow : public StylesPanelTest {
protected:
    // A shown panel with one rectangle wearing the filters, selected.
    std::shared_ptr<MNRectObject> showWith(const std::vector<std::shared_ptr<MNBaseFilter>>& filters)
    {
        // The rectangle wears its filters before it is selected, so the rows come up complete and
        // the caller may use rowFor() as soon as this returns.
        auto rect = addRectangle(filters);
        showPanel();
        select({rect});
        return rect;
    }
};

TEST_F(StylesRow, ADisabledFilterShowsTheDisabledIconAndAPressEnablesItAtOnce)
{
    // Disabled before it goes onto the rectangle, so that the row starts out with the disabled
    // icon and the one undo() further down has this state to return to.
    auto filter = PanelTestFilter::make("Shadow");
    filter->setEnabled(false);
    showWith({filter});
    auto* row = rowFor(filter);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->enableTitleButton());
    EXPECT_EQ(row->enableTitleButton()->iconMask(), bundleImage("InspectorDisabledButton"));
    // Two null images compare equal, so the icon comparison above would also pass with a missing
    // picture. This line rules that out.
    EXPECT_FALSE(bundleImage("InspectorDisabledButton").isNull());
    // The press alone switches it: the icon changes before the button comes up.
    QTest::mousePress(row->enableTitleButton(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(filter->enabled());
    EXPECT_EQ(row->enableTitleButton()->iconMask(), bundleImage("InspectorEnabledButton"));
    // Released on the same point as the press, which completes a click. A button that also acted
    // on the click would turn the filter off again here.
    QTest::mouseRelease(row->enableTitleButton(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(filter->enabled()) << "the release does not switch it back";
    endPass();
    document->undoManager()->undo();
    EXPECT_FALSE(filter->enabled());
    // Checked straight after undo(), with no endPass() between: the row has to follow the filter's
    // state at once, not at the next rebuild.
    EXPECT_EQ(row->enableTitleButton()->iconMask(), bundleImage("InspectorDisabledButton"));
    document->undoManager()->redo();
    EXPECT_TRUE(filter->enabled());
}

TEST_F(StylesRow, TheRemoveButtonRemovesTheFilterAndUndoBringsItBack)
{
    auto a = PanelTestFilter::make("A"), b = PanelTestFilter::make("B");
    auto rect = showWith({a, b});
    auto* row = rowFor(b);
    ASSERT_TRUE(row->deleteTitleButton());
    // The remove button is rightmost, the enable button left of it.
    EXPECT_EQ(row->deleteTitleButton()->geometry(), QRect(row->width() - 32, 2, 16, 20));
    // Both buttons are 16 wide and 20 high. The remove button covers width - 32 to width - 16,
    // which leaves a margin of 16 at the right; the enable button ends at width - 36, which leaves
    // a gap of 4 between the two.
    EXPECT_EQ(row->enableTitleButton()->geometry(), QRect(row->width() - 52, 2, 16, 20));
    click(row->deleteTitleButton());
    endPass();
    // The list holds shared pointers, so it is the identity of the filters that is compared. After
    // the undo below, the very same b must be back, and behind a, not a copy of it or another
    // position.
    EXPECT_EQ(rect->filterCollection()->filters(), MNFilterCollection::FilterList{a});
    EXPECT_EQ(rowTitles(), Strings{"A"});
    document->undoManager()->undo();
    endPass();
    // The extra parentheses are for the macro: without them the preprocessor would split its
    // arguments at the comma inside the braces. The one-element lists do without.
    EXPECT_EQ(rect->filterCollection()->filters(), (MNFilterCollection::FilterList{a, b}));
    // Rows run against the filter list: the list {a, b} shows as B, then A. Keep this in mind
    // wherever a row's place is compared with a filter's index.
    EXPECT_EQ(rowTitles(), (Strings{"B", "A"}));
}

TEST_F(StylesRow, AFilterThatCannotWorkShowsTheWarningSignAndItsReasonInAGrownRow)
{
    // The first two fields are what the filter reports, the last two what the row must show for
    // it. The icon depends on validity alone, while the line also needs a reason with text in it:
    // an empty string counts the same as no reason.
    struct Case {
        bool valid;
        std::optional<std::string> reason;
        bool warningIcon;
        bool line;
    };
    const std::vector<Case> cases{
        {true, std::nullopt, false, false},
        {false, "Needs an open path", true, true},
        {false, std::nullopt, true, false},
        {false, std::string(), true, false},
    };
    // A valid filter whose row gives the normal height to measure the others against. It takes
    // index 0, so cases[i] belongs to filters[i + 1] from here on.
    auto reference = PanelTestFilter::make("Reference");
    std::vector<std::shared_ptr<MNBaseFilter>> filters{reference};
    for (const auto& c : cases) {
        auto filter = PanelTestFilter::make("F");
        filter->valid = c.valid;
        filter->reason = c.reason;
        filters.push_back(filter);
    }
    showWith(filters);
    const int width = panel()->widthForSubViews();
    const std::int64_t plainHeight = rowFor(reference)->requiredHeightForWidth(width);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto* row = rowFor(filters[i + 1]);
        ASSERT_TRUE(row);
        const QImage warning = bundleImage("InspectorWarningSign");
        EXPECT_EQ(row->icon() == warning, cases[i].warningIcon) << "case " << i;
        EXPECT_EQ(!row->invalidWarningLabel()->isHidden(), cases[i].line) << "case " << i;
        if (!cases[i].line) {
            // Only the line of text makes a row taller. With the icon alone the height must stay
            // equal to the reference row's.
            EXPECT_EQ(row->requiredHeightForWidth(width), plainHeight) << "case " << i;
            continue;
        }
        EXPECT_EQ(row->invalidWarningLabel()->text().toStdString(), *cases[i].reason);
        // The label starts at x 44 and is width - 52 wide, so it ends 8 short of the right edge.
        // Its height depends on how the text wraps at that width, which is why it is asked for and
        // not written as a number.
        const int labelHeight = row->invalidWarningLabel()->heightForWidth(width - 52);
        EXPECT_EQ(row->requiredHeightForWidth(width), plainHeight + labelHeight + 8);
        EXPECT_EQ(row->invalidWarningLabel()->geometry(), QRect(44, 28, width - 52, labelHeight));
        // The header is 24 high, and the line adds its own height plus 8, split as 4 above and 4
        // below. For a label 15 high: it runs from 28 to 43, the editors start at 47, and the row
        // is 23 taller than a plain one.
        EXPECT_EQ(row->propertyEditorView()->geometry().top(), 24 + labelHeight + 8);
    }
    // A valid filter shows its category's icon.
    EXPECT_FALSE(rowFor(reference)->icon().isNull());
    EXPECT_NE(rowFor(reference)->icon(), bundleImage("InspectorWarningSign"));

    // When the filter becomes valid for the object, the line goes at once and the row shrinks.
    auto fixed = std::static_pointer_cast<PanelTestFilter>(filters[2]);
    // This is the filter of cases[1], the one with a visible line, because the reference sits at
    // index 0. Assigning the field tells nobody; the will/did pair for isValidForObject is what
    // reaches the row. The label must be hidden as soon as that pair is done, but the new height
    // is only looked at after endPass().
    fixed->valid = true;
    fixed->willChangeValueForKey("isValidForObject");
    fixed->didChangeValueForKey("isValidForObject");
    EXPECT_TRUE(rowFor(fixed)->invalidWarningLabel()->isHidden());
    endPass();
    EXPECT_EQ(rowFor(fixed)->geometry().height(), plainHeight);
}

TEST_F(StylesRow, TitleButtonsShowFullyOnlyWhileThePointerIsOverTheHeaderWithoutChildWindows)
{
    auto filter = PanelTestFilter::make("A");
    showWith({filter, PanelTestFilter::make("B")});
    // Animations are needed here so that the opacity aimed at and the opacity drawn can be told
    // apart: right after the pointer enters, titleButtonsOpacity() is already 1.0 while
    // drawingOpacity() is still on its way up from 0.25.
    setAnimations(true);
    auto* row = rowFor(filter);
    auto* remove = row->deleteTitleButton();
    EXPECT_DOUBLE_EQ(remove->drawingOpacity(), 0.25);
    // The header is 24 high, so y 40 lies in the row but below the header, and y 10 lies inside
    // it. Being over the row is not enough to count.
    hover(row, QPoint(100, 40));
    EXPECT_FALSE(row->mouseIsInsideTitle()) << "below the header";
    hover(row, QPoint(100, 10));
    EXPECT_TRUE(row->mouseIsInsideTitle());
    EXPECT_DOUBLE_EQ(row->titleButtonsOpacity(), 1.0);
    EXPECT_LT(remove->drawingOpacity(), 1.0) << "fading in";
    EXPECT_TRUE(waitUntil([&] { return std::abs(remove->drawingOpacity() - 1.0) < 1e-9; }));
    EXPECT_DOUBLE_EQ(remove->drawingOpacity(), 1.0);
    leave(row);
    EXPECT_FALSE(row->mouseIsInsideTitle());
    EXPECT_TRUE(waitUntil([&] { return std::abs(remove->drawingOpacity() - 0.25) < 1e-9; }));
    EXPECT_DOUBLE_EQ(remove->drawingOpacity(), 0.25);

    // A window of the panel's window that is open (a picker, a pop-up) takes the hover away.
    auto* child = new QWidget(window.get(), Qt::Tool);
    // Qt::Tool makes the widget a window of its own although it has a parent, and it has to be
    // shown to count as open.
    child->resize(50, 50);
    child->show();
    hover(row, QPoint(100, 10));
    EXPECT_FALSE(row->mouseIsInsideTitle());
    delete child;
    // A fresh move, one pixel further on, made after the child window is gone. The hover is
    // expected back with this move, not from the deletion itself.
    hover(row, QPoint(101, 10));
    EXPECT_TRUE(row->mouseIsInsideTitle());
}

// The real shaded border: the row offers its material sheet and, although the filter converts to
// a path, no convert button.
std::shared_ptr<MNBaseFilter> makeShadedBorder()
{
    // The call is made for its effect and its result is dropped: the class has to be known to the
    // registry before it can be created by name. The cast gives null if no such filter comes back,
    // so callers check the pointer.
    MNShadedBorderFilter::classInfo();
    return std::dynamic_pointer_cast<MNBaseFilter>(platform::ClassRegistry::shared().createObject("MNShadedBorderFilter"));
}

TEST_F(StylesRow, FilterSpecificButtonsComeFromTheFirstMatchAndOnlyWhenTheyCanOpenSomething)
{
    auto border = makeShadedBorder();
    ASSERT_TRUE(border);
    auto convertible = PanelTestFilter::make("Path maker");
    convertible->convertible = true;
    auto plain = PanelTestFilter::make("Plain");
    const std::string shadedTitle = coreText("_StylesContentViewFilterSubView_EditShadedMaterial");
    const std::string convertTitle = coreText("_StylesContentViewFilterSubView_ConvertToPath");
    // A window made by an earlier test in this process registered the real material sheet.
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kEditShadedMaterialSheet);
    showWith({border, convertible, plain});
    // The border could be converted to a path, yet it does not fall back to the convert button
    // while its sheet is unavailable. The first kind that matches settles the choice, and only
    // then is it asked whether there is something to open.
    EXPECT_EQ(buttonTitlesIn(rowFor(border)), Strings{}) << "no sheet to open yet";
    EXPECT_EQ(buttonTitlesIn(rowFor(convertible)), Strings{convertTitle});
    EXPECT_EQ(buttonTitlesIn(rowFor(plain)), Strings{});

    std::vector<StylesContentViewFilterSubViewOpenRequest> opened;
    StylesContentViewFilterSubViewOpeners::registerOpener(
        StylesContentViewFilterSubViewOpeners::kEditShadedMaterialSheet,
        [&opened](const StylesContentViewFilterSubViewOpenRequest& request) { opened.push_back(request); });
    // The row was built while no sheet was registered, so its editors are built anew here to take
    // the registration into account.
    rowFor(border)->updatePropertyView();
    EXPECT_EQ(buttonTitlesIn(rowFor(border)), Strings{shadedTitle}) << "the shaded-material button, and no convert button";
    click(buttonIn(rowFor(border), shadedTitle)->button());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].filter, border);
    EXPECT_EQ(opened[0].object, canvasView->selectedObjects().front());
    // The index counts in the object's filter list and not in the rows: the border was passed
    // first, so it is 0, although its row is the lowest of the three.
    EXPECT_EQ(opened[0].filterIndexInObject, 0);
    // The opener refers to the local vector, while the registrations are shared by the tests of
    // this process, so it is taken out before the vector goes.
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kEditShadedMaterialSheet);
}

TEST_F(StylesRow, ToolsModeAndPlaceholderButtonsRunOnlyTheRowsOwnActions)
{
    // Without a templates widget registered (a window registers it), no row offers its button.
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kObjectTemplatesWidget);
    auto path = MNPathObject::create(canvas);
    canvas->addObject(path);
    // Three descriptions follow: a tools-mode button, a placeholder for editing the embedded
    // document, and a placeholder for templates. The first two name the filter as target with
    // actions that would leave a mark on it, teardown and setEnabled:, so the checks after each
    // click can tell whether the row ran them.
    auto filter = PanelTestFilter::make("Generator");
    // Whatever target and action a description names, the row decides what its buttons do.
    filter->extraDescriptions = {
        platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "EnterSingleObjectsToolsModeValueEditor"},
                                                  {Keys::kTitle, "Edit Points"},
                                                  {Keys::kObjectForToolsMode, platform::Value(std::static_pointer_cast<platform::Object>(path))},
                                                  {Keys::kTarget, platform::Value(std::static_pointer_cast<platform::Object>(filter))},
                                                  {Keys::kAction, "teardown"}}),
        platform::Value(platform::ValueDictionary{{Keys::kPlaceholderType, "EditEmbeddedDocumentButtonPlaceholder"},
                                                  {Keys::kTarget, platform::Value(std::static_pointer_cast<platform::Object>(filter))},
                                                  {Keys::kAction, "setEnabled:"}}),
        platform::Value(platform::ValueDictionary{{Keys::kPlaceholderType, "SelectEmbeddedDocumentTemplateButtonPlaceholder"},
                                                  {Keys::kTitle, "Templates"}}),
    };
    auto rect = showWith({filter});
    auto* row = rowFor(filter);
    const std::string editDocument = coreText("_InspectorContentView_EditEmbeddedDocument");
    // A title in the description is used as it stands, as for Edit Points; the document
    // placeholder has none and gets the row's own text. The templates placeholder has a title too,
    // but that does not earn it a button without an opener.
    EXPECT_EQ(buttonTitlesIn(row), (Strings{"Edit Points", editDocument})) << "no templates widget to open yet";

    // The placeholder button: without an embedded document it beeps, and nothing else happens.
    click(buttonIn(row, editDocument)->button());
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(filter->enabled());
    EXPECT_FALSE(filter->isTornDown());

    // The tools-mode button enters the object's tools mode.
    click(buttonIn(row, "Edit Points")->button());
    EXPECT_TRUE(canvasView->isInSingleObjectToolMode());
    EXPECT_FALSE(filter->isTornDown());
    (void)rect;
    // The descriptions name the filter itself: it would hold itself for ever.
    filter->extraDescriptions.clear();
}

TEST_F(StylesRow, AGradientFillsEditGradientButtonEntersItsToolsModeAndItsDirectionUndoes)
{
    auto rect = addRectangle();
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    // Ends the pass that inserted the fill, so that the single undo() below takes back the typed
    // direction only. It returns to 90, the value the fill was given on insertion, and the fill
    // stays on the rectangle.
    endPass();
    showPanel();
    select({rect});
    auto* row = rowFor(fill);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), "Fill With Gradient");
    EXPECT_FALSE(row->icon().isNull());
    auto* direction = editorIn<SliderValueEditor>(row, "direction");
    ASSERT_TRUE(direction);
    typeInto(direction->sliderValueTextField(), "45");
    endPass();
    EXPECT_NEAR(fill->direction(), 45.0f, 1e-3);
    document->undoManager()->undo();
    EXPECT_NEAR(fill->direction(), 90.0f, 1e-3);

    const std::string title = coreText("_EditGradientButton");
    auto* button = buttonIn(row, title);
    ASSERT_TRUE(button) << "the fill's own tools-mode button";
    click(button->button());
    EXPECT_TRUE(canvasView->isInSingleObjectToolMode());
    // front() is safe to write here because the message after << is evaluated only when the check
    // fails, and then the list has at least one entry.
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

TEST_F(StylesRow, TheTemplatesButtonOpensTheRegisteredWidgetAtTheButton)
{
    std::vector<StylesContentViewFilterSubViewOpenRequest> opened;
    // Registered before the row is built, so the button is there from the start and
    // updatePropertyView() is not needed.
    StylesContentViewFilterSubViewOpeners::registerOpener(
        StylesContentViewFilterSubViewOpeners::kObjectTemplatesWidget,
        [&opened](const StylesContentViewFilterSubViewOpenRequest& request) { opened.push_back(request); });
    auto filter = PanelTestFilter::make("Embedded");
    filter->extraDescriptions = {platform::Value(
        platform::ValueDictionary{{Keys::kPlaceholderType, "SelectEmbeddedDocumentTemplateButtonPlaceholder"}})};
    showWith({filter});
    const std::string title = coreText("_InspectorContentView_SelectEmbeddedDocumentTemplate");
    auto* button = buttonIn(rowFor(filter), title);
    ASSERT_TRUE(button);
    click(button->button());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].filter, filter);
    // The request carries the inner widget that was clicked, not the editor view that wraps it, so
    // that the widget can be placed at it.
    EXPECT_EQ(opened[0].sender.data(), static_cast<QWidget*>(button->button()));
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kObjectTemplatesWidget);
}

TEST_F(StylesRow, TheEmbeddedDocumentButtonOpensTheEditorWhenThereIsADocumentAndAnEditor)
{
    auto filter = std::make_shared<MNFillWithEmbeddedDocumentFilter>();
    filter->initForCopyOrDecoder(true);
    auto embedded = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    filter->setEmbeddedDocument(embedded);
    showWith({filter});
    auto* row = rowFor(filter);
    // The application registers its editor at launch; this row starts without one.
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor);
    // Called directly and not through a button, so each condition can be tried alone. The beeps
    // add up over the test: one without an editor, still one after a successful opening, two once
    // the filter has no document.
    row->editEmbeddedDocument();
    EXPECT_EQ(beeps, 1) << "no editor to open it in";
    std::vector<StylesContentViewFilterSubViewOpenRequest> opened;
    StylesContentViewFilterSubViewOpeners::registerOpener(
        StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor,
        [&opened](const StylesContentViewFilterSubViewOpenRequest& request) { opened.push_back(request); });
    row->editEmbeddedDocument();
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(opened.size(), 1u);
    // Two documents travel in the request: subject is the one inside the filter, to be edited, and
    // document is the one the rectangle belongs to.
    EXPECT_EQ(opened[0].subject, embedded);
    EXPECT_EQ(opened[0].document, document);
    filter->setEmbeddedDocument(nullptr);
    row->editEmbeddedDocument();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(opened.size(), 1u);
    StylesContentViewFilterSubViewOpeners::unregisterOpener(StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor);
    // The filter gave up the embedded document above, so the test, which still holds it, tears it
    // down.
    embedded->teardown();
}

TEST_F(StylesRow, EditorsChangeTheFiltersRadiusAndOffsetWithUndo)
{
    auto filter = PanelTestFilter::make("Shadow");
    showWith({filter});
    auto* row = rowFor(filter);
    // Spacings 16 on the sides, 8 on top and 12 below; the editors start at x 36.
    auto* editors = row->propertyEditorView();
    EXPECT_EQ(editors->leftAndRightSpacing(), 16);
    EXPECT_EQ(editors->topSpacing(), 8);
    EXPECT_EQ(editors->bottomSpacing(), 12);
    EXPECT_EQ(editors->geometry().left(), 36);
    EXPECT_EQ(editors->valuesTarget(), filter);

    auto* radius = editorIn<SliderValueEditor>(row, "radius");
    ASSERT_TRUE(radius);
    typeInto(radius->sliderValueTextField(), "12");
    // Ending the pass between the two edits keeps them separate undo steps. The undos below then
    // go backwards one at a time: first the offset to 3, then the radius to 4, the values the
    // filter started with.
    endPass();
    EXPECT_DOUBLE_EQ(filter->radius(), 12);
    auto* offset = editorIn<PointValueEditor>(row, "offset");
    ASSERT_TRUE(offset);
    typeInto(offset->xField(), "7");
    endPass();
    EXPECT_DOUBLE_EQ(filter->offset().x, 7);
    // Taken after both edits, so the comparison at the end covers the two undos and the redo.
    const int rebuilds = panel()->rebuildCount();
    document->undoManager()->undo();
    EXPECT_DOUBLE_EQ(filter->offset().x, 3);
    document->undoManager()->undo();
    EXPECT_DOUBLE_EQ(filter->radius(), 4);
    document->undoManager()->redo();
    EXPECT_DOUBLE_EQ(filter->radius(), 12);
    endPass();
    EXPECT_EQ(panel()->rebuildCount(), rebuilds) << "parameters do not rebuild the panel";
    EXPECT_TRUE(runtimeProblems.empty()) << runtimeProblems.front();
}

TEST_F(StylesRow, BadDescriptionsGiveAHeaderOnlyRowAnEmptyTitleOrALoggedNoOp)
{
    auto empty = PanelTestFilter::make("");
    empty->descriptions = platform::ValueArray{};
    auto unknown = PanelTestFilter::make("Unknown");
    unknown->descriptions = platform::ValueArray{platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "SliderValueEditor"}, {Keys::kValueTargetKey, "noSuchKey"}, {Keys::kTextDescription, "Gone"}})};
    showWith({empty, unknown});
    auto* headerOnly = rowFor(empty);
    EXPECT_EQ(headerOnly->title(), "");
    EXPECT_TRUE(headerOnly->propertyEditorView()->valueEditors().empty());
    // Header 24, top spacing 8 and bottom spacing 12 make 44. The spacings remain even when there
    // are no editors between them.
    EXPECT_EQ(headerOnly->requiredHeightForWidth(300), 24 + 8 + 12);

    auto* row = rowFor(unknown);
    auto* slider = editorIn<SliderValueEditor>(row, "noSuchKey");
    ASSERT_TRUE(slider);
    const bool logged = std::any_of(logs.begin(), logs.end(), [](const std::string& line) {
        return line.find("has no key \"noSuchKey\"") != std::string::npos;
    });
    EXPECT_TRUE(logged) << "the unknown key is logged";
    // The editor exists although its key does not, so it can still be typed into. The value has to
    // go nowhere: no problem is reported, and the radius keeps its starting value of 4.
    typeInto(slider->sliderValueTextField(), "3");
    endPass();
    EXPECT_TRUE(runtimeProblems.empty()) << "writing it does nothing at all";
    EXPECT_DOUBLE_EQ(unknown->radius(), 4);
}

TEST_F(StylesRow, AChangeOfTheFiltersDescriptionsRebuildsItsEditorsOnly)
{
    auto filter = PanelTestFilter::make("A");
    showWith({filter});
    auto* row = rowFor(filter);
    const std::size_t editors = row->propertyEditorView()->valueEditors().size();
    const int rebuilds = panel()->rebuildCount();
    filter->extraDescriptions = {platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "BoolValueEditor"}, {Keys::kValueTargetKey, "enabled"}, {Keys::kTextDescription, "On"}})};
    // New descriptions take effect through this announcement. The editors and the row's height are
    // checked before the pass ends, so both must be up to date when the call returns.
    filter->announceDescriptionsChanged();
    EXPECT_EQ(row->propertyEditorView()->valueEditors().size(), editors + 1);
    EXPECT_EQ(row->geometry().height(), row->requiredHeightForWidth(panel()->widthForSubViews()));
    endPass();
    // Compared only after endPass(), so that a rebuild of the whole panel put off to the end of
    // the pass would be noticed as well.
    EXPECT_EQ(panel()->rebuildCount(), rebuilds);
}

TEST_F(StylesRow, TheTimelineStartsAtTheTopRowsDotAndFadesOutInTheBottomRow)
{
    // Three filters give one row of each kind: a top row, a middle row with neighbours on both
    // sides, and a bottom row.
    showWith({PanelTestFilter::make("A"), PanelTestFilter::make("B"), PanelTestFilter::make("C")});
    const auto all = rows();
    ASSERT_EQ(all.size(), 3u);
    // Gives a difference in lightness from 0 to 255, not an alpha value: the pixel at x 25, on the
    // line, against the one at x 31 beside it. The grabbed image is in device pixels, so points
    // are scaled first: at a ratio of 2, point (25, 20) is read at pixel (50, 40).
    auto alphaOfLine = [](StylesContentViewBaseSubView* row, int y) {
        const QImage image = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QColor line = image.pixelColor(int(25 * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
        const QColor beside = image.pixelColor(int(31 * image.devicePixelRatio()), int(y * image.devicePixelRatio()));
        // How far the line stands out from the background beside it.
        return std::abs(line.lightness() - beside.lightness());
    };
    EXPECT_LT(alphaOfLine(all[0], 3), 10) << "no line above the top row's dot";
    EXPECT_GT(alphaOfLine(all[0], 20), 40);
    EXPECT_GT(alphaOfLine(all[1], 2), 40) << "the middle row's line runs from its top";
    EXPECT_GT(alphaOfLine(all[1], all[1]->height() - 2), 40);
    // The line must still arrive from the row above, but the bound is 25 and not 40, since this
    // row's line grows weaker on its way down.
    EXPECT_GT(alphaOfLine(all[2], 2), 25);
    EXPECT_LT(alphaOfLine(all[2], all[2]->height() - 2), 10) << "the bottom row's line fades out";
}

} // namespace
} // namespace stylestest
