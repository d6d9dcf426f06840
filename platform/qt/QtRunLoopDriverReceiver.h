#pragma once

// Internal to QtRunLoopDriver: the QObject that lives on the loop's thread and turns Qt
// events, timer ticks and socket notifications into the steps of a pass.

#include "platform/foundation/RunLoop.h"

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>

class QSocketNotifier;

namespace platform {

class QtRunLoopDriverReceiver : public QObject {
public:
    QtRunLoopDriverReceiver();
    ~QtRunLoopDriverReceiver() override;

    void attach(RunLoop& loop);
    // Any thread; coalesced into one queued event each.
    void requestWakeUp();
    void requestScheduleUpdate();
    // Loop thread.
    void runExplicitPass(std::optional<RunLoop::Clock::time_point> waitUntil);

protected:
    bool event(QEvent* event) override;

private:
    void post(std::atomic<QEvent*>& spare);
    void connectDispatcher();
    // Posted work and due timers, unless an explicit pass at this nesting level runs them.
    void runHeadOfPass();
    void endOfPass();
    void updateSchedule();
    void updateSources();
    bool explicitPassRunsAtThisLevel() const;

    RunLoop* m_loop = nullptr;
    std::atomic<bool> m_wakeUpPending{false};
    std::atomic<bool> m_scheduleUpdatePending{false};
    // The next event of each kind, made on the loop's thread while its kind is not pending, so a
    // worker that posts one hands over a pointer and never writes memory the loop thread (and any
    // event filter before this object) reads.
    std::atomic<QEvent*> m_spareWakeUp{nullptr};
    std::atomic<QEvent*> m_spareScheduleUpdate{nullptr};
    bool m_dispatcherConnected = false;
    QTimer m_timer;
    QTimer m_waitTimer;
    std::map<RunLoop::SourceId, std::unique_ptr<QSocketNotifier>> m_sources;
    // The Qt loop level of the explicit pass in progress (-1: none). Work and observers are left
    // to that pass; a nested Qt loop (a modal dialog inside its work) runs them itself.
    int m_explicitPassLevel = -1;
};

} // namespace platform
