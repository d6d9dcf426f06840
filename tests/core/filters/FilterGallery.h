#pragma once

// The filter gallery: one tile per catalogue class, in catalogue order, each a star with that one
// filter added as a person adds it (its defaults for the star). A filter that only changes,
// outlines or accompanies what is already drawn gets a colour fill beneath it; one that fills the
// shape itself stands alone; one that blurs what lies behind the shape gets a striped backdrop.
// The test that writes its picture and the benchmark that times it build the same canvas.
// Free of test-framework headers, so the benchmarks can use it.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace filtergallery {

constexpr int kColumns = 10;
// A tile's side and the star's inside it, in points: room for the widest default shadows and glows.
constexpr double kTile = 110;
constexpr double kStar = 64;
constexpr std::uint64_t kLayoutSeed = 2026;

struct Gallery {
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
    // The catalogue's class names in tile order; a name the program does not hold leaves its tile
    // empty and is listed in `missingClassNames`.
    std::vector<std::string> classNames;
    std::vector<std::string> missingClassNames;
    // The stars that carry a catalogue filter (with `withTheFilters`) or stand plain in its place.
    std::size_t stars = 0;
    int rows = 0;

    Gallery() = default;
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;
    Gallery(Gallery&&) = default;
    ~Gallery()
    {
        if (undo)
            undo->removeAllActions();
        if (canvas)
            canvas->teardown();
    }

    // The frame of tile `index`, counted from the top-left tile (the canvas is y-up).
    platform::Rect tileFrame(std::size_t index) const
    {
        const double column = double(index % kColumns);
        const double row = double(index / kColumns);
        return {{column * kTile, (double(rows) - 1 - row) * kTile}, {kTile, kTile}};
    }
};

// Whether the filter's tile gets a colour fill beneath it: everything but the fills themselves
// (which replace the content) and the see-through blurs (which show what lies behind).
inline bool needsFillBeneath(const MNFilterClass& filterClass)
{
    return filterClass->filterType() != 2;
}

inline bool blursWhatLiesBehind(const MNFilterClass& filterClass)
{
    return filterClass->categoryNameKey() == "_SeeThrough";
}

template <class T>
std::shared_ptr<T> placed(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(
        platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

inline void addWithDefaults(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNBaseFilter>& filter)
{
    if (filter)
        object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
}

// `withTheFilters` false leaves every tile's own filter out: the plain stars to compare with.
inline Gallery makeGallery(bool withTheFilters = true)
{
    // Filters that scatter their copies (separate outlines, smears, dots) draw their seeds from
    // the process's generator: seeded here, every run lays the gallery out alike, so a tile's
    // look cannot pass in one run and fail in the next.
    ProcessRandom::seed(kLayoutSeed);
    Gallery gallery;
    gallery.undo = std::make_shared<platform::UndoManager>();
    gallery.undo->setGroupsByEvent(false);
    gallery.canvas = MNObjectsContainer::create();
    gallery.canvas->setUndoManager(gallery.undo);
    for (const auto& row : MNBaseFilter::filterCatalogueRows())
        gallery.classNames.emplace_back(row.className);
    gallery.rows = int((gallery.classNames.size() + kColumns - 1) / kColumns);
    gallery.canvas->setSize({kColumns * kTile, gallery.rows * kTile});

    const double inset = (kTile - kStar) / 2;
    for (std::size_t i = 0; i < gallery.classNames.size(); ++i) {
        const auto filterClass = MNFilterClass::named(gallery.classNames[i]);
        if (!filterClass) {
            gallery.missingClassNames.push_back(gallery.classNames[i]);
            continue;
        }
        const platform::Rect tile = gallery.tileFrame(i);
        if (blursWhatLiesBehind(filterClass)) {
            // Three bars across the tile behind the star, so the blur has something to show.
            for (int bar = 0; bar < 3; ++bar) {
                auto stripe = placed<MNRectObject>(
                    gallery.canvas, {{tile.origin.x + 8, tile.origin.y + 22 + bar * 26.0}, {kTile - 16, 12}});
                auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
                addWithDefaults(stripe, fill);
                fill->setColor(bar == 1 ? platform::Color::rgb(0.95, 0.55, 0.1, 1) : platform::Color::rgb(0.1, 0.6, 0.3, 1));
            }
        }
        auto star = placed<MNStarObject>(gallery.canvas, platform::rectInset(tile, inset, inset));
        ++gallery.stars;
        if (needsFillBeneath(filterClass))
            addWithDefaults(star, MNBaseFilter::createNewFilter<MNFillWithColorFilter>());
        if (withTheFilters)
            addWithDefaults(star, filterClass.newFilter());
    }
    return gallery;
}

} // namespace filtergallery
