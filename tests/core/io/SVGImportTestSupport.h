#pragma once

// Shared pieces of the SVG import tests: reading a drawing into objects as they stand before
// placement (SVG coordinates, y down, no fitting), importing into a canvas, and reading back
// the filters an object got.

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace svgimporttest {

using ObjectList = std::vector<std::shared_ptr<MNBaseObject>>;

// Keeps copies of what the drawing became in the private canvas and places nothing.
class ReadingImporter : public MNSVGImporter {
public:
    using MNSVGImporter::MNSVGImporter;
    ObjectList read;
    std::optional<platform::Error> readError;

protected:
    std::optional<platform::Error> importData(const platform::ValueData& data) override
    {
        readError = MNSVGImporter::importData(data);
        for (const auto& object : objectContainerToImportInto()->objects())
            read.push_back(std::dynamic_pointer_cast<MNBaseObject>(object->copy()));
        // Stops the placement: these tests look at the objects as read.
        return platform::Error{"ReadingImporter", 1, "read only", ""};
    }
};

inline platform::ValueData bytesOf(const std::string& text)
{
    return platform::ValueData(text.begin(), text.end());
}

// The top-level objects a drawing becomes, before placement.
inline ObjectList readSVG(const std::string& text)
{
    auto target = MNObjectsContainer::create();
    ReadingImporter importer(bytesOf(text), target);
    importer.import();
    importer.teardown();
    return importer.read;
}

// The one object of a drawing with one element.
inline std::shared_ptr<MNBaseObject> readOne(const std::string& body)
{
    auto objects = readSVG("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>" + body +
                           "</svg>");
    EXPECT_EQ(objects.size(), 1u) << body;
    return objects.empty() ? nullptr : objects.front();
}

template <class T> std::shared_ptr<T> readOneAs(const std::string& body)
{
    auto object = std::dynamic_pointer_cast<T>(readOne(body));
    EXPECT_TRUE(object) << body;
    return object;
}

template <class T> std::vector<std::shared_ptr<T>> filtersOf(const std::shared_ptr<MNBaseObject>& object)
{
    std::vector<std::shared_ptr<T>> found;
    if (!object || !object->filterCollection())
        return found;
    for (const auto& filter : object->filterCollection()->filters())
        if (auto typed = std::dynamic_pointer_cast<T>(filter))
            found.push_back(typed);
    return found;
}

inline std::size_t filterCount(const std::shared_ptr<MNBaseObject>& object)
{
    return object && object->filterCollection() ? object->filterCollection()->filters().size() : 0;
}

inline std::array<double, 4> rgba(const std::shared_ptr<MNColorHandle>& handle)
{
    if (!handle || !handle->color())
        return {-1, -1, -1, -1};
    const auto& c = handle->color();
    return {c->r(), c->g(), c->b(), c->a()};
}

inline std::array<double, 4> rgba(const platform::Color& color)
{
    return {color.components[0], color.components[1], color.components[2], color.alpha()};
}

} // namespace svgimporttest
