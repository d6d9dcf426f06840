// The vector-export check as a person uses it: opened from the toolbar's Export menu with real
// clicks, listing what will become pictures, and selecting the shape of a clicked row.

#include "DocumentCommandsTestSupport.h"

#include "app/sheets/VectorExportComplaintsWidget.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNStarObject.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// A filter that can only make pictures (as blurs and other pixel effects do).
class PictureOnlyFilter : public MNBaseFilter {
public:
    // This name is what the first test expects to find inside the complaint text of row 0.
    std::string displayNameKey() const override { return "Pixel Blur"; }
    // Both arguments are ignored and the answer is fixed, so an object carrying this filter counts
    // as picture-only whatever its shape or the filters to ignore.
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                           const MNBaseObject&) const override
    {
        return true;
    }
};

// Adds to the document fixture a way to open the check as a person does, and closes the floating
// list again afterwards. The list is attached to a toolbar button of the document's window, so
// TearDown closes it before the base class does its own cleaning up.
class VectorExportCheckWindow : public DocumentCommands {
protected:
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        DocumentCommands::TearDown();
    }
    // Clicks the toolbar's Export button and, in the menu it opens, "Check Vector Export".
    static VectorExportComplaintsWidget* openCheckFromTheToolbar(MainWindow& window)
    {
        // The toolbar holds actions, not buttons; widgetForAction gives the button drawn for one,
        // and the cast yields null if that is another kind of widget. EXPECT with an early return
        // is used because an ASSERT cannot leave a function that returns a value.
        QAction* exportItem = window.toolbarItemForItemIdentifier("Export");
        auto* button = qobject_cast<QToolButton*>(window.mainToolbar()->widgetForAction(exportItem));
        EXPECT_TRUE(button);
        if (!button)
            return nullptr;
        // Captured by reference in the timer callback. The callback runs inside the menu's loop,
        // while the mouse click below has not yet returned, so this local is still alive.
        bool chosen = false;
        // The menu runs its own loop while it is open: the entry is clicked from inside it.
        QTimer::singleShot(0, [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_TRUE(menu) << "the Export menu is open";
            if (!menu)
                return;
            // The entry is found by its object name, so the visible title can change without
            // breaking the search. The click goes to the middle of the entry's area in the menu's
            // own coordinates.
            for (QAction* entry : menu->actions())
                if (entry->objectName() == "checkForVectorExport:") {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                    chosen = true;
                }
            // Without this, a missing entry would leave the menu's loop running and the click on
            // the button would never return; closing the menu lets the test fail instead of hang.
            if (!chosen)
                menu->close();
        });
        // Must come after the timer is set, because this call blocks until the menu has closed.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
        EXPECT_TRUE(chosen);
        const auto open = BaseFloatingWidget::currentlyOpenWidgets();
        EXPECT_EQ(open.size(), 1u);
        // An empty list gives null before front() is touched, and a floating widget of another
        // type gives null through the cast. Callers assert the result for that reason.
        auto* widget = open.empty() ? nullptr : dynamic_cast<VectorExportComplaintsWidget*>(open.front().get());
        EXPECT_TRUE(widget);
        if (widget) {
            EXPECT_EQ(widget->attachedToView(), button) << "it points at the Export button";
        }
        return widget;
    }
};

} // namespace

TEST_F(VectorExportCheckWindow, TheListFromTheExportMenuShowsTheComplaintsAndAClickSelectsTheShape)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    window.activateWindow();
    pump(0.05);
    auto& container = canvas(*document);
    // Builds outer group > inner group > star, with the filter on the star alone. The two groups
    // have no filter of their own, yet get a row because of what they contain.
    auto outer = MNGroupObject::create(document->activeObjectsContainer());
    auto inner = MNGroupObject::create(document->activeObjectsContainer());
    auto star = std::make_shared<MNStarObject>();
    star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->activeObjectsContainer(), std::nullopt);
    star->setUserName(std::string("Logo"));
    star->setMaskTransform(platform::transformConcat(platform::transformMakeScale(80, 80), platform::transformMakeTranslation(40, 40)));
    auto filter = std::make_shared<PictureOnlyFilter>();
    filter->initForCopyOrDecoder(false);
    filter->setEnabled(true);
    star->filterCollection()->setFilters({filter});
    inner->addSubObject(star);
    outer->addSubObject(inner);
    container.addObject(outer);
    // A plain rectangle beside the groups must add no row: the count below stays at 3.
    send(*document, "addRect:");
    // Starts from an empty selection, so the later check that opening selects nothing has a known
    // state to compare with.
    document->documentCanvasView()->setSelectedObjects({});

    VectorExportComplaintsWidget* list = openCheckFromTheToolbar(window);
    ASSERT_TRUE(list);
    QTableWidget* table = list->complaintsTableView();
    ASSERT_TRUE(table);
    // isVisibleTo asks whether the widget would show if the popover did, so the answer does not
    // depend on the popover being on screen at that moment.
    EXPECT_TRUE(table->isVisibleTo(list->popover()));
    EXPECT_FALSE(list->everythingIsVectorMessageTextField()->isVisibleTo(list->popover()));
    // The shape itself and each of its two groups.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), "The filter Pixel Blur of Star (Logo) makes a picture and is exported as one.");
    EXPECT_TRUE(document->documentCanvasView()->selectedObjects().empty()) << "opening selects nothing";

    // Row 2 belongs to a group and row 0 to the star itself; both clicks must end with the star
    // selected.
    for (int row : {2, 0}) {
        SCOPED_TRACE(row);
        // Cleared in both passes; otherwise the star selected through row 2 would make the check
        // for row 0 pass even if its click did nothing.
        document->documentCanvasView()->setSelectedObjects({});
        // Rows of wrapped messages may lie below the visible part of the list.
        table->scrollTo(table->model()->index(row, 0));
        pump();
        // Measured after scrolling and pumping, since scrolling moves the cell. The rectangle is
        // in viewport coordinates, which is why the click is sent to the viewport and not to the
        // table.
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        ASSERT_TRUE(table->viewport()->rect().contains(cell.center()));
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        pump();
        EXPECT_EQ(document->documentCanvasView()->selectedObjects(), MNBaseObjectList{star}) << "the shape, also for a group's row";
        EXPECT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u) << "the list stays open to choose another row";
        EXPECT_TRUE(table->isVisible());
        EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
    }
}

TEST_F(VectorExportCheckWindow, ACanvasOfPlainShapesSaysEverythingStaysVectors)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    window.activateWindow();
    pump(0.05);
    send(*document, "addRect:");
    VectorExportComplaintsWidget* list = openCheckFromTheToolbar(window);
    ASSERT_TRUE(list);
    // The reverse of the filtered case: with no complaints the table is hidden and the message
    // takes its place.
    EXPECT_TRUE(list->complaints().empty());
    EXPECT_FALSE(list->complaintsTableView()->isVisibleTo(list->popover()));
    QLabel* message = list->everythingIsVectorMessageTextField();
    EXPECT_TRUE(message->isVisibleTo(list->popover()));
    EXPECT_EQ(message->text().toStdString(), "Everything on this canvas is exported as vectors.");
}
