/*
 * Keeps the fill and stroke settings that parametric shapes share and carries them through
 * creation, copying, archiving and adoption from another shape. A shape hands its outline to
 * configuredDescriptorWithPath, which wraps it in a descriptor and applies the settings unless the
 * object is in brush mode. Edits go through undoable setters, whereas creation and decoding write
 * the fields directly. The inspector rows name the settings by the key strings registered in
 * classInfo, so a renamed key has to change in both places.
 */
#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include "core/objects/MNStrokeSettingSetters.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <optional>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;

// Accepts 0, 1 and 2, which stand for miter, round and bevel in the order of the inspector's join
// menu.
bool isKnownJoin(std::int32_t join)
{
    return join >= 0 && join <= 2;
}

// A present, finite width, kept within 0 ... the decoded maximum.
std::optional<float> decodedStrokeWidth(platform::KeyedUnarchiver& coder, const char* key)
{
    if (!coder.containsValueForKey(key))
        return std::nullopt;
    const float width = coder.decodeFloat(key);
    // The test has to come before the clamp, because std::clamp hands a NaN back unchanged. With
    // no result the caller leaves its field alone, while -3 becomes 0 and 250000 becomes 100000.
    if (!std::isfinite(width))
        return std::nullopt;
    return std::clamp(width, 0.0f,
                      MNBaseConfigureablePathBasedRectObject::kMaximumDecodedStrokeLineWidth);
}
} // namespace

const platform::ClassInfo& MNBaseConfigureablePathBasedRectObject::classInfo()
{
    using O = MNBaseConfigureablePathBasedRectObject;
    // Asking for the parent's classInfo() inside the initialiser builds the parent's entry first,
    // whatever order the load-time registrations run in.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNBaseConfigureablePathBasedRectObject", MNBaseAffineTransformRectObject::classInfo())
            .supportsSecureCoding()
            .property("pathMode", &O::pathMode, &O::setPathMode)
            .property("strokeLineWidth", &O::strokeLineWidth, &O::setStrokeLineWidth)
            .property("lineJoin", &O::lineJoin, &O::setLineJoin)
            .valueProperty("lineDashDescriptor", platform::Value::Kind::Object,
                           MNStrokeSettingSetters::lineDashDescriptorValue<O>,
                           MNStrokeSettingSetters::setLineDashDescriptorValue<O>)
            .property("isInStrokePathMode", &O::isInStrokePathMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseConfigureablePathBasedRectObject)

MNBaseConfigureablePathBasedRectObject::MNBaseConfigureablePathBasedRectObject() = default;
MNBaseConfigureablePathBasedRectObject::~MNBaseConfigureablePathBasedRectObject() = default;

// The two switches are virtual, so a fill-only shape gets fill here and a stroke-only shape gets
// stroke without overriding this method.
std::int32_t MNBaseConfigureablePathBasedRectObject::defaultPathMode() const
{
    if (supportsFillPathMode())
        return kPathModeFill;
    if (supportsStrokedPathMode())
        return kPathModeStroke;
    return kPathModeFill;
}

void MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseAffineTransformRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                                            std::move(uniqueIdentifier));
    // Written to the fields and not through the setters, so a new object starts without undo steps
    // for its defaults. The call to defaultPathMode() reaches the subclass because this runs after
    // construction.
    m_strokeLineWidth = kDefaultStrokeLineWidth;
    m_pathMode = defaultPathMode();
}

// Relies on the parent's copy() to create an object of the right class, then fills in this level's
// settings through the setters, bracketed by beginCopyWithZone and endCopyWithZone. Subclasses
// call this first and open a bracket of their own afterwards for their own fields.
std::shared_ptr<platform::Object> MNBaseConfigureablePathBasedRectObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNBaseConfigureablePathBasedRectObject>(MNBaseAffineTransformRectObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setPathMode(m_pathMode);
    made->setStrokeLineWidth(m_strokeLineWidth);
    // The dash descriptor is an object behind a shared pointer, so it is duplicated; handing over
    // the pointer would pass on the original's own descriptor.
    made->setLineDashDescriptor(m_lineDashDescriptor ? platform::copyAs<MNLineDashDescriptor>(m_lineDashDescriptor)
                                                     : nullptr);
    made->setLineJoin(m_lineJoin);
    made->endCopyWithZone();
    return made;
}

void MNBaseConfigureablePathBasedRectObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // These key strings are the file format and must match those in initWithCoder. Values are
    // found by key, so it does not matter that the parent is written last here but read first
    // there.
    coder.encodeInt32(m_pathMode, "pathMode");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                       "lineDashDescriptor");
    coder.encodeFloat(m_strokeLineWidth, "strokeLineWidth");
    coder.encodeInt32(m_lineJoin, "lineJoin");
    MNBaseAffineTransformRectObject::encodeWithCoder(coder);
}

void MNBaseConfigureablePathBasedRectObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseAffineTransformRectObject::initWithCoder(coder);
    // An absent key keeps the field's present value, while a present but unknown one is replaced:
    // a stored mode of 7 reads as defaultPathMode().
    if (coder.containsValueForKey("pathMode")) {
        const std::int32_t mode = coder.decodeInt32("pathMode");
        m_pathMode = (mode == kPathModeFill || mode == kPathModeStroke) ? mode : defaultPathMode();
    }
    if (coder.containsValueForKey("lineDashDescriptor"))
        m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
    if (auto width = decodedStrokeWidth(coder, "strokeLineWidth"))
        m_strokeLineWidth = *width;
    if (coder.containsValueForKey("lineJoin")) {
        const std::int32_t join = coder.decodeInt32("lineJoin");
        // A join outside 0 to 2 falls back to 0, so 5 reads as a miter join.
        m_lineJoin = isKnownJoin(join) ? join : 0;
    }
}

// Has to be called after initWithCoder, which would otherwise overwrite the result with the value
// under "strokeLineWidth". A missing or non-finite "lineWidth" leaves the width as it was already
// read.
void MNBaseConfigureablePathBasedRectObject::readRetiredLineWidth(platform::KeyedUnarchiver& coder)
{
    if (auto width = decodedStrokeWidth(coder, "lineWidth"))
        m_strokeLineWidth = *width;
}

void MNBaseConfigureablePathBasedRectObject::teardown()
{
    // Dropped directly, since going through the undoable setter would register a change on an
    // object being taken down.
    m_lineDashDescriptor.reset();
    MNBaseAffineTransformRectObject::teardown();
}

// --- Settings -----------------------------------------------------------------------------------

void MNBaseConfigureablePathBasedRectObject::setPathMode(std::int32_t mode)
{
    MNStrokeSettingSetters::setPathMode(*this, undoManager(), m_pathMode, mode);
}

void MNBaseConfigureablePathBasedRectObject::setStrokeLineWidth(float width)
{
    // Passes the setter itself along, so that undo can come back through the same route. The width
    // goes in unclamped; the limit of 100000 is applied only when decoding.
    changeValue(m_strokeLineWidth, width, "strokeLineWidth",
                &MNBaseConfigureablePathBasedRectObject::setStrokeLineWidth, Reported{}, MarksDirty::Content);
}

void MNBaseConfigureablePathBasedRectObject::setLineJoin(std::int32_t join)
{
    changeValue(m_lineJoin, join, "lineJoin", &MNBaseConfigureablePathBasedRectObject::setLineJoin,
                Reported{}, MarksDirty::Content);
}

void MNBaseConfigureablePathBasedRectObject::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    MNStrokeSettingSetters::setLineDashDescriptor(*this, undoManager(), m_lineDashDescriptor, descriptor);
}

void MNBaseConfigureablePathBasedRectObject::configurePathDescriptorForStrokeFillSettings(MNPathDescriptor& descriptor) const
{
    // Returning early leaves the descriptor just as the shape created it, so neither a stroke mode
    // nor a dash pattern reaches the outline the brush follows.
    if (isInBrushMode())
        return;
    // Width, join and dash are handed over in fill mode too; the path mode goes along with them.
    descriptor.setPathMode(m_pathMode);
    descriptor.setStrokeLineWidth(m_strokeLineWidth);
    descriptor.setLineJoin(m_lineJoin);
    descriptor.setStrokeLineDashDescriptor(m_lineDashDescriptor);
}

// The common last step of a shape's outline code. Ending here instead of creating a descriptor
// directly is what gives the outline its stroke settings and the brush-mode exception.
std::shared_ptr<MNPathDescriptor>
MNBaseConfigureablePathBasedRectObject::configuredDescriptorWithPath(std::optional<platform::Path> path) const
{
    auto descriptor = MNPathDescriptor::create(std::move(path));
    configurePathDescriptorForStrokeFillSettings(*descriptor);
    return descriptor;
}

void MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseAffineTransformRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    // The other object may be of a different shape class: a cogwheel can pass its width, join and
    // dash to a star. Anything outside this family contributes only what the parent method takes.
    auto shape = std::dynamic_pointer_cast<MNBaseConfigureablePathBasedRectObject>(other);
    if (!shape)
        return;
    if (shouldCopyPathModeWhenCopyingSuiteableProperties())
        setPathMode(shape->pathMode());
    setStrokeLineWidth(shape->strokeLineWidth());
    setLineDashDescriptor(shape->lineDashDescriptor() ? platform::copyAs<MNLineDashDescriptor>(shape->lineDashDescriptor())
                                                      : nullptr);
    setLineJoin(shape->lineJoin());
}

// --- Inspector ------------------------------------------------------------------------------------

platform::ValueArray MNBaseConfigureablePathBasedRectObject::propertyDescriptionsForPathSection() const
{
    platform::ValueArray rows;
    // A fill-only shape gets no rows at all, since without stroking there is neither a mode to
    // choose nor a line to style.
    if (!supportsStrokedPathMode())
        return rows;
    if (supportsFillPathMode()) {
        platform::ValueDictionary mode = editor(Editors::kPopUpValueEditor, "pathMode", "_PathMode");
        // Titles and icons run in parallel and follow the constants, Fill at 0 and Stroke at 1, so
        // reordering one list means reordering the other and the constants.
        mode[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_PathMode_Fill", "_PathMode_Stroke"}));
        mode[Keys::kPopUpMenuIconImages] =
            platform::Value(platform::ValueArray{platform::Value("PathModeFill"), platform::Value("PathModeStroke")});
        mode[Keys::kIsAnimateable] = false;
        mode[Keys::kValueEnabledKey] = "isNotInBrushMode";
        rows.emplace_back(std::move(mode));
    }
    // The slider covers 0.1 to 25, a narrower range than decoding allows, so a file can hold a
    // width beyond its end.
    platform::ValueDictionary width = slider("strokeLineWidth", "_LineWidth", 0.1, 25);
    // isInStrokePathMode is false in brush mode as well, so this row and the join row are disabled
    // both there and when filling.
    width[Keys::kValueEnabledKey] = "isInStrokePathMode";
    width[Keys::kUsageIdentifier] = "Length";
    rows.emplace_back(std::move(width));

    platform::ValueDictionary join = editor(Editors::kPopUpValueEditor, "lineJoin", "_LineJoin");
    join[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_LineJoin_Miter", "_LineJoin_Round", "_LineJoin_Bevel"}));
    join[Keys::kPopUpMenuIconImages] = platform::Value(platform::ValueArray{
        platform::Value("LineJoinMiter"), platform::Value("LineJoinRound"), platform::Value("LineJoinBevel")});
    join[Keys::kIsAnimateable] = false;
    join[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.emplace_back(std::move(join));

    rows.emplace_back(platform::ValueDictionary{{Keys::kPlaceholderType, Editors::kEditLineDashButtonPlaceholder}});
    return rows;
}

platform::ValueDictionary MNBaseConfigureablePathBasedRectObject::pathSectionGroupWithRows(platform::ValueArray shapeRows,
                                                                                         std::int64_t order) const
{
    // The rows come from a temporary list that lives until the loop ends, so they can be moved
    // out. Three shape rows grow to seven when both modes are supported and stay three for a
    // fill-only shape.
    for (platform::Value& row : propertyDescriptionsForPathSection())
        shapeRows.push_back(std::move(row));
    return group("_PathHeadline", "Path", order, std::move(shapeRows));
}
