#pragma once

// A list of small integer tuples (elements of a fixed number of fields) with a built-in
// buffer of 128 integers and a free list that recycles erased elements without moving the
// others. Indices outside 0 ... num - 1 are programming errors stopped by assertions.

#include <cstdint>

struct IntList {
    std::int32_t fixed[128];
    std::int32_t* data;
    std::int32_t num_fields;
    std::int32_t num;
    std::int32_t cap;
    std::int32_t free_element;
};

void il_create(IntList* il, std::int32_t num_fields);
void il_destroy(IntList* il);
void il_clear(IntList* il);
std::int32_t il_size(const IntList* il);
std::int32_t il_get(const IntList* il, std::int32_t n, std::int32_t field);
void il_set(IntList* il, std::int32_t n, std::int32_t field, std::int32_t value);
// Index of a new element at the end (its fields are not set).
std::int32_t il_push_back(IntList* il);
void il_pop_back(IntList* il);
// A free element when there is one, else a new one at the end.
std::int32_t il_insert(IntList* il);
// Puts the element on the free list; num is unchanged.
void il_erase(IntList* il, std::int32_t n);
