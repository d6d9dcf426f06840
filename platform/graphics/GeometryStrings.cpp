#include "platform/graphics/Geometry.h"

#include "platform/graphics/ArchiveText.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// Reads every number in order, skipping braces, commas and spaces. The C locale parser
// (strtod) is used on purpose: a decimal comma in the user's locale must not change files.
std::vector<double> numbersIn(const std::string& s)
{
    std::vector<double> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(std::isfinite(v) ? v : 0.0);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

double at(const std::vector<double>& v, size_t i)
{
    return i < v.size() ? v[i] : 0.0;
}

} // namespace

// One writer for every text form of geometry, the archive's, so files and property lists agree.
std::string stringFromPoint(Point p)
{
    return ArchiveText::fromPoint(p);
}

std::string stringFromSize(Size s)
{
    return ArchiveText::fromSize(s);
}

std::string stringFromRect(const Rect& r)
{
    return ArchiveText::fromRect(r);
}

Point pointFromString(const std::string& s)
{
    auto v = numbersIn(s);
    return {at(v, 0), at(v, 1)};
}

Size sizeFromString(const std::string& s)
{
    auto v = numbersIn(s);
    return {at(v, 0), at(v, 1)};
}

Rect rectFromString(const std::string& s)
{
    auto v = numbersIn(s);
    return {at(v, 0), at(v, 1), at(v, 2), at(v, 3)};
}

} // namespace platform
