#pragma once

// One way of combining shapes: a group of copies of the shapes with the combine modes of the
// suggestion, belonging to no canvas, its title (the localised combine mode) and whether it
// shows the shapes as they are. The copies keep the originals' unique identifiers, which is how
// applying the suggestion finds the shapes it replaces.
//
// Threads: made and applied on the main thread; the preview may be drawn on any thread (it
// draws a copy of the group).

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>
#include <string>

class MNGroupObject;

class MNCombineSuggestion : public platform::Object {
public:
    // Previews fit into this many points in both directions.
    static constexpr double kPreviewMaximumSize = 256;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNCombineSuggestion> create(const std::shared_ptr<MNGroupObject>& group, const std::string& title,
                                                       bool isCurrentStateOfObjects = false);

    const std::shared_ptr<MNGroupObject>& resultGroup() const { return m_resultGroup; }
    void setResultGroup(const std::shared_ptr<MNGroupObject>& group) { m_resultGroup = group; }
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    bool isCurrentStateOfObjects() const { return m_isCurrentStateOfObjects; }
    void setIsCurrentStateOfObjects(bool current) { m_isCurrentStateOfObjects = current; }

    // A copy of the group on a fresh canvas fitted to it, rendered at contents scale 1 into at
    // most kPreviewMaximumSize points, without background, with the appearance's fallback
    // colour for shapes without fill; the null image when there is nothing to draw.
    platform::Image createPreviewImageWithColorSpace(const std::optional<std::string>& colorSpace) const;

    // Tears the group down unless a canvas took it (an applied suggestion's group is the
    // document's).
    void teardown() override;

private:
    std::shared_ptr<MNGroupObject> m_resultGroup;
    std::string m_title;
    bool m_isCurrentStateOfObjects = false;
};
