#pragma once

// What point text and text boxes share as owners of a text container: the container they are
// the delegate of, the snapshot of its letters that rendering threads read, the stroke settings
// and the delegate answers that do not depend on the kind. The two kinds sit on different
// transform bases, which `Base` names; each instantiates this once (MNTextOwningObject.cpp).
//
// A kind still answers for itself how its letters map to the canvas, whether it offers justified
// text, whether brush mode clears its stroke mode, and its archive and copy, whose key and setter
// orders differ between the kinds.

#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextObjectSharedParts.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNDocumentCanvasViewServices;
class MNLineDashDescriptor;
class MNTextContainer;

template <class Base> class MNTextOwningObject : public Base, public MNTextContainerDelegateProtocol
{
public:
    static constexpr std::int32_t kPathModeFill = 0;
    static constexpr std::int32_t kPathModeStroke = 1;

    MNTextOwningObject();
    ~MNTextOwningObject() override;

    // Releases the container and the dash, then the base's teardown.
    void teardown() override;
    // The base's list followed by the container.
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;

    // --- Properties
    const std::shared_ptr<MNTextContainer>& textContainer() const { return m_textContainer; }
    // The old container loses this object as its delegate; not undoable.
    void setTextContainer(const std::shared_ptr<MNTextContainer>& container);
    std::int32_t pathMode() const { return m_pathMode; }
    void setPathMode(std::int32_t mode);
    float strokeLineWidth() const { return m_strokeLineWidth; }
    void setStrokeLineWidth(float width);
    std::int32_t lineJoin() const { return m_lineJoin; }
    void setLineJoin(std::int32_t join);
    const std::shared_ptr<MNLineDashDescriptor>& lineDashDescriptor() const { return m_lineDashDescriptor; }
    void setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);
    // Forwards to the container.
    void setFont(const std::optional<platform::Font>& font);

    // A click on the selected text starts typing on the canvas: the text editing mode of its
    // container.
    using Base::selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas;
    void selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas(MNDocumentCanvasViewServices& canvas) override;

    bool supportsPathDescriptor() const override { return true; }

    // --- Text container delegate
    std::shared_ptr<MNObjectsContainer>
    textContainerRequestsObjectsContainer(const MNTextContainer& container) override;
    std::shared_ptr<MNObjectsChangeManager>
    textContainerRequestsChangeManager(const MNTextContainer& container) override;
    std::shared_ptr<platform::UndoManager>
    textContainerRequestsUndoManager(const MNTextContainer& container) override;
    // Takes a new snapshot of the letters and marks the content dirty.
    void textContainerDidChange(MNTextContainer& container) override;
    std::shared_ptr<MNStylePreset>
    presetToUseWhenSelectingFontsForTextContainer(const MNTextContainer& container) override;
    std::shared_ptr<MNTimelineAnimateableObject> textContainerDelegateAsAnimateableObject() override;

protected:
    // Makes this object the delegate of `container` (the old one, when another, loses it) and
    // snapshots its letters, so that what the object draws is always the text it holds.
    void adoptContainer(const std::shared_ptr<MNTextContainer>& container);
    MNTextObjectSharedParts::LettersSnapshot::Content lettersSnapshot() const
    {
        return m_lettersSnapshot.content();
    }

    // The kinds read and write these directly in their initialisers, archives and copies.
    std::shared_ptr<MNTextContainer> m_textContainer;
    std::int32_t m_pathMode = kPathModeFill;
    float m_strokeLineWidth = 2.0f;
    std::int32_t m_lineJoin = 1;
    std::shared_ptr<MNLineDashDescriptor> m_lineDashDescriptor;

private:
    MNTextObjectSharedParts::LettersSnapshot m_lettersSnapshot;
};
