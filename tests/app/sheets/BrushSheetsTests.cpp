// The brush chooser and the strokes-brush editor in the document window: opened from the
// inspector's edit-brush button, presets clicked, double-clicked and right-clicked in the image
// browser, presets saved and deleted in the person's own folder, the editor's points added and
// dragged with real mouse events, and Apply as one undo step on every selected object.

#include "EditingSheetsTestSupport.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/ObjectPreviewView.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/InspectorContentView.h"
#include "app/sheets/EditPathStrokesBrushSheet.h"
#include "app/sheets/EditPathStrokesBrushSheetEditView.h"
#include "app/sheets/SelectBrushSheet.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNPathBrush.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"
#include "platform/foundation/FileSystem.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>

#include <filesystem>
#include <fstream>
#include <functional>

// Fixture that works the brush sheets through the widgets a person uses. Its helpers build on each
// other: inspector() leads to brushButton(), openChooser() clicks that button, and itemView(),
// brushAt() and rightClick() address a thumbnail by its position in the opened browser. Presets
// are files in a folder shared by all tests here, so that folder is emptied before and after each
// one.
class BrushSheets : public EditingSheetsTest {
protected:
    std::shared_ptr<MyDocument> document;
    MNBaseObjectList stars;

    // Two stars, both selected, in a shown window; no presets of the person's own yet.
    void SetUp() override
    {
        EditingSheetsTest::SetUp();
        // Presets left by an interrupted run would shift the counts and positions the tests rely
        // on. A folder that does not exist is no error for remove_all.
        std::filesystem::remove_all(MNPathBrush::urlForUserSavedBrushPresets());
        document = newDocument();
        document->mainWindow()->show();
        send(*document, "addStar:");
        send(*document, "addStar:");
        stars = canvas(*document).objects();
        ASSERT_EQ(stars.size(), 2u);
        // Both stars are selected explicitly, since the tests check that Apply reaches every
        // selected object, not just the one added last.
        document->documentCanvasView()->setSelectedObjects(stars);
        pump(0.2);
    }
    void TearDown() override
    {
        EditingSheetsTest::TearDown();
        // The folder goes after the base class has finished, so presets written until then are
        // removed as well.
        std::filesystem::remove_all(MNPathBrush::urlForUserSavedBrushPresets());
    }

    // Looked up anew on each call, so no pointer to a panel is kept while the window changes. Null
    // when no inspector is visible.
    InspectorContentView* inspector()
    {
        for (auto* panel : childrenOfType<InspectorContentView>(document->mainWindow()))
            if (panel->isVisible())
                return panel;
        return nullptr;
    }
    // Finds the button by its action, "editBrush", and not by its title. Null while the inspector
    // has no property editor or offers no such button, which lets openChooser() poll it.
    ButtonValueEditor* brushButton()
    {
        InspectorContentView* panel = inspector();
        if (!panel || !panel->propertyEditorView())
            return nullptr;
        ButtonValueEditor* found = nullptr;
        // A std::function because the lambda calls itself for the editors nested in groups. The
        // search does not stop at a match, so the last one found would win.
        std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
            for (BaseValueEditor* editor : view->valueEditors()) {
                if (auto* button = dynamic_cast<ButtonValueEditor*>(editor);
                    button && PropertyDescription::stringOrEmpty(button->valueDescription(), MNPropertyDescriptionKeys::kAction) == "editBrush")
                    found = button;
                if (auto* group = dynamic_cast<GroupValueEditor*>(editor); group && group->subPropertyEditorView())
                    walk(group->subPropertyEditorView());
            }
        };
        walk(panel->propertyEditorView());
        return found;
    }
    // Opens the chooser as a person does: the inspector's edit-brush button.
    std::shared_ptr<SelectBrushSheet> openChooser()
    {
        // The inspector may fill only after the loop has run, hence the polling. If the button
        // never comes, the failure is recorded here and the null result stops the test at its own
        // ASSERT_TRUE.
        EXPECT_TRUE(pumpUntil([&] { return brushButton() != nullptr; }, 3)) << "the inspector offers the brush sheet";
        ButtonValueEditor* button = brushButton();
        if (!button)
            return nullptr;
        // Walks all the way up, so the button is scrolled into view in every enclosing scroll
        // area, nested ones included.
        for (QWidget* parent = button->button()->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(parent))
                area->ensureWidgetVisible(button->button());
        pump(0.05);
        QTest::mouseClick(button->button(), Qt::LeftButton, {}, button->button()->rect().center());
        pump(0.1);
        auto sheet = openSheet<SelectBrushSheet>(document->mainWindow());
        // Waits until no thumbnail is missing and no check for missing ones is running. The
        // outcome is not tested here: after a timeout the sheet is still returned, and the tests
        // that need the images make their own checks.
        if (sheet)
            pumpUntil([&] { return sheet->browserView()->itemsWithMissingImage().empty() &&
                                   !sheet->browserView()->isCurrentlyCheckingForMissingImages(); }, 5);
        return sheet;
    }
    // Null for an index past the end or a view of another type, so callers can test the result.
    // brushAt() differs: its at() throws for a bad index.
    static ImageBrowserItemView* itemView(SelectBrushSheet& sheet, std::size_t index)
    {
        const auto& items = sheet.browserView()->items();
        if (index >= items.size())
            return nullptr;
        sheet.browserView()->scrollItemToVisible(items[index].get());
        pump(0.05);
        return dynamic_cast<ImageBrowserItemView*>(sheet.browserView()->itemViewForItem(items[index].get()));
    }
    // Hands out the object the item represents, not a copy, so tests can compare pointers to tell
    // whether a brush is that very preset.
    static std::shared_ptr<MNPathBrush> brushAt(SelectBrushSheet& sheet, std::size_t index)
    {
        return std::dynamic_pointer_cast<MNPathBrush>(sheet.browserView()->items().at(index)->representedObject().asObject());
    }
    // The context menu a right press on the thumbnail opens; null when there is none.
    static QMenu* rightClick(SelectBrushSheet& sheet, std::size_t index)
    {
        ImageBrowserItemView* view = itemView(sheet, index);
        if (!view)
            return nullptr;
        // The menu is picked up as the application's active popup, so it has to be still open
        // after the release and the pump.
        QTest::mousePress(view, Qt::RightButton, {}, view->rect().center());
        QTest::mouseRelease(view, Qt::RightButton, {}, view->rect().center());
        pump(0.05);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static std::size_t userPresetFileCount()
    {
        std::size_t count = 0;
        std::error_code error;
        // With the error_code overload a folder that does not exist gives an empty range, so the
        // count is 0 before anything is saved instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(MNPathBrush::urlForUserSavedBrushPresets(), error))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

TEST_F(BrushSheets, TheChooserShowsEveryPresetAndAClickMakesItCurrentWithoutTouchingTheObjects)
{
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    const auto presets = MNPathBrush::allPresetBrushes();
    // At least two, because the test goes on to click the thumbnail at index 1.
    ASSERT_GE(presets.size(), 2u);
    ASSERT_EQ(sheet->browserView()->items().size(), presets.size());
    EXPECT_EQ(sheet->browserView()->cellSize(), platform::Size(300, 50));
    for (const auto& item : sheet->browserView()->items()) {
        auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item);
        ASSERT_TRUE(thumbnail);
        EXPECT_FALSE(thumbnail->imageRef().isNull()) << "every preset has its thumbnail";
        EXPECT_FALSE(thumbnail->displayName());
    }
    EXPECT_EQ(sheet->currentBrush(), stars[0]->brush()) << "the object's own brush to start with";

    click(itemView(*sheet, 1));
    EXPECT_EQ(sheet->currentBrush(), brushAt(*sheet, 1));
    EXPECT_TRUE(sheet->noCurrentBrushLabel()->isHidden());
    EXPECT_TRUE(sheet->editButton()->isEnabled());
    EXPECT_FALSE(sheet->currentBrushImageView()->pixmap().isNull());
    ASSERT_TRUE(sheet->objectPreviewView()->objectToPreview());
    EXPECT_EQ(sheet->objectPreviewView()->objectToPreview()->brush(), brushAt(*sheet, 1));
    // The preview already carries the preset while the star does not: the click changes only what
    // the sheet shows.
    EXPECT_NE(stars[0]->brush(), brushAt(*sheet, 1)) << "nothing changes before Apply";

    click(sheet->cancelButton());
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(stars[0]->brush() && stars[0]->brush() == brushAt(*sheet, 1));
}

// A double click applies the preset to both stars at once and closes; one undo takes it back.
TEST_F(BrushSheets, ADoubleClickAppliesToEverySelectedObjectAndOneUndoTakesItBack)
{
    // Kept as pointers, so the undo check below asks for the very same brush objects back, or null
    // where there was none, and not merely equal ones.
    const auto brushesBefore = std::vector<std::shared_ptr<MNPathBrush>>{stars[0]->brush(), stars[1]->brush()};
    const bool enabledBefore = stars[0]->brushEnabled();
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    ImageBrowserItemView* view = itemView(*sheet, 2);
    ASSERT_TRUE(view);
    const auto chosen = brushAt(*sheet, 2);
    // Two presses within the double-click interval, as the system stamps them.
    const QPointF at = view->rect().center();
    // Both rounds send plain presses and never a MouseButtonDblClick, so the view must recognise
    // the double click from the timestamps. The presses are stamped 1000 and 1100 and the releases
    // 1020 and 1120, which puts the presses 100 ms apart. A release reports no buttons held, as Qt
    // gives the state after the event.
    for (int press = 0; press < 2; ++press) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(ulong(1000 + press * 100 + (type == QEvent::MouseButtonRelease ? 20 : 0)));
            QApplication::sendEvent(view, &event);
        }
    }
    pump();
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(sheet->currentBrush(), chosen);
    ASSERT_TRUE(chosen);
    for (const auto& star : stars) {
        ASSERT_TRUE(star->brush());
        EXPECT_TRUE(star->brushEnabled());
        EXPECT_TRUE(star->brush()->isEqual(*chosen));
    }
    // Equal in content but separate objects, so a later change to one star's brush cannot show up
    // on the other.
    EXPECT_NE(stars[0]->brush(), stars[1]->brush()) << "each object has a brush of its own";
    // A single undo has to restore both stars, brush and enabled flag alike. If Apply registered
    // one step per object, one star would keep the preset.
    document->undoManager()->undo();
    pump();
    EXPECT_EQ(stars[0]->brush(), brushesBefore[0]);
    EXPECT_EQ(stars[1]->brush(), brushesBefore[1]);
    EXPECT_EQ(stars[0]->brushEnabled(), enabledBefore);
    document->undoManager()->redo();
    pump();
    EXPECT_TRUE(stars[1]->brush() && stars[1]->brush()->isEqual(*chosen));
}

TEST_F(BrushSheets, ApplyingWithNoBrushTakesTheBrushOffEveryObjectAndSwitchesItOff)
{
    // Each star gets its own copy, so the preset is not shared with the document, and the chooser
    // opens with a brush that can be removed.
    for (const auto& star : stars)
        star->setBrush(platform::copyAs<MNPathBrush>(MNPathBrush::allPresetBrushes().front()));
    pump();
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->currentBrush());
    click(sheet->removeButton());
    EXPECT_FALSE(sheet->currentBrush());
    EXPECT_FALSE(sheet->noCurrentBrushLabel()->isHidden());
    // Without a brush there is nothing to edit, save or remove. The object name in the message
    // tells which button of the three failed.
    for (QPushButton* button : {sheet->editButton(), sheet->saveAsPresetButton(), sheet->removeButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(sheet->currentBrushImageView()->pixmap().isNull());
    // Return is Apply's key.
    QTest::keyClick(sheet->sheet(), Qt::Key_Return);
    pump();
    EXPECT_FALSE(sheet->isOpen());
    // Removing emptied only the sheet's choice; the stars lose their brushes through Apply, which
    // passes the missing brush on to both.
    for (const auto& star : stars) {
        EXPECT_FALSE(star->brush());
        EXPECT_FALSE(star->brushEnabled());
    }
}

// Saving the chosen brush adds it to the browser with a menu that deletes it; built-in presets
// have no menu; a preset's file name that leads out of the folder deletes nothing.
TEST_F(BrushSheets, SavedPresetsAppearWithADeleteMenuAndOnlyTheirOwnFileIsEverDeleted)
{
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    // SetUp emptied the preset folder, so this counts built-in presets alone, and it doubles as
    // the index of the first saved one. With 12 built-in presets at 0 to 11, the saved preset
    // appears at 12.
    const std::size_t builtIn = sheet->browserView()->items().size();
    EXPECT_FALSE(rightClick(*sheet, 0)) << "built-in presets offer no menu";

    click(itemView(*sheet, 1));
    click(sheet->saveAsPresetButton());
    ASSERT_EQ(sheet->browserView()->items().size(), builtIn + 1) << "the list rebuilt on the notification";
    EXPECT_EQ(userPresetFileCount(), 1u);
    auto saved = brushAt(*sheet, builtIn);
    EXPECT_TRUE(saved->isUserPreset());
    EXPECT_TRUE(saved->isEqual(*brushAt(*sheet, 1)));
    // The rebuilt list may show the new item before its thumbnail is drawn, so the image is waited
    // for.
    ASSERT_TRUE(pumpUntil(
        [&] { return !std::dynamic_pointer_cast<ImageBrowserItem>(sheet->browserView()->items().back())->imageRef().isNull(); }, 5));

    // A file beside the folder, and a preset whose name leads there.
    const std::string outside = std::filesystem::path(MNPathBrush::urlForUserSavedBrushPresets()).parent_path() / "keep.mondrelBrushPreset";
    // From inside the preset folder, "../keep.mondrelBrushPreset" resolves to this file. It has
    // the preset extension, so the extension alone cannot be what spares it.
    std::ofstream(outside) << "not yours";
    // A copy, so that renaming it leaves the saved preset's own identifier intact for the real
    // deletion further down.
    auto crafted = platform::copyAs<MNPathBrush>(saved);
    for (const char* name : {"../keep.mondrelBrushPreset", "/etc/hostname", "..", ""}) {
        SCOPED_TRACE(name);
        crafted->setFileIdentifier(std::string(name));
        crafted->setIsUserPreset(true);
        // Called directly, since no thumbnail stands for this brush. Each attempt must spare the
        // outside file and also the one real preset, hence both checks in every round.
        sheet->contextualMenuRemovePreset(crafted);
        EXPECT_TRUE(std::filesystem::exists(outside));
        EXPECT_EQ(userPresetFileCount(), 1u);
    }

    QMenu* menu = rightClick(*sheet, builtIn);
    ASSERT_TRUE(menu) << "the person's own preset has a menu";
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* remove = menu->actions().front();
    EXPECT_EQ(remove->text().toStdString(), "Delete Preset");
    // Clicks where the entry is drawn instead of triggering the action, so the menu's own mouse
    // handling is covered too.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    pump(0.05);
    EXPECT_EQ(userPresetFileCount(), 0u);
    EXPECT_EQ(sheet->browserView()->items().size(), builtIn);
    EXPECT_TRUE(std::filesystem::exists(outside));
    // This file lies beside the preset folder, so TearDown's removal of that folder would not
    // reach it.
    std::filesystem::remove(outside);
}

// A preset file that does not read as a brush lists nothing, and the others still show.
TEST_F(BrushSheets, UnreadablePresetFilesListNothing)
{
    // SetUp removed the folder, and an ofstream does not create missing directories.
    std::filesystem::create_directories(MNPathBrush::urlForUserSavedBrushPresets());
    for (const char* name : {"broken.mondrelBrushPreset", "empty.mondrelBrushPreset"}) {
        // Opening the stream is enough to create the zero-length file; only the other one gets
        // bytes. Each stream closes at the end of its round, so the contents are on disk before
        // the chooser reads them.
        std::ofstream file(std::filesystem::path(MNPathBrush::urlForUserSavedBrushPresets()) / name, std::ios::binary);
        if (std::string(name) == "broken.mondrelBrushPreset")
            file << "bplist00\x01\x02 not really";
    }
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    // The argument false leaves the person's own presets out, so equality means that neither file
    // produced an item.
    EXPECT_EQ(sheet->browserView()->items().size(), MNPathBrush::allPresetBrushesIncludingUserPresets(false).size());
}

// The editor works on a copy: Cancel (button or Escape) leaves the chooser's brush, Save hands
// the edited copy over, and the stars change only on Apply.
TEST_F(BrushSheets, TheEditorsCancelKeepsTheChoosersBrushAndSaveHandsTheCopyOver)
{
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    click(itemView(*sheet, 0));
    const auto chosen = sheet->currentBrush();
    ASSERT_TRUE(std::dynamic_pointer_cast<MNPathStrokesBrush>(chosen)) << "the first preset is a strokes brush";

    // Round 0 leaves by the button, round 1 by Escape. A stroke is added first each time, so there
    // is an edit to throw away.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Cancel button" : "Escape");
        click(sheet->editButton());
        auto editor = sheet->openEditor();
        ASSERT_TRUE(editor);
        EXPECT_NE(editor->brush(), chosen) << "a copy";
        click(editor->addSegmentButton());
        if (way == 0)
            click(editor->cancelButton());
        else
            QTest::keyClick(editor->sheet(), Qt::Key_Escape);
        pump();
        EXPECT_FALSE(editor->isOpen());
        EXPECT_TRUE(editor->hasBeenCanceled());
        EXPECT_EQ(sheet->currentBrush(), chosen);
    }

    click(sheet->editButton());
    auto editor = sheet->openEditor();
    ASSERT_TRUE(editor);
    // The starting count depends on the preset, so the steps are checked relative to it: from 3
    // strokes, adding gives 4, duplicating 5 and removing 4 again.
    const std::size_t strokes = editor->brush()->segments().size();
    click(editor->addSegmentButton());
    EXPECT_EQ(editor->brush()->segments().size(), strokes + 1);
    EXPECT_EQ(editor->currentSegment(), editor->brush()->segments().back());
    click(editor->duplicateSegmentButton());
    EXPECT_EQ(editor->brush()->segments().size(), strokes + 2);
    click(editor->removeSegmentButton());
    EXPECT_EQ(editor->brush()->segments().size(), strokes + 1);
    // Held before Save to tell handing over from copying: the chooser must take this very object,
    // whereas the star ends up with a brush that is equal to it.
    const auto edited = editor->brush();
    click(editor->saveButton());
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(sheet->currentBrush(), edited);
    EXPECT_NE(stars[0]->brush(), edited);
    click(sheet->applyButton());
    ASSERT_TRUE(stars[0]->brush());
    EXPECT_TRUE(stars[0]->brush()->isEqual(*edited));

    // The edited brush goes into the file and comes back the same.
    const std::size_t index = std::size_t(std::find(canvas(*document).objects().begin(), canvas(*document).objects().end(), stars[0]) -
                                          canvas(*document).objects().begin());
    // Reading the file back makes new objects, so the star is found again by its position in the
    // canvas, and the brushes are compared by content.
    auto reopened = saveCloseAndReopen(*document, "Brushed.mondrel");
    ASSERT_TRUE(reopened);
    const auto read = canvas(*reopened).objects().at(index);
    ASSERT_TRUE(read->brush());
    EXPECT_TRUE(read->brush()->isEqual(*edited));
    EXPECT_TRUE(read->brushEnabled());
}

// Points: a new one 20 to the right of the rightmost, a drag far below the baseline that grows
// the view only on release, and a press beside the handles that moves nothing.
TEST_F(BrushSheets, TheEditViewAddsPointsToTheRightAndGrowsOnlyWhenTheDragEnds)
{
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    auto brush = MNPathStrokesBrush::create();
    ASSERT_EQ(brush->segments().size(), 1u);
    // A newly created brush replaces whatever the chooser holds, so the editor opens on known
    // geometry: one stroke with three points.
    sheet->setCurrentBrush(brush);
    click(sheet->editButton());
    auto editor = sheet->openEditor();
    ASSERT_TRUE(editor);
    pump(0.1);
    EditPathStrokesBrushSheetEditView* view = editor->editView();
    auto segment = editor->currentSegment();
    ASSERT_TRUE(segment);
    ASSERT_EQ(segment->points().size(), 3u);
    EXPECT_EQ(view->currentPoint(), segment->points().front());
    // A new stroke's points lie at x = 0, 100 and 200.
    click(editor->addPointButton());
    // The rightmost point lies at x = 200, so the new one is expected at 220, on the baseline. It
    // also becomes the current point, and the property editor switches to it.
    ASSERT_EQ(segment->points().size(), 4u);
    EXPECT_EQ(view->currentPoint(), segment->points().back());
    EXPECT_EQ(segment->points().back()->position().x, 220);
    EXPECT_EQ(segment->points().back()->position().y, 0);
    EXPECT_EQ(editor->pointPropertyEditorView()->valuesTarget(), std::static_pointer_cast<platform::Object>(segment->points().back()));
    click(editor->removePointButton());
    EXPECT_EQ(segment->points().size(), 3u);
    // Removing the current point selects no neighbour in its place.
    EXPECT_FALSE(view->currentPoint());

    // The handle of the middle point, in the view's own coordinates (y down).
    const auto handleOf = [&](const MNPathStrokesBrushSegmentPoint& point) {
        // The rectangle's y runs up while widget events run down, so the centre is flipped. In a
        // view 200 high, a handle with origin y 30 and height 10 has its centre at 35 and is
        // pressed at 165.
        const platform::Rect r = view->rectForPoint(point);
        return QPointF(r.origin.x + r.size.width / 2, view->height() - (r.origin.y + r.size.height / 2));
    };
    const auto middle = segment->points()[1];
    const QSize frameBefore = view->size();
    const platform::Point translationBefore = view->translationForBrushPath();
    const QPointF start = handleOf(*middle);
    mouse(view, QEvent::MouseButtonPress, start);
    EXPECT_EQ(view->currentPoint(), middle);
    // Farther than the view is tall, so the pointer ends outside it. With a height of 200 the drag
    // covers 600, and the middle point goes from y = 0 to -600.
    const QPointF below = start + QPointF(0, frameBefore.height() + 400);
    mouse(view, QEvent::MouseMove, below);
    pump();
    EXPECT_EQ(middle->position().y, -(frameBefore.height() + 400)) << "y runs up in the brush";
    // Size and translation must both hold still while the button is down; a shift would change
    // which brush position the same pointer position stands for.
    EXPECT_EQ(view->size(), frameBefore) << "no growing during the drag";
    EXPECT_EQ(view->translationForBrushPath(), translationBefore);
    // Released where the last move ended, so the growth can come only from the end of the drag.
    mouse(view, QEvent::MouseButtonRelease, below);
    pump();
    EXPECT_GT(view->height(), frameBefore.height()) << "the view grew on release";
    const platform::Rect pattern = editor->brush()->brushPatternBounds();
    // The translation moves the pattern's lowest edge to the padding: with a padding of 20 and a
    // pattern starting at y = -600 it is 620, and -600 + 620 = 20.
    EXPECT_EQ(view->translationForBrushPath().y, view->padding() - pattern.origin.y) << "the taller pattern starts at the padding";

    // Beside every handle: nothing moves.
    const auto positions = std::vector<platform::Point>{segment->points()[0]->position(), segment->points()[1]->position(),
                                                        segment->points()[2]->position()};
    // The corner at (2, 2) is away from the handles, so this drag grabs none. The positions must
    // be exactly as before, not just close.
    drag(view, QPointF(2, 2), {QPointF(60, 60)});
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(segment->points()[i]->position(), positions[i]);
    click(editor->cancelButton());
}

// The pictures a person looks at: the chooser with a preset chosen, and the editor.
TEST_F(BrushSheets, PicturesOfTheChooserAndTheEditor)
{
    auto sheet = openChooser();
    ASSERT_TRUE(sheet);
    click(itemView(*sheet, 0));
    // grab() renders the sheet as it stands at that moment, so pending updates get time to run
    // first.
    pump(0.3);
    const QImage chooser = sheet->sheet()->grab().toImage();
    ASSERT_FALSE(chooser.isNull());
    EXPECT_TRUE(chooser.save(QString::fromStdString(picturePath("mondrel-brush-chooser.png"))));
    click(sheet->editButton());
    auto editor = sheet->openEditor();
    ASSERT_TRUE(editor);
    pump(0.3);
    const QImage editorPicture = editor->sheet()->grab().toImage();
    // The pictures are compared with nothing: the test proves only that both sheets render and
    // that the files can be written.
    EXPECT_TRUE(editorPicture.save(QString::fromStdString(picturePath("mondrel-brush-editor.png"))));
    click(editor->cancelButton());
}
