#pragma once

// One ordered list of planes drawn into a bitmap of the cairo family in horizontal bands, side
// by side on workers. Each band draws through a context of its own over the same pixels and of
// the same size, clipped to its rows, the planes that reach those rows in their order: every
// plane draws at the very coordinates and into intermediates of the very sizes it has in one
// pass over the whole bitmap, and the clip only keeps its writes inside the band. Where the
// rasteriser's result depends on the extent of the clip (resampled bitmaps, gradients, mask
// images), the band edges keep clear of the plane. So the bytes are those of the one pass.
// Bands share no row, so no two of them write the same pixel.

#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include <functional>
#include <utility>
#include <vector>

class MNBaseDrawingContext;

class MNCompositorPlaneBands
{
public:
    using PlanePointer = MNCompositorObjectRepresentationBasePlane::PlanePointer;
    using PlaneList = MNCompositorObjectRepresentationBasePlane::PlaneList;

    // Rows of the thinnest band: below it, drawing every plane once more per band costs more
    // than the rows save.
    static constexpr int kMinimumRowsPerBand = 48;

    // The threads the bands may run on: the current arena's, within the process's limit.
    static int threadsToUse();
    // How many bands a bitmap of `rows` rows is drawn in with `threads` threads; below 2 it is
    // drawn as one.
    static int bandCountForRowsAndThreads(int rows, int threads);

    // Where a plane may draw (in canvas points, the plane's rect and all it draws beyond it) and
    // whether its pixels come out the same under any clip. A path filled with one colour does,
    // and so does a bitmap drawn pixel for pixel; a bitmap resampled, a gradient or a mask image
    // does not: the rasteriser places its samples relative to the middle of the area it draws,
    // which a band's edge moves. Such a plane must lie within one band.
    struct Reach {
        platform::Rect bounds;
        bool sameUnderAnyClip = true;
    };
    // `imageScale` is the scale from canvas points to the target's pixels.
    static Reach reachOfPlane(const PlanePointer& plane, double imageScale);

    // The rows where bands meet, from the first band's top (0) to the last one's bottom (`rows`),
    // for `bands` bands of about equal height: each edge is moved to the nearest row that cuts
    // through none of `wholeRows` (ranges of rows, top and bottom, that must stay in one band),
    // and an edge that cannot be moved between its neighbours is left out.
    static std::vector<int> bandEdges(int rows, int bands, std::vector<std::pair<double, double>> wholeRows);

    // What drawing the planes would otherwise make on first use, shared between threads (the
    // bitmaps of their image descriptors, of planes drawn by combine planes and of image clips),
    // made before several threads draw them, each descriptor once, on workers.
    static void prepareToDrawFromSeveralThreads(const PlaneList& planes);

    // Whether a plane drawing into `rows` (top and bottom, from the top of memory) can touch the
    // band of rows [top, bottom), with a margin of two rows for anti-aliased edges.
    static bool rowsMeetBand(const std::pair<double, double>& rows, int top, int bottom)
    {
        return rows.second > double(top) - 2 && rows.first < double(bottom) + 2;
    }

    // Whether a plane of this reach can touch a bitmap of `width` x `height` pixels showing
    // `rect` (canvas points, y up) at `imageScale`, with the same margin of two pixels on every
    // side. A reach that is not a finite rect may touch anything.
    static bool reachMeetsBitmap(const Reach& reach, const platform::Rect& rect, double imageScale, int width, int height);

    // Whether `target` is a whole bitmap of its own that bands can share: not vector output nor
    // a grey bitmap, nor a context already transformed or clipped by its caller.
    static bool canShareBitmapOf(MNBaseDrawingContext& target);

    // A rectangle of the target's pixels drawn by one worker: rows [top, bottom) from the top
    // of memory, columns [left, right) from the left.
    struct Tile {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
        bool operator==(const Tile&) const = default;
    };
    // The bands between consecutive `edges` (rows from the top of memory) of a bitmap `width`
    // pixels wide, cut across into tiles: a band taller than `idealRows` (one that had to grow
    // to keep planes whole) is cut into as many tiles as it is ideal bands tall, rounded up, at
    // columns (moved as `bandEdges` moves rows) that cut through none of the planes that meet
    // the band. `planes` holds the rows and the columns (left, right) of every plane drawn.
    // Unlike a band's top and bottom, a clip's side changes how the rasteriser covers even a
    // plain fill, so a cut across goes only where no plane reaches, with the same margin of
    // two pixels; where there is no such place the band stays whole.
    static std::vector<Tile> tilesOfBands(const std::vector<int>& edges, int width, double idealRows,
                                          const std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>& planes);

    // Calls `drawTile` once per tile, on workers, each with a context of its own over the
    // target's pixels clipped to the tile, as `drawInBands` does for bands. False, having drawn
    // nothing, when the bands cannot share the target's bitmap, or the tiles are fewer than
    // two, or do not cover the bitmap once each.
    static bool drawInTiles(MNBaseDrawingContext& target, const std::vector<Tile>& tiles,
                            const std::function<void(MNBaseDrawingContext&, const Tile&)>& drawTile);

    // Calls `drawBand` once per band between consecutive `edges` (rows from the top of memory),
    // on workers, each time with that band's context (the target's size, contents scale,
    // transform, anti-aliasing and blend mode replacements) and its rows [top, bottom). False,
    // having drawn nothing, when the bands cannot share the target's bitmap or the edges make
    // fewer than two bands.
    static bool drawInBands(MNBaseDrawingContext& target, const std::vector<int>& edges,
                            const std::function<void(MNBaseDrawingContext&, int top, int bottom)>& drawBand);
};
