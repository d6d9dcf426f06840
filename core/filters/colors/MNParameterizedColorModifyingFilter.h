#pragma once

// A member of the colour-modifying family with numeric parameters: the numbers with their
// undoable setters, archive and copy (MNFloatParameterFilter), a new change magic number and
// state after every change of them, and a copy that keeps its original's number (it modifies
// colours the same way).

#include "core/filters/MNFloatParameterFilter.h"
#include "core/filters/colors/MNBaseColorModifyingFilter.h"

template <class Filter, class Values>
class MNParameterizedColorModifyingFilter : public MNFloatParameterFilter<Filter, Values, MNBaseColorModifyingFilter> {
    using Parent = MNFloatParameterFilter<Filter, Values, MNBaseColorModifyingFilter>;

public:
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(Parent::copy());
        if (made)
            made->setChangeMagicNumber(this->changeMagicNumber());
        return made;
    }

protected:
    void parametersDidChange() override { this->updateChangeMagicNumber(); }
};
