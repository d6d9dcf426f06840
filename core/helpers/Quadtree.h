#pragma once

// A spatial index of integer rectangles in three flat integer lists: nodes (first child or
// first element node, and element count, -1 for a branch), elements (left, top, right,
// bottom, identifier) and element nodes (next, element). An element lives in every leaf its
// rectangle touches. "top" is the smaller y. Nothing recurses deeper than the tree.

#include "core/helpers/IntList.h"

#include <cstdint>

struct Quadtree {
    IntList nodes;
    IntList elts;
    IntList enodes;
    std::int32_t root_mx, root_my, root_sx, root_sy;
    std::int32_t max_elements;
    std::int32_t max_depth;
    unsigned char* temp;
    std::int32_t temp_size;
};

// Called for every node by qt_traverse.
using QtNodeFunc = void (*)(void* user_data, Quadtree* qt, std::int32_t node, std::int32_t depth, std::int32_t mx,
                            std::int32_t my, std::int32_t sx, std::int32_t sy);

void qt_create(Quadtree* qt, std::int32_t width, std::int32_t height, std::int32_t max_elements, std::int32_t max_depth);
void qt_destroy(Quadtree* qt);
// Returns the element index.
std::int32_t qt_insert(Quadtree* qt, std::int32_t id, float x1, float y1, float x2, float y2);
void qt_remove(Quadtree* qt, std::int32_t element);
// Fills out (1 field) with every element whose rectangle meets the query (edges included),
// each once, leaving out omit_element (-1 for none).
void qt_query(Quadtree* qt, IntList* out, float x1, float y1, float x2, float y2, std::int32_t omit_element);
// Collapses branches whose four children are empty leaves (one level per call).
void qt_cleanup(Quadtree* qt);
// Depth first; either callback may be null.
void qt_traverse(Quadtree* qt, void* user_data, QtNodeFunc branch, QtNodeFunc leaf);
