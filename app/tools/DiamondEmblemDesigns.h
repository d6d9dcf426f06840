#pragma once

// The seven emblems the diamond name layouts are built in ("Diamond1.mondrel" ...
// "Diamond7.mondrel"): diamonds, rays and crests of ours. Each primary canvas holds the objects
// the layouts look up by user name: "nameRectObject" (where the name goes), "taglineSubstractObject"
// (a rectangle inside "bottomSymbolGroup" that cuts the tagline's room out of a band),
// "diamondGroup", "bottomSymbolGroup", "lineTop", "lineBottom" and "rays".

#include "app/tools/ResourceDocumentDrawing.h"

#include <functional>
#include <vector>

namespace diamondemblems {

struct EmblemDesign {
    const char* fileName;
    platform::Size size;
    std::function<bool(const resourcedrawing::Canvas&)> draw;
};

// The user names every emblem holds, in the order above.
const std::vector<const char*>& namedObjects();

std::vector<EmblemDesign> diamondEmblems();

} // namespace diamondemblems
