/*
 * Stores rectangles in the leaves of a tree of cells and finds those that meet a query rectangle.
 * Insertion, removal and query share one descent, findLeaves, so they agree on the leaves a
 * rectangle reaches. A full leaf splits and passes its elements back through nodeInsert, while
 * removal leaves empty leaves standing until qt_cleanup folds them. Cell centres and half-sizes
 * are not stored but derived on the way down from the root, node 0. Queries mark elements in a
 * buffer held by the tree, so even two queries must not run on one tree at once.
 */
#include "core/helpers/Quadtree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// One link in the chain of a leaf; enode_next is -1 at the end of the chain.
enum { enode_next = 0, enode_elt = 1 };
enum { elt_lft = 0, elt_top = 1, elt_rgt = 2, elt_btm = 3, elt_id = 4 };
enum { node_first = 0, node_count = 1 };
// Columns of the six-field rows that pushNode writes: centre, half-size, node index and depth.
// Lists of such rows serve both as work stacks and as results.
enum { nd_mx = 0, nd_my = 1, nd_sx = 2, nd_sy = 3, nd_index = 4, nd_depth = 5 };

// Beyond this depth halving the integer half-size gives no smaller cells.
constexpr std::int32_t kDeepestUsefulDepth = 32;

// Float coordinates to integers by truncation toward zero, saturated to the integer range.
std::int32_t toInt(float v)
{
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined.
    if (std::isnan(v))
        return 0;
    // The literal rounds to 2^31 as a float. The next smaller float, 2147483520, still fits the
    // integer, so the final cast stays in range.
    if (v >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// RAII for temporary lists.
struct ScopedList {
    IntList list;
    // Ties the list to the scope, so it is also released when an exception such as std::bad_alloc
    // leaves the function.
    explicit ScopedList(std::int32_t fields) { il_create(&list, fields); }
    ~ScopedList() { il_destroy(&list); }
    ScopedList(const ScopedList&) = delete;
    ScopedList& operator=(const ScopedList&) = delete;
};

// The arguments start with index and depth, but the row stores them last.
void pushNode(IntList* nodes, std::int32_t nd_index_, std::int32_t nd_depth_, std::int32_t mx, std::int32_t my,
              std::int32_t sx, std::int32_t sy)
{
    const std::int32_t back = il_push_back(nodes);
    il_set(nodes, back, nd_mx, mx);
    il_set(nodes, back, nd_my, my);
    il_set(nodes, back, nd_sx, sx);
    il_set(nodes, back, nd_sy, sy);
    il_set(nodes, back, nd_index, nd_index_);
    il_set(nodes, back, nd_depth, nd_depth_);
}

// Appends to `out` a row for each leaf under `node` that the rectangle reaches, using an explicit
// stack instead of recursion. Only cell centres are compared, never outer bounds, so a rectangle
// outside the root area still lands in the border leaves.
void findLeaves(IntList* out, const Quadtree* qt, std::int32_t node, std::int32_t depth, std::int32_t mx,
                std::int32_t my, std::int32_t sx, std::int32_t sy, std::int32_t lft, std::int32_t top,
                std::int32_t rgt, std::int32_t btm)
{
    ScopedList toProcess(6);
    pushNode(&toProcess.list, node, depth, mx, my, sx, sy);
    while (il_size(&toProcess.list) > 0) {
        const std::int32_t backIdx = il_size(&toProcess.list) - 1;
        const std::int32_t nd_mx_ = il_get(&toProcess.list, backIdx, nd_mx);
        const std::int32_t nd_my_ = il_get(&toProcess.list, backIdx, nd_my);
        const std::int32_t nd_sx_ = il_get(&toProcess.list, backIdx, nd_sx);
        const std::int32_t nd_sy_ = il_get(&toProcess.list, backIdx, nd_sy);
        const std::int32_t nd_index_ = il_get(&toProcess.list, backIdx, nd_index);
        const std::int32_t nd_depth_ = il_get(&toProcess.list, backIdx, nd_depth);
        // The row is popped only after its fields are read, because the pushes below reuse its
        // place.
        il_pop_back(&toProcess.list);

        if (il_get(&qt->nodes, nd_index_, node_count) != -1) {
            pushNode(out, nd_index_, nd_depth_, nd_mx_, nd_my_, nd_sx_, nd_sy_);
            continue;
        }
        const std::int32_t fc = il_get(&qt->nodes, nd_index_, node_first);
        // Child centres lie half a half-size away. A root of 100 x 100 has centre 50 and half-size
        // 50, so its children have half-size 25 and centres 25 and 75.
        const std::int32_t hx = nd_sx_ >> 1, hy = nd_sy_ >> 1;
        const std::int32_t l = nd_mx_ - hx, t = nd_my_ - hy, r = nd_mx_ + hx, b = nd_my_ + hy;
        // A coordinate equal to the centre belongs to the upper or left side. With centre 50, a
        // rectangle from y 50 to 60 goes to both halves, one from 40 to 50 only to the upper. A
        // query starting at 50 also visits the upper half, so touching edges are not missed.
        if (top <= nd_my_) {
            if (lft <= nd_mx_)
                pushNode(&toProcess.list, fc + 0, nd_depth_ + 1, l, t, hx, hy);
            if (rgt > nd_mx_)
                pushNode(&toProcess.list, fc + 1, nd_depth_ + 1, r, t, hx, hy);
        }
        if (btm > nd_my_) {
            if (lft <= nd_mx_)
                pushNode(&toProcess.list, fc + 2, nd_depth_ + 1, l, b, hx, hy);
            if (rgt > nd_mx_)
                pushNode(&toProcess.list, fc + 3, nd_depth_ + 1, r, b, hx, hy);
        }
    }
}

// Declared ahead because leafInsert and nodeInsert call each other when a leaf splits.
void nodeInsert(Quadtree* qt, std::int32_t index, std::int32_t depth, std::int32_t mx, std::int32_t my,
                std::int32_t sx, std::int32_t sy, std::int32_t element);

// Links the element at the head of the leaf's chain, then either counts it or splits the leaf.
void leafInsert(Quadtree* qt, std::int32_t node, std::int32_t depth, std::int32_t mx, std::int32_t my,
                std::int32_t sx, std::int32_t sy, std::int32_t element)
{
    const std::int32_t fc = il_get(&qt->nodes, node, node_first);
    const std::int32_t enode = il_insert(&qt->enodes);
    il_set(&qt->nodes, node, node_first, enode);
    il_set(&qt->enodes, enode, enode_next, fc);
    il_set(&qt->enodes, enode, enode_elt, element);

    // The count does not include the new element yet: with max_elements 8, the ninth one splits
    // the leaf. The depth limit ends the recursion for rectangles that no split can separate, such
    // as identical ones; a leaf at that depth grows past max_elements.
    if (il_get(&qt->nodes, node, node_count) == qt->max_elements && depth < qt->max_depth) {
        ScopedList elts(1);
        // Empties the chain, new element included, into a temporary list. This must finish before
        // node_first is overwritten with the index of the first child.
        while (il_get(&qt->nodes, node, node_first) != -1) {
            const std::int32_t index = il_get(&qt->nodes, node, node_first);
            const std::int32_t next = il_get(&qt->enodes, index, enode_next);
            const std::int32_t elt = il_get(&qt->enodes, index, enode_elt);
            il_set(&qt->nodes, node, node_first, next);
            il_erase(&qt->enodes, index);
            il_set(&elts.list, il_push_back(&elts.list), 0, elt);
        }
        // Four consecutive nodes: the free list hands out freed children in ascending order.
        const std::int32_t first = il_insert(&qt->nodes);
        il_insert(&qt->nodes);
        il_insert(&qt->nodes);
        il_insert(&qt->nodes);
        il_set(&qt->nodes, node, node_first, first);
        for (std::int32_t j = 0; j < 4; ++j) {
            il_set(&qt->nodes, first + j, node_first, -1);
            il_set(&qt->nodes, first + j, node_count, 0);
        }
        // The node has to be a branch before the elements go in again, or findLeaves would return
        // this same node instead of its children.
        il_set(&qt->nodes, node, node_count, -1);
        for (std::int32_t j = 0; j < il_size(&elts.list); ++j)
            nodeInsert(qt, node, depth, mx, my, sx, sy, il_get(&elts.list, j, 0));
    } else {
        il_set(&qt->nodes, node, node_count, il_get(&qt->nodes, node, node_count) + 1);
    }
}

void nodeInsert(Quadtree* qt, std::int32_t index, std::int32_t depth, std::int32_t mx, std::int32_t my,
                std::int32_t sx, std::int32_t sy, std::int32_t element)
{
    const std::int32_t lft = il_get(&qt->elts, element, elt_lft);
    const std::int32_t top = il_get(&qt->elts, element, elt_top);
    const std::int32_t rgt = il_get(&qt->elts, element, elt_rgt);
    const std::int32_t btm = il_get(&qt->elts, element, elt_btm);
    // The leaves are collected before any is changed. Splitting one turns only that node into a
    // branch, so the remaining rows still name leaves.
    ScopedList leaves(6);
    findLeaves(&leaves.list, qt, index, depth, mx, my, sx, sy, lft, top, rgt, btm);
    for (std::int32_t j = 0; j < il_size(&leaves.list); ++j) {
        leafInsert(qt, il_get(&leaves.list, j, nd_index), il_get(&leaves.list, j, nd_depth),
                   il_get(&leaves.list, j, nd_mx), il_get(&leaves.list, j, nd_my), il_get(&leaves.list, j, nd_sx),
                   il_get(&leaves.list, j, nd_sy), element);
    }
}

} // namespace

void qt_create(Quadtree* qt, std::int32_t width, std::int32_t height, std::int32_t max_elements, std::int32_t max_depth)
{
    qt->max_elements = max_elements;
    // The clamp also bounds how deep leafInsert and nodeInsert can nest.
    qt->max_depth = std::min(max_depth, kDeepestUsefulDepth);
    qt->temp = nullptr;
    qt->temp_size = 0;
    il_create(&qt->nodes, 2);
    il_create(&qt->elts, 5);
    il_create(&qt->enodes, 2);

    // The root must be the first node inserted, since the other functions address it as node 0.
    const std::int32_t root = il_insert(&qt->nodes);
    il_set(&qt->nodes, root, node_first, -1);
    il_set(&qt->nodes, root, node_count, 0);
    // Centre and half-size are equal, so the root cell starts at 0. A width of 101 gives 50 for
    // both, and the lost unit does no harm because outer bounds are not tested.
    qt->root_mx = width >> 1;
    qt->root_my = height >> 1;
    qt->root_sx = width >> 1;
    qt->root_sy = height >> 1;
}

void qt_destroy(Quadtree* qt)
{
    il_destroy(&qt->nodes);
    il_destroy(&qt->elts);
    il_destroy(&qt->enodes);
    std::free(qt->temp);
    qt->temp = nullptr;
    qt->temp_size = 0;
}

// The returned index, not `id`, is what qt_remove and the omit_element argument of qt_query
// expect.
std::int32_t qt_insert(Quadtree* qt, std::int32_t id, float x1, float y1, float x2, float y2)
{
    const std::int32_t element = il_insert(&qt->elts);
    il_set(&qt->elts, element, elt_lft, toInt(x1));
    il_set(&qt->elts, element, elt_top, toInt(y1));
    il_set(&qt->elts, element, elt_rgt, toInt(x2));
    il_set(&qt->elts, element, elt_btm, toInt(y2));
    il_set(&qt->elts, element, elt_id, id);
    // The rectangle must be stored by now, as nodeInsert reads it back from the element list.
    nodeInsert(qt, 0, 0, qt->root_mx, qt->root_my, qt->root_sx, qt->root_sy, element);
    return element;
}

// Descends with the stored rectangle and so reaches the leaves that hold the element, even if they
// were split after it was inserted. Node counts drop here, but no node is freed.
void qt_remove(Quadtree* qt, std::int32_t element)
{
    const std::int32_t lft = il_get(&qt->elts, element, elt_lft);
    const std::int32_t top = il_get(&qt->elts, element, elt_top);
    const std::int32_t rgt = il_get(&qt->elts, element, elt_rgt);
    const std::int32_t btm = il_get(&qt->elts, element, elt_btm);
    ScopedList leaves(6);
    findLeaves(&leaves.list, qt, 0, 0, qt->root_mx, qt->root_my, qt->root_sx, qt->root_sy, lft, top, rgt, btm);
    for (std::int32_t j = 0; j < il_size(&leaves.list); ++j) {
        const std::int32_t node = il_get(&leaves.list, j, nd_index);
        std::int32_t walker = il_get(&qt->nodes, node, node_first);
        std::int32_t prev = -1;
        // Keeps the previous link, since the chain is singly linked; prev stays -1 when the
        // element is at the head.
        while (walker != -1 && il_get(&qt->enodes, walker, enode_elt) != element) {
            prev = walker;
            walker = il_get(&qt->enodes, walker, enode_next);
        }
        if (walker == -1)
            continue;
        const std::int32_t next = il_get(&qt->enodes, walker, enode_next);
        if (prev == -1)
            il_set(&qt->nodes, node, node_first, next);
        else
            il_set(&qt->enodes, prev, enode_next, next);
        il_erase(&qt->enodes, walker);
        il_set(&qt->nodes, node, node_count, il_get(&qt->nodes, node, node_count) - 1);
    }
    il_erase(&qt->elts, element);
}

void qt_query(Quadtree* qt, IntList* out, float x1, float y1, float x2, float y2, std::int32_t omit_element)
{
    il_clear(out);
    const std::int32_t qlft = toInt(x1), qtop = toInt(y1), qrgt = toInt(x2), qbtm = toInt(y2);
    // One mark byte per element slot. If the reallocation fails, the old buffer and its size are
    // still in place.
    if (qt->temp_size < il_size(&qt->elts)) {
        const std::int32_t size = il_size(&qt->elts);
        auto* grown = static_cast<unsigned char*>(std::realloc(qt->temp, static_cast<std::size_t>(size)));
        if (!grown)
            throw std::bad_alloc();
        // Only the added tail needs clearing, because a finished query leaves its marks at zero.
        std::memset(grown + qt->temp_size, 0, static_cast<std::size_t>(size - qt->temp_size));
        qt->temp = grown;
        qt->temp_size = size;
    }
    ScopedList leaves(6);
    findLeaves(&leaves.list, qt, 0, 0, qt->root_mx, qt->root_my, qt->root_sx, qt->root_sy, qlft, qtop, qrgt, qbtm);
    for (std::int32_t j = 0; j < il_size(&leaves.list); ++j) {
        const std::int32_t node = il_get(&leaves.list, j, nd_index);
        for (std::int32_t enode = il_get(&qt->nodes, node, node_first); enode != -1;
             enode = il_get(&qt->enodes, enode, enode_next)) {
            const std::int32_t element = il_get(&qt->enodes, enode, enode_elt);
            // An element lying in four leaves is met up to four times; the mark set at the first
            // hit keeps it from being reported again.
            if (qt->temp[element] || element == omit_element)
                continue;
            // Sharing a leaf is only a coarse match, so the rectangles themselves are compared,
            // edges included.
            if (il_get(&qt->elts, element, elt_lft) <= qrgt && il_get(&qt->elts, element, elt_rgt) >= qlft
                && il_get(&qt->elts, element, elt_top) <= qbtm && il_get(&qt->elts, element, elt_btm) >= qtop) {
                il_set(out, il_push_back(out), 0, element);
                qt->temp[element] = 1;
            }
        }
    }
    // Resets just the marks that were set, so the cost follows the number of results and not the
    // size of the tree.
    for (std::int32_t j = 0; j < il_size(out); ++j)
        qt->temp[il_get(out, j, 0)] = 0;
}

// A parent is examined before its children. When the children collapse in this call, the parent
// sees four empty leaves only in the next one.
void qt_cleanup(Quadtree* qt)
{
    ScopedList toProcess(1);
    if (il_get(&qt->nodes, 0, node_count) == -1)
        il_set(&toProcess.list, il_push_back(&toProcess.list), 0, 0);
    while (il_size(&toProcess.list) > 0) {
        const std::int32_t node = il_get(&toProcess.list, il_size(&toProcess.list) - 1, 0);
        const std::int32_t fc = il_get(&qt->nodes, node, node_first);
        std::int32_t emptyLeaves = 0;
        il_pop_back(&toProcess.list);
        for (std::int32_t j = 0; j < 4; ++j) {
            const std::int32_t child = fc + j;
            const std::int32_t count = il_get(&qt->nodes, child, node_count);
            if (count == 0)
                ++emptyLeaves;
            else if (count == -1)
                il_set(&toProcess.list, il_push_back(&toProcess.list), 0, child);
        }
        // Four empty leaves mean that no child was pushed above, so the stack never holds an
        // erased node. Erasing from the last child to the first lets the next split get the four
        // indices back in ascending order.
        if (emptyLeaves == 4) {
            il_erase(&qt->nodes, fc + 3);
            il_erase(&qt->nodes, fc + 2);
            il_erase(&qt->nodes, fc + 1);
            il_erase(&qt->nodes, fc + 0);
            il_set(&qt->nodes, node, node_first, -1);
            il_set(&qt->nodes, node, node_count, 0);
        }
    }
}

// Pops the last child pushed, so the lower right quarter is visited first. A branch is reported
// before its children.
void qt_traverse(Quadtree* qt, void* user_data, QtNodeFunc branch, QtNodeFunc leaf)
{
    ScopedList toProcess(6);
    pushNode(&toProcess.list, 0, 0, qt->root_mx, qt->root_my, qt->root_sx, qt->root_sy);
    while (il_size(&toProcess.list) > 0) {
        const std::int32_t backIdx = il_size(&toProcess.list) - 1;
        const std::int32_t mx = il_get(&toProcess.list, backIdx, nd_mx);
        const std::int32_t my = il_get(&toProcess.list, backIdx, nd_my);
        const std::int32_t sx = il_get(&toProcess.list, backIdx, nd_sx);
        const std::int32_t sy = il_get(&toProcess.list, backIdx, nd_sy);
        const std::int32_t node = il_get(&toProcess.list, backIdx, nd_index);
        const std::int32_t depth = il_get(&toProcess.list, backIdx, nd_depth);
        il_pop_back(&toProcess.list);
        if (il_get(&qt->nodes, node, node_count) == -1) {
            const std::int32_t fc = il_get(&qt->nodes, node, node_first);
            const std::int32_t hx = sx >> 1, hy = sy >> 1;
            pushNode(&toProcess.list, fc + 0, depth + 1, mx - hx, my - hy, hx, hy);
            pushNode(&toProcess.list, fc + 1, depth + 1, mx + hx, my - hy, hx, hy);
            pushNode(&toProcess.list, fc + 2, depth + 1, mx - hx, my + hy, hx, hy);
            pushNode(&toProcess.list, fc + 3, depth + 1, mx + hx, my + hy, hx, hy);
            if (branch)
                branch(user_data, qt, node, depth, mx, my, sx, sy);
        } else if (leaf) {
            leaf(user_data, qt, node, depth, mx, my, sx, sy);
        }
    }
}
