/*
 * Chains the three steps through nested callbacks and sends each ending through one finish
 * closure. The marks and the progress are atomic, so other threads can read them or cancel during
 * a run. Progress takes its own path over the main queue.
 */
#include "core/ml/enhance/MNBaseMachineLearning.h"

#include "platform/foundation/Dispatch.h"

MNBaseMachineLearning::~MNBaseMachineLearning()
{
    m_delegate.reset();
}

void MNBaseMachineLearning::teardown()
{
    m_delegate.reset();
}

void MNBaseMachineLearning::executeWithCompletionBlock(Completion completion)
{
    // Copied into finish, which each step's callback carries, so the task lives as long as a step
    // holds its callback. The task must already be owned by a shared_ptr.
    std::shared_ptr<MNBaseMachineLearning> keepAlive = shared_from_this();
    m_progress = 0.0;
    m_isRunning = true;
    auto finish = [this, keepAlive, completion](const std::optional<platform::Error>& error) {
        // Both marks are cleared first, so the completion finds the task at rest.
        m_isRunning = false;
        m_isCanceled = false;
        if (completion)
            completion(error);
    };
    prepareWithCompletionBlock([this, finish](const std::optional<platform::Error>& error) {
        if (error || isCanceled()) {
            finish(error);
            return;
        }
        executeMainTaskWithCompletionBlock([this, finish](const std::optional<platform::Error>& error) {
            if (error || isCanceled()) {
                finish(error);
                return;
            }
            completeWithCompletionBlock(finish);
        });
    });
}

void MNBaseMachineLearning::cancel()
{
    // A call made while nothing runs leaves no mark behind for a later run.
    if (m_isRunning)
        m_isCanceled = true;
}

void MNBaseMachineLearning::prepareWithCompletionBlock(const Completion& completion)
{
    completion(std::nullopt);
}

void MNBaseMachineLearning::executeMainTaskWithCompletionBlock(const Completion& completion)
{
    completion(std::nullopt);
}

void MNBaseMachineLearning::completeWithCompletionBlock(const Completion& completion)
{
    completion(std::nullopt);
}

void MNBaseMachineLearning::updateProgressTo(double progress)
{
    // The task may be gone by the time the main queue runs this; the delegate sees it only
    // while it lives.
    std::weak_ptr<MNBaseMachineLearning> weakSelf = weak_from_this();
    platform::Dispatch::mainQueue().async([weakSelf, progress] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->m_progress = progress;
        if (auto delegate = self->delegate())
            delegate->machineLearningDidUpdateProgress(*self);
    });
}
