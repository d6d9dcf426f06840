#pragma once

// The path kernel: flattening, subdivision and queries on flattened paths, boolean operations
// and offsets on integer coordinates, triangulation and stroke vertices.
//
// Flattened paths hold only move, line and close elements. Every path returned is new and
// never "no path": an empty result is the empty path.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"
#include "platform/foundation/Value.h"

#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Font;
}

// --- Path-apply contexts and callbacks (walk a path with platform::Path::apply) ---

// Flattener context. The caller sets path to a new empty builder, currentPoint to (0, 0),
// flatness to the requested flatness and pendingMove to false; the flattened path is then the
// caller's.
struct FlattenApplyContext {
    platform::MutablePath* path = nullptr;
    platform::Point currentPoint;
    float flatness = 0.6f;
    bool pendingMove = false;
    platform::Point pendingMovePoint;
};
void flattenApplyFunc(void* info, const platform::PathElement& element);

// One subpath's points as collected by extractPointsPathApplyFunc.
struct ExtractedPointsRun {
    std::vector<platform::Point> points;
    platform::Point lastPoint;
};
struct ExtractedPointsStruct {
    std::vector<ExtractedPointsRun> runs;
};
void extractPointsPathApplyFunc(void* info, const platform::PathElement& element);

struct NearestPointApplyContext {
    platform::Point queryPoint;
    platform::Point previousPoint;
    double walkedLength = 0;
    double lengthAtBestPoint = 0;
    // Negative: no point found yet.
    double bestSquaredDistance = -1;
    platform::Point* resultPoint = nullptr;
};
void nearestPointApplyFunc(void* info, const platform::PathElement& element);

// Context: std::vector<std::vector<platform::Point>>; every two consecutive points of an inner
// list form one segment. Readers skip inner lists of fewer than two points.
using FromToLines = std::vector<std::vector<platform::Point>>;
void extractAllFromToLines(void* info, const platform::PathElement& element);

// Conversion of path elements into integer contours (1/10,000 canvas unit).
struct Clipper2PathConversionContext {
    ClipperLib::Paths* paths = nullptr;
    // The next element starts a new integer path; true when a conversion begins.
    bool startNewPath = true;
};
void addClipper2PathPointsApplyFunc(void* info, const platform::PathElement& element);

// Deletes poly trees inside the library that made them.
struct PolyTreeDeleter {
    void operator()(ClipperLib::PolyTree* tree) const;
};
using PolyTreePointer = std::unique_ptr<ClipperLib::PolyTree, PolyTreeDeleter>;

// Vertex blocks of the triangulation and of the stroke vertices: 32-bit floats, handed out as
// immutable shared blocks so that caches can keep them while readers use them.
using FloatData = std::vector<float>;
using FloatDataPointer = std::shared_ptr<const FloatData>;

class HVPathsHelper {
public:
    // Integer scale of the boolean operations and offsets.
    static constexpr double kClipperScale = 10000.0;
    static constexpr double kClipperUnscale = 0.0001;
    // Coordinates whose scaled value cannot be held (with room for the offset's own growth)
    // make a conversion fail as a whole.
    static constexpr double kMaximumClipperCoordinate = 1.0e14;

    // Bytes of one triangle (three vertices of x, y, 0, 1) and one stroke segment record.
    static constexpr std::size_t kTriangleByteCount = 48;
    static constexpr std::size_t kStrokeSegmentByteCount = 192;

    // --- Booleans (flattened paths; curves are logged and skipped) ---
    static platform::Path pathRefByAddingPathToPath(const platform::Path& a, const platform::Path& b);
    // a minus b: the part of a that b does not cover.
    static platform::Path pathRefBySubstractingPathFromPath(const platform::Path& a, const platform::Path& b);
    static platform::Path pathRefByIntersectingPathWithPath(const platform::Path& a, const platform::Path& b);
    static platform::Path pathRefByXORPathWithPath(const platform::Path& a, const platform::Path& b);

    static platform::Path cgPathRefFromClipper2Path(const ClipperLib::Paths& paths);
    // The non-zero union of the paths nested by containment; empty when the run fails.
    static PolyTreePointer polyTree2FromPaths(const ClipperLib::Paths& paths);

    // Join modes: 0 square, 1 round, 2 miter (limit 2); anything else is round.
    static platform::Path offsetPathByDeltaWithPathJoinMode(const platform::Path& path, double delta,
                                                            std::int32_t joinMode);
    // Appends the path's contours. Returns false (and appends nothing) when a coordinate is
    // not finite or too large for the integer grid.
    static bool fillClipper2OldPathsFromFlattenedCGPath(ClipperLib::Paths& paths, const platform::Path& path);
    static platform::Path cgPathRefFromClipper2OldPath(const ClipperLib::Paths& paths);
    // Result in integer units; empty when the offset cannot run.
    static ClipperLib::Paths offsetClipper2OldPathsByDeltaWithPathJoinMode(const ClipperLib::Paths& paths,
                                                                          double delta, std::int32_t joinMode);

    // --- Flattening and queries ---
    // Every curve replaced by lines at the flatness (the flattener above).
    static platform::Path flattenedPathWithFlatness(const platform::Path& path, float flatness);
    static platform::Path subdivideFlattenedCGPathWithLengthThreshold(const platform::Path& path, float threshold);
    static std::int64_t countOfPointsInPath(const platform::Path& path);
    // A null transform is the identity.
    static platform::Path transformPathWithAffineTransform(const platform::Path& path,
                                                           const platform::AffineTransform* transform);
    static std::vector<platform::Point> findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath(
        platform::Point from, platform::Point to, const platform::Path& path);
    static bool findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(const platform::Path& path,
                                                                           platform::Point direction,
                                                                           platform::Point* returnPoint);
    static bool pathRefFullyEnclosesFlattenedPathRef(const platform::Path& container, const platform::Path& flattened);
    // Frees a struct made with new and filled by extractPointsPathApplyFunc.
    static void freeExtractedPointsStruct(ExtractedPointsStruct* points);

    // --- Triangulation and stroke vertices ---
    // Null for an empty path or an empty flattened path; a failed tessellation gives an empty
    // block.
    static FloatDataPointer trianglesDataFromPathWithTypeFloatWithFlatness(const platform::Path& path, double flatness);
    // Null when no polyline was flushed; a block of length 0 when no polyline had a segment.
    // The edges of the flattened path for a coverage fill: x, y, 0, 1 for each end, two ends an
    // edge, every subpath closed back to its start (a fill closes it too). Null when the path has
    // no edge or a coordinate that is not finite.
    static FloatDataPointer outlineEdgesDataFromPathWithTypeFloatWithFlatness(const platform::Path& path, double flatness);
    static FloatDataPointer strokeVerticesDataFromPathWithTypeFloatWithFlatness(const platform::Path& path,
                                                                              double flatness);
    // Appends one 48-float segment record per pair of consecutive points.
    static void appendPointsWithCountToStrokeVerticesWithCurrentStrokeVerticesLength(const platform::Point* points,
                                                                                  std::int64_t count,
                                                                                  FloatData& vertices);

    // --- Path text records and SVG path strings (HVPathsHelper_PathText.cpp) ---
    // Path text: one record per element ("MOVE:%f;%f", "LINE:", "QUCU:", "CURV:", "CLOS:"),
    // each ended by a carriage return, numbers in the C locale; UTF-8 bytes.
    static std::vector<std::uint8_t> pathDataFromPathRef(const platform::Path& path);
    // Never fails: unreadable numbers read as 0, unknown lines are skipped, bytes that are not
    // UTF-8 give an empty path. A line or curve with no current point starts a subpath there.
    static platform::MutablePath pathRefFromData(const std::vector<std::uint8_t>& data);
    // "M x y L x y Q ... C ... Z", one blank between elements.
    static std::string svgPathStringFromCGPath(const platform::Path& path);

    // --- Glyph paths (HVPathsHelper_PathFromText.cpp). Alignment: the text-alignment number.
    // One path per placed glyph, the text centred on the origin; nullopt when the string or
    // the font is missing. Every out-argument may be null. The string indices are those of
    // the used characters: the first UTF-16 unit of what each kept glyph shows.
    static std::optional<std::vector<platform::Path>>
    separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
        const std::u16string* string, const platform::Font* font, std::int32_t alignment, float lineHeightMultiple,
        float kerning, float maximumWidth, std::u16string* usedCharacters, platform::Rect* completeTextFrame,
        std::vector<platform::Point>* lineOrigins, std::vector<double>* letterBaselineOffsets,
        std::vector<platform::Point>* pathOffsetsBetweenLetterPathOrigins, std::vector<platform::Point>* pathPositions,
        bool skipEmptyCharacters, std::vector<std::uint32_t>* usedCharacterStringIndices = nullptr);
    // Every glyph outline in one path laid out in (0, 0, maximum width, 10000); nullopt when the
    // string or font is missing or nothing was laid out.
    static std::optional<platform::Path> newPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
        const std::u16string* string, const platform::Font* font, std::int32_t alignment, float lineHeightMultiple,
        float kerning, float maximumWidth);

    // --- Stars (HVPathsHelper_Star.cpp): unit radius reaches the frame's edge, angles clockwise
    // from +y. A side count below 1 gives the empty path.
    static constexpr std::int32_t kMaximumStarSides = 100000;
    static platform::Path starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
        const platform::Rect& frame, float innerWidth, std::int32_t numberOfSides, float innerSideSpacing,
        float outerSideWidth);

    // --- Rectangles with four corner treatments (HVPathsHelper_Rects.cpp); radii left top
    // (min x, max y), left bottom, right top, right bottom; the transform may be null.
    static platform::Path roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const platform::Rect& rect, float leftTop, float leftBottom, float rightTop, float rightBottom,
        const platform::AffineTransform* transform);
    static platform::Path invertedRoundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const platform::Rect& rect, float leftTop, float leftBottom, float rightTop, float rightBottom,
        const platform::AffineTransform* transform);
    static platform::Path straightEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const platform::Rect& rect, float leftTop, float leftBottom, float rightTop, float rightBottom,
        const platform::AffineTransform* transform);
    static platform::Path straightInnerEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const platform::Rect& rect, float leftTop, float leftBottom, float rightTop, float rightBottom,
        const platform::AffineTransform* transform);

    // --- Reversal (HVPathsHelper_Reverse.cpp): every subpath traversed backwards, subpaths in
    // opposite order.
    static platform::Path reversePath(const platform::Path& path);

    // --- Point mapping (HVPathsHelper_Distort.cpp). A walk sends every move and line point of
    // a flattened path through one mapping of the plane and collects the mapped points in a new
    // path; curves are dropped, closes kept (never as the first element). The info carries the
    // mapping's parameters (numbers) and "bounds", the frame of the distortion (a rect); the walk
    // adds "selector" and "target" to its own copy, and "bounds" when absent (the path's box,
    // control points included). The callback is looked up once per walk in a fixed table of
    // this class by its name; an unknown name or target maps nothing (the empty path, logged).
    // A frame without width or height, or not finite, leaves the path undistorted; points that
    // map to a coordinate that is not finite are dropped.
    static constexpr const char* kDistortTarget = "HVPathsHelper";
    static platform::Path applySelectorOfTargetToPathWithInfo(std::string_view selector, std::string_view target,
                                                              const platform::Path& path,
                                                              const platform::ValueDictionary& info);
    // The mappings, each reading its parameters from the info: u and v run 0 ... 1 across the
    // frame's width and height, S is "strength"; see the source for each formula.
    static platform::Point waveCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    static platform::Point circleCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    static platform::Point bridgeCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    static platform::Point barrelCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    static platform::Point sideBarrelCallbackFunctionForPoint(const platform::ValueDictionary& info,
                                                              platform::Point point);
    static platform::Point diamondCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    static platform::Point trapezoidEdgePinchCallbackFunctionForPoint(const platform::ValueDictionary& info,
                                                                      platform::Point point);
    static platform::Point trapezoidPinchCallbackFunctionForPoint(const platform::ValueDictionary& info,
                                                                  platform::Point point);
    static platform::Point roofCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    static platform::Point invertedRoofCallbackFunctionForPoint(const platform::ValueDictionary& info,
                                                                platform::Point point);
    static platform::Point sheerCallbackFunctionForPoint(const platform::ValueDictionary& info, platform::Point point);
    // The names the walk knows, in table order.
    static std::vector<std::string_view> distortCallbackNames();

    // The subdivision threshold to use for the path so that subdividing it gives at most
    // `maximumElements` elements: the given threshold, or a larger one for a long outline (the
    // path is left as it is when it already has that many elements).
    static float subdivisionThresholdForPathWithThresholdAndMaximumElementCount(const platform::Path& path,
                                                                               float threshold,
                                                                               std::int64_t maximumElements);
};

// Path-text and SVG writers: the context collects the text in `string`.
struct PathStringCallbackContext {
    std::string string;
};
void encodePathCallback(void* info, const platform::PathElement& element);
void svgPathStringCallback(void* info, const platform::PathElement& element);
// Context: std::vector<platform::PathElement>; appends a copy of every element.
void copyPathElemToArray(void* info, const platform::PathElement& element);
