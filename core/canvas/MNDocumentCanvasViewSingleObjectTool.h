#pragma once

// One tool that a tools-mode object offers while it is edited on the canvas: its name, the
// label and icon of the tools panel, whether the panel hides it, and the object it belongs to
// (not owned: the view keeps the object alive while the mode lasts).

#include "core/helpers/PlatformImage.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <string>

class MNDocumentCanvasViewSingleObjectToolsModeProtocol;

class MNDocumentCanvasViewSingleObjectTool : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>
    create(std::string identifier, std::string label, PlatformImage icon,
           const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object);

    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    const PlatformImage& icon() const { return m_icon; }
    void setIcon(PlatformImage icon) { m_icon = std::move(icon); }
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> object() const { return m_object.lock(); }
    void setObject(const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object) { m_object = object; }
    // Free storage of the tools-mode object.
    platform::ValueDictionary& userData() { return m_userData; }
    void resetUserData() { m_userData = {}; }

private:
    std::string m_identifier;
    std::string m_label;
    PlatformImage m_icon;
    bool m_hidden = false;
    std::weak_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> m_object;
    platform::ValueDictionary m_userData;
};
