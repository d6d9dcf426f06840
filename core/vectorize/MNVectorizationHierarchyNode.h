#pragma once

// The grouping of vectorized paths: regions of similar colour that touch form a group, and a
// region with holes gets a group whose inner group holds what lies inside them. The arrangement
// is a small tree of nodes over path wrappers, simplified and then turned into group objects.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MNGroupObject;
class MNPathObject;
class MNVectorizationHierarchyNode;

class MNVectorizationHierarchyPathWrapper {
public:
    std::shared_ptr<MNPathObject> pathObject;
    std::int64_t pixelsInPath = 0;
    std::int64_t label = 0;
    MNVectorizationHierarchyNode* containingNode = nullptr;
};

class MNVectorizationHierarchyNode {
public:
    std::map<std::int64_t, std::shared_ptr<MNVectorizationHierarchyPathWrapper>> pathObjectWrappersMap;
    std::vector<std::unique_ptr<MNVectorizationHierarchyNode>> subNodes;
    MNVectorizationHierarchyNode* superNode = nullptr;

    // Takes the wrapper out of the node it is in and keeps it here under its label.
    void moveWrapper(const std::shared_ptr<MNVectorizationHierarchyPathWrapper>& wrapper);
    MNVectorizationHierarchyNode* addSubNode();
};

// What the grouping reads of a region.
struct MNVectorizationGroupingRegion {
    float red = 0, green = 0, blue = 0; // 0 ... 1
    std::vector<std::int32_t> outerNeighbours;
    std::vector<std::int32_t> innerNeighbours;
};

class MNVectorizationHierarchy {
public:
    // Arranges the wrappers (label order) into the root group. `regions` is indexed by label - 1.
    static void groupPathWrappers(const std::vector<std::shared_ptr<MNVectorizationHierarchyPathWrapper>>& wrappers,
                                  const std::vector<MNVectorizationGroupingRegion>& regions, const std::shared_ptr<MNGroupObject>& rootGroup);
    // Whether two region colours are alike enough to share a group.
    static bool colorsMatch(const MNVectorizationGroupingRegion& first, const MNVectorizationGroupingRegion& second);

    static void buildGroupObjectsHierarchyFromHierarchyNodeInGroupObject(MNVectorizationHierarchyNode& node,
                                                                         const std::shared_ptr<MNGroupObject>& group);
    static void removeNodesWithOnlyOnePath(MNVectorizationHierarchyNode& node);
    static void removeNodesWithOnlyOneSubNode(MNVectorizationHierarchyNode& node);
    static void moveAllPathWrapperObjectsInRootNodeInOneSubNode(MNVectorizationHierarchyNode& node);
};
