// The checklist of a canvas's labels: its rows, the selection it keeps in the canvas's form,
// and check boxes clicked as a person would.

#include "app/inspector/LabelsSelectionListView.h"
#include "app/inspector/LabelsSelectionTableModel.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using LabelSet = MNLabel::LabelSet;

// Builds a canvas, its labels and a visible checklist for one test. Member order matters: members
// are initialised from top to bottom, and the application must exist before the widget below it is
// constructed.
struct Checklist {
    QApplication& application = mondreltest::ensureQtApplication();
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNLabel>> labels;
    LabelsSelectionListView view;
    int announcements = 0;

    explicit Checklist(int count = 3)
    {
        // A new canvas comes with the standard labels.
        canvas->setAvailableLabels({});
        // Colours alternate between two: even labels get (0, 0.5, 1), odd ones (1, 0.5, 0). A
        // count of 0 adds no label, which leaves just the row without label.
        for (int i = 0; i < count; ++i) {
            labels.push_back(MNLabel::create("Label " + std::to_string(i), platform::Color::rgb(i % 2, 0.5, 1 - i % 2)));
            canvas->addLabel(labels.back());
        }
        // The fixed, small size is what makes a long list overflow and scroll.
        view.resize(260, 200);
        view.setObjectsContainer(canvas);
        // Attached after the canvas is set, so whatever the view does while loading is not
        // counted.
        view.setSelectedLabelsObserver([this](LabelsSelectionListView&) { ++announcements; });
        view.show();
        // Lets the pending show and layout events run, so that row rectangles are settled before a
        // test clicks into them.
        QApplication::processEvents();
    }
    QTableView& table() { return *view.labelsTableView(); }
    // Clicks the row's check box with a real press and release.
    void clickCheckBox(int row)
    {
        const QModelIndex index = table().model()->index(row, LabelsSelectionTableModel::CheckedColumn);
        // visualRect answers in viewport coordinates for the current scroll position, so a far row
        // such as 999 has to be scrolled into view before its rectangle can be clicked.
        table().scrollTo(index);
        // The style is asked where it would draw the indicator. Without HasCheckIndicator it would
        // reserve no room for one, and the click could miss the box.
        QStyleOptionViewItem option;
        option.rect = table().visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.state |= QStyle::State_Enabled;
        const QRect box = table().style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &table());
        // Sent to the viewport, because that is the widget that receives a table's mouse events
        // and the one whose coordinates the box is in.
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, box.center());
        QApplication::processEvents();
    }
    bool rowChecked(int row)
    {
        return table().model()->index(row, LabelsSelectionTableModel::CheckedColumn).data(Qt::CheckStateRole).toInt() ==
               Qt::Checked;
    }
};

TEST(LabelsChecklist, ThreeLabelsGiveFourRowsWithTheRowWithoutLabelLast)
{
    Checklist list;
    auto* model = list.view.model();
    // Asserted and not merely expected: the lookups below address rows up to 3.
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->columnCount(), 4);
    for (const char* identifier : {"title", "icon", "objectscount", "checked"})
        EXPECT_GE(LabelsSelectionTableModel::columnForIdentifier(identifier), 0) << identifier;
    const int title = LabelsSelectionTableModel::columnForIdentifier("title");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model->index(row, title).data().toString().toStdString(), list.labels[std::size_t(row)]->title());
    EXPECT_EQ(model->index(3, title).data().toString(), QString("Without Label"));
    // The last row offers no count at all, an invalid variant and not a 0.
    EXPECT_FALSE(model->index(3, LabelsSelectionTableModel::columnForIdentifier("objectscount")).data().isValid());
    // Icons are fitted into 14 x 14 points.
    for (int row = 0; row < 4; ++row) {
        const QIcon icon = model->index(row, LabelsSelectionTableModel::IconColumn).data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull()) << row;
        // The 32-point swatches are drawn at 14 points, twice as dense for sharp screens.
        const QSize pixels = icon.availableSizes().value(0);
        // 14 points at two pixels each make 28. An icon without sizes gives a default QSize from
        // value(0), which fails this comparison instead of reading past the list.
        EXPECT_EQ(pixels, QSize(28, 28)) << row;
    }
}

// Clicks rows 1, 3, 0 and 2, so the selection grows from one member to the full list, and then
// takes one row away again.
TEST(LabelsChecklist, ClickedCheckBoxesBuildTheSelectionAndAnnounceEachChangeOnce)
{
    Checklist list;
    // An explicit empty set unchecks the rows. The counter is zeroed afterwards so that it holds
    // clicks alone, whether or not this call announced anything.
    list.view.setSelectedLabelsForUseForObjectsContainer(LabelSet{});
    list.announcements = 0;
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(list.rowChecked(row));

    list.clickCheckBox(1);
    EXPECT_EQ(list.announcements, 1);
    EXPECT_EQ(list.view.selectedLabels(), std::optional<LabelSet>(LabelSet{list.labels[1]}));
    EXPECT_TRUE(list.rowChecked(1));
    list.clickCheckBox(3);
    // A null pointer in the set stands for the row without label.
    EXPECT_EQ(list.view.selectedLabels(), std::optional<LabelSet>(LabelSet{list.labels[1], nullptr}));
    // Checking every row is the canvas's "everything visible".
    list.clickCheckBox(0);
    // Three of four rows checked is still a real set; the switch to nullopt must wait for the
    // fourth.
    EXPECT_TRUE(list.view.selectedLabelsForUseForObjectsContainer().has_value());
    list.clickCheckBox(2);
    EXPECT_EQ(list.announcements, 4);
    EXPECT_EQ(list.view.selectedLabelsForUseForObjectsContainer(), std::nullopt);
    // A second click unchecks.
    list.clickCheckBox(3);
    // Unchecking the last row turns "no restriction" back into an explicit set of the three
    // labels, without the null member.
    EXPECT_EQ(list.view.selectedLabelsForUseForObjectsContainer(),
              std::optional<LabelSet>(LabelSet(list.labels.begin(), list.labels.end())));
    EXPECT_FALSE(list.rowChecked(3));
}

TEST(LabelsChecklist, ActivatingAndDeactivatingAllGiveNoneAndTheEmptySet)
{
    Checklist list;
    list.view.deactivateAll();
    // The empty set and nullopt are opposites here: the first has no row checked, the second has
    // them all checked.
    EXPECT_EQ(list.view.selectedLabelsForUseForObjectsContainer(), std::optional<LabelSet>(LabelSet{}));
    EXPECT_EQ(list.announcements, 1);
    list.view.activateAll();
    EXPECT_EQ(list.view.selectedLabelsForUseForObjectsContainer(), std::nullopt);
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(list.rowChecked(row)) << row;
    EXPECT_EQ(list.announcements, 2);
}

TEST(LabelsChecklist, AStoredSetNamingAGoneLabelChecksOnlyExistingRows)
{
    Checklist list;
    // Never added to the canvas, so no row stands for it.
    auto gone = MNLabel::create("Gone", platform::Color::black());
    // Three members, as many as the canvas has labels: they must not read as "all but one".
    list.view.setSelectedLabelsForUseForObjectsContainer(LabelSet{list.labels[0], list.labels[1], nullptr, gone});
    EXPECT_TRUE(list.rowChecked(0));
    EXPECT_TRUE(list.rowChecked(1));
    EXPECT_FALSE(list.rowChecked(2));
    EXPECT_TRUE(list.rowChecked(3));
    // The stale member is dropped on the way out. Counted with the null member the stored set has
    // four entries, the same as the number of rows, so judging by size alone would wrongly give
    // nullopt although row 2 is unchecked.
    EXPECT_EQ(list.view.selectedLabelsForUseForObjectsContainer(),
              std::optional<LabelSet>(LabelSet{list.labels[0], list.labels[1], nullptr}));
    // The same even when the stale member was set directly.
    list.view.setSelectedLabels(LabelSet{list.labels[0], list.labels[1], gone, nullptr});
    EXPECT_TRUE(list.view.selectedLabelsForUseForObjectsContainer().has_value());
}

TEST(LabelsChecklist, LabelsWithoutTitleOrColourShowAnEmptyTitleAndASwatch)
{
    // Starts without labels, so the one added below is row 0 and the row without label is row 1.
    Checklist list(0);
    auto bare = MNLabel::create("", platform::Color::black());
    bare->setPlatformColor(std::nullopt);
    list.canvas->addLabel(bare);
    // The label was added after the view had been given its canvas, so the view is told to read it
    // again.
    list.view.reloadData();
    auto* model = list.view.model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, LabelsSelectionTableModel::TitleColumn).data().toString(), QString());
    EXPECT_FALSE(model->index(0, LabelsSelectionTableModel::IconColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST(LabelsChecklist, AThousandLabelsAreAllListedInAScrollingTable)
{
    Checklist list(1000);
    EXPECT_EQ(list.view.model()->rowCount(), 1001);
    // A maximum above 0 means the rows do not fit in the viewport.
    EXPECT_GT(list.table().verticalScrollBar()->maximum(), 0);
    // The last label can be reached and checked like the first.
    list.view.setSelectedLabels(LabelSet{});
    // Row 999 is the last real label; row 1000 is the one without label. This is the case that
    // relies on the scrolling in clickCheckBox.
    list.clickCheckBox(999);
    EXPECT_EQ(list.view.selectedLabels(), std::optional<LabelSet>(LabelSet{list.labels[999]}));
}

} // namespace
