/*
 * Holds one width point and reports its edits upwards. The setters skip equal values, announce the
 * change, store it and then call notifyBrush, which goes through the owning segment to the brush.
 * Decoding writes the fields directly, so it limits the values itself and notifies nobody. The
 * link to the segment is weak, and a point without an owner can still be edited.
 */
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace {
// Brings a coordinate into -10000 to 10000: 12000 becomes 10000, and an infinite value becomes the
// limit of its sign.
double limitedCoordinate(double value)
{
    const double limit = MNPathStrokesBrushSegmentPoint::kMaximumCoordinate;
    // Tested separately because comparisons with a NaN are false, so clamp would hand it back
    // unchanged and it would upset the sort by x.
    if (std::isnan(value))
        return -limit;
    return std::clamp(value, -limit, limit);
}

std::string localized(const char* key)
{
    // Falls back to the key itself when the bundle is not found, so a row still has a text.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}
} // namespace

const platform::ClassInfo& MNPathStrokesBrushSegmentPoint::classInfo()
{
    using O = MNPathStrokesBrushSegmentPoint;
    // The properties are bound to the accessors, not to the fields, so a write through the class
    // info is limited, announced and passed to the brush like a direct call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNPathStrokesBrushSegmentPoint", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("position", &O::position, &O::setPosition)
            .property("width", &O::width, &O::setWidth)
            .property("smooth", &O::smooth, &O::setSmooth)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathStrokesBrushSegmentPoint)

std::shared_ptr<MNPathStrokesBrushSegmentPoint>
MNPathStrokesBrushSegmentPoint::createWithSegment(const std::shared_ptr<MNPathStrokesBrushSegment>& segment)
{
    auto point = std::make_shared<MNPathStrokesBrushSegmentPoint>();
    // Written straight to the field. The point is not in the segment's list yet; addNewPoint
    // appends it and sends the notification.
    point->m_segment = segment;
    return point;
}

void MNPathStrokesBrushSegmentPoint::notifyBrush()
{
    // Two weak links are followed, point to segment and segment to brush. If either has expired,
    // the change stays in the point.
    if (auto owner = segment())
        owner->notifyBrush();
}

void MNPathStrokesBrushSegmentPoint::setPosition(platform::Point position)
{
    // The incoming value is compared before it is limited. A position with a NaN coordinate is
    // never equal to the stored one, so it goes on to be stored as the lower limit.
    if (position == m_position)
        return;
    {
        platform::ChangeAnnouncement announce(this, "position");
        m_position = platform::Point(limitedCoordinate(position.x), limitedCoordinate(position.y));
    }
    // Comes after the announcement block, so the brush hears of the change when the new position
    // is already in place.
    notifyBrush();
}

void MNPathStrokesBrushSegmentPoint::setWidth(float width)
{
    if (width == m_width)
        return;
    {
        platform::ChangeAnnouncement announce(this, "width");
        m_width = width;
    }
    notifyBrush();
}

void MNPathStrokesBrushSegmentPoint::setSmooth(bool smooth)
{
    if (smooth == m_smooth)
        return;
    {
        platform::ChangeAnnouncement announce(this, "smooth");
        m_smooth = smooth;
    }
    notifyBrush();
}

platform::ValueArray MNPathStrokesBrushSegmentPoint::customPropertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    // Builds the part that the rows share. The key must be the name of a property registered in
    // classInfo, as "width", "position" and "smooth" are.
    auto row = [](const char* editorClass, const char* key, const char* text) {
        return platform::ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                                         {Keys::kValueTargetKey, key},
                                         {Keys::kTextDescription, localized(text)}};
    };
    platform::ValueDictionary width = row(Editors::kSliderValueEditor, "width", "_StrokeWidth");
    // These bounds describe the slider. Decoding has a wider range, 0 to 10000.
    width[Keys::kMinValue] = 0.1;
    width[Keys::kMaxValue] = 30.0;
    return platform::ValueArray{platform::Value(std::move(width)),
                                platform::Value(row(Editors::kPointValueEditor, "position", "_Position")),
                                platform::Value(row(Editors::kBoolValueEditor, "smooth", "_Smooth"))};
}

std::shared_ptr<platform::Object> MNPathStrokesBrushSegmentPoint::copy() const
{
    auto made = std::dynamic_pointer_cast<MNPathStrokesBrushSegmentPoint>(objectClass().create());
    if (!made)
        return nullptr;
    // The copy starts with the source's segment as owner although it is not in that segment's
    // list. MNPathStrokesBrushSegment::copy passes it to setPoints, which links it to the new
    // segment.
    made->m_segment = m_segment;
    made->setPosition(m_position);
    made->setWidth(m_width);
    made->setSmooth(m_smooth);
    return made;
}

void MNPathStrokesBrushSegmentPoint::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    platform::Object::encodeWithCoder(coder);
    coder.encodePoint(m_position, "position");
    coder.encodeFloat(m_width, "width");
    coder.encodeBool(m_smooth, "smooth");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(segment())), "segment");
}

void MNPathStrokesBrushSegmentPoint::initWithCoder(platform::KeyedUnarchiver& coder)
{
    platform::Object::initWithCoder(coder);
    const platform::Point position = coder.decodePoint("position");
    // Limited again because the setter is bypassed: a file may hold coordinates that setPosition
    // would never have stored.
    m_position = platform::Point(limitedCoordinate(position.x), limitedCoordinate(position.y));
    const float width = coder.decodeFloat("width");
    // A NaN or infinite width becomes 0, where both edges meet in the point. Finite ones are
    // clamped, so -3 becomes 0 and 20000 becomes 10000.
    m_width = std::isfinite(width) ? std::clamp(width, 0.0f, static_cast<float>(kMaximumCoordinate)) : 0.0f;
    m_smooth = coder.decodeBool("smooth");
    // The segment's own initWithCoder sets this link again for the points in its list.
    m_segment = coder.decodeObjectOfClass<MNPathStrokesBrushSegment>("segment");
}
