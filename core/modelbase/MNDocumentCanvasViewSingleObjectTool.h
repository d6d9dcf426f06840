#pragma once

// One tool a tools-mode object offers on the canvas (a point tool, a pen, a letter tool). The
// canvas hands its input to the tool's object; the object keeps what it needs in userData.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <string>

class MNDocumentCanvasViewSingleObjectToolsModeProtocol;

class MNDocumentCanvasViewSingleObjectTool : public platform::Object
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>
    create(std::string identifier,
           const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object);

    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    const platform::Image& icon() const { return m_icon; }
    void setIcon(platform::Image icon) { m_icon = std::move(icon); }
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    // The tools-mode object; not owned (the canvas keeps it alive while the mode lasts).
    std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> object() const
    {
        return m_object.lock();
    }
    void setObject(const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object)
    {
        m_object = object;
    }
    platform::ValueDictionary& userData() { return m_userData; }
    void resetUserData() { m_userData = platform::ValueDictionary(); }

private:
    std::string m_identifier;
    std::string m_label;
    platform::Image m_icon;
    bool m_hidden = false;
    std::weak_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> m_object;
    platform::ValueDictionary m_userData;
};
