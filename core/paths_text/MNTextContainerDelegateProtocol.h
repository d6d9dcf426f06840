#pragma once

// What a text container asks of the object that owns it (a point text or a text box): the
// managers its undo and change reports go to, the canvas its letter handles belong to, the
// transform from letter coordinates to that canvas, and the news that its letters changed.

#include "platform/graphics/Geometry.h"

#include <memory>

class MNObjectsChangeManager;
class MNObjectsContainer;
class MNStylePreset;
class MNTextContainer;
class MNTimelineAnimateableObject;
namespace platform {
class UndoManager;
}

class MNTextContainerDelegateProtocol
{
public:
    virtual ~MNTextContainerDelegateProtocol() = default;

    virtual std::shared_ptr<MNObjectsContainer>
    textContainerRequestsObjectsContainer(const MNTextContainer& container) = 0;
    virtual std::shared_ptr<MNObjectsChangeManager>
    textContainerRequestsChangeManager(const MNTextContainer& container) = 0;
    virtual std::shared_ptr<platform::UndoManager>
    textContainerRequestsUndoManager(const MNTextContainer& container) = 0;
    // After every layout and after the letter list was replaced.
    virtual void textContainerDidChange(MNTextContainer& container) = 0;
    virtual platform::AffineTransform lettersTransformForTextContainer(const MNTextContainer& container) = 0;
    virtual bool supportsJustifiedTextAlignment() const = 0;
    virtual std::shared_ptr<MNStylePreset>
    presetToUseWhenSelectingFontsForTextContainer(const MNTextContainer& container) = 0;
    // The delegate as the object the timeline groups the container's properties under.
    virtual std::shared_ptr<MNTimelineAnimateableObject> textContainerDelegateAsAnimateableObject() = 0;
};
