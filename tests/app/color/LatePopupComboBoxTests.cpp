// A combo box that makes its pop-up when it first opens: after a font change the pop-up does not
// exist yet; a click opens it with the box's font and the same size and rows as a plain combo
// box's pop-up; a click on a row chooses it. A font change after a size was asked, or on an
// editable box, goes the plain way at once. An icon size the box already shows waits for the
// pop-up, whose list then has it.

#include "app/color/LatePopupComboBox.h"

#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

const QStringList kEntries = {"Fit", "12.5 %", "25 %", "50 %", "100 %", "1000 %"};

bool hasPopupFrame(const QComboBox& box)
{
    return box.findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

QFont smallFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

// Opens `box`'s pop-up with a click, as a person does, and waits until it shows.
QWidget* clickOpen(QComboBox& box)
{
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
    QWidget* popup = box.view()->window();
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    return popup;
}

} // namespace

TEST(LatePopupComboBox, OpensWithTheBoxsFontAndTheRowsOfAPlainComboBox)
{
    mondreltest::ensureQtApplication();
    QWidget window;
    window.resize(300, 120);
    QComboBox plain(&window);
    LatePopupComboBox late(&window);
    for (QComboBox* box : {static_cast<QComboBox*>(&plain), static_cast<QComboBox*>(&late)}) {
        box->setFont(smallFont());
        box->addItems(kEntries);
        box->resize(90, 24);
    }
    plain.move(10, 10);
    late.move(150, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(hasPopupFrame(plain));
    EXPECT_FALSE(hasPopupFrame(late)) << "the pop-up is made for nothing";
    EXPECT_TRUE(late.popupFontIsPending());
    EXPECT_EQ(late.font().pixelSize(), 11);

    QWidget* plainPopup = clickOpen(plain);
    const QSize plainSize = plainPopup->size();
    std::vector<QRect> plainRows;
    for (int i = 0; i < plain.count(); ++i)
        plainRows.push_back(plain.view()->visualRect(plain.model()->index(i, 0)));
    plain.hidePopup();

    QWidget* popup = clickOpen(late);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FALSE(late.popupFontIsPending());
    EXPECT_EQ(late.view()->font().pixelSize(), 11);
    EXPECT_EQ(popup->size(), plainSize);
    for (int i = 0; i < late.count(); ++i)
        EXPECT_EQ(late.view()->visualRect(late.model()->index(i, 0)), plainRows[std::size_t(i)]) << i;

    // A click on a row chooses it and closes the pop-up (a pop-up lets the release of the click
    // that opened it pass for a double-click interval).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    int activated = -1;
    QObject::connect(&late, &QComboBox::activated, [&](int index) { activated = index; });
    const QRect row = late.view()->visualRect(late.model()->index(4, 0));
    QTest::mouseClick(late.view()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 2000));
    EXPECT_EQ(activated, 4);
    EXPECT_EQ(late.currentText(), "100 %");

    // A later font reaches the pop-up that now exists at once.
    QFont larger;
    larger.setPixelSize(15);
    late.setFont(larger);
    EXPECT_EQ(late.view()->font().pixelSize(), 15);
    EXPECT_FALSE(late.popupFontIsPending());
}

TEST(LatePopupComboBox, AFontChangeGoesThePlainWayOnceTheSizeIsKnownOrTheBoxIsEditable)
{
    mondreltest::ensureQtApplication();
    struct Case {
        std::string name;
        bool askSize;
        bool editable;
        bool popupWaits;
    };
    for (const Case& c : {Case{"fresh box", false, false, true}, Case{"size asked first", true, false, false},
                          Case{"editable box", false, true, false}}) {
        SCOPED_TRACE(c.name);
        LatePopupComboBox box;
        box.addItems(kEntries);
        box.setEditable(c.editable);
        const QSize before = c.askSize ? box.sizeHint() : QSize();
        box.setFont(smallFont());
        EXPECT_EQ(box.popupFontIsPending(), c.popupWaits);
        EXPECT_EQ(hasPopupFrame(box), !c.popupWaits);
        if (!c.popupWaits) {
            EXPECT_EQ(box.view()->font().pixelSize(), 11);
        }
        if (c.askSize) {
            // The size remembered for the old font is dropped.
            QComboBox plain;
            plain.addItems(kEntries);
            plain.setFont(smallFont());
            EXPECT_EQ(box.sizeHint(), plain.sizeHint());
            EXPECT_NE(box.sizeHint(), before);
        }
    }
}

TEST(LatePopupComboBox, AnIconSizeTheBoxAlreadyShowsWaitsForThePopupWhoseListGetsIt)
{
    mondreltest::ensureQtApplication();
    QPixmap swatch(40, 40);
    swatch.fill(Qt::darkCyan);
    const QIcon icon(swatch);
    const int styleSide = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    struct Case {
        std::string name;
        int side;
        bool waits;
    };
    for (const Case& c : {Case{"the style's size", styleSide, true}, Case{"a larger size", styleSide + 8, false}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(320, 120);
        QComboBox plain(&window);
        LatePopupComboBox late(&window);
        for (QComboBox* box : {static_cast<QComboBox*>(&plain), static_cast<QComboBox*>(&late)}) {
            for (const QString& entry : kEntries)
                box->addItem(icon, entry);
            box->resize(120, 28);
        }
        plain.setIconSize(QSize(c.side, c.side));
        late.setIconSizeOfBoxAndPopup(QSize(c.side, c.side));
        EXPECT_EQ(late.popupIconSizeIsPending(), c.waits);
        EXPECT_EQ(hasPopupFrame(late), !c.waits);
        EXPECT_EQ(late.iconSize(), plain.iconSize());
        EXPECT_EQ(late.sizeHint(), plain.sizeHint());
        plain.move(10, 10);
        late.move(160, 10);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The closed boxes look alike.
        EXPECT_EQ(plain.grab().toImage(), late.grab().toImage());

        QWidget* plainPopup = clickOpen(plain);
        const QSize plainSize = plainPopup->size();
        const QImage plainList = plain.view()->viewport()->grab().toImage();
        plain.hidePopup();
        QWidget* popup = clickOpen(late);
        EXPECT_FALSE(late.popupIconSizeIsPending());
        EXPECT_EQ(late.view()->iconSize(), QSize(c.side, c.side));
        EXPECT_EQ(popup->size(), plainSize);
        EXPECT_EQ(late.view()->viewport()->grab().toImage(), plainList) << "the rows and their icons";
        late.hidePopup();
    }
}
