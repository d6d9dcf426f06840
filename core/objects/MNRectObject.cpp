/*
 * Holds a rectangle with four corner radii, a corner style and a lock that keeps the radii equal,
 * and builds its outline. While the lock is on, a radius setter passes its new value to the other
 * three through setOtherRadii(), and the setters' check for an unchanged value ends that mutual
 * recursion. Creation and loading write the fields directly and so bypass the spreading, while
 * copying and taking over settings use the setters and depend on their order. The radii are stored
 * as given; only the outline limits them to the size at hand.
 */
#include "core/objects/MNRectObject.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

// A radius read from a file: anything that is not a finite number reads as 0.
double decodedRadius(platform::KeyedUnarchiver& coder, const char* key)
{
    // The value is read as a float, the width in which encodeWithCoder() writes it.
    const float value = coder.decodeFloat(key);
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

// The stroke allowance: the stroke width limited to half of each side, in stroke mode only.
float strokeAllowance(std::int32_t pathMode, float width, platform::Size size)
{
    if (pathMode != MNBaseConfigureablePathBasedRectObject::kPathModeStroke)
        return 0.0f;
    // Halving keeps a wide stroke from using up the shape: width 10 on a 100 x 12 mask gives
    // min(10, 50, 6) = 6, which leaves an inset frame 6 high.
    return std::min({width, static_cast<float>(size.width / 2), static_cast<float>(size.height / 2)});
}
} // namespace

// The settings are listed by hand here, unlike in shapes with a parameter list. A new one also has
// to be added to creation, copy(), both archive methods and the method that takes over settings
// from another rectangle. canAdjustEdgesInCurrentEdgeMode is registered with a getter only,
// because it is derived and cannot be set.
const platform::ClassInfo& MNRectObject::classInfo()
{
    using O = MNRectObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNRectObject", MNBaseConfigureablePathBasedRectObject::classInfo())
            .supportsSecureCoding()
            .property("lockEdgesToSameValue", &O::lockEdgesToSameValue, &O::setLockEdgesToSameValue)
            .property("edgeRadius_leftTop", &O::edgeRadius_leftTop, &O::setEdgeRadius_leftTop)
            .property("edgeRadius_leftBottom", &O::edgeRadius_leftBottom, &O::setEdgeRadius_leftBottom)
            .property("edgeRadius_rightTop", &O::edgeRadius_rightTop, &O::setEdgeRadius_rightTop)
            .property("edgeRadius_rightBottom", &O::edgeRadius_rightBottom, &O::setEdgeRadius_rightBottom)
            .property("edgeMode", &O::edgeMode, &O::setEdgeMode)
            .property("canAdjustEdgesInCurrentEdgeMode", &O::canAdjustEdgesInCurrentEdgeMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRectObject)

void MNRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                          std::optional<std::string> uniqueIdentifier)
{
    MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        container, std::move(uniqueIdentifier));
    // Fields are set directly, so creation records no undo steps and does not run the lock's
    // spreading.
    m_lockEdgesToSameValue = true;
    m_edgeRadius_leftTop = m_edgeRadius_leftBottom = m_edgeRadius_rightTop = m_edgeRadius_rightBottom = kDefaultEdgeRadius;
    m_edgeMode = EdgeModeRound;
}

std::shared_ptr<platform::Object> MNRectObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNRectObject>(MNBaseConfigureablePathBasedRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    // The lock goes first. If the source is unlocked with radii 10, 20, 30 and 40 and the copy
    // were still locked, each setter would overwrite the other three and the copy would end with
    // 40 everywhere.
    made->setLockEdgesToSameValue(m_lockEdgesToSameValue);
    made->setEdgeRadius_leftTop(m_edgeRadius_leftTop);
    made->setEdgeRadius_leftBottom(m_edgeRadius_leftBottom);
    made->setEdgeRadius_rightTop(m_edgeRadius_rightTop);
    made->setEdgeRadius_rightBottom(m_edgeRadius_rightBottom);
    made->setEdgeMode(m_edgeMode);
    made->endCopyWithZone();
    return made;
}

void MNRectObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
    coder.encodeBool(m_lockEdgesToSameValue, "lockEdgesToSameValue");
    // The radii are narrowed to float, so 0.1 comes back as about 0.1000000015. The old single key
    // is not written, so a file saved here is read through the branch for four radii.
    coder.encodeFloat(static_cast<float>(m_edgeRadius_leftTop), "edgeRadius_leftTop");
    coder.encodeFloat(static_cast<float>(m_edgeRadius_leftBottom), "edgeRadius_leftBottom");
    coder.encodeFloat(static_cast<float>(m_edgeRadius_rightBottom), "edgeRadius_rightBottom");
    coder.encodeFloat(static_cast<float>(m_edgeRadius_rightTop), "edgeRadius_rightTop");
    coder.encodeInt32(m_edgeMode, "edgeMode");
}

void MNRectObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
    // The presence of the old key alone decides: when it is there, the four separate radii and the
    // lock are not read, even if the archive holds them.
    if (coder.containsValueForKey("edgeRadius")) {
        // The retired single radius: the lock keeps its creation default.
        const double radius = decodedRadius(coder, "edgeRadius");
        m_edgeRadius_leftTop = m_edgeRadius_leftBottom = m_edgeRadius_rightTop = m_edgeRadius_rightBottom = radius;
    } else {
        // Direct assignment matters here: through the setters, a lock just read as on would let
        // each radius overwrite those read before it.
        m_lockEdgesToSameValue = coder.decodeBool("lockEdgesToSameValue");
        m_edgeRadius_leftTop = decodedRadius(coder, "edgeRadius_leftTop");
        m_edgeRadius_leftBottom = decodedRadius(coder, "edgeRadius_leftBottom");
        m_edgeRadius_rightBottom = decodedRadius(coder, "edgeRadius_rightBottom");
        m_edgeRadius_rightTop = decodedRadius(coder, "edgeRadius_rightTop");
    }
    // The number is kept unchecked, so an unknown style survives loading and saving again even
    // though it draws nothing.
    m_edgeMode = coder.decodeInt32("edgeMode");
    readRetiredLineWidth(coder);
}

// --- Parameters -----------------------------------------------------------------------------------

void MNRectObject::setOtherRadii(double radius, double MNRectObject::*except)
{
    // Each call may spread further in turn. With all radii at 10 and the lock on, setting the left
    // top to 20 reaches the left bottom, which reaches the right top, which reaches the right
    // bottom; after that each call finds 20 already stored and returns.
    if (except != &MNRectObject::m_edgeRadius_leftTop)
        setEdgeRadius_leftTop(radius);
    if (except != &MNRectObject::m_edgeRadius_leftBottom)
        setEdgeRadius_leftBottom(radius);
    if (except != &MNRectObject::m_edgeRadius_rightTop)
        setEdgeRadius_rightTop(radius);
    if (except != &MNRectObject::m_edgeRadius_rightBottom)
        setEdgeRadius_rightBottom(radius);
}

void MNRectObject::setEdgeRadius_leftTop(double radius)
{
    // An unchanged radius neither records anything nor spreads through the lock.
    if (!(m_edgeRadius_leftTop < radius || m_edgeRadius_leftTop > radius))
        return;
    changeValue(m_edgeRadius_leftTop, radius, "edgeRadius_leftTop", &MNRectObject::setEdgeRadius_leftTop,
                ReportedAsFloat{}, MarksDirty::Content);
    // Must follow the change above: the other setters call back here, and only the stored new
    // value stops them.
    if (m_lockEdgesToSameValue)
        setOtherRadii(radius, &MNRectObject::m_edgeRadius_leftTop);
}

void MNRectObject::setEdgeRadius_leftBottom(double radius)
{
    // An unchanged radius neither records anything nor spreads through the lock.
    if (!(m_edgeRadius_leftBottom < radius || m_edgeRadius_leftBottom > radius))
        return;
    changeValue(m_edgeRadius_leftBottom, radius, "edgeRadius_leftBottom",
                &MNRectObject::setEdgeRadius_leftBottom, ReportedAsFloat{}, MarksDirty::Content);
    // When this call itself came from another corner's spreading, the corners already updated
    // return at once.
    if (m_lockEdgesToSameValue)
        setOtherRadii(radius, &MNRectObject::m_edgeRadius_leftBottom);
}

void MNRectObject::setEdgeRadius_rightTop(double radius)
{
    // An unchanged radius neither records anything nor spreads through the lock.
    if (!(m_edgeRadius_rightTop < radius || m_edgeRadius_rightTop > radius))
        return;
    changeValue(m_edgeRadius_rightTop, radius, "edgeRadius_rightTop", &MNRectObject::setEdgeRadius_rightTop,
                ReportedAsFloat{}, MarksDirty::Content);
    // Reads the lock after the change, so an unlocked rectangle alters this corner alone.
    if (m_lockEdgesToSameValue)
        setOtherRadii(radius, &MNRectObject::m_edgeRadius_rightTop);
}

void MNRectObject::setEdgeRadius_rightBottom(double radius)
{
    // An unchanged radius neither records anything nor spreads through the lock.
    if (!(m_edgeRadius_rightBottom < radius || m_edgeRadius_rightBottom > radius))
        return;
    changeValue(m_edgeRadius_rightBottom, radius, "edgeRadius_rightBottom",
                &MNRectObject::setEdgeRadius_rightBottom, ReportedAsFloat{}, MarksDirty::Content);
    // Each corner changed by the spreading goes through changeValue() under its own key, not as
    // one combined change.
    if (m_lockEdgesToSameValue)
        setOtherRadii(radius, &MNRectObject::m_edgeRadius_rightBottom);
}

void MNRectObject::setLockEdgesToSameValue(bool lock)
{
    if (lock == m_lockEdgesToSameValue)
        return;
    // The lock is stored before the radii are aligned, so the setters below already spread their
    // value.
    changeValue(m_lockEdgesToSameValue, lock, "lockEdgesToSameValue", &MNRectObject::setLockEdgesToSameValue,
                Reported{}, MarksDirty::Content);
    if (lock) {
        // The left top radius wins. With 10, 20, 30 and 40 this first call already brings all four
        // to 10, and the next two do nothing. They are needed when the left bottom equals the left
        // top already, because the first call then returns without spreading.
        setEdgeRadius_leftBottom(m_edgeRadius_leftTop);
        setEdgeRadius_rightBottom(m_edgeRadius_leftTop);
        setEdgeRadius_rightTop(m_edgeRadius_leftTop);
        markContentAsDirty();
    }
}

void MNRectObject::setEdgeMode(std::int32_t mode)
{
    if (mode == m_edgeMode)
        return;
    {
        // The derived property changes together with the mode, so its announcement is opened
        // before the mode is written and closes at the end of this block. changeValue() is told to
        // mark nothing dirty; that is done once, after the block.
        platform::ChangeAnnouncement adjust(this, "canAdjustEdgesInCurrentEdgeMode");
        changeValue(m_edgeMode, mode, "edgeMode", &MNRectObject::setEdgeMode, Unreported{},
                    MarksDirty::Nothing);
    }
    markContentAsDirty();
}

void MNRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    // Another kind of object contributes only what the base has taken over above.
    auto rect = std::dynamic_pointer_cast<MNRectObject>(other);
    if (!rect)
        return;
    // As in copy(), the lock comes before the radii: a newly created rectangle is locked, and
    // separate values would otherwise overwrite one another.
    setLockEdgesToSameValue(rect->lockEdgesToSameValue());
    setEdgeRadius_leftTop(rect->edgeRadius_leftTop());
    setEdgeRadius_leftBottom(rect->edgeRadius_leftBottom());
    setEdgeRadius_rightTop(rect->edgeRadius_rightTop());
    setEdgeRadius_rightBottom(rect->edgeRadius_rightBottom());
    setEdgeMode(rect->edgeMode());
}

// --- Outline --------------------------------------------------------------------------------------

std::shared_ptr<MNPathDescriptor>
MNRectObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                const OptionalTransform&) const
{
    const float g = strokeAllowance(pathMode(), strokeLineWidth(), size);
    // A stroke is centred on its path, so moving the outline in by half the width keeps the outer
    // half within the mask.
    const float halfG = g / 2.0f;
    const double ex = size.width / 2 - halfG - 0.05f;
    const double ey = size.height / 2 - halfG - 0.05f;
    // The largest radius stays 0.05 under half of the inset frame's shorter side, so two corners
    // on one side do not meet. For a 100 x 60 mask with a stroke of 4 the frame is 96 x 56 and the
    // limit 27.95: a radius of 40 is cut to 27.95, while 10 stays.
    const double limit = std::min(ex, ey);
    // Only the local values are cut; the stored radii stay, so a shape that is enlarged again gets
    // its full corners back.
    auto limited = [limit](double radius) { return std::min(static_cast<double>(static_cast<float>(radius)), limit); };
    const double a = limited(m_edgeRadius_leftTop);
    const double b = limited(m_edgeRadius_leftBottom);
    const double c = limited(m_edgeRadius_rightTop);
    const double d = limited(m_edgeRadius_rightBottom);
    const double x0 = halfG, y0 = halfG;
    const double x1 = size.width - halfG, y1 = size.height - halfG;

    const platform::Rect frame(x0, y0, x1 - x0, y1 - y0);
    const float lt = static_cast<float>(a), lb = static_cast<float>(b), rt = static_cast<float>(c),
                rb = static_cast<float>(d);
    std::optional<platform::Path> outline;
    // The four cornered styles take the same frame and the same radii in the order left top, left
    // bottom, right top, right bottom, and differ only in the helper that draws the corners. No
    // transform is passed, since the frame is already in mask coordinates.
    switch (m_edgeMode) {
    case EdgeModeRound:
        outline = HVPathsHelper::
            roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                frame, lt, lb, rt, rb, nullptr);
        break;
    case EdgeModeInvertedRound:
        outline = HVPathsHelper::
            invertedRoundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                frame, lt, lb, rt, rb, nullptr);
        break;
    case EdgeModeStraight:
        outline = HVPathsHelper::
            straightEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                frame, lt, lb, rt, rb, nullptr);
        break;
    case EdgeModeInvertedStraight:
        outline = HVPathsHelper::
            straightInnerEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
                frame, lt, lb, rt, rb, nullptr);
        break;
    // The radii play no part here: four points give three sides, and closing the path adds the
    // last.
    case EdgeModeNone: {
        const Point corners[] = {Point(x0, y1), Point(x1, y1), Point(x1, y0), Point(x0, y0)};
        platform::MutablePath path;
        path.addLines(corners, 4);
        path.close();
        outline = path.path();
        break;
    }
    default:
        // A corner style this system does not know draws nothing.
        return configuredDescriptorWithPath(std::nullopt);
    }
    auto descriptor = configuredDescriptorWithPath(outline);
    // The stroke must have the width that the inset was computed from, which may be less than
    // strokeLineWidth(); outside stroke mode it is 0.
    descriptor->setStrokeLineWidth(g);
    return descriptor;
}

// --- Inspector ------------------------------------------------------------------------------------

platform::ValueArray MNRectObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseConfigureablePathBasedRectObject::customPropertyEditDictionaries();

    platform::ValueArray border;
    platform::ValueDictionary mode = editor(Editors::kPopUpValueEditor, "edgeMode", "_EdgeMode");
    // The titles stand in the same order as the cases of the outline's switch; keep the two in
    // step when adding a style.
    mode[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles(
        {"_MNImageObject_EdgeMode_Round", "_MNImageObject_EdgeMode_InvertedRound", "_MNImageObject_EdgeMode_Straight",
         "_MNImageObject_EdgeMode_InvertedStraight", "_MNImageObject_EdgeMode_None"}));
    mode[Keys::kIsAnimateable] = false;
    border.emplace_back(std::move(mode));

    platform::ValueDictionary lock =
        editor(Editors::kBoolValueEditor, "lockEdgesToSameValue", "_AllEdgeRadiusValuesAreLockedTogether");
    lock[Keys::kHasAdditionalSpacingToPrevious] = true;
    // This row and the radius sliders below are enabled through the derived property, which
    // setEdgeMode() announces whenever the style changes.
    lock[Keys::kValueEnabledKey] = "canAdjustEdgesInCurrentEdgeMode";
    border.emplace_back(std::move(lock));

    const std::pair<const char*, const char*> radii[] = {{"edgeRadius_leftTop", "_EdgeRadius_LeftTop"},
                                                         {"edgeRadius_leftBottom", "_EdgeRadius_LeftBottom"},
                                                         {"edgeRadius_rightTop", "_EdgeRadius_RightTop"},
                                                         {"edgeRadius_rightBottom", "_EdgeRadius_RightBottom"}};
    // Pairs each property key with its text key, so the four sliders differ in nothing else. The
    // range of 0 to 100 binds the slider only: the setters accept larger radii, and the outline
    // cuts them to fit.
    for (const auto& [key, text] : radii) {
        platform::ValueDictionary row = slider(key, text, 0, 100);
        row[Keys::kValueEnabledKey] = "canAdjustEdgesInCurrentEdgeMode";
        row[Keys::kUsageIdentifier] = "Length";
        border.emplace_back(std::move(row));
    }
    // The identifier "Border" is what appendRowsToGroup() would look for to add rows to this
    // group.
    list.emplace_back(group("_BorderHeadline", "Border", 1, std::move(border)));
    // The rectangle has no rows of its own for the path section, so the inherited helper is given
    // an empty list.
    list.emplace_back(pathSectionGroupWithRows({}, 0));
    return list;
}

std::string MNRectObject::displayName() const
{
    return localized("_RectDisplayName");
}
