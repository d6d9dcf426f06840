#pragma once

// A cancellable task of three steps (prepare, main task, complete) with progress, the base of
// the machine-learning tasks that work on pictures. The steps run on the thread that calls
// executeWithCompletionBlock (a worker of the pool); progress reaches the delegate on the main
// queue.

#include "platform/foundation/Error.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class MNBaseMachineLearning;

class MNBaseMachineLearningDelegate {
public:
    virtual ~MNBaseMachineLearningDelegate() = default;
    virtual void machineLearningDidUpdateProgress(MNBaseMachineLearning& task) = 0;
};

class MNBaseMachineLearning : public std::enable_shared_from_this<MNBaseMachineLearning> {
public:
    using Completion = std::function<void(const std::optional<platform::Error>& error)>;

    MNBaseMachineLearning() = default;
    virtual ~MNBaseMachineLearning();
    MNBaseMachineLearning(const MNBaseMachineLearning&) = delete;
    MNBaseMachineLearning& operator=(const MNBaseMachineLearning&) = delete;

    // Clears the delegate; subclasses release their data first.
    virtual void teardown();

    // Runs the three steps; each later step only when the one before ended without error and
    // the task is not cancelled. The completion gets the error of the step that ended the run,
    // none when all succeeded or a cancel stopped it. The task keeps itself alive until then.
    void executeWithCompletionBlock(Completion completion);
    // While running: marks the task cancelled; the steps look at the mark between their units
    // of work.
    void cancel();

    // The steps; the base versions complete at once without error.
    virtual void prepareWithCompletionBlock(const Completion& completion);
    virtual void executeMainTaskWithCompletionBlock(const Completion& completion);
    virtual void completeWithCompletionBlock(const Completion& completion);

    // Posts to the main queue: stores the progress, then tells the delegate.
    void updateProgressTo(double progress);

    double progress() const { return m_progress.load(); }
    bool isRunning() const { return m_isRunning.load(); }
    bool isCanceled() const { return m_isCanceled.load(); }
    // Not retained.
    std::shared_ptr<MNBaseMachineLearningDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNBaseMachineLearningDelegate>& delegate) { m_delegate = delegate; }

private:
    std::weak_ptr<MNBaseMachineLearningDelegate> m_delegate;
    std::atomic<double> m_progress {0.0};
    std::atomic<bool> m_isRunning {false};
    std::atomic<bool> m_isCanceled {false};
};
