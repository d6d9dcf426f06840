/*
 * Turns action names into calls on a filter row. Each registered name is bound at compile time to
 * one row method through a small forwarding template, and the call is dropped when the row is
 * gone. The class is registered once, when classInfo() is first asked for.
 */
#include "app/panels/StylesContentViewFilterSubViewActionTarget.h"

#include "app/panels/StylesContentViewFilterSubView.h"
#include "platform/foundation/ClassBuilder.h"

namespace {

using Target = StylesContentViewFilterSubViewActionTarget;
using Row = StylesContentViewFilterSubView;

// The method is a template argument, so each action gets its own plain function and needs no
// captured state.
template <void (Row::*Action)()>
void forward(Target& target)
{
    if (Row* row = target.row())
        (row->*Action)();
}

template <void (Row::*Action)(const platform::Value&)>
void forwardWithSender(Target& target, const platform::Value& sender)
{
    if (Row* row = target.row())
        (row->*Action)(sender);
}

} // namespace

const platform::ClassInfo& StylesContentViewFilterSubViewActionTarget::classInfo()
{
    // A function-local static runs the registration once, even with concurrent first calls. A new
    // row action needs an entry here with the forwarder that matches its signature.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Target>("StylesContentViewFilterSubViewActionTarget", platform::Object::classInfo())
            .action(Row::kEnterSingleObjectModeAction, &forwardWithSender<&Row::enterSingleObjectMode>)
            .action(Row::kEditEmbeddedDocumentAction, &forward<&Row::editEmbeddedDocument>)
            .action(Row::kSelectEmbeddedDocumentTemplateAction, &forwardWithSender<&Row::selectEmbeddedDocumentTemplate>)
            .action(Row::kEditShadedMaterialAction, &forward<&Row::editShadedMaterial>)
            .action(Row::kEditGeneratedPatternClipartAction, &forward<&Row::editGeneratedPatternClipart>)
            .action(Row::kConvertFilterToPathAction, &forward<&Row::convertFilterToPath>)
            .registerClass();
    return info;
}

std::shared_ptr<StylesContentViewFilterSubViewActionTarget> StylesContentViewFilterSubViewActionTarget::create(
    StylesContentViewFilterSubView* row)
{
    auto target = std::make_shared<StylesContentViewFilterSubViewActionTarget>();
    target->m_row = row;
    return target;
}

void StylesContentViewFilterSubViewActionTarget::teardown()
{
    // After this row() is null, so a late click does nothing even if the row object still exists.
    m_row = nullptr;
    platform::Object::teardown();
}
