#pragma once

// Building paths element by element for the path tests.

#include "core/paths_text/MNPathObject.h"
#include "tests/core/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace pathtest {

using Element = MNPathObjectPathElement;
using platform::Point;

// One element to make: its type, anchor and control points.
struct ElementPlan {
    std::int32_t type;
    Point anchor;
    Point c1{};
    Point c2{};
};

// Elements made without a path object (so nothing is placed automatically), then handed over.
inline void fill(const std::shared_ptr<MNPathObject>& path, std::initializer_list<ElementPlan> plans)
{
    MNPathObject::ElementList list;
    for (const ElementPlan& s : plans) {
        auto e = Element::create(nullptr);
        e->setType(s.type);
        e->setRelativePosition(s.anchor);
        e->setControlPoint1(s.c1);
        e->setControlPoint2(s.c2);
        list.push_back(e);
    }
    path->setPathElements(list);
}

inline std::vector<std::int32_t> types(const MNPathObject& path)
{
    std::vector<std::int32_t> out;
    for (const auto& e : path.pathElements())
        out.push_back(e->type());
    return out;
}

inline void expectNear(Point a, Point b, double tolerance = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

} // namespace pathtest
