#pragma once

// Anything of a freeform gradient the editor lists: an element of the gradient or a point of a
// line. Keeps the small round icon of its colours, and runs every undoable change of its
// subclasses the same way: equality test, undo registration, the change manager's reports
// around the store, then the gradient's change notice.

#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"

#include "platform/foundation/UndoManager.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <string>
#include <vector>

class MNColorHandle;
class MNFreeformGradient;

class MNFreeformGradientBaseElement : public MNTimelineAnimateableObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void teardown() override;

    virtual std::string title() const { return std::string(); }
    // The colours the icon runs through, left to right; none gives no icon.
    virtual std::vector<platform::Color> colorsForIcon() const { return {}; }
    virtual std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const { return {}; }
    // Every colour of the element is opaque.
    virtual bool isCompletelyOpaque() const { return true; }
    // The gradient the element belongs to (through its line for a point).
    virtual std::shared_ptr<MNFreeformGradient> owningGradient() const { return nullptr; }
    // Takes the element's colours out of the palette (it leaves the gradient or its line).
    virtual void willBeRemoved() {}

    // A circle of the colours, left to right, inside `padding` points of the edge; the first icon
    // made is answered for every size until it is invalidated. Null without colours.
    platform::Image newIconWithSizeWithPadding(platform::Size size, int padding);
    void invalidateCachedIcon() { m_cachedIcon = platform::Image(); }
    bool hasCachedIcon() const { return !m_cachedIcon.isNull(); }

    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;

    static std::string localized(std::string_view key);
    // Neither coordinate differs (a NaN counts as equal, so none enters).
    static bool samePoint(platform::Point a, platform::Point b) { return sameNumber(a.x, b.x) && sameNumber(a.y, b.y); }
    static bool sameNumber(double a, double b) { return !(a < b || a > b); }

protected:
    // The common setter: `store` runs between the change manager's reports under `key`, `undo`
    // is registered to restore the old value.
    template <class Self, class T>
    void changeValue(T& field, const T& value, std::string_view key, void (Self::*setter)(T))
    {
        auto undo = undoManager();
        if (undo)
            undo->registerUndo(static_cast<Self&>(*this), [old = field, setter](Self& s) { (s.*setter)(old); });
        auto manager = changeManager();
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
        if (manager)
            manager->objectWillChangeValueForKeyFromValue(self, key, platform::Value(field));
        field = value;
        if (manager)
            manager->objectDidChangeValueForKeyToValue(self, key, platform::Value(field));
        elementDidChange();
    }
    // Replaces an owned colour handle: the old one leaves its colour and its delegate but keeps
    // pointing at the colour, so undo brings back a handle that still shows it.
    void replaceColorHandle(std::shared_ptr<MNColorHandle>& slot, const std::shared_ptr<MNColorHandle>& handle);
    // Tells the gradient.
    void elementDidChange();

private:
    platform::Image m_cachedIcon;
};
