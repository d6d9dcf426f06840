#pragma once

// Finds the flat background of a vectorised picture and shows the picture without it.
//
// Detection (once per new result): points one unit inside each edge of the primary canvas are
// hit-tested against the objects' outlines (even-odd); the first object in container order
// whose outline holds a point counts for that point, with the colour of its fill when its only
// filter is a flat colour fill. A colour hit by more than 60 % of the points is the background:
// the identifiers of its objects are stored. Removal (whenever the option changes) gives the
// unprocessed document itself, or a copy without the stored objects.
//
// The generation controller's post-processing calls this with its configuration's flag (whether
// the model set asks for background removal) and the user's option.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseObject;
class MNDocument;
class MNObjectsContainer;

class MNGeneratedBackgroundRemoval {
public:
    // Beyond this many outlines detection gives up and finds no background: a result of
    // thousands of shapes is no flat-background picture, and the hit tests would cost seconds.
    static constexpr std::size_t kMaximumOutlineCount = 10000;
    // A colour must be hit by more than this share of the sample points.
    static constexpr double kWinningShare = 0.6;

    struct Outline {
        platform::Path path;
        platform::Rect bounds; // the path's box, a quick rejection before the exact test
    };
    using PathTable = std::map<const MNBaseObject*, Outline>;

    // Null: nothing. Otherwise the detection, when the configuration asks for it.
    void preparePostProcessingOfOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document,
                                                        bool configurationShouldTryToRemoveBackground);
    void prepareToBackgroundIfNecessaryFromOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document,
                                                                   bool configurationShouldTryToRemoveBackground);
    // Null for null; otherwise the removal.
    std::shared_ptr<MNDocument> postProcessOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document,
                                                                   bool shouldTryToRemoveBackground) const;
    std::shared_ptr<MNDocument>
    removeBackgroundIfNecessaryFromOriginalPreviewDocument(const std::shared_ptr<MNDocument>& document,
                                                           bool shouldTryToRemoveBackground) const;
    bool canRemoveBackgroundObjects(bool configurationShouldTryToRemoveBackground) const;

    // The first object, in the container's allObjectsIncludingSubObjects order, with an outline
    // in the table that holds the point under the even-odd rule.
    static std::shared_ptr<MNBaseObject>
    hitTestForRemoveBackgroundAtPointInObjectSpaceInObjectsContainerWithObjectToPathPointerMap(
        platform::Point point, const std::vector<std::shared_ptr<MNBaseObject>>& objects, const PathTable& table);
    // The colour hash of the object's fill when its only filter is a flat colour fill.
    static std::optional<std::string> colorStringForObject(const MNBaseObject& object);
    // The outlines of the container's objects, in object-space coordinates of the container;
    // none when there are more than kMaximumOutlineCount.
    static std::optional<PathTable> outlinesOfObjects(const std::vector<std::shared_ptr<MNBaseObject>>& objects);
    // The 4n points one unit inside the edges of a container of the size, n the larger side.
    static std::vector<platform::Point> samplePointsForContainerSize(platform::Size size);

    // The stored result; restored with a history item.
    const std::optional<std::vector<std::string>>& backgroundObjectUniqueIdentifiersToRemove() const
    {
        return m_backgroundObjectUniqueIdentifiersToRemove;
    }
    void setBackgroundObjectUniqueIdentifiersToRemove(std::optional<std::vector<std::string>> identifiers)
    {
        m_backgroundObjectUniqueIdentifiersToRemove = std::move(identifiers);
    }
    // Whether the last detection gave up because of too many outlines.
    bool lastDetectionGaveUp() const { return m_lastDetectionGaveUp; }

private:
    std::optional<std::vector<std::string>> m_backgroundObjectUniqueIdentifiersToRemove;
    bool m_lastDetectionGaveUp = false;
};
