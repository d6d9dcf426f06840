#pragma once

// One step of a gradient: a colour reached through a colour handle, at a position along the
// gradient (0 the start, 1 the end; other values are kept as they are). The step is the
// delegate of its handle and uses its gradient's undo and change managers.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <memory>

class MNColorHandle;
class MNColorsContainer;
class MNGradient;

class MNGradientStep : public MNTimelineAnimateableObject, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default colour of a new step: single-precision 0.3, 0.3, 0.75, opaque.
    static constexpr double kDefaultRed = 0.30000001192092896;
    static constexpr double kDefaultGreen = 0.30000001192092896;
    static constexpr double kDefaultBlue = 0.75;

    // Unless for copying or decoding, the step gets a handle on a palette colour of the
    // default colour (an equal palette colour when there is one).
    static std::shared_ptr<MNGradientStep> create(const std::shared_ptr<MNGradient>& gradient, bool forCopyOrDecode);
    void initWithGradientForCopyOrDecode(const std::shared_ptr<MNGradient>& gradient, bool forCopyOrDecode);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // A copy of the handle (a free colour of its own) and the same position.
    std::shared_ptr<platform::Object> copy() const override;
    // Tears the handle down.
    void teardown() override;

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    // Undoable. The previous handle leaves its colour (so the palette may drop the colour),
    // and comes back with it on undo.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    float position() const { return m_position; }
    // Undoable; reported to the change manager as "position".
    void setPosition(float position);

    std::shared_ptr<MNColorsContainer> colorsContainer() const { return m_colorsContainer.lock(); }
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    // Takes the handle out of the palette.
    void willBeRemoved();

    std::shared_ptr<MNGradient> gradient() const { return m_gradient.lock(); }
    void setGradient(const std::shared_ptr<MNGradient>& gradient) { m_gradient = gradient; }

    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    std::string displayNameInTimeline() const override;
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;

private:
    friend class MNGradient;

    std::weak_ptr<MNGradient> m_gradient;
    std::weak_ptr<MNColorsContainer> m_colorsContainer;
    std::shared_ptr<MNColorHandle> m_colorHandle;
    float m_position = 0.0f;
};
