/*
 * Turns a start or a change of settings into a background run of an enhancement task and brings
 * the result back. beginUpdate builds a new task for each run, a worker enlarges a small image and
 * executes the task, and the completion posts the result and the final state to the main queue.
 * The updating flag admits one run at a time and is cleared only there. The fields have no lock,
 * so callers must stay on the main thread, where the completion writes them.
 */
#include "core/ml/enhance/MNImageEnhanceController.h"

#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/imaging/LanczosScale.h"

#include <cmath>

namespace {
constexpr double kMinimumSide = 200;
}

std::shared_ptr<MNImageEnhanceController>
MNImageEnhanceController::initWithOriginalImageDescriptor(std::shared_ptr<MNImageDescriptor> image)
{
    return std::make_shared<MNImageEnhanceController>(std::move(image));
}

MNImageEnhanceController::MNImageEnhanceController(std::shared_ptr<MNImageDescriptor> image)
    : m_originalImageDescriptor(std::move(image))
{
}

MNImageEnhanceController::~MNImageEnhanceController() = default;

void MNImageEnhanceController::start()
{
    if (m_isStarted)
        return;
    m_isStarted = true;
    // Set before beginUpdate, which reads it to choose state 1 over state 2.
    m_isFirstUpdate = true;
    beginUpdate();
}

void MNImageEnhanceController::stop()
{
    // A run under way goes on and still delivers its result; only new ones are held back.
    m_isStarted = false;
}

void MNImageEnhanceController::setScale(std::int64_t scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    beginUpdate();
}

void MNImageEnhanceController::setDenoise(std::int64_t denoise)
{
    if (denoise == m_denoise)
        return;
    m_denoise = denoise;
    beginUpdate();
}

void MNImageEnhanceController::cancelCurrentUpdate()
{
    if (!m_isUpdating)
        return;
    m_cancelCurrentUpdate = true;
    if (m_waifuEnhance)
        m_waifuEnhance->cancel();
}

platform::Size MNImageEnhanceController::minimumSizeForEnhancement(platform::Size size)
{
    double s = 1;
    if (size.width < kMinimumSide)
        s = kMinimumSide / size.width;
    // The height's factor replaces the width's only when it is larger, so both sides reach the
    // minimum. For 100 x 50 the width asks for 2, which leaves the height at 100, so the factor
    // becomes 4 and the size 400 x 200.
    if (s * size.height < kMinimumSide)
        s = kMinimumSide / size.height;
    if (!(s > 1))
        return size;
    // Narrowing to float first drops tiny excesses of the double product, so a side of
    // 200.00000000000003 becomes 200 and not 201.
    return platform::Size(std::ceil(static_cast<float>(size.width * s)), std::ceil(static_cast<float>(size.height * s)));
}

void MNImageEnhanceController::beginUpdate()
{
    if (m_isUpdating || !m_isStarted)
        return;
    // Held by the worker and by the completion, so the controller outlives the run even if its
    // window lets go of it.
    auto self = std::static_pointer_cast<MNImageEnhanceController>(shared_from_this());
    // Set before setState, which calls the delegate: a delegate that changes a setting there does
    // not start a second run, and the task built below picks up the new value.
    m_isUpdating = true;
    setState(m_isFirstUpdate ? 1 : 2);

    std::shared_ptr<MNImageDescriptor> image = m_originalImageDescriptor;
    const platform::Size size = image ? image->size() : platform::Size(0, 0);
    // An empty size skips the calculation, which would divide by zero.
    const platform::Size enlarged = size.width > 0 && size.height > 0 ? minimumSizeForEnhancement(size) : size;
    // An enlargement beyond the task's caps is left to the task, which refuses it before any
    // memory is spent on it.
    const bool withinCaps = enlarged.width <= MNWaifuImageEnhanceMachineLearning::kMaximumSide
                            && enlarged.height <= MNWaifuImageEnhanceMachineLearning::kMaximumSide
                            && enlarged.width * enlarged.height <= MNWaifuImageEnhanceMachineLearning::kMaximumPixelCount;
    const bool needsEnlarging = enlarged != size && withinCaps;
    // Taken from the rounded width so that the scaled image fills it: 300 x 170 becomes 353 x 200,
    // with a factor of 353 / 300.
    const double factor = size.width > 0 ? enlarged.width / size.width : 1;

    // A null image here is filled in by the worker, before the task is executed.
    auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(
        needsEnlarging ? nullptr : image, m_scale, m_denoise);
    if (m_modelsFolder)
        task->setModelsFolder(*m_modelsFolder);
    // Zero means no count was set, and the task keeps its own.
    if (m_maximumConcurrentPredictions)
        task->setMaximumConcurrentPredictions(m_maximumConcurrentPredictions);
    task->setDelegate(std::static_pointer_cast<MNBaseMachineLearningDelegate>(self));
    // Kept for the length of the run so that progress and cancelCurrentUpdate reach the task.
    m_waifuEnhance = task;

    // The copy is made on the worker: the source descriptor is not touched on the main thread
    // while the task reads it.
    std::shared_ptr<MNImageDescriptor> source = needsEnlarging ? image : nullptr;
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive)
        .async([self, task, source, enlarged, factor] {
            if (source) {
                const platform::Image pixels = source->createCGImageRef();
                const platform::Image resized = platform::imaging::lanczosScaleImage(
                    pixels, factor, static_cast<int>(enlarged.width), static_cast<int>(enlarged.height));
                // A failed resize is passed on as a null image. The task is still executed,
                // because only its completion ends the update.
                task->setImageToEnhance(resized.isNull() ? nullptr : MNImageDescriptor::initWithCGImageRef(resized));
            }
            // The error is not passed on; the delegate learns the outcome from the result
            // descriptor.
            task->executeWithCompletionBlock([self, task](const std::optional<platform::Error>&) {
                platform::Dispatch::mainQueue().async([self, task] {
                    self->m_resultImageDescriptor = task->resultImageDescriptor();
                    self->m_waifuEnhance.reset();
                    self->m_cancelCurrentUpdate = false;
                    self->m_isFirstUpdate = false;
                    // Cleared before setState, so a delegate that changes a setting on state 3
                    // starts the next run at once.
                    self->m_isUpdating = false;
                    self->setState(3);
                });
            });
        });
}

double MNImageEnhanceController::progress() const
{
    // Falls back to 0 once the finished task is released.
    return m_waifuEnhance ? m_waifuEnhance->progress() : 0.0;
}

void MNImageEnhanceController::setState(std::int32_t state)
{
    if (state == m_state)
        return;
    // Stored before the delegate is called, so it reads the new state and a nested change is
    // compared with it.
    m_state = state;
    if (auto delegate = this->delegate())
        delegate->imageEnhanceControllerDidChangeState(*this);
}

void MNImageEnhanceController::machineLearningDidUpdateProgress(MNBaseMachineLearning&)
{
    // Tasks report on the main queue already; the delegate hears it there.
    if (auto delegate = this->delegate())
        delegate->imageEnhanceControllerDidUpdateProgress(*this);
}

platform::Value MNImageEnhanceController::valueForKey(std::string_view key) const
{
    if (key == "scale")
        return platform::Value(m_scale);
    if (key == "denoise")
        return platform::Value(m_denoise);
    return platform::Object::valueForKey(key);
}

bool MNImageEnhanceController::setValueForKey(const platform::Value& value, std::string_view key)
{
    // Going through the setters makes an inspector edit start a run as a direct call does. A value
    // that gives no integer is refused and changes nothing.
    if (key == "scale" || key == "denoise") {
        const auto number = value.toInt64();
        if (!number)
            return false;
        if (key == "scale")
            setScale(*number);
        else
            setDenoise(*number);
        return true;
    }
    return platform::Object::setValueForKey(value, key);
}

std::vector<platform::ValueDictionary> MNImageEnhanceController::optionsPropertyEditorDictionaries()
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    const platform::Value target(shared_from_this());
    auto strings = platform::Bundle::named("core");
    // Without the bundle the key itself is the label, such as "_Scale".
    auto localized = [&](const char* key) { return strings ? strings->localizedStringForKey(key) : std::string(key); };
    auto row = [&](const char* text, const char* key, std::vector<const char*> titles, std::vector<std::int64_t> tags) {
        platform::ValueArray titleValues;
        for (const char* title : titles)
            titleValues.emplace_back(title);
        platform::ValueArray tagValues;
        for (std::int64_t tag : tags)
            tagValues.emplace_back(tag);
        return platform::ValueDictionary {{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                                          {Keys::kTextDescription, localized(text)},
                                          {Keys::kValueTarget, target},
                                          {Keys::kValueTargetKey, key},
                                          {Keys::kPopUpMenuTitles, platform::Value(titleValues)},
                                          {Keys::kPopUpMenuTags, platform::Value(tagValues)}};
    };
    // Titles and tags pair by position, so both lists must keep the same length and order: "0x" of
    // "_Denoise" stands for 0, "3x" for 3.
    return {row("_Scale", "scale", {"1x", "2x"}, {1, 2}),
            row("_Denoise", "denoise", {"0x", "1x", "2x", "3x"}, {0, 1, 2, 3})};
}
