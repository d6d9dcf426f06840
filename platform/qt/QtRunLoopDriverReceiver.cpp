#include "platform/qt/QtRunLoopDriverReceiver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <climits>

#if defined(__SANITIZE_THREAD__)
#define MONDREL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MONDREL_THREAD_SANITIZER 1
#endif
#endif

#ifdef MONDREL_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace platform {

namespace {

const QEvent::Type kWakeUpEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kScheduleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

int millisecondsUntil(RunLoop::Clock::time_point deadline)
{
    const auto remaining = deadline - RunLoop::Clock::now();
    if (remaining <= RunLoop::Clock::duration::zero())
        return 0;
    // Rounded up: a timer that wakes a hair early finds nothing due and spins.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

} // namespace

QtRunLoopDriverReceiver::QtRunLoopDriverReceiver()
    : m_spareWakeUp(new QEvent(kWakeUpEvent)), m_spareScheduleUpdate(new QEvent(kScheduleEvent))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_loop && !explicitPassRunsAtThisLevel())
            m_loop->fireDueTimers();
        updateSchedule();
    });
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_waitTimer, &QTimer::timeout, this, [] {});
}

// A posted event is Qt's to free (also when this object goes first); the spares are still ours.
QtRunLoopDriverReceiver::~QtRunLoopDriverReceiver()
{
    delete m_spareWakeUp.exchange(nullptr);
    delete m_spareScheduleUpdate.exchange(nullptr);
}

void QtRunLoopDriverReceiver::attach(RunLoop& loop)
{
    m_loop = &loop;
    connectDispatcher();
    requestScheduleUpdate();
}

void QtRunLoopDriverReceiver::connectDispatcher()
{
    if (m_dispatcherConnected)
        return;
    auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher)
        return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { endOfPass(); },
                     Qt::DirectConnection);
    m_dispatcherConnected = true;
}

// Events are posted from any thread. Qt's queue hands them over under its own lock, which a
// thread checker cannot see in an uninstrumented Qt: an event made on a worker and first read on
// the loop thread by an application event filter (before event() below) read as a race. So the
// event was made on the loop thread, and the worker only posts it; the hand-over of what the
// worker did before posting is told to the checker as well.
void QtRunLoopDriverReceiver::post(std::atomic<QEvent*>& spare)
{
    // The pending flag this caller won guarantees a spare: it is made again before the flag clears.
    QEvent* event = spare.exchange(nullptr);
#ifdef MONDREL_THREAD_SANITIZER
    __tsan_release(event);
#endif
    QCoreApplication::postEvent(this, event);
}

void QtRunLoopDriverReceiver::requestWakeUp()
{
    if (!m_wakeUpPending.exchange(true))
        post(m_spareWakeUp);
}

void QtRunLoopDriverReceiver::requestScheduleUpdate()
{
    if (!m_scheduleUpdatePending.exchange(true))
        post(m_spareScheduleUpdate);
}

bool QtRunLoopDriverReceiver::event(QEvent* event)
{
#ifdef MONDREL_THREAD_SANITIZER
    __tsan_acquire(event);
#endif
    if (event->type() == kWakeUpEvent) {
        // Cleared before the work runs, so work posted meanwhile asks for another event; the
        // spare for that one is made first.
        m_spareWakeUp.store(new QEvent(kWakeUpEvent));
        m_wakeUpPending.store(false);
        runHeadOfPass();
        return true;
    }
    if (event->type() == kScheduleEvent) {
        m_spareScheduleUpdate.store(new QEvent(kScheduleEvent));
        m_scheduleUpdatePending.store(false);
        updateSchedule();
        return true;
    }
    return QObject::event(event);
}

bool QtRunLoopDriverReceiver::explicitPassRunsAtThisLevel() const
{
    return m_explicitPassLevel >= 0 && m_explicitPassLevel == currentLoopLevel();
}

void QtRunLoopDriverReceiver::runHeadOfPass()
{
    if (!m_loop || explicitPassRunsAtThisLevel())
        return;
    m_loop->processPostedWork();
    m_loop->fireDueTimers();
}

void QtRunLoopDriverReceiver::endOfPass()
{
    if (!m_loop || explicitPassRunsAtThisLevel())
        return;
    connectDispatcher();
    m_loop->runEndOfPassObservers();
}

void QtRunLoopDriverReceiver::updateSchedule()
{
    if (!m_loop)
        return;
    if (auto deadline = m_loop->nextTimerDeadline())
        m_timer.start(millisecondsUntil(*deadline));
    else
        m_timer.stop();
    updateSources();
}

void QtRunLoopDriverReceiver::updateSources()
{
    const auto wanted = m_loop->fileDescriptorSources();
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        const bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const auto& s) {
            return s.first == it->first && s.second == static_cast<int>(it->second->socket());
        });
        it = keep ? std::next(it) : m_sources.erase(it);
    }
    for (const auto& [identifier, fd] : wanted) {
        if (m_sources.count(identifier))
            continue;
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        const auto source = identifier;
        QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this, source] {
            if (m_loop)
                m_loop->fileDescriptorReady(source);
        });
        m_sources.emplace(identifier, std::move(notifier));
    }
}

void QtRunLoopDriverReceiver::runExplicitPass(std::optional<RunLoop::Clock::time_point> waitUntil)
{
    if (!m_loop)
        return;
    RunLoop& loop = *m_loop;
    connectDispatcher();
    updateSchedule();

    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (waitUntil && !loop.hasImmediateWork() && !loop.hasPendingOneShotObservers()) {
        auto deadline = *waitUntil;
        if (auto next = loop.nextTimerDeadline())
            deadline = std::min(deadline, *next);
        const int ms = millisecondsUntil(deadline);
        if (ms > 0) {
            m_waitTimer.start(ms);
            flags |= QEventLoop::WaitForMoreEvents;
        }
    }
    const int outerLevel = m_explicitPassLevel;
    m_explicitPassLevel = currentLoopLevel();
    QCoreApplication::processEvents(flags);
    m_explicitPassLevel = outerLevel;
    m_waitTimer.stop();

    // The steps in their order; descriptor sources were served by their notifiers above.
    loop.processPostedWork();
    loop.fireDueTimers();
    loop.runEndOfPassObservers();
}

} // namespace platform
