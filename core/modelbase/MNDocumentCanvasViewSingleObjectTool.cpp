/*
 * Supplies the class information of a single-object tool and a factory that ties a new tool to its
 * identifier and object.
 */
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewSingleObjectTool::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewSingleObjectTool>("MNDocumentCanvasViewSingleObjectTool",
                                                                     platform::Object::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNDocumentCanvasViewSingleObjectTool> MNDocumentCanvasViewSingleObjectTool::create(
    std::string identifier, const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object)
{
    // Default-constructed and then filled through the setters, so a tool made without this factory
    // has neither value set until its maker calls them.
    auto tool = std::make_shared<MNDocumentCanvasViewSingleObjectTool>();
    tool->setIdentifier(std::move(identifier));
    tool->setObject(object);
    return tool;
}
