/*
 * Builds a brush pattern from a list of strokes and keeps that list, its notifications and its
 * archive form in step. The brush owns its segments, and they point back to it weakly, so an edit
 * of a point can travel up through its segment to propertiesDidChange. The mutators that edit the
 * list first change it inside a ChangeAnnouncement and then report the new pattern. Methods that
 * link segments use shared_from_this, so the brush must already be held by a shared_ptr when they
 * run.
 */
#include "core/paths_text/MNPathStrokesBrush.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>

const platform::ClassInfo& MNPathStrokesBrush::classInfo()
{
    // The function-local static registers the class once, on first use. Asking for the parent's
    // class info as an argument makes sure that one exists first.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathStrokesBrush>("MNPathStrokesBrush", MNPathBrush::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathStrokesBrush)

std::shared_ptr<MNPathStrokesBrush> MNPathStrokesBrush::create()
{
    auto brush = std::make_shared<MNPathStrokesBrush>();
    // Kept out of the constructor because addNewSegment needs shared_from_this, which works only
    // once the shared_ptr exists.
    brush->init();
    return brush;
}

void MNPathStrokesBrush::init()
{
    m_segments.clear();
    addNewSegment();
}

void MNPathStrokesBrush::setSegments(const SegmentList& segments)
{
    auto self = std::static_pointer_cast<MNPathStrokesBrush>(shared_from_this());
    {
        platform::ChangeAnnouncement announce(this, "segments");
        m_segments.clear();
        // Null entries are dropped here, since isValid, brushPattern and isEqual dereference the
        // stored segments without a test.
        for (const auto& segment : segments)
            if (segment)
                m_segments.push_back(segment);
        for (const auto& segment : m_segments)
            segment->setPathBrush(self);
    }
    // Called after the block closes, so the announcement has ended and the list is complete when
    // the change of pattern is reported.
    propertiesDidChange();
}

std::shared_ptr<MNPathStrokesBrushSegment> MNPathStrokesBrush::addNewSegment()
{
    // The new stroke already knows this brush while it adds its default points, so
    // propertiesDidChange runs several times before the stroke is in the list.
    auto segment = MNPathStrokesBrushSegment::createWithPathBrush(std::static_pointer_cast<MNPathStrokesBrush>(shared_from_this()));
    addSegment(segment);
    return segment;
}

void MNPathStrokesBrush::addSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment)
{
    if (!segment)
        return;
    {
        platform::ChangeAnnouncement announce(this, "segments");
        // The link is set before the stroke is listed. Duplicates are not filtered: a segment
        // added twice is outlined twice.
        segment->setPathBrush(std::static_pointer_cast<MNPathStrokesBrush>(shared_from_this()));
        m_segments.push_back(segment);
    }
    propertiesDidChange();
}

void MNPathStrokesBrush::removeSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment)
{
    {
        platform::ChangeAnnouncement announce(this, "segments");
        // Matches by pointer and drops all occurrences. A segment that is not listed leaves the
        // list as it was, but the change is still reported.
        m_segments.erase(std::remove(m_segments.begin(), m_segments.end(), segment), m_segments.end());
    }
    propertiesDidChange();
}

// A lone point yields just a vertical line from one edge to the other, which encloses no area, so
// at least two points in one stroke are asked for.
bool MNPathStrokesBrush::isValid() const
{
    return std::any_of(m_segments.begin(), m_segments.end(),
                       [](const auto& segment) { return segment->points().size() > 1; });
}

std::shared_ptr<MNPathDescriptor> MNPathStrokesBrush::brushPattern() const
{
    platform::MutablePath pattern;
    for (const auto& segment : m_segments)
        pattern.addPath(segment->createPathRefForSegment());
    return MNPathDescriptor::create(pattern.path());
}

std::shared_ptr<platform::Object> MNPathStrokesBrush::copy() const
{
    auto made = std::dynamic_pointer_cast<MNPathStrokesBrush>(objectClass().create());
    if (!made)
        return nullptr;
    // The default stroke that init adds is replaced by setSegments below, which also links the
    // copied strokes to the new brush.
    made->init();
    SegmentList copies;
    for (const auto& segment : m_segments)
        copies.push_back(platform::copyAs<MNPathStrokesBrushSegment>(segment));
    made->setSegments(copies);
    return made;
}

// Compares strokes and points in list order and exactly, without tolerance. Two brushes that draw
// the same pattern can still differ, for instance when the points are listed in another order,
// because the outline sorts them by x.
bool MNPathStrokesBrush::isEqual(const platform::Object& other) const
{
    auto* brush = dynamic_cast<const MNPathStrokesBrush*>(&other);
    if (!brush || brush->m_segments.size() != m_segments.size())
        return false;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const auto& mine = m_segments[i]->points();
        const auto& theirs = brush->m_segments[i]->points();
        if (mine.size() != theirs.size())
            return false;
        for (std::size_t j = 0; j < mine.size(); ++j)
            if (!(mine[j]->position() == theirs[j]->position()) || mine[j]->width() != theirs[j]->width() ||
                mine[j]->smooth() != theirs[j]->smooth())
                return false;
    }
    return true;
}

void MNPathStrokesBrush::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNPathBrush::encodeWithCoder(coder);
    coder.encodeObjects(m_segments, "segments");
}

void MNPathStrokesBrush::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNPathBrush::initWithCoder(coder);
    auto self = std::static_pointer_cast<MNPathStrokesBrush>(shared_from_this());
    m_segments = coder.decodeObjectsOfClass<MNPathStrokesBrushSegment>("segments", {platform::ArchiveClass::Array});
    // Keeps the first strokes of an overlong list: of 1200 decoded, the first 1000 remain.
    if (m_segments.size() > kMaximumSegmentCount)
        m_segments.resize(kMaximumSegmentCount);
    // Sets the back links again whatever the strokes decoded for themselves. They are weak, so
    // brush and strokes do not keep one another alive.
    for (const auto& segment : m_segments)
        segment->setPathBrush(self);
}
