#pragma once

// Draws a two-colour checkerboard quickly: one tile of 30 x 30 squares is kept as two ready
// paths (one per colour) and repeated over the requested rectangle, skipping the tiles that
// lie outside the context's visible area. Square (i, j) of a tile is (i*s, j*s, s, s); squares
// with i + j odd take the first colour, the others the second.
//
// In a partial frame (a scissor set on the context) a tile the scissor cuts is drawn by blocks
// of kSquaresPerBlockSide squares on a side instead, only those the scissor reaches: a thin
// redraw rectangle across a canvas would otherwise send every square of every tile it crosses
// through the vertex stage. A block holds the same squares at the same tile coordinates as the
// tile's paths, and squares never overlap, so the pixels are those of the whole tile.
//
// One cache is drawn from one thread at a time: it changes its paths and, while drawing, the
// context's transform and scissor rectangle (both are put back).

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNBaseDrawingContext;
class MNPathDescriptor;

class MNCheckerboardDrawCache : public platform::Object
{
public:
    static constexpr int kSquaresPerTileSide = 30;
    static constexpr int kSquaresPerBlockSide = 5;
    static constexpr int kBlocksPerTileSide = kSquaresPerTileSide / kSquaresPerBlockSide;

    ~MNCheckerboardDrawCache() override;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double checkerboardSize() const { return m_checkerboardSize; }
    void setCheckerboardSize(double size) { m_checkerboardSize = size; }
    // Returns how many tiles were drawn (whole or by blocks).
    std::int64_t drawCheckerboardInContext(MNBaseDrawingContext* context, const platform::Color& color1,
                                           const platform::Color& color2, double scale, const platform::Rect& rect);
    void teardown() override;

    const std::shared_ptr<MNPathDescriptor>& cachedEvenCheckerboardPathDescriptor() const
    {
        return m_cachedEvenCheckerboardPathDescriptor;
    }

    // Path fills sent by the last draw (two per whole tile, two per block).
    std::int64_t lastPathFillCount() const { return m_lastPathFillCount; }

private:
    void rebuildTile();
    void rebuildBlocks();
    void drawBlocksOfTile(MNBaseDrawingContext* context, const platform::Color& color1, const platform::Color& color2,
                          const platform::AffineTransform& tileTransform, platform::Point tileOrigin, double scale,
                          const platform::Rect& visible);

    std::shared_ptr<MNPathDescriptor> m_cachedOddCheckerboardPathDescriptor;
    std::shared_ptr<MNPathDescriptor> m_cachedEvenCheckerboardPathDescriptor;
    // Per block, row by row of blocks: the squares of each colour; made on first use.
    std::vector<std::shared_ptr<MNPathDescriptor>> m_cachedOddBlockPathDescriptors;
    std::vector<std::shared_ptr<MNPathDescriptor>> m_cachedEvenBlockPathDescriptors;
    std::int64_t m_lastPathFillCount = 0;
    double m_cachedCheckerboardSize = 0;
    double m_checkerboardSize = 0;
};
