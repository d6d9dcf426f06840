// What only the Qt driver has to show: work from threads, nested Qt loops, grouping by event.

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace platform;

namespace {

struct Counter : public Object {
    int value = 0;
    static const ClassInfo& classInfo() { return Object::classInfo(); }
};

// Puts the main loop on the Qt dispatcher for one test and back on the headless driver after.
class MainLoopOnQt : public ::testing::Test {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplication();
        QtRunLoopDriver::installOnMainRunLoop();
    }
    void TearDown() override
    {
        RunLoop::main().runUntilIdle();
        RunLoop::main().setDriver(nullptr);
    }
};

} // namespace

TEST_F(MainLoopOnQt, WorkPostedByWorkersRunsOnTheMainThreadInEachWorkersOrder)
{
    constexpr int kWorkers = 3;
    constexpr int kPostsEach = 2000;
    std::vector<std::vector<int>> seen(kWorkers);
    std::atomic<int> done{0};
    bool allOnMainThread = true;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kPostsEach; ++i)
                RunLoop::main().post([&, w, i] {
                    allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
                    seen[w].push_back(i);
                    ++done;
                });
        });
    // Driven by Qt itself, as in the application.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done.load() == kWorkers * kPostsEach)
            QCoreApplication::exit(0);
    });
    poll.start(1);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(allOnMainThread);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), std::size_t(kPostsEach));
        for (int i = 0; i < kPostsEach; ++i)
            ASSERT_EQ(list[std::size_t(i)], i);
    }
}

TEST_F(MainLoopOnQt, TimerFiresUnderAModalDialog)
{
    QDialog dialog;
    bool fired = false;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration firedAfter{};
    auto timer = RunLoop::main().scheduleTimer(0.05, false, [&](Timer&) {
        fired = true;
        firedAfter = std::chrono::steady_clock::now() - start;
        dialog.accept();
    });
    QTimer::singleShot(5000, &dialog, [&] { dialog.reject(); }); // never hang the suite
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(fired);
    EXPECT_GE(firedAfter, std::chrono::milliseconds(50));
}

TEST_F(MainLoopOnQt, RegistrationsInOneQtEventUndoTogether)
{
    auto undoManager = UndoManager::create();
    auto counter = std::make_shared<Counter>();
    auto set = [&](int value) {
        const int old = counter->value;
        counter->value = value;
        undoManager->registerUndo(counter, [old](Counter& c) { c.value = old; });
    };
    QWidget receiver;
    // Two key presses, each a Qt event of its own that changes the value twice.
    struct Filter : QObject {
        std::function<void()> onKey;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                onKey();
            return false;
        }
    } filter;
    int presses = 0;
    // The presses arrive apart, as a person types; Qt's own loop runs in between. Each step is
    // scheduled from the one before, so a starved process cannot fold two of them into one pass.
    auto press = [&] {
        QCoreApplication::postEvent(&receiver, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    };
    filter.onKey = [&] {
        ++presses;
        set(presses * 10);
        set(presses * 10 + 1);
        if (presses == 1)
            QTimer::singleShot(30, press);
        else
            QTimer::singleShot(30, [] { QCoreApplication::exit(0); });
    };
    receiver.installEventFilter(&filter);
    QTimer::singleShot(0, press);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    ASSERT_EQ(presses, 2);
    EXPECT_EQ(counter->value, 21);
    EXPECT_EQ(undoManager->groupingLevel(), 0);
    EXPECT_EQ(undoManager->undoCount(), 2u);
    ASSERT_TRUE(undoManager->undo());
    EXPECT_EQ(counter->value, 11);
    ASSERT_TRUE(undoManager->undo());
    EXPECT_EQ(counter->value, 0);
    EXPECT_FALSE(undoManager->canUndo());
}
