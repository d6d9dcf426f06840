/*
 * Turns curves into polylines, then walks each one while consuming the dash pattern, and writes
 * the pieces that fall on "on" entries. The constructor normalises the pattern once and marks it
 * usable, and dash() tests that mark before anything divides by the period or indexes the pattern.
 * The walk restarts from the stored phase for every subpath, so no pattern position carries over
 * between subpaths.
 */
#include "platform/graphics/PathDasher.h"

#include <algorithm>
#include <cmath>

namespace platform {

PathDasher::PathDasher(double phase, const double* lengths, std::size_t count, double flatness)
    : flatness_(flatness)
{
    if (!lengths || count == 0 || !std::isfinite(phase))
        return;
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The negated comparison also rejects NaN, which fails every ordering test.
        if (!(lengths[i] >= 0) || !std::isfinite(lengths[i]))
            return;
        total += lengths[i];
    }
    if (!(total > 0) || !std::isfinite(total))
        return;
    pattern_.assign(lengths, lengths + count);
    if (count % 2 == 1)
        pattern_.insert(pattern_.end(), lengths, lengths + count);
    // Doubling an odd pattern keeps even indices "on": {1, 2, 3} is stored as six entries with a
    // period of 12.
    period_ = (count % 2 == 1) ? 2 * total : total;
    phase_ = std::fmod(phase, period_);
    // fmod keeps the sign of the phase, so -2 with a period of 10 becomes 8.
    if (phase_ < 0)
        phase_ += period_;
    usable_ = true;
}

void PathDasher::dashPolyline(const Polyline& polyline, MutablePath& out) const
{
    const auto& in = polyline.points;
    if (in.size() < 2 && !polyline.closed)
        return;
    std::vector<Point> pts(in);
    if (polyline.closed)
        pts.push_back(in.front());
    if (pts.size() < 2)
        return;

    // Where the pattern stands at the start: entry index, length left in it, on or off.
    std::size_t index = 0;
    double left = pattern_[0];
    double skip = phase_;
    // With {3, 2} and phase 4, the first entry is used up and the walk starts "off" with 1 left.
    // Testing skip > 0 keeps a zero-length first entry from being passed over at phase 0.
    while (skip > 0 && skip >= left) {
        skip -= left;
        index = (index + 1) % pattern_.size();
        left = pattern_[index];
    }
    left -= skip;
    const bool startsOn = index % 2 == 0;

    std::vector<std::vector<Point>> dashes;
    bool on = startsOn;
    bool toggled = false;
    if (on)
        dashes.push_back({pts[0]});
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point a = pts[i], b = pts[i + 1];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        double at = 0;
        // Each pass ends one pattern entry inside this segment. With {3, 2} on a segment of length
        // 10, the switches fall at 3, 5, 8 and 10, giving dashes 0-3 and 5-8 plus one starting at
        // the end, which is dropped below.
        while (left <= len - at) {
            at += left;
            // Repeated points give a zero-length segment, where a zero-length entry can still end;
            // the fixed 1 avoids dividing by zero.
            const double t = len > 0 ? at / len : 1;
            const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (on)
                dashes.back().push_back(p);
            else
                dashes.push_back({p});
            on = !on;
            toggled = true;
            index = (index + 1) % pattern_.size();
            left = pattern_[index];
        }
        // The unused part of the entry carries into the next segment, so dashes bend around
        // corners.
        left -= (len - at);
        if (on)
            dashes.back().push_back(b);
    }

    // A dash that would begin exactly where the subpath ends has no room to run: drop it
    // rather than leave a stray dot. (A zero-length entry has already been written.)
    if (on && toggled && left > 0 && dashes.back().size() >= 1) {
        const auto& lastDash = dashes.back();
        const Point end = pts.back();
        if (std::all_of(lastDash.begin(), lastDash.end(), [&](Point p) { return p == end; })) {
            dashes.pop_back();
            on = false;
        }
    }

    std::size_t first = 0;
    if (polyline.closed && startsOn && on) {
        if (!toggled) {
            // One dash covers the whole closed subpath: it stays closed, so it strokes as a ring.
            out.moveTo(in[0]);
            for (std::size_t k = 1; k < in.size(); ++k)
                out.lineTo(in[k]);
            out.close();
            return;
        }
        if (dashes.size() >= 2) {
            // The dash running over the closing point is one dash: the last one continues
            // into the first.
            auto& lastDash = dashes.back();
            // The first point of the first dash is skipped because the last dash already ends on
            // that closing point.
            lastDash.insert(lastDash.end(), dashes[0].begin() + 1, dashes[0].end());
            first = 1;
        }
    }
    for (std::size_t d = first; d < dashes.size(); ++d) {
        const auto& dash = dashes[d];
        out.moveTo(dash[0]);
        if (dash.size() == 1)
            out.lineTo(dash[0]);
        for (std::size_t k = 1; k < dash.size(); ++k)
            out.lineTo(dash[k]);
    }
}

Path PathDasher::dash(const Path& path) const
{
    if (!usable_)
        return path;
    const auto polylines = flattenToPolylines(path, flatness_);
    double length = 0;
    for (const Polyline& p : polylines) {
        for (std::size_t i = 1; i < p.points.size(); ++i)
            length += std::hypot(p.points[i].x - p.points[i - 1].x, p.points[i].y - p.points[i - 1].y);
        if (p.closed && !p.points.empty())
            length += std::hypot(p.points.back().x - p.points[0].x, p.points.back().y - p.points[0].y);
    }
    // Estimates the entries consumed, gaps included, before any output is built: length 100 with
    // {3, 2} gives 100 / 5 * 2 = 40.
    if (length / period_ * static_cast<double>(pattern_.size()) > kMaximumDashes)
        return path;
    MutablePath out;
    for (const Polyline& p : polylines)
        dashPolyline(p, out);
    return out.path();
}

} // namespace platform
