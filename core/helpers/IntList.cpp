#include "core/helpers/IntList.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

void il_create(IntList* il, std::int32_t num_fields)
{
    assert(num_fields > 0);
    il->data = il->fixed;
    il->num = 0;
    il->cap = 128;
    il->num_fields = num_fields;
    il->free_element = -1;
}

void il_destroy(IntList* il)
{
    if (il->data != il->fixed)
        std::free(il->data);
    il->data = il->fixed;
    il->num = 0;
    il->cap = 128;
    il->free_element = -1;
}

void il_clear(IntList* il)
{
    il->num = 0;
    il->free_element = -1;
}

std::int32_t il_size(const IntList* il)
{
    return il->num;
}

std::int32_t il_get(const IntList* il, std::int32_t n, std::int32_t field)
{
    assert(n >= 0 && n < il->num);
    assert(field >= 0 && field < il->num_fields);
    return il->data[n * il->num_fields + field];
}

void il_set(IntList* il, std::int32_t n, std::int32_t field, std::int32_t value)
{
    assert(n >= 0 && n < il->num);
    assert(field >= 0 && field < il->num_fields);
    il->data[n * il->num_fields + field] = value;
}

std::int32_t il_push_back(IntList* il)
{
    const std::int64_t newPos = (static_cast<std::int64_t>(il->num) + 1) * il->num_fields;
    if (newPos > il->cap) {
        const std::int64_t newCap = newPos * 2;
        // The sizes are 32-bit by design; running past them is out of memory for this list.
        if (newCap > std::numeric_limits<std::int32_t>::max())
            throw std::bad_alloc();
        const std::size_t bytes = static_cast<std::size_t>(newCap) * sizeof(std::int32_t);
        if (il->data == il->fixed) {
            auto* block = static_cast<std::int32_t*>(std::malloc(bytes));
            if (!block)
                throw std::bad_alloc();
            std::memcpy(block, il->fixed, sizeof(il->fixed));
            il->data = block;
        } else {
            auto* block = static_cast<std::int32_t*>(std::realloc(il->data, bytes));
            if (!block)
                throw std::bad_alloc();
            il->data = block;
        }
        il->cap = static_cast<std::int32_t>(newCap);
    }
    return il->num++;
}

void il_pop_back(IntList* il)
{
    assert(il->num > 0);
    --il->num;
}

std::int32_t il_insert(IntList* il)
{
    if (il->free_element != -1) {
        const std::int32_t index = il->free_element;
        il->free_element = il->data[index * il->num_fields];
        return index;
    }
    return il_push_back(il);
}

void il_erase(IntList* il, std::int32_t n)
{
    assert(n >= 0 && n < il->num);
    il->data[n * il->num_fields] = il->free_element;
    il->free_element = n;
}
