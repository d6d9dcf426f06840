#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using documentcanvastest::CanvasFixture;

// Stands in for the main window's help display: counts the notices and keeps what it would show.
class HelpDisplayDouble : public MNDocumentCanvasViewDelegate
{
public:
    int notices = 0;
    std::shared_ptr<MNDocumentCanvasViewModifiersHelp> shown;
    void canvasDidChangeModifierHelpStack(MNDocumentCanvasView& view) override
    {
        ++notices;
        shown = view.topmostModifiersHelpToDisplay();
    }
};

std::shared_ptr<MNDocumentCanvasViewModifiersHelp> helpDueIn(double seconds)
{
    auto help = std::make_shared<MNDocumentCanvasViewModifiersHelp>();
    help->setEarliestDateToShow(platform::Date(platform::Date::now().timeIntervalSinceReferenceDate() + seconds));
    return help;
}

} // namespace

TEST(ModifiersHelp, MaskNamesUseTheKeysOfThisKeyboard)
{
    const std::pair<int, std::optional<std::string>> cases[] = {
        {0, std::nullopt}, {1, "Ctrl"}, {5, "Ctrl+Meta"}, {12, "Meta+Shift"}, {15, "Ctrl+Meta+Alt+Shift"}, {16, std::nullopt},
    };
    for (const auto& [mask, expected] : cases)
        EXPECT_EQ(MNDocumentCanvasViewModifiersHelpEntry::stringForModifierMask(mask), expected) << mask;
}

TEST(ModifiersHelp, AShortClickIsSilentUntilTheRelease)
{
    CanvasFixture fixture(platform::Size(300, 200));
    auto display = std::make_shared<HelpDisplayDouble>();
    fixture.view->addDelegate(display);

    const double pushed = platform::Date::now().timeIntervalSinceReferenceDate();
    fixture.view->addObjectDragModifiersHelp();
    EXPECT_EQ(display->notices, 0);
    platform::RunLoop::main().runUntilIdle();
    // A slow machine may take longer than the help's delay to get here; then the click was not
    // short and the help may have shown. Either way the release gives exactly one more notice.
    const bool shortClick = platform::Date::now().timeIntervalSinceReferenceDate() - pushed < 0.25;
    if (shortClick) {
        EXPECT_EQ(display->notices, 0);
    }
    const int beforeRelease = display->notices;
    fixture.view->popModifiersHelpStack();
    EXPECT_EQ(display->notices, beforeRelease + 1);
    EXPECT_EQ(display->shown, nullptr);
    platform::RunLoop::main().runFor(0.35);
    EXPECT_EQ(display->notices, beforeRelease + 1) << "the cancelled notice never fires";
}

TEST(ModifiersHelp, ALongDragNotifiesWhenDueAndAtTheRelease)
{
    CanvasFixture fixture(platform::Size(300, 200));
    auto display = std::make_shared<HelpDisplayDouble>();
    fixture.view->addDelegate(display);

    fixture.view->addObjectDragModifiersHelp();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return display->notices > 0; }, 2.0));
    EXPECT_EQ(display->notices, 1);
    ASSERT_TRUE(display->shown);
    ASSERT_EQ(display->shown->helpEntries().size(), 3u);
    EXPECT_EQ(display->shown->helpEntries()[0]->modifierMask(), 1);
    EXPECT_EQ(display->shown->helpEntries()[0]->label(), "Disable snapping");
    EXPECT_EQ(display->shown->helpEntries()[1]->modifierMask(), 4);
    EXPECT_EQ(display->shown->helpEntries()[2]->modifierMask(), 2);

    fixture.view->popModifiersHelpStack();
    EXPECT_EQ(display->notices, 2);
    EXPECT_EQ(display->shown, nullptr);
    fixture.view->popModifiersHelpStack(); // unpaired: harmless
    EXPECT_TRUE(fixture.view->modifiersHelpStack().empty());
}

TEST(ModifiersHelp, AHelpNotYetDueLetsTheOneBelowShowAndTheCompositorCatchesUp)
{
    CanvasFixture fixture(platform::Size(300, 200));
    auto display = std::make_shared<HelpDisplayDouble>();
    fixture.view->addDelegate(display);

    auto lower = helpDueIn(-1);
    fixture.view->pushModifiersHelpOnStack(lower);
    EXPECT_EQ(display->notices, 1);
    // Due far enough ahead that a loaded machine cannot make it due before the next line looks.
    const auto due = platform::Date::now().timeIntervalSinceReferenceDate() + 0.5;
    fixture.view->pushModifiersHelpOnStack(helpDueIn(0.5));
    if (platform::Date::now().timeIntervalSinceReferenceDate() < due)
        EXPECT_EQ(fixture.view->topmostModifiersHelpToDisplay(), lower);

    // The timer is late (a busy main loop); the compositor's status change catches it up.
    const auto until = due + 0.05;
    while (platform::Date::now().timeIntervalSinceReferenceDate() < until) {
    }
    fixture.view->checkIfModifiersHelpStackShouldNotifyFromCompositor();
    EXPECT_EQ(display->notices, 2);
    EXPECT_EQ(display->shown, fixture.view->modifiersHelpStack().back());
    platform::RunLoop::main().runFor(0.1);
    EXPECT_EQ(display->notices, 2);
}
