#pragma once

// What every grid kind answers alike about itself: its class (for archives and key-value
// coding), a new grid with its defaults, and its title. `Grid` names the kind; it keeps its
// static `classInfo` and `title`. `Base` is the grid base it builds on.

#include "core/model/MNBaseSmartGrid.h"

#include <memory>
#include <string>

template <class Grid, class Base = MNBaseSmartGrid>
class MNSmartGridKind : public Base {
public:
    const platform::ClassInfo& objectClass() const override { return Grid::classInfo(); }
    static bool supportsSecureCoding() { return true; }

    static std::shared_ptr<Grid> create() { return std::make_shared<Grid>(); }

    std::string classTitle() const override { return Grid::title(); }
};
