// The object templates widget and the combine previews, reached through the document window as
// a person reaches them: the tools palette's Templates button and Insert > Object Templates...,
// the toolbar's Combine button and Object > Combine Shapes..., with real clicks on the cells.
// Pictures of both widgets over the window go to MONDREL_TEST_PICTURES (else the test's folder).

#include "DocumentCommandsTestSupport.h"
#include "SheetTestSupport.h"

#include "app/inspector/CombinePreviewWidget.h"
#include "app/inspector/ObjectTemplatesWidget.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/presets/MNCombineSuggestion.h"
#include "core/presets/MNObjectTemplate.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "platform/foundation/FileSystem.h"
#include "tests/support/TemplateLibraryOfItsOwn.h"
#include "tests/support/TestOutput.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cstdlib>

namespace {

using platform::Rect;

// Fixture for the four tests below. Each test drives a real document window with clicks and menu
// actions, finds the floating widget that opened, and then compares the widget, the canvas and the
// template manager with each other. The helpers that return a pointer give null when they find
// nothing, so a test has to ASSERT on the result before using it.
class TemplatesAndCombine : public DocumentCommands {
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the library is built inside folder(), which
        // belongs to the base fixture.
        DocumentCommands::SetUp();
        // A library of the test's own, filled from the shipped set as a first launch fills it.
        m_library = std::make_unique<templatetest::TemplateLibraryOfItsOwn>(folder(), true);
    }
    void TearDown() override
    {
        // Widgets close before the documents go, and the pump lets the closing finish while the
        // window they were attached to is still there. The library is released last, so it
        // outlives the widgets and documents that use its templates.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        pump();
        DocumentCommands::TearDown();
        m_library.reset();
    }
    static MNObjectTemplatesManager& manager() { return MNObjectTemplatesManager::sharedObjectsTemplatesManager(); }

    template <class Widget>
    static std::shared_ptr<Widget> openWidget()
    {
        // Gives the first open widget of the wanted type. Null means none is open, which a test
        // may also expect, as after a combine: with nothing selected.
        for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
            if (auto typed = std::dynamic_pointer_cast<Widget>(widget))
                return typed;
        return nullptr;
    }
    // A filled rectangle on the active canvas over `frame`.
    static std::shared_ptr<MNBaseObject> rectangle(MyDocument& document, const Rect& frame, platform::Color color)
    {
        // The transform takes the unit square onto the frame: width and height are the scales, the
        // origin is the shift. With Rect(60, 60, 120, 80), (0, 0) lands on (60, 60) and (1, 1) on
        // (180, 140).
        auto shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document.activeObjectsContainer(), std::nullopt);
        shape->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        fill->setColor(color);
        fill->setEnabled(true);
        // The list is set whole, so this fill is the only filter handed to the shape and its
        // colour is the one given by the caller.
        shape->filterCollection()->setFilters({fill});
        // Objects stack in the order they are added, so a later call puts its rectangle above the
        // earlier ones. The combine tests depend on this.
        document.activeObjectsContainer()->addObject(shape);
        return shape;
    }
    static std::shared_ptr<MNObjectTemplate> templateNamed(const std::string& name)
    {
        // The name is compared with the whole last part of the path, so it must include the
        // extension, as in "Badge Round Best.mondrel".
        for (const auto& entry : manager().allObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates))
            if (platform::FileSystem::lastPathComponent(entry->url()) == name)
                return entry;
        // ADD_FAILURE records the failure but does not stop the test; stopping is left to the
        // caller's ASSERT on the null.
        ADD_FAILURE() << "no template " << name;
        return nullptr;
    }
    static bool waitForThumbnails(ImageBrowserView& browser)
    {
        // Waits until no thumbnail is null. Entries that are not an ImageBrowserItem are passed
        // over, and a grid without thumbnails counts as ready at once. Pictures are taken only
        // after this, or they could show empty cells.
        return pumpUntil([&browser] {
            for (const auto& item : browser.items())
                if (auto thumbnail = std::dynamic_pointer_cast<ImageBrowserItem>(item); thumbnail && thumbnail->imageRef().isNull())
                    return false;
            return true;
        });
    }
    static QToolButton* toolbarButton(MyDocument& document, const std::string& identifier)
    {
        // The toolbar holds actions, and the identifier is the action's object name. The button is
        // the widget the toolbar made for that action; if that widget is not a QToolButton the
        // cast gives null without a message.
        for (QAction* item : document.mainWindow()->mainToolbar()->actions())
            if (item->objectName().toStdString() == identifier)
                return qobject_cast<QToolButton*>(document.mainWindow()->mainToolbar()->widgetForAction(item));
        ADD_FAILURE() << "no toolbar button " << identifier;
        return nullptr;
    }
    void savePicture(const QImage& image, const char* name) const
    {
        const char* directory = mondrel::test::keptPicturesFolder();
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        // Qt picks the image format from the suffix, so the name needs one such as ".png". A
        // picture that can't be written fails the test but lets it run on.
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    }
    static void pointAtMiddleOf(QWidget* content)
    {
        // Moves the real pointer, in screen coordinates. Call it before triggering a menu item,
        // since the widget is then expected to open where the pointer is.
        QCursor::setPos(content->mapToGlobal(QPoint(content->width() / 2, content->height() / 2)));
    }

    std::unique_ptr<templatetest::TemplateLibraryOfItsOwn> m_library;
};

} // namespace

// --- Templates -----------------------------------------------------------------------------------

TEST_F(TemplatesAndCombine, ThePalettesTemplatesButtonOpensTheWidgetAndADoubleClickDropsABadge)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.2);
    auto* button = paletteButton(*document, "AddObjectTemplates");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->enabled());
    click(button);
    const auto widget = openWidget<ObjectTemplatesWidget>();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->attachedToView(), button);
    EXPECT_EQ(widget->preferredEdge(), BaseFloatingWidget::MaxXEdge);
    // It points at the button's bounds inset by 8.
    EXPECT_GE(widget->popover()->frameGeometry().left(), button->mapToGlobal(QPoint(button->width(), 0)).x() - 10)
        << "beside the button, on its right";
    EXPECT_FALSE(widget->isFilterMode());

    // No templates of the user's own: the grid starts with the predefined ones.
    const auto& items = widget->imageBrowserView()->items();
    ASSERT_FALSE(items.empty());
    auto header = std::dynamic_pointer_cast<ImageBrowserGroupItem>(items.front());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->groupTitle(), std::optional<std::string>("Predefined Templates"));
    // One header plus one cell per predefined template. An empty user section must not add a
    // header of its own, or the count would be off by one.
    EXPECT_EQ(items.size(), 1 + manager().predefinedObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates).size());
    EXPECT_FALSE(widget->addToCanvasButton()->isEnabled());
    EXPECT_FALSE(widget->removeButton()->isEnabled());
    EXPECT_FALSE(widget->createTemplateButton()->isEnabled()) << "nothing selected to save";

    const auto badge = templateNamed("Badge Round Best.mondrel");
    ASSERT_TRUE(badge);
    QWidget* cell = widget->cellForTemplate(badge);
    ASSERT_TRUE(cell);
    click(cell);
    EXPECT_EQ(widget->selectedTemplate(), badge);
    EXPECT_TRUE(widget->addToCanvasButton()->isEnabled());
    EXPECT_FALSE(widget->removeButton()->isEnabled()) << "a predefined template is not removed";
    // The cells must have their pictures before the window is saved as an image.
    ASSERT_TRUE(waitForThumbnails(*widget->imageBrowserView()));
    pump(0.2);
    savePicture(sheettest::windowWithFloatingWindows(window, {widget->popover()}), "templates-widget-canvas-mode.png");

    // As a window system delivers a double click: a click, then a press that is a double click.
    const QPoint middle = cell->rect().center();
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mousePress(cell, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(cell, Qt::LeftButton, Qt::NoModifier, middle);
    pump();
    // The shared pointer still holds the widget, so its state can be asked after it has closed.
    EXPECT_FALSE(widget->isOpen()) << "adding closes the widget";
    const auto& objects = canvas(*document).objects();
    ASSERT_EQ(objects.size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(objects.front());
    ASSERT_TRUE(group) << "the badge's pieces come as one group";
    // The group must hold as many pieces as the template does, so nothing is lost or added on the
    // way to the canvas.
    EXPECT_EQ(group->subObjects().size(), badge->objectsContainer()->objects().size());
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{group});
    const platform::Size size = canvas(*document).size();
    const Rect placed = frameOf(*group);
    // The badge is centred on the canvas and takes up at most nine tenths of it each way: on a
    // canvas of 1000 by 800 that is 900 by 720. The extra 0.01 allows for rounding.
    EXPECT_NEAR(platform::rectMidX(placed), size.width / 2, 0.5);
    EXPECT_NEAR(platform::rectMidY(placed), size.height / 2, 0.5);
    EXPECT_LE(placed.size.width, 0.9 * size.width + 0.01);
    EXPECT_LE(placed.size.height, 0.9 * size.height + 0.01);
    savePicture(window.grab().toImage(), "templates-badge-dropped.png");

    // One undo must empty the canvas again, so adding, grouping and placing the badge count as a
    // single step, and one redo brings it back.
    send(*document, "undo:");
    EXPECT_TRUE(canvas(*document).objects().empty());
    send(*document, "redo:");
    EXPECT_EQ(canvas(*document).objects().size(), 1u);
}

// Follows one template through its life: made from the canvas selection, shown and chosen in the
// grid, then removed along with its file.
TEST_F(TemplatesAndCombine, TwoSelectedShapesBecomeAUserTemplateThroughTheInsertMenu)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.2);
    // The two rectangles overlap in a square of 40 by 40, from (140, 100) to (180, 140).
    const auto a = rectangle(*document, Rect(60, 60, 120, 80), platform::Color::rgb(0.9, 0.3, 0.2));
    const auto b = rectangle(*document, Rect(140, 100, 120, 80), platform::Color::rgb(0.2, 0.4, 0.9));
    document->documentCanvasView()->setSelectedObjects({a, b});
    pump();

    QWidget* content = window.centralWidget();
    // The pointer has to be in place before the trigger, because a menu action carries no
    // position.
    pointAtMiddleOf(content);
    QAction* item = ApplicationMenu::findItem(*window.menuBar(), "objectTemplates:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Object Templates...");
    // Comparing with an optional makes a missing answer fail as well as a plain false.
    EXPECT_EQ(validate(*document, "objectTemplates:"), std::optional<bool>(true));
    item->trigger();
    pump();
    const auto widget = openWidget<ObjectTemplatesWidget>();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->attachedToView(), content) << "a menu item has no view: at the pointer in the window";
    // The positioning rectangle is in the content's coordinates, so it is mapped to the screen
    // first. The horizontal and vertical distances together may be at most 2 pixels, which leaves
    // room for rounding the centre.
    EXPECT_LE((content->mapToGlobal(widget->positioningRect().center()) - QCursor::pos()).manhattanLength(), 2);

    EXPECT_TRUE(widget->createTemplateButton()->isEnabled());
    EXPECT_FALSE(widget->createTemplatePreviewImageView()->pixmap().isNull()) << "the new template's look";
    click(widget->createTemplateButton());
    const auto user = manager().userObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates);
    ASSERT_EQ(user.size(), 1u);
    // Kept beyond the removal below, so that the template's url can still be checked once the
    // manager no longer lists it.
    const auto made = user.front();
    EXPECT_EQ(made->objectsContainer()->objects().size(), 2u);
    // The grid rebuilt: the user's part first, with the new template chosen.
    const auto& items = widget->imageBrowserView()->items();
    // Guards the indexes used next: the user's header, the new template, and at least one entry of
    // the predefined part.
    ASSERT_GE(items.size(), 3u);
    auto header = std::dynamic_pointer_cast<ImageBrowserGroupItem>(items[0]);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->groupTitle(), std::optional<std::string>("My Templates"));
    EXPECT_EQ(items[1]->representedObject().objectAs<MNObjectTemplate>(), made);
    EXPECT_EQ(widget->selectedTemplate(), made);
    // The widget's chosen template and the grid's highlighted cell are asked for separately, and
    // they must agree.
    EXPECT_EQ(widget->imageBrowserView()->selectedItems(), ImageBrowserView::ItemList{items[1]});
    EXPECT_TRUE(widget->removeButton()->isEnabled());

    // Nothing selected: nothing to save, and no preview.
    document->documentCanvasView()->setSelectedObjects({});
    // Clearing the canvas selection affects only the saving side. The template stays chosen in the
    // grid, and the click on the remove button further down depends on that.
    pump();
    EXPECT_FALSE(widget->createTemplateButton()->isEnabled());
    EXPECT_TRUE(widget->createTemplatePreviewImageView()->pixmap().isNull());

    click(widget->removeButton());
    // Removing must delete the file on disk, drop the entry from the manager and clear the choice
    // in the widget. With the last user template gone, its header goes too and the predefined part
    // is first again.
    EXPECT_FALSE(platform::FileSystem::fileExists(made->url()));
    EXPECT_TRUE(manager().userObjectTemplatesForType(MNObjectTemplatesManager::kObjectTemplates).empty());
    EXPECT_FALSE(widget->selectedTemplate());
    auto first = std::dynamic_pointer_cast<ImageBrowserGroupItem>(widget->imageBrowserView()->items().front());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->groupTitle(), std::optional<std::string>("Predefined Templates"));
}

// --- Combine ---------------------------------------------------------------------------------------

TEST_F(TemplatesAndCombine, TheToolbarsCombineWithOneShapeOffersItsNeighboursBelowTheButton)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.2);
    auto* combine = toolbarButton(*document, "Combine");
    ASSERT_TRUE(combine);
    const auto lone = rectangle(*document, Rect(40, 40, 100, 100), platform::Color::rgb(0.9, 0.5, 0.1));
    document->documentCanvasView()->setSelectedObjects({lone});
    // The button's state is brought up to date explicitly after the selection changes, before it
    // is read.
    window.validateToolbar();
    EXPECT_FALSE(combine->isEnabled()) << "a lone shape has nothing to combine with";

    // Added from bottom to top, so the blue one lies between the others and overlaps both: by 110
    // by 80 with the one below and by 110 by 90 with the one above.
    const auto below = rectangle(*document, Rect(100, 100, 160, 120), platform::Color::rgb(0.2, 0.6, 0.3));
    const auto middle = rectangle(*document, Rect(150, 140, 160, 120), platform::Color::rgb(0.2, 0.3, 0.9));
    const auto above = rectangle(*document, Rect(200, 110, 160, 120), platform::Color::rgb(0.9, 0.2, 0.3));
    // Leaves just the three new rectangles on the canvas, so the neighbours and the final object
    // count involve nothing else.
    canvas(*document).removeObject(lone);
    pump();
    document->documentCanvasView()->setSelectedObjects({middle});
    window.validateToolbar();
    ASSERT_TRUE(combine->isEnabled());
    click(combine);
    const auto widget = openWidget<CombinePreviewWidget>();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->attachedToView(), combine);
    // The selected shape comes first, then its neighbours from the bottom up. This differs from
    // the canvas order, which is below, middle, above.
    EXPECT_EQ(widget->objectsToCombine(), (MNBaseObjectList{middle, below, above})) << "the shape with those below and above it";
    EXPECT_GE(widget->popover()->frameGeometry().top(), combine->mapToGlobal(QPoint(0, combine->height())).y() - 10)
        << "below the toolbar's button (its bounds inset by 8)";
    EXPECT_EQ(widget->combineSuggestions().size(), 14u);

    // A click on the first "Intersect" applies it and closes.
    std::shared_ptr<MNCombineSuggestion> intersect;
    // Several suggestions may share a title, so the check on the still empty pointer keeps the
    // first match.
    for (const auto& suggestion : widget->combineSuggestions())
        if (!intersect && suggestion->title() == "Intersect")
            intersect = suggestion;
    ASSERT_TRUE(intersect);
    click(widget->cellForSuggestion(intersect));
    EXPECT_FALSE(widget->isOpen());
    const auto& objects = canvas(*document).objects();
    ASSERT_EQ(objects.size(), 1u);
    // These compare pointers: the group already prepared by the suggestion is what goes on the
    // canvas, in place of all three shapes, and it ends up selected.
    EXPECT_EQ(objects.front(), intersect->resultGroup());
    EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{intersect->resultGroup()});
    send(*document, "undo:");
    // Undo must bring back the same three objects in their old stacking order, not in the order
    // the widget listed them.
    EXPECT_EQ(canvas(*document).objects(), (MNBaseObjectList{below, middle, above}));
}

// Covers the menu's way in: refused with nothing selected, then opened at the pointer for three
// selected shapes, with one of the combinations applied.
TEST_F(TemplatesAndCombine, TheMenuItemWithThreeShapesOpensEveryCombinationAtThePointer)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.2);
    QAction* item = ApplicationMenu::findItem(*window.menuBar(), "combine:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Combine Shapes...");
    EXPECT_EQ(validate(*document, "combine:"), std::optional<bool>(false)) << "nothing selected";
    // The command is sent in spite of the negative answer, to check that it opens no widget by
    // itself either.
    send(*document, "combine:");
    EXPECT_FALSE(openWidget<CombinePreviewWidget>());

    // All three overlap one another and share an area of 50 by 90, from (220, 140) to (270, 230),
    // so the combinations have a common part to differ in.
    const auto first = rectangle(*document, Rect(90, 90, 180, 140), platform::Color::rgb(0.95, 0.55, 0.1));
    const auto second = rectangle(*document, Rect(160, 140, 180, 140), platform::Color::rgb(0.2, 0.5, 0.9));
    const auto third = rectangle(*document, Rect(220, 70, 140, 180), platform::Color::rgb(0.85, 0.2, 0.45));
    document->documentCanvasView()->setSelectedObjects({first, second, third});
    pump();
    QWidget* content = window.centralWidget();
    pointAtMiddleOf(content);
    EXPECT_EQ(validate(*document, "combine:"), std::optional<bool>(true));
    item->trigger();
    pump();
    const auto widget = openWidget<CombinePreviewWidget>();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->attachedToView(), content);
    EXPECT_LE((content->mapToGlobal(widget->positioningRect().center()) - QCursor::pos()).manhattanLength(), 2);
    ASSERT_EQ(widget->combineSuggestions().size(), 14u);
    // One cell per suggestion, known by a number of its own.
    const auto& items = widget->imageBrowserView()->items();
    // As many cells as suggestions, so this grid has no header entries, unlike the templates grid.
    ASSERT_EQ(items.size(), 14u);
    std::set<std::string> identifiers;
    for (const auto& cell : items) {
        // The identifier is optional, so it must be known to exist before it is dereferenced
        // below.
        ASSERT_TRUE(cell->identifier());
        EXPECT_EQ(cell->identifier()->find_first_not_of("0123456789"), std::string::npos) << *cell->identifier();
        identifiers.insert(*cell->identifier());
    }
    // A set drops duplicates: if two cells shared a number, only 13 would remain.
    EXPECT_EQ(identifiers.size(), 14u);
    ASSERT_TRUE(waitForThumbnails(*widget->imageBrowserView()));
    pump(0.2);
    savePicture(sheettest::windowWithFloatingWindows(window, {widget->popover()}), "combine-widget-three-shapes.png");

    std::shared_ptr<MNCombineSuggestion> exclude;
    for (const auto& suggestion : widget->combineSuggestions())
        if (!exclude && suggestion->title() == "Exclude")
            exclude = suggestion;
    ASSERT_TRUE(exclude);
    click(widget->cellForSuggestion(exclude));
    EXPECT_FALSE(widget->isOpen());
    ASSERT_EQ(canvas(*document).objects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas(*document).objects().front());
    ASSERT_TRUE(group);
    // The combination keeps its three shapes as members of the group, and how they combine is held
    // as a mode on the member, not by merging them into one new shape.
    EXPECT_EQ(group->subObjects().size(), 3u);
    EXPECT_EQ(group->subObjects()[2]->enclosingGroupObjectCombineMode(), 3);
    savePicture(window.grab().toImage(), "combine-exclude-applied.png");
}
