/*
 * Registers the tool type, with its identifier and label as read-only properties and its hidden
 * flag as a writable one, and builds tools from their parts.
 */
#include "core/canvas/MNDocumentCanvasViewSingleObjectTool.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewSingleObjectTool::classInfo()
{
    using T = MNDocumentCanvasViewSingleObjectTool;
    // The local static makes registration run once, on the first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDocumentCanvasViewSingleObjectTool", platform::Object::classInfo())
            .property("identifier", [](const T& t) { return t.identifier(); })
            .property("label", [](const T& t) { return t.label(); })
            .property("hidden", &T::hidden, &T::setHidden)
            .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>
MNDocumentCanvasViewSingleObjectTool::create(std::string identifier, std::string label, PlatformImage icon,
                                             const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object)
{
    auto tool = std::make_shared<MNDocumentCanvasViewSingleObjectTool>();
    tool->m_identifier = std::move(identifier);
    tool->m_label = std::move(label);
    tool->m_icon = std::move(icon);
    // Stored weakly, so object() yields null once the object's owners have released it; callers
    // must check the result.
    tool->m_object = object;
    return tool;
}
