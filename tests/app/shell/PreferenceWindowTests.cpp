// The preference window: one window, panes switched through the toolbar, settings read with
// fallbacks and written to the user defaults.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/HVPreferenceWindowController.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/preferences/PreferencePanes.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestOutput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolBar>
#include <QtTest/QTest>

using namespace apptest;

namespace {

class PreferenceWindow : public AppShellTest {
protected:
    // Each call adds the five panes again to the one shared controller, also through
    // toolbarItem(), so adding a pane that is already there must not make a second one. General
    // goes first, and the tests rely on it being preferencePanes()[0].
    static HVPreferenceWindowController& controller()
    {
        auto& preferences = HVPreferenceWindowController::sharedPreferenceWindowController();
        for (const char* pane : {"PreferencePaneGeneral", "PreferencePaneColorPicker", "PreferencePaneLayout",
                                 "PreferencePaneRendering", "PreferencePaneClipboard"})
            preferences.addPreferencePaneWithClass(pane);
        return preferences;
    }
    // The toolbar's actions carry the pane's identifier as object name, "Layout" for example, not
    // the class name used in controller().
    static QAction* toolbarItem(const char* name)
    {
        return controller().toolbar()->findChild<QAction*>(name);
    }
};

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standard();
}

} // namespace

TEST_F(PreferenceWindow, OpeningTwiceGivesOneWindowAndSwitchingKeepsTopAndCentre)
{
    auto& preferences = controller();
    preferences.showPreferenceWindowWithTitle("Preferences");
    QMainWindow* window = preferences.preferenceWindow();
    ASSERT_NE(window, nullptr);
    preferences.showPreferenceWindowWithTitle("Preferences");
    EXPECT_EQ(preferences.preferenceWindow(), window);
    // Counts the application's top-level widgets by name, since comparing pointers alone would
    // miss a second window left behind. The comparison adds 1 or 0.
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += top->objectName() == "PreferenceWindow";
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(preferences.currentPane(), preferences.preferencePanes().front().get());

    // General is showing at the start, so it comes last; that way each trigger is a real switch,
    // and the first picture below shows General.
    for (const char* pane : {"Layout", "Clipboard", "Rendering", "General"}) {
        SCOPED_TRACE(pane);
        const QRect before = window->geometry();
        QAction* item = toolbarItem(pane);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(preferences.currentPane()->identifier(), pane);
        EXPECT_TRUE(item->isChecked());
        const QRect after = window->geometry();
        EXPECT_EQ(after.top(), before.top());
        // One pixel of play, because QRect's centre is in whole pixels: when the width changes by
        // an odd number the centre can't stay exactly where it was.
        EXPECT_NEAR(after.center().x(), before.center().x(), 1);
    }
    window->grab().save(mondrel::test::picturePath("mondrel-preferences-general.png").c_str());
    toolbarItem("Rendering")->trigger();
    window->grab().save(mondrel::test::picturePath("mondrel-preferences-rendering.png").c_str());
    // Closing only puts the window away. The controller keeps its current pane, which the next
    // show must bring back instead of the first.
    window->close();
    preferences.showPreferenceWindowWithTitle("Preferences");
    EXPECT_EQ(preferences.currentPane()->identifier(), "Rendering"); // the last pane comes back
    window->close();
}

TEST_F(PreferenceWindow, ASizeSuggestionWritesBothCanvasDefaultsAndTheNextNewDocumentUsesThem)
{
    // The cast is unchecked and holds only because controller() adds the General pane first.
    auto& general = static_cast<PreferencePaneGeneral&>(*controller().preferencePanes()[0]);
    general.loadNib();
    QComboBox* popup = general.sizeSuggestionsPopupButton();
    // Stays -1 if no row matches, so the assertion below catches it before a wrong row is chosen.
    // The search begins at row 1, leaving out the first entry, and compares the size kept as a
    // QPoint in the item data rather than the visible text.
    int row = -1;
    for (int i = 1; i < popup->count(); ++i)
        if (popup->itemData(i).toPoint() == QPoint(600, 400))
            row = i;
    ASSERT_GT(row, 0) << "a 600 x 400 suggestion";
    popup->setCurrentIndex(row);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the user,
    // so the test emits it to have the pane write the size.
    emit popup->activated(row);
    EXPECT_EQ(defaults().integerForKey("DefaultCanvasWidth"), 600);
    EXPECT_EQ(defaults().integerForKey("DefaultCanvasHeight"), 400);
    auto document = MyDocumentController::sharedDocumentController().newDocument();
    const auto size = document->document()->primaryObjectsContainer()->size();
    EXPECT_EQ(size.width, 600);
    EXPECT_EQ(size.height, 400);
    // Replaces the 600 x 400 written above, which would otherwise set the size of documents made
    // later from the same defaults.
    defaults().setIntegerForKey(500, "DefaultCanvasWidth");
    defaults().setIntegerForKey(500, "DefaultCanvasHeight");
}

TEST_F(PreferenceWindow, RenderingChoicesFollowTheDevicesSampleCounts)
{
    struct Case {
        bool two, four;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.two) + std::to_string(c.four));
        // Replaces the question to the graphics device. One sample is supported in each case; two
        // and four follow the case. It is set before the pane is made, so loadNib() sees it.
        PreferencePaneRendering::setSampleCountSupportForTesting(
            [c](std::uint32_t count) { return count == 1 || (count == 2 && c.two) || (count == 4 && c.four); });
        PreferencePaneRendering pane;
        pane.loadNib();
        for (QComboBox* popup : {pane.nonRetinaAAModePopup(), pane.retinaAAModePopup()}) {
            auto* model = qobject_cast<QStandardItemModel*>(popup->model());
            // The item data is a mode, not a sample count: mode 1 needs two samples, mode 2 needs
            // four, and mode 3 is offered whatever the device can do. With {true, false}, row 1 is
            // enabled and row 2 is not.
            EXPECT_EQ(model->item(popup->findData(1))->isEnabled(), c.two);
            EXPECT_EQ(model->item(popup->findData(2))->isEnabled(), c.four);
            EXPECT_TRUE(model->item(popup->findData(3))->isEnabled());
        }
    }
    // The replacement is static and would otherwise stay in force for panes made after this test.
    PreferencePaneRendering::setSampleCountSupportForTesting(nullptr);
}

// Each bad value must give 72 rather than be clamped or converted: 100000 does not become the
// maximum, 96.5 is not rounded though it lies in range, and true is not read as 1.
TEST_F(PreferenceWindow, StoredValuesOfTheWrongKindOrOutOfRangeFallBack)
{
    struct Case {
        const char* name;
        platform::Value stored;
        int expected;
    };
    const Case cases[] = {
        {"in range", platform::Value(std::int64_t(300)), 300},
        {"a word", platform::Value(std::string("lots")), 72},
        {"too large", platform::Value(std::int64_t(100000)), 72},
        {"negative", platform::Value(std::int64_t(-5)), 72},
        {"a fraction", platform::Value(96.5), 72},
        {"a boolean", platform::Value(true), 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setObjectForKey(c.stored, "CopyToClipboardResolution");
        // A new pane for each case, so the spin box is filled from the value just stored and not
        // from the round before.
        PreferencePaneClipboard pane;
        auto* spin = pane.contentView()->findChild<QSpinBox*>("CopyToClipboardResolution");
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value(), c.expected);
    }
    // The same rule for a choice: a word where a number is expected selects the entry with data 0.
    defaults().setObjectForKey(platform::Value(std::string("dark")), "MNAppearanceHelper_UserDefaults_GeneralTintKey");
    PreferencePaneGeneral general;
    general.loadNib();
    EXPECT_EQ(general.appearancePopupButton()->currentData().toInt(), 0); // follows the system
    defaults().removeObjectForKey("MNAppearanceHelper_UserDefaults_GeneralTintKey");
    defaults().removeObjectForKey("CopyToClipboardResolution");
}

TEST_F(PreferenceWindow, ControlsWriteTheirSettings)
{
    PreferencePaneClipboard clipboard;
    auto* spin = clipboard.contentView()->findChild<QSpinBox*>("CopyToClipboardAntiAliasing");
    ASSERT_NE(spin, nullptr);
    // Changing the value is enough here, as a spin box emits valueChanged() for changes made in
    // code too; the combo box further down needs activated() emitted by hand.
    spin->setValue(4);
    EXPECT_EQ(defaults().integerForKey("CopyToClipboardAntiAliasing"), 4);
    auto* transparent = clipboard.contentView()->findChild<QCheckBox*>("CopyToClipboardTransparentBackground");
    ASSERT_NE(transparent, nullptr);
    EXPECT_TRUE(transparent->isChecked()); // the default
    QTest::mouseClick(transparent, Qt::LeftButton);
    EXPECT_FALSE(transparent->isChecked());
    EXPECT_FALSE(defaults().boolForKey("CopyToClipboardTransparentBackground"));

    // The key is worked out from the view's class name and also names the combo box, so one string
    // finds both the control and its setting.
    const std::string key = SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("LayersContentView");
    PreferencePaneLayout layout;
    auto* placement = layout.contentView()->findChild<QComboBox*>(QString::fromStdString(key));
    ASSERT_NE(placement, nullptr);
    // 3 is the placement kept as item data, and that is what gets stored; the row can be a
    // different number.
    const int row = placement->findData(3);
    placement->setCurrentIndex(row);
    emit placement->activated(row);
    EXPECT_EQ(defaults().integerForKey(key), 3);
    defaults().removeObjectForKey("CopyToClipboardAntiAliasing");
    defaults().removeObjectForKey("CopyToClipboardTransparentBackground");
    defaults().setIntegerForKey(0, key);
}

TEST_F(PreferenceWindow, StoredPlacementsSurviveTheLayoutDefaults)
{
    const std::string key = SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("InspectorContentView");
    defaults().setIntegerForKey(0, key); // 0 is a real choice, not "nothing stored"
    // Defaults may fill only a key that is absent. The stored 0 therefore survives the first call,
    // and only after the key is removed does the second call write 2.
    PreferencePaneLayout().setDefaultPreferences();
    EXPECT_EQ(defaults().integerForKey(key), 0);
    defaults().removeObjectForKey(key);
    PreferencePaneLayout().setDefaultPreferences();
    EXPECT_EQ(defaults().integerForKey(key), 2);
}
