/*
 * Maps the action names that inspector buttons send onto member functions of the inspector. The
 * class description is built and registered on the first call of classInfo(). Plain entries each
 * go through an instance of one template, while the entry whose name ends in a colon also passes
 * on its sender. Both routes look the inspector up at the moment of the call and do nothing once
 * it is gone.
 */
#include "app/panels/InspectorContentViewActions.h"

#include "app/panels/InspectorContentView.h"
#include "platform/foundation/ClassBuilder.h"

namespace {

using Actions = InspectorContentViewActions;

// The method is a template argument, so &forward<...> is a plain function taking just the target,
// with nothing captured.
template <void (InspectorContentView::*Method)()>
void forward(Actions& target)
{
    if (auto* inspector = target.inspector())
        (inspector->*Method)();
}

} // namespace

const platform::ClassInfo& InspectorContentViewActions::classInfo()
{
    // The static keeps the returned reference, so later calls do not register the name again.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Actions>("InspectorContentViewActions", platform::Object::classInfo())
            .action("selectNewFileForEmbeddedDocument", &forward<&InspectorContentView::selectNewFileForEmbeddedDocument>)
            .action("editEmbeddedDocument", &forward<&InspectorContentView::editEmbeddedDocument>)
            .action("editBrush", &forward<&InspectorContentView::editBrush>)
            .action("editLineDash", &forward<&InspectorContentView::editLineDash>)
            .action("editImageMask", &forward<&InspectorContentView::editImageMask>)
            .action("vectorize", &forward<&InspectorContentView::vectorize>)
            .action("enhanceImage", &forward<&InspectorContentView::enhanceImage>)
            .action("saveImage", &forward<&InspectorContentView::saveImage>)
            .action("selectMovie", &forward<&InspectorContentView::selectMovie>)
            .action("enterSingleObjectMode:",
                    [](Actions& target, const platform::Value& sender) {
                        if (auto* inspector = target.inspector())
                            inspector->enterSingleObjectMode(sender);
                    })
            .registerClass();
    return info;
}

std::shared_ptr<InspectorContentViewActions> InspectorContentViewActions::create(InspectorContentView* inspector)
{
    auto actions = std::make_shared<InspectorContentViewActions>();
    // Held through a QPointer: the target does not own the inspector.
    actions->m_inspector = inspector;
    return actions;
}
