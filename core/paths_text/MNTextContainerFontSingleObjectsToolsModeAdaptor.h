#pragma once

// Minimal form until on-canvas font picking lands: the tool-mode object the font button of
// a text container's inspector enters, knowing only its container.

#include "platform/foundation/Object.h"

#include <memory>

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

private:
    std::weak_ptr<MNTextContainer> m_textContainer;
};
