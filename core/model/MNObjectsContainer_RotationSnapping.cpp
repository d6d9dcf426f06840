// Rotation snapping: while an object turns with its rotation handle, the angle snaps to the
// directions of the static lines (other objects' edges, grid lines) and to multiples of 45
// degrees. Directions shared by many lines come first; the lines behind a snap are shown.

#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNSnappingMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

using namespace MNSnappingMath;

namespace {
// Finds the angle to add to a turning object so that it lines up with a preferred direction. Lines
// are turned into angles, equal angles are merged and ranked by how many lines share them, and the
// multiples of 45 degrees are placed behind them. The first candidate within tolerance wins, even
// if a later one is nearer. If it came from lines, shortened copies of these are returned for
// display.
constexpr std::size_t kMaximumRotationDisplayLines = 7;

// Rounding lets almost parallel lines share one entry: 33.3333 and 33.3298 both become 33.33.
double toTwoDecimals(double x)
{
    return std::round(x * 100) * 0.01;
}

// Into [0, 360); values that are not finite are left alone rather than looped over.
double normalized(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360, which has to become 0 to stay
    // in range.
    if (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

// One direction in degrees. The score equals the number of lines, and the pointers are borrowed
// from the geometry lists, which must outlive the entry.
struct AngleEntry {
    double rotation;
    std::int64_t score;
    std::vector<const MNLineSnappingGeometry*> lines;
};
} // namespace

// Returns a signed difference in degrees, or 0 when nothing snaps. The dragged geometry is
// accepted but unused.
double MNObjectsContainer::snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
    double rotation, const MNSnappingGeometryList& staticGeometry, const MNSnappingGeometryList&,
    std::optional<MNSnappingDisplayGeometryList>* displayGeometry)
{
    // Cleared first, so each exit without a line match reports no display lines.
    if (displayGeometry)
        *displayGeometry = std::nullopt;
    if (!m_rotationSnappingEnabled || !std::isfinite(rotation))
        return 0;

    // Declared at this level because the winning entry may still point into it when the display
    // lines are built.
    MNSnappingGeometryList gridGeometry;
    if (m_snapToGrid && m_grid)
        gridGeometry = m_grid->snappingGeometry();
    const double current = normalized(rotation);

    std::vector<AngleEntry> entries;
    // With this setting off, only the multiples of 45 degrees remain as candidates.
    if (m_rotationSnappingToOtherObjectsEnabled) {
        // Maps to an index and not a pointer, since entries may reallocate as it grows.
        std::unordered_map<std::int64_t, std::size_t> byKey;
        const auto addAngle = [&](double angle, const MNLineSnappingGeometry* line) {
            // The step through float absorbs rounding error: 3332.9999999999995 becomes 3333 and
            // is not cut down to 3332.
            const auto key = static_cast<std::int64_t>(static_cast<float>(angle * 100));
            auto [it, inserted] = byKey.try_emplace(key, entries.size());
            if (inserted)
                entries.push_back(AngleEntry{toTwoDecimals(angle), 0, {}});
            AngleEntry& entry = entries[it->second];
            ++entry.score;
            entry.lines.push_back(line);
        };
        const auto visit = [&](const MNSnappingGeometryList& list) {
            for (const auto& geometry : list) {
                if (!geometry || geometry->kind() != MNBaseSnappingGeometry::Kind::Line)
                    continue;
                const auto* line = static_cast<const MNLineSnappingGeometry*>(geometry.get());
                const platform::Point s = line->startPoint(), e = line->endPoint();
                // A line of zero length has no direction.
                if (s.x == e.x && s.y == e.y)
                    continue;
                const double dx = e.x - s.x, dy = e.y - s.y;
                double theta;
                if (dx > 0)
                    theta = std::atan(dy / std::max(dx, 0.000001));
                else
                    theta = std::atan(dy / std::min(dx, -0.000001)) + (dy >= 0 ? std::numbers::pi : -std::numbers::pi);
                const double angle = normalized(toTwoDecimals(theta * 180.0 / std::numbers::pi));
                addAngle(angle, line);
                // A line has no preferred direction, so one at 30 degrees also counts at 210.
                addAngle(angle < 180 ? angle + 180 : angle - 180, line);
            }
        };
        visit(staticGeometry);
        visit(gridGeometry);
        // Equal scores keep the order of discovery, static lines before grid lines.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const AngleEntry& a, const AngleEntry& b) { return a.score > b.score; });
    }
    std::vector<double> candidates;
    candidates.reserve(entries.size() + 8);
    for (const AngleEntry& entry : entries)
        candidates.push_back(entry.rotation);
    // Appended after the entries, so an index below entries.size() still identifies a direction
    // taken from lines.
    for (int i = 0; i < 8; ++i) {
        const double multiple = 45.0 * i;
        if (std::find(candidates.begin(), candidates.end(), multiple) == candidates.end())
            candidates.push_back(multiple);
    }

    // A threshold of 6 gives a tolerance of 2 degrees.
    const float tolerance = m_snappingThreshold * 0.33333334f;
    double result = 0;
    const AngleEntry* winner = nullptr;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        double difference = candidates[i] - current;
        // Takes the short way round: from 359 to 0 the difference is -359, which becomes 1.
        if (difference > 180)
            difference -= 360;
        else if (difference < -180)
            difference += 360;
        if (std::fabs(difference) < tolerance) {
            result = difference;
            // Stays null for a plain multiple of 45 degrees, which has no lines to show.
            if (i < entries.size())
                winner = &entries[i];
            break;
        }
    }

    if (displayGeometry && winner) {
        struct Shown {
            std::shared_ptr<MNLineSnappingDisplayGeometry> geometry;
            float length;
        };
        std::vector<Shown> shown;
        for (const MNLineSnappingGeometry* line : winner->lines) {
            const platform::Point s = line->startPoint(), e = line->endPoint();
            const platform::Point d = subtract(e, s);
            const auto identity = line->representedObject() ? line->representedObject()->serialNumber() : 0;
            auto display = MNLineSnappingDisplayGeometry::create("Rotation Display " + line->displayName() + " " +
                                                                 std::to_string(identity));
            // Trims a fifth at each end, so a line from 0 to 100 is shown from 20 to 80.
            display->setStartPoint(add(s, scaled(d, 0.2)));
            display->setEndPoint(subtract(e, scaled(d, 0.2)));
            shown.push_back(Shown{display, length(d)});
        }
        // Ranked by full length, so the cap below keeps the longest lines.
        std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.length > b.length; });
        MNSnappingDisplayGeometryList list;
        for (std::size_t i = 0; i < shown.size() && i < kMaximumRotationDisplayLines; ++i)
            list.push_back(shown[i].geometry);
        *displayGeometry = std::move(list);
    }
    return result;
}
