/*
 * Holds one letter's user transform and applies it to the outline the layout supplies, giving
 * transformed paths, boxes and positions. Undoable setters go through changeValue, which registers
 * the inverse step, brackets the store with the change manager's two reports and then calls update
 * on the container. Managers, timeline parents and the letters transform are looked up through a
 * weak reference to the container, so each lookup has a fallback for when it is gone. Decoding and
 * copying write the fields directly and so bypass undo, reports and updates. The geometry methods
 * read the outline without altering it.
 */
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObjectSharedParts.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {
// Atomic, so letters made on different threads still get different numbers. Copies and decoded
// letters draw a new one too, because the number comes from the constructor.
std::atomic<std::int64_t> g_nextLetterNumber{1};

constexpr double kLimit = MNTextContainerLetter::kMaximumOffsetOrRotation;

// The setters' rule: below the limit or not a number gives the lower limit.
double clampedBySetter(double value)
{
    // Comparisons with NaN are false, so std::clamp would let it through; it has to be caught
    // first.
    if (std::isnan(value))
        return -kLimit;
    return std::clamp(value, -kLimit, kLimit);
}

// Decoded values: a value that is not a number becomes the neutral one instead.
double clampedDecoded(double value, double neutral, double limit = kLimit)
{
    // Neutral is 1 for scalings and 0 for the other values, so a NaN scaling leaves the letter at
    // its own size instead of collapsing it.
    if (std::isnan(value))
        return neutral;
    return std::clamp(value, -limit, limit);
}

// Floats compare as unchanged when equal or unordered.
bool sameFloat(float a, float b)
{
    // A float setter given NaN therefore returns before storing it. The NaN branch of
    // clampedBySetter is reached only from the offset setter, which compares with plain ==.
    return a == b || std::isnan(a) || std::isnan(b);
}

std::string localized(const char* key)
{
    // With no bundle the raw key is returned, so callers still get text to build on.
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

platform::Point boxCenter(const platform::Rect& box)
{
    return platform::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

// A missing path and an empty one count alike; after true the optional may be dereferenced.
bool hasOutline(const std::optional<platform::Path>& path)
{
    return path && !path->isEmpty();
}
} // namespace

using MNTextObjectSharedParts::utf16FromUTF8;
using MNTextObjectSharedParts::utf8FromUTF16;

const platform::ClassInfo& MNTextContainerLetter::classInfo()
{
    using L = MNTextContainerLetter;
    // Built on the first call and kept for the life of the program. The names of the writable
    // properties repeat the keys the setters pass to changeValue, so a rename has to be made in
    // both places. The last three have a getter only.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<L>("MNTextContainerLetter", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("offset", &L::offset, &L::setOffset)
            .property("rotation", &L::rotation, &L::setRotation)
            .property("scalingX", &L::scalingX, &L::setScalingX)
            .property("scalingY", &L::scalingY, &L::setScalingY)
            .property("shearX", &L::shearX, &L::setShearX)
            .property("shearY", &L::shearY, &L::setShearY)
            .property("pathOffset", &L::pathOffset, &L::setPathOffset)
            .property("pathOffsetJoinMode", &L::pathOffsetJoinMode, &L::setPathOffsetJoinMode)
            .property("enabled", &L::enabled, &L::setEnabled)
            .property("isEmptyLetter", &L::isEmptyLetter)
            .property("canEditLetterProperties", &L::canEditLetterProperties)
            .property("letterDescription", &L::letterDescription)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextContainerLetter)

MNTextContainerLetter::MNTextContainerLetter() : m_letterNumber(g_nextLetterNumber.fetch_add(1)) {}
MNTextContainerLetter::~MNTextContainerLetter() = default;

std::shared_ptr<MNTextContainerLetter>
MNTextContainerLetter::create(const std::shared_ptr<MNTextContainer>& container)
{
    auto letter = std::make_shared<MNTextContainerLetter>();
    letter->initWithTextContainer(container);
    return letter;
}

void MNTextContainerLetter::initWithTextContainer(const std::shared_ptr<MNTextContainer>& container)
{
    // Held weakly: the letter does not keep its container alive, and a null container is a valid
    // state.
    m_textContainer = container;
}

std::shared_ptr<platform::Object> MNTextContainerLetter::copy() const
{
    // The copy gets its own letter number from the constructor. Writing the fields directly skips
    // the setters' undo steps and announcements.
    auto made = create(nullptr);
    made->m_offset = m_offset;
    made->m_rotation = m_rotation;
    made->m_scalingX = m_scalingX;
    made->m_scalingY = m_scalingY;
    made->m_shearX = m_shearX;
    made->m_shearY = m_shearY;
    made->m_pathOffset = m_pathOffset;
    made->m_pathOffsetJoinMode = m_pathOffsetJoinMode;
    made->m_enabled = m_enabled;
    made->m_letterPath = m_letterPath;
    made->m_isEmptyLetter = m_isEmptyLetter;
    made->m_letter = m_letter;
    made->m_letterBaselineOffset = m_letterBaselineOffset;
    made->m_letterOffsetToPrevious = m_letterOffsetToPrevious;
    made->m_letterOffsetToFirst = m_letterOffsetToFirst;
    return made;
}

void MNTextContainerLetter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The archive holds the container and the user's values. The outline and the layout fields are
    // left out, so a decoded letter has no outline until setLetterPath is called.
    if (auto container = textContainer())
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(container)),
                           "textContainer");
    coder.encodeFloat(m_rotation, "rotation");
    coder.encodePoint(m_offset, "offset");
    coder.encodeFloat(m_scalingX, "scalingX");
    coder.encodeFloat(m_scalingY, "scalingY");
    coder.encodeFloat(m_shearX, "shearX");
    coder.encodeFloat(m_shearY, "shearY");
    coder.encodeFloat(m_pathOffset, "pathOffset");
    coder.encodeInt32(m_pathOffsetJoinMode, "pathOffsetJoinMode");
    coder.encodeBool(m_enabled, "enabled");
}

void MNTextContainerLetter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Only a weak reference is stored, so the decoded container needs another owner to outlive
    // this call.
    m_textContainer = coder.decodeObjectOfClass<MNTextContainer>("textContainer");
    // A file can hold anything here: the values the setters would never store are brought
    // inside their limits, and numbers that are not numbers become neutral.
    m_rotation = static_cast<float>(clampedDecoded(coder.decodeFloat("rotation"), 0));
    // Each coordinate is checked by itself: (NaN, 25000) becomes (0, 10000).
    const platform::Point offset = coder.decodePoint("offset");
    m_offset = platform::Point(clampedDecoded(offset.x, 0), clampedDecoded(offset.y, 0));
    // NaN becomes 1 and infinity 10000, while zero and negative scalings pass unchanged.
    m_scalingX = static_cast<float>(clampedDecoded(coder.decodeFloat("scalingX"), 1));
    m_scalingY = static_cast<float>(clampedDecoded(coder.decodeFloat("scalingY"), 1));
    m_shearX = static_cast<float>(clampedDecoded(coder.decodeFloat("shearX"), 0));
    m_shearY = static_cast<float>(clampedDecoded(coder.decodeFloat("shearY"), 0));
    m_pathOffset = static_cast<float>(clampedDecoded(coder.decodeFloat("pathOffset"), 0));
    // Values outside the range go to the nearest end: -1 becomes 0 and 7 becomes 2.
    m_pathOffsetJoinMode = std::clamp(coder.decodeInt32("pathOffsetJoinMode"), 0, 2);
    // An archive without the key gives an enabled letter, the same default as the field.
    m_enabled = coder.containsValueForKey("enabled") ? coder.decodeBool("enabled") : true;
}

void MNTextContainerLetter::teardown()
{
    // From here on the manager lookups return null, so a setter called later stores without undo
    // or reports.
    m_textContainer.reset();
    MNTimelineAnimateableObject::teardown();
}

// --- Managers and timeline ------------------------------------------------------------------------

std::shared_ptr<MNObjectsChangeManager> MNTextContainerLetter::changeManager() const
{
    // Locking into a local keeps the container alive for the whole call; the other lookups below
    // do the same.
    auto container = textContainer();
    return container ? container->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNTextContainerLetter::undoManager() const
{
    auto container = textContainer();
    return container ? container->undoManager() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNTextContainerLetter::objectToGroupByInTimeline()
{
    // The letter forms no timeline group of its own but joins the one its container belongs to.
    auto container = textContainer();
    return container ? container->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNTextContainerLetter::superObjectForAnimation() const
{
    // This is the container's super object, not the container itself, so letter and container
    // share one parent.
    auto container = textContainer();
    return container ? container->superObjectForAnimation() : nullptr;
}

std::string MNTextContainerLetter::displayNameInTimeline() const
{
    return localized("_TextContainerLetter") + " '" + utf8FromUTF16(m_letter) + "'";
}

std::string MNTextContainerLetter::letterDescription() const
{
    // A lone line break gets a name of its own, since inserting it in the format would put a break
    // inside the label. A carriage return and line feed pair has size 2 and takes the normal path.
    if (m_letter.size() == 1 &&
        (m_letter[0] == u'\n' || m_letter[0] == u'\r' || m_letter[0] == 0x85 || m_letter[0] == 0x2028 ||
         m_letter[0] == 0x2029 || m_letter[0] == 0x0B || m_letter[0] == 0x0C))
        return localized("_Linebreak");
    std::string format = localized("_MNTextContainerLetter_LetterDescription");
    const std::string text = utf8FromUTF16(m_letter);
    // Only the first placeholder is filled. A format without one is returned as it stands, which
    // also happens when the bundle is missing and the format is the bare key.
    if (auto at = format.find("%@"); at != std::string::npos)
        format.replace(at, 2, text);
    return format;
}

// --- Setters --------------------------------------------------------------------------------------

template <class V, class S>
void MNTextContainerLetter::changeValue(V& field, V value, const char* key, S setter)
{
    // Taken before the store because field refers to the member itself; the undo step and the
    // first report both need the old value.
    const V old = field;
    // Undo runs the public setter, which comes back through this method and so registers the
    // opposite step, reports the change and updates the container like any other edit.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old, setter](MNTextContainerLetter& l) { (l.*setter)(old); });
    auto manager = changeManager();
    // This runs even without a manager, and shared_from_this throws for an object no shared_ptr
    // owns. Letters must therefore be made through create or make_shared before a setter changes
    // anything.
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    auto box = [](V v) {
        // The join mode is reported as a float, so mode 2 reaches the manager as 2.0.
        if constexpr (std::is_same_v<V, std::int32_t>)
            return platform::Value(static_cast<float>(v));
        else
            return platform::Value(v);
    };
    // The order matters to a manager that reads the letter: during this report it still finds the
    // old value, during the second one the new value.
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, key, box(old));
    {
        // The block confines the announcement to the store: it is destroyed before the second
        // report and before update, which makes an announcement of its own.
        platform::ChangeAnnouncement announce(this, key);
        field = value;
    }
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, key, box(value));
    update();
}

void MNTextContainerLetter::setOffset(platform::Point offset)
{
    setOffsetClampToReasonableValues(offset, true);
}

void MNTextContainerLetter::setOffsetClampToReasonableValues(platform::Point offset, bool clamp)
{
    // A NaN coordinate is never equal, so it passes this test, and the clamp then turns it into
    // -10000.
    if (offset.x == m_offset.x && offset.y == m_offset.y)
        return;
    if (clamp)
        offset = platform::Point(clampedBySetter(offset.x), clampedBySetter(offset.y));
    // The undo step can pass back only the old value, so it uses the setter with one argument
    // rather than this method.
    void (MNTextContainerLetter::*setter)(platform::Point) = &MNTextContainerLetter::setOffset;
    changeValue(m_offset, offset, "offset", setter);
}

void MNTextContainerLetter::setRotation(float rotation)
{
    if (sameFloat(rotation, m_rotation))
        return;
    // The angle is limited but not wrapped: 370 is stored as 370, not 10, and 12000 as 10000.
    changeValue(m_rotation, static_cast<float>(clampedBySetter(rotation)), "rotation",
                &MNTextContainerLetter::setRotation);
}

void MNTextContainerLetter::setScalingX(float scaling)
{
    if (sameFloat(scaling, m_scalingX))
        return;
    // Stored as given, so -1 is allowed and mirrors the letter left to right about the centre of
    // its box.
    changeValue(m_scalingX, scaling, "scalingX", &MNTextContainerLetter::setScalingX);
}

void MNTextContainerLetter::setScalingY(float scaling)
{
    if (sameFloat(scaling, m_scalingY))
        return;
    changeValue(m_scalingY, scaling, "scalingY", &MNTextContainerLetter::setScalingY);
}

void MNTextContainerLetter::setShearX(float shear)
{
    if (sameFloat(shear, m_shearX))
        return;
    changeValue(m_shearX, shear, "shearX", &MNTextContainerLetter::setShearX);
}

void MNTextContainerLetter::setShearY(float shear)
{
    if (sameFloat(shear, m_shearY))
        return;
    changeValue(m_shearY, shear, "shearY", &MNTextContainerLetter::setShearY);
}

void MNTextContainerLetter::setPathOffset(float offset)
{
    if (sameFloat(offset, m_pathOffset))
        return;
    changeValue(m_pathOffset, offset, "pathOffset", &MNTextContainerLetter::setPathOffset);
}

void MNTextContainerLetter::setPathOffsetJoinMode(std::int32_t mode)
{
    if (mode == m_pathOffsetJoinMode)
        return;
    changeValue(m_pathOffsetJoinMode, mode, "pathOffsetJoinMode",
                &MNTextContainerLetter::setPathOffsetJoinMode);
}

void MNTextContainerLetter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // The letter's path and box methods ignore this flag and still return the outline when it is
    // false; leaving a disabled letter out is up to the caller.
    changeValue(m_enabled, enabled, "enabled", &MNTextContainerLetter::setEnabled);
}

void MNTextContainerLetter::setIsEmptyLetter(bool empty)
{
    if (empty == m_isEmptyLetter)
        return;
    // Both keys are announced around the store because canEditLetterProperties is computed from
    // this field. There is no undo step and no update, so setting it does not make the container
    // update again.
    platform::ChangeAnnouncement announce(this, "isEmptyLetter");
    platform::ChangeAnnouncement derived(this, "canEditLetterProperties");
    m_isEmptyLetter = empty;
}

void MNTextContainerLetter::update()
{
    if (auto container = textContainer())
        container->update();
    // Nothing is stored in this scope: the preview is drawn on request, so observers only need to
    // hear that an earlier picture is out of date.
    platform::ChangeAnnouncement announce(this, "previewImage");
}

void MNTextContainerLetter::resetTransformProperties()
{
    // Each differing value goes through its own setter. A letter with three altered values
    // registers three undo steps and updates the container three times; an unaltered one does
    // nothing.
    if (m_offset.x != 0 || m_offset.y != 0)
        setOffset(platform::Point());
    if (m_scalingX != 1)
        setScalingX(1);
    if (m_scalingY != 1)
        setScalingY(1);
    if (m_rotation != 0)
        setRotation(0);
    if (m_shearX != 0)
        setShearX(0);
    if (m_shearY != 0)
        setShearY(0);
    if (m_pathOffset != 0)
        setPathOffset(0);
    if (m_pathOffsetJoinMode != 0)
        setPathOffsetJoinMode(0);
}

// --- Geometry -------------------------------------------------------------------------------------

platform::AffineTransform MNTextContainerLetter::transformToUseFromUntransformedToTransformedPathForPath(
    const platform::Path& path) const
{
    // Shear, scaling and rotation act about this point, which is moved to the origin first and
    // back at the end. An empty path has no box to centre on, so the origin is used.
    const platform::Point c = path.isEmpty() ? platform::Point() : boxCenter(path.boundingBox());
    // With a value of 0.5 here the point (10, 0) goes to (10, 5): y grows with x.
    const platform::AffineTransform shearY{1, static_cast<double>(m_shearY), 0, 1, 0, 0};
    const platform::AffineTransform shearX{1, 0, static_cast<double>(m_shearX), 1, 0, 0};
    // Degrees become a share of a full turn and then radians: 90 gives 0.25 and so half of pi.
    const double radians = static_cast<double>(m_rotation * (1.0f / 360.0f)) * 2.0 * std::numbers::pi;
    platform::AffineTransform t = platform::transformMakeTranslation(-c.x, -c.y);
    // Each call appends, so the steps take effect in the order written, and that order matters.
    // With scalingX 2 and a rotation of 90, (1, 0) goes to (2, 0) and then (0, 2); rotating first
    // would end at (0, 1).
    t = platform::transformConcat(t, shearY);
    t = platform::transformConcat(t, shearX);
    t = platform::transformConcat(t, platform::transformMakeScale(m_scalingX, m_scalingY));
    t = platform::transformConcat(t, platform::transformMakeRotation(radians));
    // The offset is added after scaling and rotation, so an offset of 5 moves the letter by 5
    // whatever its size or angle.
    return platform::transformConcat(t,
                                     platform::transformMakeTranslation(c.x + m_offset.x, c.y + m_offset.y));
}

platform::Path MNTextContainerLetter::createTransformedLetterPathWithAdditionalTransform(
    const OptionalTransform& transform) const
{
    if (!hasOutline(m_letterPath))
        return platform::Path();
    // Computed from the stored outline, before any outline offset, so growing the outline does not
    // shift the centre the letter turns about.
    platform::AffineTransform t = transformToUseFromUntransformedToTransformedPathForPath(*m_letterPath);
    if (transform)
        t = platform::transformConcat(t, *transform);
    platform::Path source = *m_letterPath;
    // The outline offset is applied before the transform and is scaled with the letter: an offset
    // of 2 under a uniform scaling of 3 shows as 6. Curves are flattened to line segments before
    // they are offset.
    if (m_pathOffset != 0) {
        const platform::Path flat = HVPathsHelper::flattenedPathWithFlatness(*m_letterPath, 0.1f);
        platform::Path grown =
            HVPathsHelper::offsetPathByDeltaWithPathJoinMode(flat, m_pathOffset, m_pathOffsetJoinMode);
        // If offsetting leaves nothing, the stored outline is used, so the letter does not vanish.
        if (!grown.isEmpty())
            source = grown;
    }
    return source.copyByTransforming(t);
}

platform::Rect MNTextContainerLetter::transformedLetterBoundingBoxWithAdditionalTransform(
    const OptionalTransform& transform) const
{
    // Measured on the finished path, so it includes the outline offset, which the four corners of
    // transformedLetterBoxWithAdditionalTransform leave out.
    const platform::Path path = createTransformedLetterPathWithAdditionalTransform(transform);
    return path.isEmpty() ? platform::Rect() : path.boundingBox();
}

platform::Rect MNTextContainerLetter::untransformedLetterBoundingBox() const
{
    return hasOutline(m_letterPath) ? m_letterPath->boundingBox() : platform::Rect();
}

std::optional<std::vector<platform::Point>>
MNTextContainerLetter::transformedLetterBoxWithAdditionalTransform(const OptionalTransform& transform) const
{
    if (!hasOutline(m_letterPath))
        return std::nullopt;
    const platform::Rect b = m_letterPath->boundingBox();
    // Every caller passes none; an extra transform follows the letter's own.
    platform::AffineTransform t = transformToUseFromUntransformedToTransformedPathForPath(*m_letterPath);
    if (transform)
        t = platform::transformConcat(t, *transform);
    const double x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    // Neighbouring points share an edge, so joining them in order draws the box, slanted if the
    // letter is rotated or sheared.
    return std::vector<platform::Point>{
        platform::pointApplyTransform({x, y}, t), platform::pointApplyTransform({x + w, y}, t),
        platform::pointApplyTransform({x + w, y + h}, t), platform::pointApplyTransform({x, y + h}, t)};
}

platform::AffineTransform MNTextContainerLetter::lettersTransform() const
{
    auto container = textContainer();
    return container ? container->lettersTransform() : MNTextContainer::kNoLettersTransform;
}

platform::Point MNTextContainerLetter::centerPositionInObjectsContainer() const
{
    // Shear, scaling and rotation act about the centre and leave it in place, so adding the offset
    // is enough to find where it ends up.
    const platform::Point c = boxCenter(untransformedLetterBoundingBox());
    return platform::pointApplyTransform(platform::Point(c.x + m_offset.x, c.y + m_offset.y),
                                         lettersTransform());
}

void MNTextContainerLetter::setCenterPositionInObjectsContainer(platform::Point point)
{
    const platform::Point c = boxCenter(untransformedLetterBoundingBox());
    // The point is taken back into letter coordinates, where the offset is the distance from the
    // untransformed centre. With a centre of (2, 3) and a local point of (12, 8) it becomes (10,
    // 5).
    const platform::Point local =
        platform::pointApplyTransform(point, platform::transformInvert(lettersTransform()));
    setOffset(platform::Point(local.x - c.x, local.y - c.y));
}

void MNTextContainerLetter::
    setBottomPointOfLetterToPositionInObjectsContainerWithRotationAdditionalDistanceAtBottom(
        platform::Point point, double rotation, double distance)
{
    const platform::Rect box = untransformedLetterBoundingBox();
    const platform::Point c = boxCenter(box);
    // The distance from the target point up to the letter's centre: a baseline offset of 1, a
    // height of 10 and an extra distance of 2 give 8.
    const double d = m_letterBaselineOffset + box.size.height / 2 + distance;
    // The step from the point to the centre turns with the letter. With d at 8 it is (0, 8)
    // unrotated and (-8, 0) at 90 degrees.
    platform::Point v(0, d);
    if (rotation != 0) {
        const double r = rotation * std::numbers::pi / 180.0;
        v = platform::Point(-d * std::sin(r), d * std::cos(r));
    }
    const platform::Point local =
        platform::pointApplyTransform(point, platform::transformInvert(lettersTransform()));
    // Not clamped, because a limited offset would pull the letter away from the requested point.
    setOffsetClampToReasonableValues(platform::Point(local.x - c.x + v.x, local.y - c.y + v.y), false);
    // The letter turns about its centre, so storing the rotation after the offset does not move
    // the centre just placed.
    setRotation(static_cast<float>(rotation));
}
