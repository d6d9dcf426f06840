/*
 * Turns a flat list of labelled paths into nested groups, by colour and by which regions are
 * listed as inner neighbours of others. groupPathWrappers builds a temporary tree of nodes, first
 * growing groups across outer neighbours and then nesting inner ones, tidies the tree in three
 * steps and finally writes it out as group objects. Wrappers change node only through moveWrapper,
 * which keeps a node's map and the wrapper's containingNode in agreement. The order of the steps
 * matters, because each relies on the shape left by the one before.
 */
#include "core/vectorize/MNVectorizationHierarchyNode.h"

#include "core/model/MNGroupObject.h"
#include "core/paint/MNColorConversions.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>
#include <cmath>
#include <set>

void MNVectorizationHierarchyNode::moveWrapper(const std::shared_ptr<MNVectorizationHierarchyPathWrapper>& wrapper)
{
    // The argument may refer to the very map entry erased below, as in calls that pass
    // begin()->second. This copy keeps the wrapper alive and the reference out of use after the
    // erase.
    auto keep = wrapper;
    if (keep->containingNode)
        keep->containingNode->pathObjectWrappersMap.erase(keep->label);
    pathObjectWrappersMap[keep->label] = keep;
    keep->containingNode = this;
}

MNVectorizationHierarchyNode* MNVectorizationHierarchyNode::addSubNode()
{
    subNodes.push_back(std::make_unique<MNVectorizationHierarchyNode>());
    subNodes.back()->superNode = this;
    // The raw pointer stays valid when subNodes grows, since the vector moves owning pointers and
    // not the nodes themselves.
    return subNodes.back().get();
}

// Compares hue and lightness but not strength of colour: the hue angle must be under 15 degrees
// (0.2618 radians) and lightness must differ by less than 30. A pure grey has no hue, so its angle
// stays 0 and lightness alone decides.
bool MNVectorizationHierarchy::colorsMatch(const MNVectorizationGroupingRegion& first, const MNVectorizationGroupingRegion& second)
{
    float l1, a1, b1, l2, a2, b2;
    convertRGBtoLAB(first.red, first.green, first.blue, &l1, &a1, &b1);
    convertRGBtoLAB(second.red, second.green, second.blue, &l2, &a2, &b2);
    const float c1 = std::sqrt(a1 * a1 + b1 * b1), c2 = std::sqrt(a2 * a2 + b2 * b2);
    float angle = 0;
    if (c1 > 0 && c2 > 0)
        angle = std::acos(std::clamp((a1 * a2 + b1 * b2) / (c1 * c2), -1.0f, 1.0f));
    return angle < 0.2617993877991494f && std::fabs(l1 - l2) < 30;
}

void MNVectorizationHierarchy::groupPathWrappers(const std::vector<std::shared_ptr<MNVectorizationHierarchyPathWrapper>>& wrappers,
                                                 const std::vector<MNVectorizationGroupingRegion>& regions,
                                                 const std::shared_ptr<MNGroupObject>& rootGroup)
{
    MNVectorizationHierarchyNode root;
    std::map<std::int64_t, std::shared_ptr<MNVectorizationHierarchyPathWrapper>> byLabel;
    for (const auto& wrapper : wrappers)
        byLabel[wrapper->label] = wrapper;
    // Label L is found at index L - 1; a label outside the list gives null, and such a path gets
    // no neighbours and stays ungrouped.
    auto region = [&](std::int64_t label) -> const MNVectorizationGroupingRegion* {
        return label >= 1 && std::size_t(label) <= regions.size() ? &regions[std::size_t(label - 1)] : nullptr;
    };
    auto sorted = wrappers;
    // Larger paths lead first, so groups grow outward from the dominant areas. The stable sort
    // keeps the given order among equal sizes.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->pixelsInPath > b->pixelsInPath; });
    // 0 free, -1 taken by an earlier group, else the leader of the group being grown.
    std::map<std::int64_t, std::int64_t> mark;
    std::set<std::int64_t> taken;
    for (std::size_t next = 0; next < sorted.size(); ++next) {
        const std::int64_t leader = sorted[next]->label;
        if (taken.count(leader))
            continue;
        std::vector<std::int64_t> members;
        std::vector<std::pair<std::int64_t, std::int64_t>> stack {{leader, leader}};
        while (!stack.empty()) {
            const auto [reference, candidate] = stack.back();
            stack.pop_back();
            if (taken.count(candidate) || mark[candidate] == leader || !byLabel.count(candidate))
                continue;
            const auto* c = region(candidate);
            const auto* r = region(reference);
            // Colour is compared with the member that led here, not with the leader, so a group
            // can follow a gradual change: lightness 40, 65 and 90 may join in a row although 40
            // and 90 would not match. A rejected candidate is not marked and can still be accepted
            // through another member.
            if (candidate != leader && (!c || !r || !colorsMatch(*r, *c)))
                continue;
            members.push_back(candidate);
            mark[candidate] = leader;
            if (c)
                for (const std::int32_t neighbour : c->outerNeighbours)
                    if (!taken.count(neighbour) && mark[neighbour] != leader)
                        stack.push_back({candidate, neighbour});
        }
        // A region that found no partner stays directly in the root instead of getting a group of
        // its own.
        if (members.size() == 1) {
            root.moveWrapper(byLabel[members.front()]);
        } else {
            auto* node = root.addSubNode();
            for (const std::int64_t member : members)
                node->moveWrapper(byLabel[member]);
        }
        taken.insert(members.begin(), members.end());
    }
    std::set<std::int64_t> movedInside;
    for (const auto& wrapper : wrappers) {
        const auto* r = region(wrapper->label);
        if (!r || r->innerNeighbours.empty() || !wrapper->containingNode)
            continue;
        // A region with inner neighbours gets a node of its own, with a further node beneath it
        // for the inner ones. It opens wherever the wrapper sits at this moment, so one already
        // moved inside another region nests deeper.
        auto* outer = wrapper->containingNode->addSubNode();
        outer->moveWrapper(wrapper);
        auto* inner = outer->addSubNode();
        for (const std::int32_t label : r->innerNeighbours) {
            const auto found = byLabel.find(label);
            // An inner neighbour without a path is skipped, and one listed by several regions goes
            // to the first that claims it.
            if (found == byLabel.end() || movedInside.count(label))
                continue;
            movedInside.insert(label);
            inner->moveWrapper(found->second);
        }
    }
    // Dropping small nodes comes first, because empty leaves would otherwise count as sub-nodes in
    // the next step. It can also lift paths into the root, so the root's loose paths are gathered
    // only afterwards.
    removeNodesWithOnlyOnePath(root);
    removeNodesWithOnlyOneSubNode(root);
    moveAllPathWrapperObjectsInRootNodeInOneSubNode(root);
    buildGroupObjectsHierarchyFromHierarchyNodeInGroupObject(root, rootGroup);
}

void MNVectorizationHierarchy::removeNodesWithOnlyOnePath(MNVectorizationHierarchyNode& node)
{
    // Explicit stack, children before their parent; a sub-node that had sub-nodes of its own is
    // simplified inside but kept.
    std::set<const MNVectorizationHierarchyNode*> hadSubNodes;
    std::vector<std::pair<MNVectorizationHierarchyNode*, bool>> stack {{&node, false}};
    while (!stack.empty()) {
        auto [current, visited] = stack.back();
        stack.pop_back();
        if (!visited) {
            stack.push_back({current, true});
            for (auto& sub : current->subNodes)
                if (!sub->subNodes.empty()) {
                    // Recorded before anything is removed: once its children are gone, a node that
                    // had sub-nodes would look like a plain leaf and be dropped.
                    hadSubNodes.insert(sub.get());
                    stack.push_back({sub.get(), false});
                }
            continue;
        }
        auto& subs = current->subNodes;
        for (auto it = subs.begin(); it != subs.end();) {
            auto* sub = it->get();
            if (!hadSubNodes.count(sub) && sub->pathObjectWrappersMap.size() <= 1) {
                // The last path is moved up before the node is erased; otherwise its
                // containingNode would point at a destroyed node.
                if (!sub->pathObjectWrappersMap.empty())
                    current->moveWrapper(sub->pathObjectWrappersMap.begin()->second);
                it = subs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void MNVectorizationHierarchy::removeNodesWithOnlyOneSubNode(MNVectorizationHierarchyNode& node)
{
    std::vector<std::pair<MNVectorizationHierarchyNode*, bool>> stack {{&node, false}};
    while (!stack.empty()) {
        auto [current, visited] = stack.back();
        stack.pop_back();
        if (!visited) {
            stack.push_back({current, true});
            for (auto& sub : current->subNodes)
                stack.push_back({sub.get(), false});
            continue;
        }
        // Only a node with no paths and a single sub-node is a needless level. The root is exempt
        // because it has no superNode. Children are handled before parents, so a chain of such
        // nodes collapses completely.
        if (!current->superNode || current->subNodes.size() != 1 || !current->pathObjectWrappersMap.empty())
            continue;
        // Ownership is taken out first, so the sub-node outlives the clearing of the list while
        // its paths and children are handed over. It is destroyed at the end of this round.
        std::unique_ptr<MNVectorizationHierarchyNode> only = std::move(current->subNodes.front());
        current->subNodes.clear();
        while (!only->pathObjectWrappersMap.empty())
            current->moveWrapper(only->pathObjectWrappersMap.begin()->second);
        for (auto& grandchild : only->subNodes) {
            grandchild->superNode = current;
            current->subNodes.push_back(std::move(grandchild));
        }
    }
}

void MNVectorizationHierarchy::moveAllPathWrapperObjectsInRootNodeInOneSubNode(MNVectorizationHierarchyNode& node)
{
    if (node.subNodes.empty() || node.pathObjectWrappersMap.empty())
        return;
    // Appended last, and the group builder walks sub-nodes from the back, so this group is the
    // first one added to the root group.
    auto* bottom = node.addSubNode();
    while (!node.pathObjectWrappersMap.empty())
        bottom->moveWrapper(node.pathObjectWrappersMap.begin()->second);
}

void MNVectorizationHierarchy::buildGroupObjectsHierarchyFromHierarchyNodeInGroupObject(MNVectorizationHierarchyNode& node,
                                                                                      const std::shared_ptr<MNGroupObject>& group)
{
    std::vector<std::pair<MNVectorizationHierarchyNode*, std::shared_ptr<MNGroupObject>>> stack {{&node, group}};
    while (!stack.empty()) {
        auto [current, into] = stack.back();
        stack.pop_back();
        MNBaseObject::ObjectList paths;
        for (const auto& [label, wrapper] : current->pathObjectWrappersMap)
            paths.push_back(wrapper->pathObject);
        // A node's own paths are added before its sub-groups, in label order because the map is
        // sorted.
        if (!paths.empty())
            into->addSubObjects(paths);
        for (auto it = current->subNodes.rbegin(); it != current->subNodes.rend(); ++it) {
            auto sub = MNGroupObject::create(into->objectsContainer());
            sub->setIsCollapsed(true);
            // The group is attached here, before it is filled, so the order of siblings does not
            // depend on when the stack reaches them.
            into->addSubObject(sub);
            stack.push_back({it->get(), sub});
        }
    }
}
