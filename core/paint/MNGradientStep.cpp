/*
 * Holds a step's position and colour handle and passes changes of either on to its gradient.
 * Gradient and palette are held weakly and the handle strongly, so the step keeps neither gradient
 * nor palette alive. setColorHandle and setPosition register an undo, then change the state, and
 * call gradientDidChange last; a change of the handle's colour takes the same way through the
 * delegate call. Undo and change managers are looked up through the gradient at each use, so a
 * step without a gradient changes silently.
 */
#include "core/paint/MNGradientStep.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

const platform::ClassInfo& MNGradientStep::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradientStep>("MNGradientStep", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("position", &MNGradientStep::position, &MNGradientStep::setPosition)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientStep)

namespace {

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    // Falls back to the key itself when the bundle is not found.
    return bundle ? bundle->localizedStringForKey(key) : std::string(key);
}

} // namespace

std::shared_ptr<MNGradientStep> MNGradientStep::create(const std::shared_ptr<MNGradient>& gradient, bool forCopyOrDecode)
{
    // The step must already be owned by a shared_ptr when it is initialised, because the init uses
    // shared_from_this to become the handle's delegate.
    auto step = std::make_shared<MNGradientStep>();
    step->initWithGradientForCopyOrDecode(gradient, forCopyOrDecode);
    return step;
}

void MNGradientStep::initWithGradientForCopyOrDecode(const std::shared_ptr<MNGradient>& gradient, bool forCopyOrDecode)
{
    m_gradient = gradient;
    auto container = gradient ? gradient->colorsContainer() : nullptr;
    m_colorsContainer = container;
    // copy() and decoding bring a handle of their own, so none is made for them.
    if (forCopyOrDecode)
        return;
    auto self = std::static_pointer_cast<MNGradientStep>(shared_from_this());
    m_colorHandle = MNColorHandle::create(container, self);
    m_colorHandle->setNewOrEqualColorWithRAndGAndBAndA(kDefaultRed, kDefaultGreen, kDefaultBlue, 1.0);
}

void MNGradientStep::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorHandle)), "color");
    coder.encodeFloat(m_position, "position");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_colorsContainer.lock())), "colorsContainer");
}

void MNGradientStep::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    auto self = std::static_pointer_cast<MNGradientStep>(shared_from_this());
    if (auto handle = MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(
            coder, "color", nullptr, self)) {
        // Stored directly: the colour's own archive lists the handle, and the palette may
        // still be half read.
        m_colorHandle = handle;
        handle->setDelegate(self);
    }
    // Without the key the position stays as it was, which is 0 in a fresh step.
    if (coder.containsValueForKey("position"))
        m_position = coder.decodeFloat("position");
    // The gradient is not part of the archive, so a decoded step has no undo or change manager
    // until one is set.
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
}

std::shared_ptr<platform::Object> MNGradientStep::copy() const
{
    // With no gradient there is no undo or change manager, so the two setters below leave no undo
    // entries and report nothing.
    auto step = create(nullptr, true);
    if (m_colorHandle)
        step->setColorHandle(platform::copyAs<MNColorHandle>(m_colorHandle));
    step->setPosition(m_position);
    return step;
}

void MNGradientStep::teardown()
{
    // The member is empty before the handle is torn down, so a call back into this step meanwhile
    // finds no handle.
    if (auto handle = std::move(m_colorHandle)) {
        m_colorHandle.reset();
        handle->teardown();
    }
    m_gradient.reset();
    m_colorsContainer.reset();
    MNTimelineAnimateableObject::teardown();
}

void MNGradientStep::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_colorHandle)
        return;
    auto self = std::static_pointer_cast<MNGradientStep>(shared_from_this());
    // The undo action calls this setter again, which registers the opposite change and so gives
    // redo. Capturing the old handle keeps it alive while the action exists.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_colorHandle](MNGradientStep& s) { s.setColorHandle(old); });
    auto previous = std::move(m_colorHandle);
    m_colorHandle = handle;
    if (previous) {
        // The previous handle leaves its colour but keeps pointing at it, so that undo brings
        // back a handle that still shows its colour (a torn-down handle would show nothing).
        if (auto color = previous->color())
            color->removeColorHandle(previous);
        // Colour changes seen by the old handle no longer reach this step.
        previous->setDelegate(nullptr);
    }
    if (handle) {
        if (auto color = handle->color())
            color->addColorHandle(handle);
        handle->setDelegate(self);
    }
    if (auto gradient = m_gradient.lock())
        gradient->gradientDidChange();
}

void MNGradientStep::setPosition(float position)
{
    if (position == m_position)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_position](MNGradientStep& s) { s.setPosition(old); });
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    // The will and did calls must stay on either side of the assignment: the first carries the old
    // value, the second the new one.
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, "position", platform::Value(m_position));
    m_position = position;
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, "position", platform::Value(m_position));
    if (auto gradient = m_gradient.lock())
        gradient->gradientDidChange();
}

void MNGradientStep::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    m_colorsContainer = container;
    if (m_colorHandle)
        m_colorHandle->setColorsContainer(container);
}

void MNGradientStep::willBeRemoved()
{
    // m_colorsContainer is left as it is; setColorsContainer can later hand the handle a palette
    // again.
    if (m_colorHandle)
        m_colorHandle->setColorsContainer(nullptr);
}

void MNGradientStep::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    if (auto gradient = m_gradient.lock())
        gradient->gradientDidChange();
}

std::shared_ptr<MNObjectsChangeManager> MNGradientStep::changeManager() const
{
    auto gradient = m_gradient.lock();
    return gradient ? gradient->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNGradientStep::undoManager() const
{
    auto gradient = m_gradient.lock();
    return gradient ? gradient->undoManager() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNGradientStep::objectToGroupByInTimeline()
{
    auto gradient = m_gradient.lock();
    return gradient ? gradient->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNGradientStep::superObjectForAnimation() const
{
    return m_gradient.lock();
}

std::string MNGradientStep::displayNameInTimeline() const
{
    // The number shown is the place in gradientSteps() plus one, so the third step reads 3.
    // Without a gradient it is 1, and when the gradient does not list the step, the index -1 gives
    // 0.
    long index = 0;
    if (auto gradient = m_gradient.lock()) {
        const auto& steps = gradient->gradientSteps();
        auto it = std::find_if(steps.begin(), steps.end(), [this](const auto& s) { return s.get() == this; });
        index = it == steps.end() ? -1 : static_cast<long>(it - steps.begin());
    }
    return localized("_GradientStep") + " " + std::to_string(index + 1);
}

std::string MNGradientStep::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    if (key == "position")
        return localized("_Position");
    if (key == "color")
        return localized("_Color");
    return MNTimelineAnimateableObject::displayNameInTimelineForPropertyKey(key);
}
