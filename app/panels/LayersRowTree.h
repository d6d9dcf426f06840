#pragma once

// The layers panel's tree, flattened into display order: one entry per canvas, group and object
// that gets a row, each with its nesting level and the index of the entry it sits under. Lists
// below level 0 are shown topmost first (the model keeps them back-most first). A collapsed
// canvas or group contributes its own entry and none of its descendants. Qt-free, so the rules
// are tested without widgets.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace platform {
class Object;
}

enum class LayersRowKind { Canvas, Group, Object };

struct LayersRowTreeEntry {
    std::shared_ptr<platform::Object> object;
    LayersRowKind kind = LayersRowKind::Object;
    std::int64_t level = 0;
    std::int64_t superIndex = -1; // -1 at the top level
};

class LayersRowTree {
public:
    struct Options {
        // Only these objects (and canvases) get rows; a canvas or group left out hides
        // everything below it. None: every object.
        const std::unordered_set<const platform::Object*>* onlyDisplayObjects = nullptr;
        // Every canvas and group counts as expanded.
        bool groupsAreForceExpanded = false;
    };

    // Roots: the document's canvases in document order, or the focus-mode roots in the order
    // the canvas view gives them. Anything that is neither a canvas nor a canvas object gets no
    // entry, and its descendants are not visited.
    static std::vector<LayersRowTreeEntry> build(const std::vector<std::shared_ptr<platform::Object>>& roots,
                                                 const Options& options);
    // The kind of row an object gets; false for anything that gets none.
    static bool kindOfObject(const platform::Object& object, LayersRowKind& kind);
    // A canvas's objects or a group's sub-objects, in model order (back-most first).
    static std::vector<std::shared_ptr<platform::Object>> subObjectsOf(const platform::Object& object);
    static bool isCollapsed(const platform::Object& object);
    static void setIsCollapsed(platform::Object& object, bool collapsed);
};
