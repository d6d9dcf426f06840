#pragma once

// The tools-mode object the font button of a text container's inspector enters: the canvas
// shows the font browser for its container while it is the mode object. It has no tools of
// its own, and a click beside the text ends the mode.

#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>

class MNDocumentCanvasViewServices;
class MNObjectsContainer;
class MNTextContainer;

class MNTextContainerFontSingleObjectsToolsModeAdaptor : public platform::Object,
                                                         public MNDocumentCanvasViewSingleObjectToolsModeProtocol
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNTextContainerFontSingleObjectsToolsModeAdaptor>
    create(const std::shared_ptr<MNTextContainer>& container);
    void initWithTextContainer(const std::shared_ptr<MNTextContainer>& container)
    {
        m_textContainer = container;
    }
    // Held while the mode runs: the container never holds the adaptor, so this makes no cycle.
    const std::shared_ptr<MNTextContainer>& textContainer() const { return m_textContainer; }

    static constexpr std::int32_t kFontToolsMode = kModeFont;
    std::int32_t singleObjectToolsMode() const override { return kFontToolsMode; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override;
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&) override
    {
        return true;
    }

private:
    std::shared_ptr<MNTextContainer> m_textContainer;
};
