#pragma once

#include <memory>

class MNColorHandle;

// The owner of a coloured property: told after the colour a handle shows changed its
// components or after the handle was pointed to another colour.
class MNColorHandleDelegate {
public:
    virtual ~MNColorHandleDelegate() = default;
    virtual void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) = 0;
};
