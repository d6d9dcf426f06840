#pragma once

// The one concrete marker: a black disc with a white ring that calls its target when pressed.
// It shows while the pointer is over the canvas and hides when it leaves.

#include "core/canvas/MNDocumentCanvasViewBaseExternalCustomLayer.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>

class MNDocumentCanvasView;

class MNDocumentCanvasViewPointOfInterestExternalCustomLayer
    : public MNDocumentCanvasViewBaseExternalCustomLayer
{
public:
    // The target's operation: (target, user data, the press point boxed as a point value).
    using Action =
        std::function<void(platform::Object& target, const std::shared_ptr<platform::Object>& userData,
                           const platform::Value& point)>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDocumentCanvasViewPointOfInterestExternalCustomLayer>
    create(platform::Point position, const std::shared_ptr<platform::Object>& userData, platform::Size size,
           const std::shared_ptr<MNDocumentCanvasView>& view);
    void initWithPositionAndUserDataAndSizeAndView(platform::Point position,
                                                   const std::shared_ptr<platform::Object>& userData,
                                                   platform::Size size,
                                                   const std::shared_ptr<MNDocumentCanvasView>& view);
    void teardown() override;

    void mouseDownInLayerAtCanvasPoint(platform::Point point) override;
    void mouseEnteredCanvas() override;
    void mouseExitedCanvas() override;
    void drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                              const platform::Rect& visibleRect) override;
    // The disc's rectangle in the layer's bounds: inset by 1.5 when both sides are above 3;
    // none when there is nothing to draw.
    static std::optional<platform::Rect> ellipseRectForBounds(platform::Size size);

    const std::shared_ptr<platform::Object>& userData() const { return m_userData; }
    // Not retained.
    std::shared_ptr<platform::Object> target() const { return m_target.lock(); }
    void setTarget(const std::shared_ptr<platform::Object>& target) { m_target = target; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

private:
    std::shared_ptr<platform::Object> m_userData;
    std::weak_ptr<platform::Object> m_target;
    Action m_action;
};
