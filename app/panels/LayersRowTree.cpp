#include "app/panels/LayersRowTree.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

namespace {

void appendRows(const std::vector<std::shared_ptr<platform::Object>>& list, std::int64_t level, std::int64_t superIndex,
                const LayersRowTree::Options& options, std::vector<LayersRowTreeEntry>& out)
{
    const auto visit = [&](const std::shared_ptr<platform::Object>& object) {
        if (!object)
            return;
        if (options.onlyDisplayObjects && !options.onlyDisplayObjects->count(object.get()))
            return;
        LayersRowKind kind;
        if (!LayersRowTree::kindOfObject(*object, kind))
            return;
        const auto index = static_cast<std::int64_t>(out.size());
        out.push_back({object, kind, level, superIndex});
        if (kind == LayersRowKind::Object)
            return;
        if (!options.groupsAreForceExpanded && LayersRowTree::isCollapsed(*object))
            return;
        const auto subObjects = LayersRowTree::subObjectsOf(*object);
        if (!subObjects.empty())
            appendRows(subObjects, level + 1, index, options, out);
    };
    // Below the top level the topmost object (the last in the model's list) comes first.
    if (level > 0)
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            visit(*it);
    else
        for (const auto& object : list)
            visit(object);
}

} // namespace

std::vector<LayersRowTreeEntry> LayersRowTree::build(const std::vector<std::shared_ptr<platform::Object>>& roots,
                                                     const Options& options)
{
    std::vector<LayersRowTreeEntry> out;
    appendRows(roots, 0, -1, options, out);
    return out;
}

bool LayersRowTree::kindOfObject(const platform::Object& object, LayersRowKind& kind)
{
    if (dynamic_cast<const MNGroupObject*>(&object))
        kind = LayersRowKind::Group;
    else if (dynamic_cast<const MNBaseObject*>(&object))
        kind = LayersRowKind::Object;
    else if (dynamic_cast<const MNObjectsContainer*>(&object))
        kind = LayersRowKind::Canvas;
    else
        return false;
    return true;
}

std::vector<std::shared_ptr<platform::Object>> LayersRowTree::subObjectsOf(const platform::Object& object)
{
    std::vector<std::shared_ptr<platform::Object>> out;
    if (const auto* group = dynamic_cast<const MNGroupObject*>(&object))
        out.assign(group->subObjects().begin(), group->subObjects().end());
    else if (const auto* canvas = dynamic_cast<const MNObjectsContainer*>(&object))
        out.assign(canvas->objects().begin(), canvas->objects().end());
    return out;
}

bool LayersRowTree::isCollapsed(const platform::Object& object)
{
    if (const auto* group = dynamic_cast<const MNGroupObject*>(&object))
        return group->isCollapsed();
    if (const auto* canvas = dynamic_cast<const MNObjectsContainer*>(&object))
        return canvas->isCollapsed();
    return false;
}

void LayersRowTree::setIsCollapsed(platform::Object& object, bool collapsed)
{
    if (auto* group = dynamic_cast<MNGroupObject*>(&object))
        group->setIsCollapsed(collapsed);
    else if (auto* canvas = dynamic_cast<MNObjectsContainer*>(&object))
        canvas->setIsCollapsed(collapsed);
}
