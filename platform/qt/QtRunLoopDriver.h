#pragma once

// The application's run-loop driver: the loop's work, timers and descriptor sources ride on
// the Qt event dispatcher of the loop's thread, and the end-of-pass observers run when that
// dispatcher is about to block -- after every event the window system delivered in that
// iteration, so an undo group opened by a key press closes once the press is handled.
//
// Nested Qt event loops (modal dialogs, menus) keep the loop running: its timers, posted work
// and observers fire inside them as in the outer loop.
//
// Make it on the loop's thread after the QCoreApplication exists.

#include "platform/foundation/RunLoopDriver.h"

#include <memory>

namespace platform {

class QtRunLoopDriverReceiver;

class QtRunLoopDriver : public RunLoopDriver {
public:
    QtRunLoopDriver();
    ~QtRunLoopDriver() override;

    void attach(RunLoop& loop) override;
    void wakeUp() override;
    void scheduleChanged() override;
    void runOnePass(std::optional<Clock::time_point> waitUntil) override;

    // Makes the main loop run on the Qt event dispatcher of the calling (main) thread.
    static void installOnMainRunLoop();

private:
    std::unique_ptr<QtRunLoopDriverReceiver> m_receiver;
};

} // namespace platform
