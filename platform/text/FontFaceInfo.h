#pragma once

// What the font index knows about one installed face before it is opened.

#include <string>

namespace platform {

struct FontFaceInfo {
    std::string file;
    int index = 0;
    std::string postScriptName;
    std::string family;
    std::string style;
    std::string fullName;
    int weight = 80;  // fontconfig weight: 80 regular, 200 bold
    int slant = 0;    // fontconfig slant: 0 roman, 100 italic, 110 oblique
    int width = 100;  // fontconfig width: 100 normal, 75 condensed
};

} // namespace platform
