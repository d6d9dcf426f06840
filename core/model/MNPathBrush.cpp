/*
 * Bends a brush's pattern along a target path, draws a thumbnail of the pattern and keeps brushes
 * as preset files. To apply a brush, both outlines are flattened to points, the target is cut into
 * cross-sections, and the pattern's points are mapped into the frames between neighbouring
 * cross-sections. The cross-sections are placed by sharpness but kept in path order, since the
 * mapping searches them by their length on the path. Presets are keyed archives in a built-in and
 * a user folder; a loaded brush remembers its file name, which deletion later needs.
 */
#include "core/model/MNPathBrush.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <mutex>

const char* const MNPathBrushChangedNotificationName = "MNPathBrushChangedNotificationName";
const char* const MNPathBrush_UserBrushPresetsChangedNotification = "MNPathBrush_UserBrushPresetsChangedNotification";

namespace {

using platform::Point;
using Segment = MNPathBrushApplySegment;

// Edges this short or shorter are treated as having no direction, which also keeps upVectorOfEdge
// from dividing by almost nothing.
constexpr float kShortestEdge = 1e-6f;
constexpr double kFlatness = 0.1;

Point plus(Point a, Point b)
{
    return Point(a.x + b.x, a.y + b.y);
}

Point times(Point a, double f)
{
    return Point(a.x * f, a.y * f);
}

float edgeLength(Point p, Point q)
{
    return static_cast<float>(std::hypot(q.x - p.x, q.y - p.y));
}

// The unit vector across the edge p -> q (to its right when walking along it); (0, 0) for an
// edge too short to have a direction.
Point upVectorOfEdge(Point p, Point q)
{
    const float length = edgeLength(p, q);
    // Written as a negation so that a NaN length also ends here.
    if (!(length > kShortestEdge))
        return Point();
    // The edge (0, 0) to (10, 0) gives (0, -1).
    return Point((q.y - p.y) / length, (p.x - q.x) / length);
}

bool isNumber(Point p)
{
    return !std::isnan(p.x) && !std::isnan(p.y);
}

// The subpaths of a flattened path as lists of points (repeated points dropped).
std::vector<std::vector<Point>> subpathPoints(const platform::Path& flattened)
{
    ExtractedPointsStruct extracted;
    flattened.apply(&extracted, extractPointsPathApplyFunc);
    std::vector<std::vector<Point>> runs;
    runs.reserve(extracted.runs.size());
    for (auto& run : extracted.runs)
        runs.push_back(std::move(run.points));
    return runs;
}

// The cross-sections of one target subpath; `length` receives the subpath's length.
std::vector<Segment> segmentsAlong(const std::vector<Point>& points, float& length)
{
    // Needs at least two points, since points[1] is read at once; the caller skips shorter runs.
    // The segments come out in ascending lengthOnPath.
    std::vector<Segment> segments;
    length = 0;
    const std::size_t n = points.size();
    Segment first;
    first.center = points[0];
    first.upVector = upVectorOfEdge(points[0], points[1]);
    // Ends carry this marker in place of a measured turn; it is the value by which the
    // cross-sections are later sorted and tested for dropping.
    first.angleChange = Segment::kEndAngleChange;
    segments.push_back(first);

    // Turns too small for a cross-section of their own add up here, so a smooth curve of many tiny
    // turns still gets some. With a turn of 0.004 at each point the sum passes 0.01 at every third
    // one.
    float pendingChange = 0;
    Point previous = points[0];
    for (std::size_t i = 1; i < n; ++i) {
        const Point c = points[i];
        if (c == previous)
            continue;
        const Point a = previous;
        // Counted before any point can be skipped below, so the length covers the whole subpath
        // and not just the points that get a cross-section.
        length += edgeLength(a, c);
        previous = c;
        const bool hasNext = i + 1 < n;
        const Point b = hasNext ? points[i + 1] : c;
        const bool incoming = edgeLength(a, c) > kShortestEdge;
        const bool outgoing = hasNext && edgeLength(c, b) > kShortestEdge;

        Segment segment;
        segment.center = c;
        segment.lengthOnPath = length;
        if (incoming && outgoing) {
            const Point ua = upVectorOfEdge(a, c);
            const Point ub = upVectorOfEdge(c, b);
            const Point sum = plus(ua, ub);
            const double sumLength = std::hypot(sum.x, sum.y);
            // A cheap measure of the turn, without trigonometry: 0 when going straight on, 2 for a
            // right angle between a horizontal and a vertical edge.
            const float change = static_cast<float>(std::fabs(ua.x - ub.x) + std::fabs(ua.y - ub.y));
            pendingChange += change;
            if (!(pendingChange > 0.01f))
                continue;
            pendingChange = 0;
            // The unit vector halfway between the two edges' up vectors. If the path doubles back
            // exactly, the sum is (0, 0) and this becomes NaN, which the isNumber test below
            // drops.
            segment.upVector = times(sum, 1.0 / sumLength);
            segment.angleChange = change;
        } else if (incoming) {
            segment.upVector = upVectorOfEdge(a, c);
            segment.angleChange = Segment::kEndAngleChange;
        } else {
            // The edge leading here is too short to have a direction, so the outgoing one supplies
            // it. Without a usable outgoing edge the up vector is (0, 0), and the cross-section
            // shrinks to its centre.
            segment.upVector = hasNext ? upVectorOfEdge(c, b) : Point();
            segment.angleChange = Segment::kEndAngleChange;
        }
        if (isNumber(segment.upVector))
            segments.push_back(segment);
    }
    return segments;
}

// Whether the line p -> q crosses the line a -> b.
bool linesCross(Point p, Point q, Point a, Point b)
{
    // Lines that share an end do not count as crossing, and a line without length has no direction
    // to test. The first check also keeps the division by length below from dividing by zero.
    if (p == q || a == b || p == a || p == b || q == a || q == b)
        return false;
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const Point u((q.x - p.x) / length, (q.y - p.y) / length);
    const Point pa(a.x - p.x, a.y - p.y);
    const Point pb(b.x - p.x, b.y - p.y);
    // cA and cB are the signed distances of a and b from the line through p and q. With the same
    // sign both lie on one side and nothing crosses; past that test they differ, so cB - cA cannot
    // be 0.
    const double cA = u.x * pa.y - u.y * pa.x;
    const double cB = u.x * pb.y - u.y * pb.x;
    if ((cA < 0 && cB < 0) || (cA >= 0 && cB >= 0))
        return false;
    const double tA = u.x * pa.x + u.y * pa.y;
    const double tB = u.x * pb.x + u.y * pb.y;
    // The distance from p at which a-b meets the line. For p (0, 0), q (10, 0), a (4, -2) and b
    // (8, 2) it is 8 + (4 - 8) * 2 / 4 = 6, within 0 to 10, so they cross.
    const double t = tB + (tA - tB) * cB / (cB - cA);
    return t >= 0 && t <= length;
}

// The pattern's lowest and highest extent across the path per unit of its width, as
// fractions of its height.
struct Envelope {
    // Both lists have the same size, one column per unit of pattern width, and must not be empty
    // because columnFor subtracts 1 from the size.
    std::vector<float> low;
    std::vector<float> high;
    std::size_t columnFor(double offset) const
    {
        // Negative and NaN offsets go to the first column; offsets past the end go to the last.
        if (!(offset >= 0))
            return 0;
        return std::min(static_cast<std::size_t>(offset), low.size() - 1);
    }
};

Envelope envelopeOf(const std::vector<std::vector<Point>>& pattern, const platform::Rect& box)
{
    Envelope envelope;
    // The extra column is for points on the right edge: a pattern 30 wide gets 31 columns, so a
    // point at offset 30 has its own. Wider patterns than the maximum share the last column.
    const std::size_t columns =
        std::min(static_cast<std::size_t>(std::ceil(box.size.width)) + 1, MNPathBrush::kMaximumEnvelopeColumns);
    // Out-of-range starting values: a column that no point falls into keeps them, and the caller
    // recognises it by a magnitude above 100.
    envelope.low.assign(columns, 1000.0f);
    envelope.high.assign(columns, -1000.0f);
    for (const auto& run : pattern) {
        if (run.size() < 2)
            continue;
        for (const Point& p : run) {
            const std::size_t k = envelope.columnFor(std::floor(p.x - box.origin.x));
            // Measured from y = 0, the line that rides on the target path, not from the box's
            // lower edge. In a box from -2 to 6, y = 6 gives 0.75.
            const float v = static_cast<float>(p.y / box.size.height);
            envelope.low[k] = std::min(envelope.low[k], v);
            envelope.high[k] = std::max(envelope.high[k], v);
        }
    }
    return envelope;
}

} // namespace

const platform::ClassInfo& MNPathBrush::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathBrush>("MNPathBrush", platform::Object::classInfo()).supportsSecureCoding().registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathBrush)

platform::Rect MNPathBrush::brushPatternBounds() const
{
    auto pattern = brushPattern();
    if (!pattern)
        return platform::Rect::null();
    auto outline = pattern->createPathRefWithStrockedElementsAsPath();
    return outline ? outline->pathBoundingBox() : platform::Rect::null();
}

// Sends the brush itself as the notification's object. shared_from_this needs a brush already
// owned by a shared_ptr, so this must not be called from a constructor.
void MNPathBrush::propertiesDidChange()
{
    platform::NotificationCenter::defaultCenter().post(MNPathBrushChangedNotificationName,
                                                        std::const_pointer_cast<platform::Object>(shared_from_this()));
}

platform::Rect MNPathBrush::expandPathRectForBrushWithBrushWidth(const platform::Rect& rect, float width) const
{
    if (!isValid())
        return rect;
    // The full width is needed on each side, not half: a pattern lying wholly on one side of y = 0
    // reaches that far from the path.
    return platform::rectInset(rect, -width, -width);
}

std::shared_ptr<platform::Object> MNPathBrush::copy() const
{
    // Creates a new object of the same runtime class and carries over no state; a subclass with
    // settings has to copy them itself.
    return objectClass().create();
}

void MNPathBrush::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The file identifier and the user flag are not written here; the preset scan sets them again
    // from where the file was found.
    platform::Object::encodeWithCoder(coder);
}

void MNPathBrush::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
}

// --- Laying the pattern along a path ------------------------------------------------------------------

std::shared_ptr<MNPathDescriptor> MNPathBrush::applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
    const MNPathDescriptor& target, float width, bool dropSegmentsIfColliding, bool reverseBrush) const
{
    // Null means that nothing could be applied at all. Target subpaths that are too short or have
    // no length are merely skipped, so the result can also be a descriptor with an empty path.
    if (!isValid())
        return nullptr;
    auto pattern = brushPattern();
    if (!pattern)
        return nullptr;
    const std::optional<platform::Path> patternOutline = pattern->createPathRefWithStrockedElementsAsPath();
    const std::optional<platform::Path> targetOutline = target.createPathRefWithStrockedElementsAsPath();
    if (!patternOutline || !targetOutline)
        return nullptr;

    // 1. The pattern's box, widened to reach y = 0.
    platform::Rect box = patternOutline->pathBoundingBox();
    if (platform::rectIsNull(box))
        return nullptr;
    // y = 0 is what lies on the target path, so the box has to contain it. A pattern from y = 5 to
    // 10 gets a box from 0 to 10 and keeps its distance from the path.
    if (box.origin.y > 0) {
        box.size.height += box.origin.y;
        box.origin.y = 0;
    } else if (box.origin.y + box.size.height < 0) {
        box.size.height = -box.origin.y;
    }
    // A pattern without width or height cannot be mapped: both divide.
    if (!(box.size.width > 0) || !(box.size.height > 0) || !std::isfinite(box.size.width) ||
        !std::isfinite(box.size.height))
        return nullptr;

    const platform::Path flatTarget = HVPathsHelper::flattenedPathWithFlatness(*targetOutline, static_cast<float>(kFlatness));
    const platform::Path flatPattern = HVPathsHelper::flattenedPathWithFlatness(*patternOutline, static_cast<float>(kFlatness));

    // The total length of the pattern's lines, used below to limit how many pieces they are cut
    // into.
    double patternLength = 0;
    for (const auto& run : subpathPoints(flatPattern))
        for (std::size_t i = 1; i < run.size(); ++i)
            patternLength += edgeLength(run[i - 1], run[i]);

    platform::MutablePath result;
    for (const auto& targetRun : subpathPoints(flatTarget)) {
        if (targetRun.size() < 2)
            continue;
        // 2. The cross-sections.
        float length = 0;
        std::vector<Segment> segments = segmentsAlong(targetRun, length);
        if (!(length > 0))
            continue;

        // 3. The pattern's envelope, subdivided so that no piece spans much of the path.
        const double threshold = std::max({1.5 * box.size.width / length,
                                           box.size.width / static_cast<double>(kMaximumEnvelopeColumns),
                                           patternLength / kMaximumPatternPieces});
        // Only points are mapped, so a long straight pattern edge would cut across a bend unless
        // it had points in between. The threshold depends on this subpath's length, so the cutting
        // is repeated for each one.
        const auto patternRuns = subpathPoints(
            HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(flatPattern, static_cast<float>(threshold)));
        const Envelope envelope = envelopeOf(patternRuns, box);

        // 4. Place the cross-sections, sharp ones first; gentle ones that would fold over a
        // neighbour are dropped when asked.
        std::stable_sort(segments.begin(), segments.end(),
                         [](const Segment& a, const Segment& b) { return a.angleChange > b.angleChange; });
        std::vector<Segment> accepted;
        accepted.reserve(segments.size());
        // The box's edges in multiples of its height, always 1 apart. A box from -2 to 6 gives
        // -0.25 and 0.75, so at width 20 the cross-section runs from -5 to 15 along the up vector.
        const double bottom = box.origin.y / box.size.height;
        const double top = (box.origin.y + box.size.height) / box.size.height;
        for (Segment segment : segments) {
            // Converts a length on the path to an offset in the pattern: 150 along a path of 300
            // is column 50 of a pattern 100 wide.
            const std::size_t k = envelope.columnFor(std::floor(segment.lengthOnPath * box.size.width / length));
            double lo = envelope.low[k];
            double hi = envelope.high[k];
            // An empty column still holds its starting value; the full width on that side stands
            // in for it.
            if (std::fabs(lo) > 100)
                lo = -1;
            if (std::fabs(hi) > 100)
                hi = 1;
            // The brush-scaled points follow the pattern's real extent here and serve only the
            // collision test. The full points span the whole box and form the frame for the
            // mapping.
            segment.brushScaledPoint1 = plus(segment.center, times(segment.upVector, lo * width));
            segment.brushScaledPoint2 = plus(segment.center, times(segment.upVector, hi * width));
            segment.fullPoint1 = plus(segment.center, times(segment.upVector, bottom * width));
            segment.fullPoint2 = plus(segment.center, times(segment.upVector, top * width));

            // Insertion at this position keeps `accepted` in path order, which both the neighbour
            // test here and the binary search in step 5 rely on.
            auto position = std::lower_bound(accepted.begin(), accepted.end(), segment.lengthOnPath,
                                             [](const Segment& s, float l) { return s.lengthOnPath < l; });
            // Turns above 1, such as a right angle, are kept even when they cross a neighbour, so
            // corners do not lose their cross-section.
            if (dropSegmentsIfColliding && segment.angleChange <= 1.0f) {
                auto crosses = [&segment](const Segment& neighbour) {
                    return linesCross(segment.brushScaledPoint1, segment.brushScaledPoint2, neighbour.brushScaledPoint1,
                                      neighbour.brushScaledPoint2);
                };
                // Only the nearest accepted cross-section on each side is tested.
                if (position != accepted.begin() && crosses(*(position - 1)))
                    continue;
                if (position != accepted.end() && crosses(*position))
                    continue;
            }
            accepted.insert(position, segment);
        }
        // A frame needs a cross-section on either side.
        if (accepted.size() < 2)
            continue;

        // 5. Map every pattern point into the frame of the two cross-sections around it.
        for (const auto& run : patternRuns) {
            if (run.size() < 2)
                continue;
            bool started = false;
            for (const Point& p : run) {
                // Reversing mirrors the pattern along its width: in a pattern 100 wide, offset 30
                // becomes 70.
                const double along = reverseBrush ? box.size.width - (p.x - box.origin.x) : p.x - box.origin.x;
                const double place = along * length / box.size.width;
                // Starting at the second entry guarantees that there is one before the result.
                // Places past the last cross-section use the last pair.
                auto second = std::lower_bound(accepted.begin() + 1, accepted.end(), place,
                                               [](const Segment& s, double l) { return s.lengthOnPath < l; });
                if (second == accepted.end())
                    second = accepted.end() - 1;
                const Segment& lo = *(second - 1);
                const Segment& hi = *second;
                const double span = hi.lengthOnPath - lo.lengthOnPath;
                // Two cross-sections at the same length would divide by zero; the first of the
                // pair is used then.
                const double t = span > 0 ? (place - lo.lengthOnPath) / span : 0;
                // The point's height as a fraction of the widened box: 0 falls on fullPoint1, 1 on
                // fullPoint2. In a box from -2 to 6, y = 0 gives 0.25, which lands exactly on the
                // centre of a cross-section.
                const double v = (p.y - box.origin.y) / box.size.height;
                const Point low = plus(times(lo.fullPoint1, 1 - t), times(hi.fullPoint1, t));
                const Point high = plus(times(lo.fullPoint2, 1 - t), times(hi.fullPoint2, t));
                const Point mapped = plus(times(low, 1 - v), times(high, v));
                if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y))
                    continue;
                // The run begins at its first finite point, which need not be its first point.
                if (!started)
                    result.moveTo(mapped);
                else
                    result.lineTo(mapped);
                started = true;
            }
        }
    }
    return MNPathDescriptor::create(result.path());
}

// --- Thumbnail --------------------------------------------------------------------------------------

platform::Image MNPathBrush::createThumbnailWithMaximumSize(platform::Size maximumSize) const
{
    if (!isValid())
        return platform::Image();
    auto pattern = brushPattern();
    if (!pattern)
        return platform::Image();
    auto outline = pattern->createPathRefWithStrockedElementsAsPath();
    if (!outline)
        return platform::Image();
    const platform::Rect box = outline->pathBoundingBox();
    if (!(box.size.width > 0) || !(box.size.height > 0))
        return platform::Image();
    // The smaller ratio keeps the proportions: a pattern of 200 by 50 in a space of 100 by 100 is
    // scaled by 0.5 to 100 by 25.
    const double scale = std::min(maximumSize.width / box.size.width, maximumSize.height / box.size.height);
    if (!(scale > 0) || !std::isfinite(scale))
        return platform::Image();
    auto drawn = MNPathDescriptor::create(outline->copyByTransforming(platform::transformConcat(
        platform::transformMakeTranslation(-box.origin.x, -box.origin.y), platform::transformMakeScale(scale, scale))));
    // At least one pixel each way, so that a very thin pattern still gets a bitmap: 400 by 1
    // scaled by 0.25 would otherwise round to a height of 0.
    auto context = platform::GraphicsContext::createBitmap(
        platform::Size(std::max(1.0, std::round(scale * box.size.width)), std::max(1.0, std::round(scale * box.size.height))));
    if (!context)
        return platform::Image();
    // Drawn straight in the line-artwork colour: the tint of an opaque pattern.
    drawn->setPlatformFallbackColorIfNoFiltersArePreset(MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
    drawn->drawInContext(*context);
    return context->makeImageCopy();
}

// --- Presets ------------------------------------------------------------------------------------------

std::string MNPathBrush::urlForUserSavedBrushPresets()
{
    const std::string support =
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName());
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::appendingPathComponent(support, "Brush Presets"), "My Presets");
}

std::string MNPathBrush::urlForBuiltInBrushPresets()
{
    auto bundle = platform::Bundle::named("core");
    // Without the bundle the path is empty, which the preset scan takes as no folder.
    return bundle ? platform::FileSystem::appendingPathComponent(bundle->bundlePath(), "BrushPresets") : std::string();
}

// Null when the file cannot be read, does not unarchive or holds something other than a brush; the
// preset scan then passes over it.
std::shared_ptr<MNPathBrush> MNPathBrush::brushFromPresetFile(const std::string& path)
{
    auto bytes = platform::FileSystem::readFile(path, kMaximumPresetFileSize);
    if (!bytes)
        return nullptr;
    auto root = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNPathBrush"});
    if (!root)
        return nullptr;
    return root->objectAs<MNPathBrush>();
}

std::vector<std::shared_ptr<MNPathBrush>> MNPathBrush::allPresetBrushesIncludingUserPresets(bool includeUserPresets)
{
    std::vector<std::shared_ptr<MNPathBrush>> brushes;
    auto scan = [&brushes](const std::string& folder, bool user) {
        if (folder.empty())
            return;
        auto names = platform::FileSystem::contentsOfDirectory(folder);
        if (!names)
            return;
        std::vector<std::string> sorted = *names;
        // Sorting by name makes the order independent of the file system, and with it the choice
        // of the default brush.
        std::sort(sorted.begin(), sorted.end());
        const std::string suffix = kPresetExtension;
        for (const std::string& name : sorted) {
            // The size test comes first because the subtraction would wrap for names shorter than
            // the extension.
            if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
                continue;
            auto brush = brushFromPresetFile(platform::FileSystem::appendingPathComponent(folder, name));
            if (!brush)
                continue;
            // The bare name, not the path: deleteBrushUserPreset joins it to the user folder
            // again.
            brush->setFileIdentifier(name);
            brush->setIsUserPreset(user);
            brushes.push_back(std::move(brush));
        }
    };
    // Built-in brushes come before the user's own, each group sorted by itself.
    scan(urlForBuiltInBrushPresets(), false);
    if (includeUserPresets)
        scan(urlForUserSavedBrushPresets(), true);
    return brushes;
}

std::shared_ptr<MNPathBrush> MNPathBrush::defaultPresetBrush()
{
    static std::once_flag once;
    static std::shared_ptr<MNPathBrush> brush;
    // The built-in folder is scanned on the first call only, and a null result is remembered too.
    // All callers share the one brush, so a change to it shows up everywhere.
    std::call_once(once, [] {
        auto presets = allPresetBrushesIncludingUserPresets(false);
        if (!presets.empty())
            brush = presets.front();
    });
    return brush;
}

bool MNPathBrush::saveBrushPresetToUserPresets(const std::shared_ptr<MNPathBrush>& brush)
{
    bool written = false;
    if (brush) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(brush)));
        const std::string folder = urlForUserSavedBrushPresets();
        if (bytes && platform::FileSystem::createDirectories(folder)) {
            // A new name for each save, so saving a brush twice gives two files. The brush itself
            // does not learn the name; only brushes loaded by the scan carry one.
            const std::string name = platform::Identifiers::globallyUniqueString() + "." + kPresetExtension;
            written = bool(platform::FileSystem::writeFile(platform::FileSystem::appendingPathComponent(folder, name), *bytes,
                                                           false));
        }
    }
    // Posted even when nothing was written, so observers should reread the folder and not assume a
    // new preset.
    platform::NotificationCenter::defaultCenter().post(MNPathBrush_UserBrushPresetsChangedNotification);
    return written;
}

bool MNPathBrush::deleteBrushUserPreset(const std::shared_ptr<MNPathBrush>& brush)
{
    // A brush that was not loaded from a preset file normally has no identifier and returns here
    // without a notification. After this point the notification is sent even if the name is
    // refused or the removal fails.
    if (!brush || !brush->fileIdentifier())
        return false;
    const std::string& name = *brush->fileIdentifier();
    // Only a bare file name of this folder: never a path that leads elsewhere.
    const bool bare = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                      name.find('\0') == std::string::npos;
    bool removed = false;
    if (bare)
        removed = bool(platform::FileSystem::removeItem(
            platform::FileSystem::appendingPathComponent(urlForUserSavedBrushPresets(), name)));
    platform::NotificationCenter::defaultCenter().post(MNPathBrush_UserBrushPresetsChangedNotification);
    return removed;
}
