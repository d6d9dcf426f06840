/*
 * Turns one UTF-16 character into clipart by finding a symbol font that covers it and using its
 * glyph outline as the mask. The font lookup feeds the outline step, which lays the character out
 * and flattens the curves. The mask and the start size both build on that outline, each at its own
 * fixed font size, and validity needs the font lookup alone. Path mode and line width decide how
 * far the mask is inset and are passed on with the descriptor outside brush mode.
 */
#include "core/paths_text/MNCharClipartObject.h"

#include "core/objects/MNStrokeSettingSetters.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLogging.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/BezierNSLayoutManager.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/Font.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Rect;
using platform::Size;

// Tried in this order; names without an installed face or alias are skipped.
constexpr const char* kSymbolFontNames[] = {"Apple Symbols", "Webdings", "Zapf Dingbats"};

// A NaN size fails the comparisons and an infinite one the finiteness tests, so callers can divide
// by the width and height afterwards.
bool hasArea(const Rect& r)
{
    return !r.isNull() && r.size.width > 0 && r.size.height > 0 && std::isfinite(r.size.width)
           && std::isfinite(r.size.height);
}

} // namespace

const platform::ClassInfo& MNCharClipartObject::classInfo()
{
    using O = MNCharClipartObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNCharClipartObject", MNBaseClipartObject::classInfo())
            .supportsSecureCoding()
            .property("pathMode", &O::pathMode, &O::setPathMode)
            .property("strokeLineWidth", &O::strokeLineWidth, &O::setStrokeLineWidth)
            .property("isInStrokePathMode", &O::isInStrokePathMode)
            .valueProperty(
                "clipartChar", platform::Value::Kind::Int64,
                [](const O& o) { return platform::Value(static_cast<std::int64_t>(o.clipartChar())); },
                [](O& o, const platform::Value& v) {
                    const std::optional<std::int64_t> n = v.toInt64();
                    if (!n)
                        return false;
                    // Just the low 16 bits are kept, so 0x1F600 becomes 0xF600. A value that does
                    // not convert to an integer is refused and leaves the character alone.
                    o.setClipartChar(static_cast<char16_t>(*n & 0xFFFF));
                    return true;
                })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCharClipartObject)

void MNCharClipartObject::setClipartChar(char16_t character)
{
    changeValue(m_clipartChar, character, "clipartChar", &MNCharClipartObject::setClipartChar, Unreported{},
                MarksDirty::Nothing);
}

void MNCharClipartObject::setPathMode(std::int32_t mode)
{
    // The undo manager comes from undoManagerForChanges, so an object that only serves a thumbnail
    // passes none.
    MNStrokeSettingSetters::setPathMode(*this, undoManagerForChanges(), m_pathMode, mode);
}

void MNCharClipartObject::setStrokeLineWidth(float width)
{
    changeValue(m_strokeLineWidth, width, "strokeLineWidth", &MNCharClipartObject::setStrokeLineWidth,
                Unreported{}, MarksDirty::Content);
}

std::shared_ptr<platform::Object> MNCharClipartObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNCharClipartObject>(MNBaseClipartObject::copy());
    if (!made)
        return nullptr;
    // The base copy has already carried over the thumbnail-only flag, so these setters see the
    // right undo behaviour. They stay between the begin and end calls like those of the base
    // class, which has closed its own pair by now.
    made->beginCopyWithZone();
    made->setClipartChar(m_clipartChar);
    made->setPathMode(m_pathMode);
    made->setStrokeLineWidth(m_strokeLineWidth);
    made->endCopyWithZone();
    return made;
}

void MNCharClipartObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseClipartObject::encodeWithCoder(coder);
    coder.encodeInt64(static_cast<std::int64_t>(m_clipartChar), "clipartChar");
    coder.encodeInt32(m_pathMode, "pathMode");
    coder.encodeFloat(m_strokeLineWidth, "strokeLineWidth");
}

void MNCharClipartObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Decoding writes the fields directly instead of going through the setters, so the checks on
    // stored values have to be made here.
    MNBaseClipartObject::initWithCoder(coder);
    m_clipartChar = static_cast<char16_t>(static_cast<std::uint64_t>(coder.decodeInt64("clipartChar")) & 0xFFFF);
    // The path mode key stands for both stroke settings: an archive without it leaves mode and
    // line width at their initial values.
    if (coder.containsValueForKey("pathMode")) {
        const std::int32_t mode = coder.decodeInt32("pathMode");
        m_pathMode = (mode == kPathModeFill || mode == kPathModeStroke) ? mode : kPathModeFill;
        const float width = coder.decodeFloat("strokeLineWidth");
        // Finiteness is tested first because clamp would let NaN through. A stored -3 becomes 0,
        // and so does an infinite width.
        m_strokeLineWidth = std::isfinite(width) ? std::clamp(width, 0.0f, kMaximumDecodedStrokeLineWidth) : 0.0f;
    }
}

// --- Glyph --------------------------------------------------------------------------------------

std::optional<platform::Font> MNCharClipartObject::fontWithSize(double size) const
{
    // Control characters and halves of surrogate pairs have no glyph of their own, whatever
    // a font's character map says about them.
    const char16_t c = m_clipartChar;
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    // The first font that both exists and covers the character wins; one that is installed but
    // lacks the character is passed over.
    for (const char* name : kSymbolFontNames) {
        std::optional<platform::Font> font = platform::Font::withName(name, size);
        if (font && font->coversCharacter(static_cast<char32_t>(m_clipartChar)))
            return font;
    }
    return std::nullopt;
}

std::optional<platform::Path> MNCharClipartObject::flattenedGlyphOutlineWithFontSize(double size) const
{
    const std::optional<platform::Font> font = fontWithSize(size);
    if (!font)
        return std::nullopt;
    const std::u16string text(1, m_clipartChar);
    // Alignment 2 centres the glyph in a very wide container, but that place does not matter,
    // since the returned path is moved back to the origin. The move is rounded to whole numbers,
    // so the box may start a fraction off zero, and users of this outline must read its real
    // origin.
    const std::optional<platform::Path> outline =
        BezierNSLayoutManager::bezierPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
            text, &*font, 2, 1.0f, 0.0f, 100000.0f);
    if (!outline)
        return std::nullopt;
    return HVPathsHelper::flattenedPathWithFlatness(*outline, kOutlineFlatness);
}

std::shared_ptr<MNPathDescriptor>
MNCharClipartObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                       const OptionalTransform&) const
{
    const std::optional<platform::Path> outline = flattenedGlyphOutlineWithFontSize(kOutlineFontSize);
    if (!outline)
        return nullptr;
    const Rect b = outline->pathBoundingBox();
    if (!hasArea(b))
        return nullptr;
    // A stroke reaches half its width to either side of the outline, so the target shrinks by that
    // much on each edge. A 100 by 60 mask with line width 4 gives h = 2 and a target of 96 by 56
    // at (2, 2).
    const double h = pathMode() == kPathModeStroke ? m_strokeLineWidth / 2.0 : 0.0;
    const Rect target(h, h, size.width - 2 * h, size.height - 2 * h);
    // A line as wide as the mask or wider leaves no target, and the result is then no mask at all.
    if (!hasArea(target))
        return nullptr;
    // One mapping of the glyph's box onto the target: the same as scaling to the mask size
    // first and fitting afterwards, without the mirror image the first step would make for a
    // mask narrower than two points.
    platform::AffineTransform m = platform::transformMakeTranslation(-b.origin.x, -b.origin.y);
    // The order matters: the box must sit at the origin before scaling, and the inset comes last
    // so that it is not scaled. A 48 by 28 glyph box on the 96 by 56 target scales by 2 both ways.
    // The axes scale independently, so the glyph takes on the proportions of the mask.
    m = platform::transformConcat(m, platform::transformMakeScale(target.size.width / b.size.width,
                                                                  target.size.height / b.size.height));
    m = platform::transformConcat(m, platform::transformMakeTranslation(h, h));
    auto descriptor = MNPathDescriptor::create(outline->copyByTransforming(m));
    // In brush mode the descriptor keeps the mode and line width it was created with.
    if (!isInBrushMode()) {
        descriptor->setPathMode(m_pathMode);
        descriptor->setStrokeLineWidth(m_strokeLineWidth);
    }
    return descriptor;
}

platform::Size MNCharClipartObject::startSize() const
{
    // Failures end here as a size without area. The base class's thumbnail asks for this size
    // before its own try block, so an exception let out here would escape it.
    try {
        const std::optional<platform::Path> outline = flattenedGlyphOutlineWithFontSize(kStartSizeFontSize);
        if (!outline)
            return MNBaseClipartObject::startSize();
        const Rect b = outline->pathBoundingBox();
        return hasArea(b) ? b.size : Size(0, 0);
    } catch (const std::exception& failure) {
        MNLogging::logFromObjectTypeMessage("MNCharClipartObject", 0, failure.what());
        return Size(0, 0);
    }
}

// Answered by the font lookup without any layout; the font size passed is the one the mask uses.
bool MNCharClipartObject::isValid() const
{
    return fontWithSize(kOutlineFontSize).has_value();
}

float MNCharClipartObject::proposedAspectRatio() const
{
    const Size s = startSize();
    // Tested before the division, so a character without an outline gets a square 1.0; a start
    // size of 30 by 40 gives 0.75.
    if (!(s.height > 0))
        return 1.0f;
    return static_cast<float>(s.width / s.height);
}

platform::ValueArray MNCharClipartObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseClipartObject::customPropertyEditDictionaries();
    platform::ValueDictionary mode = editor(Editors::kPopUpValueEditor, "pathMode", "_PathMode");
    mode[Keys::kOrder] = std::int64_t(1);
    // Titles and icons are listed in the order of the mode numbers, fill 0 and stroke 1, and must
    // stay in step with each other.
    mode[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_PathMode_Fill", "_PathMode_Stroke"}));
    mode[Keys::kPopUpMenuIconImages] =
        platform::Value(platform::ValueArray{platform::Value("PathModeFill"), platform::Value("PathModeStroke")});
    mode[Keys::kIsAnimateable] = false;
    mode[Keys::kValueEnabledKey] = "isNotInBrushMode";
    list.emplace_back(std::move(mode));

    // The slider runs from 0.1 to 50 and is tied to the isInStrokePathMode property registered
    // above, so renaming that property means changing the key here too.
    platform::ValueDictionary width = slider("strokeLineWidth", "_StrokeWidth", 0.1, 50);
    width[Keys::kOrder] = std::int64_t(2);
    width[Keys::kValueEnabledKey] = "isInStrokePathMode";
    list.emplace_back(std::move(width));
    return list;
}
