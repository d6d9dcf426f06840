/*
 * Holds a clipart's outline and its drawing settings, and turns them into the mask, natural size,
 * icon and inspector rows. Nearly every reader goes through pathRef(), which takes the outline
 * lock and reads the library file on first need, so drawing, copying and archiving all see the
 * same loaded outline. m_pathRef, m_loadAttempted and m_tempFilePath change only under that lock,
 * which is not recursive and therefore is released before undo, announcements or other objects'
 * code can call back in. Setters register undo and mark content dirty, except the one for the file
 * path; decoding bypasses the setters and checks the numbers itself.
 */
#include "core/paths_text/MNPathClipartObject.h"

#include "core/objects/MNStrokeSettingSetters.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNClipartLibraryFolders.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Rect;
using platform::Size;

bool isKnownJoin(std::int32_t join)
{
    return join >= 0 && join <= 2;
}

// Gate for every rectangle that is later divided by or drawn into. Zero, negative, infinite and
// NaN sizes all fail, because a comparison with NaN is false. An outline that is one horizontal
// line has height 0 and so counts as having no area.
bool hasArea(const Rect& r)
{
    return !r.isNull() && r.size.width > 0 && r.size.height > 0 && std::isfinite(r.size.width)
           && std::isfinite(r.size.height) && std::isfinite(r.origin.x) && std::isfinite(r.origin.y);
}

platform::ValueArray names(std::initializer_list<const char*> list)
{
    platform::ValueArray out;
    for (const char* name : list)
        out.emplace_back(name);
    return out;
}

} // namespace

const platform::ClassInfo& MNPathClipartObject::classInfo()
{
    using O = MNPathClipartObject;
    // Built once, on the first call. The property names are also used as plain strings by the
    // inspector rows and the setters below, so renaming one means changing it in each place. The
    // two properties without a setter are computed and read-only.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNPathClipartObject", MNBaseClipartObject::classInfo())
            .supportsSecureCoding()
            .property("pathMode", &O::pathMode, &O::setPathMode)
            .property("strokeLineWidth", &O::strokeLineWidth, &O::setStrokeLineWidth)
            .property("lineJoin", &O::lineJoin, &O::setLineJoin)
            .property("preserveAspectRatio", &O::preserveAspectRatio, &O::setPreserveAspectRatio)
            .property("isInStrokePathMode", &O::isInStrokePathMode)
            .property("hasAnyContentToPreview", &O::hasAnyContentToPreview)
            .valueProperty("lineDashDescriptor", platform::Value::Kind::Object,
                           MNStrokeSettingSetters::lineDashDescriptorValue<O>,
                           MNStrokeSettingSetters::setLineDashDescriptorValue<O>)
            .valueProperty(
                "tempFilePath", platform::Value::Kind::String,
                [](const O& o) { return o.tempFilePath() ? platform::Value(*o.tempFilePath()) : platform::Value(); },
                [](O& o, const platform::Value& v) {
                    if (v.isNull()) {
                        o.setTempFilePath(std::nullopt);
                        return true;
                    }
                    // A value that is neither null nor a string is refused and leaves the stored
                    // path as it was.
                    const std::string* text = v.asString();
                    if (!text)
                        return false;
                    o.setTempFilePath(*text);
                    return true;
                })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathClipartObject)

MNPathClipartObject::MNPathClipartObject() = default;
MNPathClipartObject::~MNPathClipartObject() = default;

void MNPathClipartObject::initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> clipartPresetPath,
    std::optional<std::string> uniqueIdentifier)
{
    {
        // Only the path is stored here; the file is not touched. The inner scope ends the lock
        // before the initialiser runs, which would otherwise deadlock if anything in it asked for
        // the outline.
        std::lock_guard lock(m_outlineLock);
        m_tempFilePath = std::move(clipartPresetPath);
    }
    initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
}

// --- Outline ------------------------------------------------------------------------------------

void MNPathClipartObject::loadOutlineIfNeededLocked() const
{
    if (m_pathRef || m_loadAttempted || !m_tempFilePath)
        return;
    // Set before reading, so a file that fails is not tried again on every redraw.
    m_loadAttempted = true;
    // The path may come from a document or a pasteboard: only files of the clipart library
    // are read, never whatever file a stored path names.
    platform::Path outline;
    if (MNClipartLibraryFolders::isFileInsideClipartLibrary(*m_tempFilePath)) {
        if (auto bytes = platform::FileSystem::readFile(*m_tempFilePath, kMaximumClipartFileSize))
            outline = outlineFromClipartFileData(*bytes);
    }
    // After a failed load this holds an empty path, not none. Callers therefore test both
    // has-value and isEmpty() before they use the outline.
    m_pathRef = outline;
}

platform::Path MNPathClipartObject::outlineFromClipartFileData(const std::vector<std::uint8_t>& bytes)
{
    // Repeats the size limit for callers that hand over bytes without reading a file here. The
    // limit is 16 MiB (16777216 bytes), and data of exactly that size still passes.
    if (bytes.size() > kMaximumClipartFileSize)
        return platform::Path();
    return HVPathsHelper::pathRefFromData(bytes).path();
}

std::optional<platform::Path> MNPathClipartObject::pathRef() const
{
    // The first caller reads the file while holding the lock, so other threads asking meanwhile
    // wait and then get the same result instead of reading it twice.
    std::lock_guard lock(m_outlineLock);
    loadOutlineIfNeededLocked();
    return m_pathRef;
}

void MNPathClipartObject::setPathRef(std::optional<platform::Path> path)
{
    std::optional<platform::Path> old;
    {
        std::lock_guard lock(m_outlineLock);
        // Compares storage, not shape: an equal outline built separately counts as a change and
        // gets its own undo step. None replacing none returns before any file is read.
        if (m_pathRef.has_value() == path.has_value() && (!path || m_pathRef->isSameStorage(*path)))
            return;
        // The outline the user saw, loaded if it was still only a file path: undoing must not
        // load whatever preset the file path names by then.
        loadOutlineIfNeededLocked();
        old = m_pathRef;
    }
    if (auto undo = undoManagerForChanges()) {
        // Undo goes back through setPathRef(), so undoing registers the step that redoes it. The
        // file path is not part of the step and stays as it is.
        auto previous = MNPathDescriptor::create(old);
        undo->registerUndo(*this, [previous](MNPathClipartObject& o) { o.setPathRefFromPathDescriptor(previous); });
    }
    {
        // Declared before the lock, so it is destroyed after the lock is released. A listener that
        // then asks hasAnyContentToPreview() can take the lock itself.
        platform::ChangeAnnouncement announce(this, "hasAnyContentToPreview");
        std::lock_guard lock(m_outlineLock);
        m_pathRef = std::move(path);
        // Marks even a cleared outline as settled; without this the next pathRef() would load the
        // file again and bring the outline back.
        m_loadAttempted = true;
    }
    markContentAsDirty();
}

void MNPathClipartObject::setPathRefFromPathDescriptor(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    // A null descriptor clears the outline.
    setPathRef(descriptor ? descriptor->pathRef() : std::nullopt);
}

std::optional<std::string> MNPathClipartObject::tempFilePath() const
{
    std::lock_guard lock(m_outlineLock);
    return m_tempFilePath;
}

void MNPathClipartObject::setTempFilePath(std::optional<std::string> path)
{
    std::lock_guard lock(m_outlineLock);
    if (path == m_tempFilePath)
        return;
    m_tempFilePath = std::move(path);
    // A clipart still without outline loads from the new file.
    if (!m_pathRef)
        m_loadAttempted = false;
}

// --- Settings -----------------------------------------------------------------------------------

void MNPathClipartObject::setPathMode(std::int32_t mode)
{
    MNStrokeSettingSetters::setPathMode(*this, undoManagerForChanges(), m_pathMode, mode);
}

void MNPathClipartObject::setStrokeLineWidth(float width)
{
    // The setter hands itself over along with the property name, so that undo can restore the
    // former width by the same route. The other changeValue() settings follow this pattern.
    changeValue(m_strokeLineWidth, width, "strokeLineWidth", &MNPathClipartObject::setStrokeLineWidth,
                Reported{}, MarksDirty::Content);
}

void MNPathClipartObject::setLineJoin(std::int32_t join)
{
    changeValue(m_lineJoin, join, "lineJoin", &MNPathClipartObject::setLineJoin, Reported{},
                MarksDirty::Content);
}

void MNPathClipartObject::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    MNStrokeSettingSetters::setLineDashDescriptor(*this, undoManagerForChanges(), m_lineDashDescriptor, descriptor);
}

void MNPathClipartObject::setPreserveAspectRatio(bool yes)
{
    changeValue(m_preserveAspectRatio, yes, "preserveAspectRatio",
                &MNPathClipartObject::setPreserveAspectRatio, Unreported{}, MarksDirty::Content);
}

// --- Copy and archive ---------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNPathClipartObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNPathClipartObject>(MNBaseClipartObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    // The outline goes in before the file path. setPathRef() loads a pending outline for its undo
    // step, so with the path already set the copy would read the file just to discard the result.
    // Once the outline is there, setting the path triggers no load.
    made->setPathRef(pathRef());
    made->setPathMode(m_pathMode);
    made->setStrokeLineWidth(m_strokeLineWidth);
    made->setLineJoin(m_lineJoin);
    made->setTempFilePath(tempFilePath());
    made->setLineDashDescriptor(m_lineDashDescriptor);
    made->setPreserveAspectRatio(m_preserveAspectRatio);
    made->endCopyWithZone();
    return made;
}

void MNPathClipartObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseClipartObject::encodeWithCoder(coder);
    // Loads the outline if only the file path is known so far, so the archive does not depend on
    // the file.
    const std::optional<platform::Path> outline = pathRef();
    coder.encodeBytes(outline ? HVPathsHelper::pathDataFromPathRef(*outline) : std::vector<std::uint8_t>(), "pathData");
    coder.encodeInt32(m_pathMode, "pathMode");
    coder.encodeFloat(m_strokeLineWidth, "strokeLineWidth");
    coder.encodeInt32(m_lineJoin, "lineJoin");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                       "lineDashDescriptor");
    coder.encodeBool(m_preserveAspectRatio, "preserveAspectRatio");
    const std::optional<std::string> file = tempFilePath();
    coder.encodeObject(file ? platform::Value(*file) : platform::Value(), "tempFilePath");
}

void MNPathClipartObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseClipartObject::initWithCoder(coder);
    // Stored directly: decoding reports nothing and registers no undo.
    {
        // Decoded outside the lock, which then covers only the two assignments.
        const platform::ValueData data = coder.decodeBytes("pathData");
        {
            std::lock_guard lock(m_outlineLock);
            m_pathRef = HVPathsHelper::pathRefFromData(data).path();
            // The archived outline is final, even when it is empty: the file path decoded further
            // down serves as an identifier and is not read.
            m_loadAttempted = true;
        }
        // Mode and width are read as a pair. Without the pathMode key both keep their defaults,
        // fill and 5.
        if (coder.containsValueForKey("pathMode")) {
            const std::int32_t mode = coder.decodeInt32("pathMode");
            m_pathMode = (mode == kPathModeFill || mode == kPathModeStroke) ? mode : kPathModeFill;
            const float width = coder.decodeFloat("strokeLineWidth");
            // NaN must be caught before the clamp, which would pass it through. A stored -3
            // becomes 0, 250000 becomes 100000, and NaN or infinity becomes 0.
            m_strokeLineWidth = std::isfinite(width) ? std::clamp(width, 0.0f, kMaximumDecodedStrokeLineWidth) : 0.0f;
        }
        const std::int32_t join = coder.decodeInt32("lineJoin");
        // An unknown join, say 7, falls back to 0.
        m_lineJoin = isKnownJoin(join) ? join : 0;
        m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
        if (coder.containsValueForKey("preserveAspectRatio"))
            m_preserveAspectRatio = coder.decodeBool("preserveAspectRatio");
        if (coder.containsValueForKey("tempFilePath")) {
            std::lock_guard lock(m_outlineLock);
            m_tempFilePath = coder.decodeString("tempFilePath");
        }
    }
}

void MNPathClipartObject::teardown()
{
    m_lineDashDescriptor.reset();
    MNBaseClipartObject::teardown();
}

// --- Mask and size ------------------------------------------------------------------------------

std::shared_ptr<MNPathDescriptor>
MNPathClipartObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                       const OptionalTransform&) const
{
    // A 100 x 50 mask leaves (0.01, 0.01, 99.98, 49.98). A side of 0.02 or less leaves no area and
    // gives no mask.
    Rect r = platform::rectInset(Rect(0, 0, size.width, size.height), kRectInset, kRectInset);
    if (!hasArea(r))
        return nullptr;
    const std::optional<platform::Path> outline = pathRef();
    if (!outline || outline->isEmpty())
        return nullptr;
    // Flattened in the preset's own coordinates, before scaling, so the tolerance grows with the
    // stretch: enlarged ten times, 0.25 becomes 2.5.
    const platform::Path flattened = HVPathsHelper::flattenedPathWithFlatness(*outline, kOutlineFlatness);
    const Rect b = flattened.pathBoundingBox();
    if (!hasArea(b))
        return nullptr;
    if (pathMode() == kPathModeStroke) {
        const double w = m_strokeLineWidth;
        // A stroke is centred on the outline, so half its width lies outside. With width 5 the 100
        // x 50 mask shrinks to (2.51, 2.51, 94.98, 44.98), which keeps the sides of the stroke
        // inside. A stroke wider than the object leaves no mask.
        r = Rect(r.origin.x + w / 2, r.origin.y + w / 2, r.size.width - w, r.size.height - w);
        if (!hasArea(r))
            return nullptr;
    }
    // The size is offered a thousandfold because the helper shrinks large sizes to fit but does
    // not enlarge small ones; only the proportions matter here. A 200 x 100 outline in a 99.98
    // square becomes 99.98 x 49.99. Without the aspect setting each axis stretches on its own.
    const Rect t = m_preserveAspectRatio
                       ? HVGeometryHelper::fittedRectInBoundsSize(r, Size(1000 * b.size.width, 1000 * b.size.height))
                       : r;
    if (!hasArea(t))
        return nullptr;
    // The order matters: the outline's corner moves to (0, 0), then the outline is scaled about
    // that point, then moved to the target. Scaling first would also scale the outline's offset.
    // Both divisors are above zero because b passed hasArea().
    platform::AffineTransform m = platform::transformMakeTranslation(-b.origin.x, -b.origin.y);
    m = platform::transformConcat(m, platform::transformMakeScale(t.size.width / b.size.width, t.size.height / b.size.height));
    m = platform::transformConcat(m, platform::transformMakeTranslation(t.origin.x, t.origin.y));
    auto descriptor = MNPathDescriptor::create(flattened.copyByTransforming(m));
    // In brush mode the descriptor gets the outline alone and none of the stroke settings.
    if (!isInBrushMode()) {
        descriptor->setPathMode(m_pathMode);
        descriptor->setStrokeLineWidth(m_strokeLineWidth);
        descriptor->setStrokeLineDashDescriptor(m_lineDashDescriptor);
        descriptor->setLineJoin(m_lineJoin);
    }
    return descriptor;
}

platform::Size MNPathClipartObject::startSize() const
{
    const std::optional<platform::Path> outline = pathRef();
    if (!outline || outline->isEmpty())
        return Size(0, 0);
    // This box includes the control points, so for curves it can be larger than the
    // pathBoundingBox() used for the mask.
    const Rect b = outline->boundingBox();
    if (!hasArea(b))
        return Size(0, 0);
    Rect bounds(0, 0, kStartSizeWithoutCanvas, kStartSizeWithoutCanvas);
    // On a 1024 x 768 canvas the bounds are 512 x 384, and a 1000 x 500 outline starts at 512 x
    // 256. Without a canvas it starts at 300 x 150.
    if (auto container = objectsContainer())
        bounds = Rect(0, 0, container->size().width / 2, container->size().height / 2);
    return HVGeometryHelper::fittedRectInBoundsSize(bounds, b.size).size;
}

float MNPathClipartObject::proposedAspectRatio() const
{
    const Size s = startSize();
    // An outline without area starts at 0 x 0 and is reported as square, which avoids dividing by
    // zero.
    if (!(s.height > 0))
        return 1.0f;
    return static_cast<float>(s.width / s.height);
}

bool MNPathClipartObject::hasAnyContentToPreview() const
{
    const std::optional<platform::Path> outline = pathRef();
    return outline && !outline->isEmpty();
}

std::optional<platform::Image> MNPathClipartObject::customObjectIcon() const
{
    const std::optional<platform::Path> outline = pathRef();
    if (!outline || outline->isEmpty())
        return std::nullopt;
    const platform::AffineTransform tenth = platform::transformMakeScale(0.1, 0.1);
    const platform::Path scaled = outline->copyByTransforming(tenth);
    const Rect b = scaled.pathBoundingBox();
    // Checked before the bitmap is created, so an oversized outline costs no pixel memory. The
    // extra pixel counts towards the limit.
    if (!hasArea(b) || b.size.width + 1 > kMaximumIconSide || b.size.height + 1 > kMaximumIconSide)
        return std::nullopt;
    // A 640 x 480 outline scales to 64 x 48 and gets a 65 x 49 bitmap; the added pixel leaves room
    // for soft edges and fractional sizes.
    auto context = platform::GraphicsContext::createBitmap(Size(b.size.width + 1, b.size.height + 1));
    if (!context)
        return std::nullopt;
    // Moves the box's corner to the bitmap's origin; an outline lying away from (0, 0) would
    // otherwise be cut off or missed.
    context->translateCTM(-b.origin.x, -b.origin.y);
    context->fillPath(scaled);
    return context->makeImageCopy();
}

// --- Inspector ----------------------------------------------------------------------------------

platform::ValueArray MNPathClipartObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseClipartObject::customPropertyEditDictionaries();
    platform::ValueArray rows;
    // Stamps each row with its position, 1 to 6 below; a row inserted in between means renumbering
    // those after it.
    auto ordered = [](platform::ValueDictionary row, std::int64_t order) {
        row[Keys::kOrder] = order;
        return platform::Value(std::move(row));
    };

    platform::ValueDictionary select{{Keys::kPropertyEditorClassName, "EnterSingleObjectsToolsModeValueEditor"}};
    // The row refers to this very object, so it must already be owned by a shared_ptr when the
    // inspector asks. The const cast is needed because a Value holds a non-const object.
    select["ObjectForToolsMode"] = platform::Value(
        std::const_pointer_cast<platform::Object>(std::static_pointer_cast<const platform::Object>(shared_from_this())));
    select[Keys::kTitle] = localized("_SelectClipartButton");
    rows.push_back(ordered(std::move(select), 1));

    platform::ValueDictionary mode = editor(Editors::kPopUpValueEditor, "pathMode", "_PathMode");
    mode[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_PathMode_Fill", "_PathMode_Stroke"}));
    mode[Keys::kPopUpMenuIconImages] = platform::Value(names({"PathModeFill", "PathModeStroke"}));
    mode[Keys::kIsAnimateable] = false;
    mode[Keys::kValueEnabledKey] = "isNotInBrushMode";
    rows.push_back(ordered(std::move(mode), 2));

    rows.push_back(ordered(editor(Editors::kBoolValueEditor, "preserveAspectRatio", "_PreserveAspectRatio"), 3));

    // The slider covers 0.1 to 50, but a document may hold a width up to 100000, so the current
    // value can lie beyond its end.
    platform::ValueDictionary width = slider("strokeLineWidth", "_StrokeWidth", 0.1, 50);
    width[Keys::kValueEnabledKey] = "isInStrokePathMode";
    width[Keys::kUsageIdentifier] = "Length";
    rows.push_back(ordered(std::move(width), 4));

    platform::ValueDictionary join = editor(Editors::kPopUpValueEditor, "lineJoin", "_LineJoin");
    // Three titles and three icons, paired by position, for the joins 0 to 2 that isKnownJoin()
    // accepts. A further join has to be added to both lists and to that check.
    join[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_LineJoin_Miter", "_LineJoin_Round", "_LineJoin_Bevel"}));
    join[Keys::kPopUpMenuIconImages] = platform::Value(names({"LineJoinMiter", "LineJoinRound", "LineJoinBevel"}));
    join[Keys::kIsAnimateable] = false;
    join[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.push_back(ordered(std::move(join), 5));

    rows.push_back(ordered(platform::ValueDictionary{{Keys::kPlaceholderType, Editors::kEditLineDashButtonPlaceholder}}, 6));

    list.emplace_back(group("_PathHeadline", "Path", -100, std::move(rows)));
    return list;
}
