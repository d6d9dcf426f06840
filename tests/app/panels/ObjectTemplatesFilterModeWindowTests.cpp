// The object templates widget in filter mode: a person fills a shape with copies of a design,
// clicks the fill row's "Choose Template…" in the styles panel, tries designs, saves the
// filter's design as a template of their own. The window picture goes to MONDREL_TEST_PICTURES
// (else the test's folder).

#include "app/inspector/ObjectTemplatesWidget.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/MainWindow.h"
#include "app/panels/StylesContentView.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNObjectTemplate.h"
#include "core/presets/MNObjectTemplatesManager.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/TemplateLibraryOfItsOwn.h"
#include "tests/app/panels/FilterWindowTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using filterwindowtest::filterOf;

// The fixture adds a template library to the filter window tests, plus helpers that find widgets
// as a person would, by what is open, visible and labelled. Its helpers look things up afresh on
// every call, so they still work after a widget was closed and opened again.
class TemplatesForAFilter : public filterwindowtest::FiltersInTheWindow {
protected:
    // The base sets up first because the library is built on folder(), which comes from the base.
    void SetUp() override
    {
        FiltersInTheWindow::SetUp();
        m_library = std::make_unique<templatetest::TemplateLibraryOfItsOwn>(folder(), true);
    }
    // This runs in the reverse order of SetUp: the library still exists while the base tears down
    // and is released last.
    void TearDown() override
    {
        FiltersInTheWindow::TearDown();
        m_library.reset();
    }
    static MNObjectTemplatesManager& manager() { return MNObjectTemplatesManager::sharedObjectsTemplatesManager(); }
    // Returns the first open floating widget of this type, or null when there is none. Other kinds
    // of floating widget are passed over by the cast.
    static std::shared_ptr<ObjectTemplatesWidget> openWidget()
    {
        for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
            if (auto typed = std::dynamic_pointer_cast<ObjectTemplatesWidget>(widget))
                return typed;
        return nullptr;
    }
    // The match needs both the exact text, with the single ellipsis character, and visibility, so
    // a hidden button with the same text is not returned. Null means that no such button shows.
    static PropertyEditorViewButton* chooseTemplateButton(StylesContentView& panel)
    {
        for (auto* button : panel.findChildren<PropertyEditorViewButton*>())
            if (button->text() == QString::fromUtf8("Choose Template\u2026") && button->isVisible())
                return button;
        return nullptr;
    }
    // The ASSERT leaves only this helper, not the calling test: on a null widget the failure is
    // recorded and the test goes on without the click. The pump lets the effects of the click
    // arrive before the caller checks them.
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        pump(0.05);
    }
    // Finds a shipped template by the file name at the end of its url. ASSERT cannot be used in a
    // function that returns a value, so a miss is recorded with ADD_FAILURE and the caller has to
    // check for null.
    static std::shared_ptr<MNObjectTemplate> predefined(const std::string& name)
    {
        for (const auto& entry : manager().predefinedObjectTemplatesForType(MNObjectTemplatesManager::kFillAndBorderObjectTemplates))
            if (platform::FileSystem::lastPathComponent(entry->url()) == name)
                return entry;
        ADD_FAILURE() << "no predefined " << name;
        return nullptr;
    }

    // Each test gets a new one; the counts expected below, four shipped designs and one user
    // template after one save, rest on what it holds.
    std::unique_ptr<templatetest::TemplateLibraryOfItsOwn> m_library;
};

} // namespace

// The steps build on each other in one window: the fill gets a design, the design is swapped and
// undone, then saved, then replaced by an empty one. The last count of one user template is the
// one saved midway.
TEST_F(TemplatesForAFilter, TheFillRowsTemplateButtonChoosesDesignsAndSavesTheFillsOwn)
{
    MainWindow& window = openWindow();
    StylesContentView* panel = stylesPanel(window);
    ASSERT_TRUE(panel);
    const auto shape = add(window, "addEllipse:");
    ASSERT_TRUE(shape);
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kFirstButtonReturn});
    addFromTheBar(*panel, 0, "MNFillWithEmbeddedDocumentFilter", {}, 0.4);
    auto fill = filterOf<MNFillWithEmbeddedDocumentFilter>(shape);
    ASSERT_TRUE(fill && fill->embeddedDocument());
    pump(0.3);
    // Kept so that undo can be checked by identity: the same document has to come back, not one
    // that merely looks like it.
    const auto bubbles = fill->embeddedDocument();

    auto* button = chooseTemplateButton(*panel);
    ASSERT_TRUE(button) << "the fill's row offers the templates";
    click(button);
    auto widget = openWidget();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->isFilterMode());
    EXPECT_EQ(widget->templateType(), MNObjectTemplatesManager::kFillAndBorderObjectTemplates);
    EXPECT_EQ(widget->attachedToView(), button);
    EXPECT_EQ(widget->addToCanvasButton()->text(), "Use Template");
    EXPECT_EQ(widget->createTemplateButton()->text(), "Save Design as Template");
    EXPECT_TRUE(widget->createTemplateButton()->isEnabled()) << "the fill has a design to save";
    EXPECT_FALSE(widget->createTemplatePreviewImageView()->pixmap().isNull());
    const auto& items = widget->imageBrowserView()->items();
    ASSERT_EQ(items.size(), 5u) << "the header and the four shipped designs";

    // The star, chosen and used: the fill shows a copy of it, and the widget stays for more.
    const auto star = predefined("Star.mondrel");
    ASSERT_TRUE(star);
    // Clicking the cell only chooses the design; the button clicked next puts it into the fill.
    click(widget->cellForTemplate(star));
    click(widget->addToCanvasButton());
    EXPECT_TRUE(widget->isOpen());
    ASSERT_TRUE(fill->embeddedDocument());
    EXPECT_NE(fill->embeddedDocument(), star->document()) << "a copy, never the template's own";
    // A different document with the same number of objects is what tells a copy of the star from
    // the star itself and from an empty design.
    EXPECT_EQ(fill->embeddedDocument()->primaryObjectsContainer()->objects().size(),
              star->objectsContainer()->objects().size());
    // Waits for the thumbnails for at most 100 pumps of 0.02. Running out of turns fails nothing,
    // as the images matter only for the picture saved below.
    for (int i = 0; i < 100 && !widget->imageBrowserView()->itemsWithMissingImage().empty(); ++i)
        pump(0.02);
    pump(0.3);
    savePicture(sheettest::windowWithFloatingWindows(window, {widget->popover()}), "templates-widget-filter-mode.png");

    // One step each way.
    auto undo = canvasView(window)->document()->undoManager();
    pump(0.1);
    undo->undo();
    EXPECT_EQ(fill->embeddedDocument(), bubbles);
    undo->redo();
    EXPECT_NE(fill->embeddedDocument(), bubbles);

    // The fill's design saved as a template of the user's own, chosen in the rebuilt grid.
    click(widget->createTemplateButton());
    const auto user = manager().userObjectTemplatesForType(MNObjectTemplatesManager::kFillAndBorderObjectTemplates);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(widget->selectedTemplate(), user.front());
    // The group of the user's templates comes first in the grid, ahead of the shipped designs, so
    // its header is the front item.
    auto header = std::dynamic_pointer_cast<ImageBrowserGroupItem>(widget->imageBrowserView()->items().front());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->groupTitle(), std::optional<std::string>("My Templates"));
    // The widget must be gone before the next click on the button, or openWidget() could return
    // this one instead of the one opened for the empty design.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    pump();

    // An empty design: nothing to save and no preview.
    fill->setEmbeddedDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
    pump(0.2);
    click(chooseTemplateButton(*panel));
    widget = openWidget();
    ASSERT_TRUE(widget);
    EXPECT_FALSE(widget->createTemplateButton()->isEnabled());
    EXPECT_TRUE(widget->createTemplatePreviewImageView()->pixmap().isNull());
    // A disabled Qt widget does not react to mouse clicks, so the count stays at the one template
    // saved before.
    click(widget->createTemplateButton());
    EXPECT_EQ(manager().userObjectTemplatesForType(MNObjectTemplatesManager::kFillAndBorderObjectTemplates).size(), 1u);
}
