#pragma once

// Minimal form until on-canvas font picking lands: the tool-mode object the font button of
// a text container's inspector enters, knowing only its container.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>

class MNDocumentCanvasViewServices;
class MNObjectsContainer;
class MNTextContainer;

class MNTextContainerFontSingleObjectsToolsModeAdaptor : public platform::Object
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
    std::shared_ptr<MNTextContainer> textContainer() const { return m_textContainer.lock(); }

    // Tools mode 6: the font browser for the container.
    static constexpr std::int32_t kFontToolsMode = 6;
    std::int32_t singleObjectToolsMode() const { return kFontToolsMode; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const;
    std::optional<bool> shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&)
    {
        return true;
    }

private:
    std::weak_ptr<MNTextContainer> m_textContainer;
};
