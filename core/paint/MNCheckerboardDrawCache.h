#pragma once

// Draws a two-colour checkerboard quickly: one tile of 30 x 30 squares is kept as two ready
// paths (one per colour) and repeated over the requested rectangle, skipping the tiles that
// lie outside the context's visible area. Square (i, j) of a tile is (i*s, j*s, s, s); squares
// with i + j odd take the first colour, the others the second.
//
// One cache is drawn from one thread at a time: it changes its paths and, while drawing, the
// context's transform and scissor rectangle (both are put back).

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNBaseDrawingContext;
class MNPathDescriptor;

class MNCheckerboardDrawCache : public platform::Object
{
public:
    static constexpr int kSquaresPerTileSide = 30;

    ~MNCheckerboardDrawCache() override;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double checkerboardSize() const { return m_checkerboardSize; }
    void setCheckerboardSize(double size) { m_checkerboardSize = size; }
    // Returns how many tiles were drawn.
    std::int64_t drawCheckerboardInContext(MNBaseDrawingContext* context, const platform::Color& color1,
                                           const platform::Color& color2, double scale, const platform::Rect& rect);
    void teardown() override;

    const std::shared_ptr<MNPathDescriptor>& cachedEvenCheckerboardPathDescriptor() const
    {
        return m_cachedEvenCheckerboardPathDescriptor;
    }

private:
    void rebuildTile();

    std::shared_ptr<MNPathDescriptor> m_cachedOddCheckerboardPathDescriptor;
    std::shared_ptr<MNPathDescriptor> m_cachedEvenCheckerboardPathDescriptor;
    double m_cachedCheckerboardSize = 0;
    double m_checkerboardSize = 0;
};
