/*
 * Sets the letters of a text object along the outline of a chosen target and builds the inspector
 * rows that drive it. Choosing a target takes a snapshot of its outline; each later change of a
 * setting walks that snapshot again and places the letters anew from the first one. The walk
 * flattens the outline into runs of short segments and compares the distance walked with a target
 * distance that grows letter by letter. Archived settings hold only the target's identifier, which
 * becomes an object again when a canvas enters the mode. A text object must be set before the
 * letters can be placed.
 */
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNBaseCompositor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>

namespace {
// Mask, fill, inner path planes, whole-image effects and combine planes.
constexpr std::uint32_t kOutlinePlaneTypeFlags = 0x300007;
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr std::int32_t kHoleRunType = 1;
constexpr float kOutlineFlatness = 0.1f;

// Run lengths and the walk in applyToLetters() both measure with this function, so their distances
// stay comparable. The differences are rounded to float before the root is taken.
float segmentLength(platform::Point a, platform::Point b)
{
    const float dx = static_cast<float>(b.x - a.x);
    const float dy = static_cast<float>(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The arctangent covers only the right half plane, so directions to the left are turned by half a
// circle: from (0,0) to (-1,1) gives -45 + 180 = 135 degrees. The 1e-6 limits keep a vertical
// segment from dividing by zero; straight up comes out as about 90.
double directionInDegrees(platform::Point from, platform::Point to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    double angle;
    if (dx > 0)
        angle = std::atan(dy / std::max(dx, 1e-6));
    else
        angle = std::atan(dy / std::min(dx, -1e-6)) + (dy >= 0 ? M_PI : -M_PI);
    return angle * kRadiansToDegrees;
}

// Replaces NaN and both infinities, and lets every other number through, however large.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

// Property writes by name go through the setters, so an edit in the inspector places the letters
// again. The names here must match those used by the inspector rows and the change announcements.
// "objectToAlignToIsSet" has no setter because it is derived from the target.
const platform::ClassInfo& MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::classInfo()
{
    using M = MNTextObjectAlignLettersToObjectSingleObjectsToolsMode;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<M>("MNTextObjectAlignLettersToObjectSingleObjectsToolsMode",
                                  platform::Object::classInfo())
            .supportsSecureCoding()
            .valueProperty(
                "objectToAlignTo", platform::Value::Kind::Object,
                [](const M& m) { return platform::Value(m.objectToAlignTo()); },
                [](M& m, const platform::Value& v) {
                    m.setObjectToAlignTo(v.asObject());
                    return true;
                })
            .property("objectToAlignToIsSet", &M::objectToAlignToIsSet)
            .property("startLengthOffset", &M::startLengthOffset, &M::setStartLengthOffset)
            .property("additionalDistanceToPath", &M::additionalDistanceToPath,
                      &M::setAdditionalDistanceToPath)
            .property("letterSpacingDelta", &M::letterSpacingDelta, &M::setLetterSpacingDelta)
            .property("preventLetterOverlap", &M::preventLetterOverlap, &M::setPreventLetterOverlap)
            .property("skipHoles", &M::skipHoles, &M::setSkipHoles)
            .action("applyToLetters", &M::applyToLetters)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextObjectAlignLettersToObjectSingleObjectsToolsMode)

MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::
    MNTextObjectAlignLettersToObjectSingleObjectsToolsMode() = default;
MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::
    ~MNTextObjectAlignLettersToObjectSingleObjectsToolsMode() = default;

std::shared_ptr<MNTextObjectAlignLettersToObjectSingleObjectsToolsMode>
MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::create(
    const std::shared_ptr<MNTextObject>& textObject)
{
    auto mode = std::make_shared<MNTextObjectAlignLettersToObjectSingleObjectsToolsMode>();
    mode->initWithTextObject(textObject);
    return mode;
}

// The mode holds its text object strongly, while the delegate is held weakly. Until teardown() the
// mode therefore keeps the text object alive.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::initWithTextObject(
    const std::shared_ptr<MNTextObject>& textObject)
{
    m_textObject = textObject;
}

void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::encodeWithCoder(
    platform::KeyedArchiver& coder) const
{
    // Only the identifier of the target is stored, not the target itself. Without a target the key
    // is left out.
    if (auto object = std::dynamic_pointer_cast<MNBaseObject>(m_objectToAlignTo))
        coder.encodeString(object->uniqueIdentifier(), "objectToAlignToUniqueIdentifierAfterInitWithCoder");
    else if (auto canvas = std::dynamic_pointer_cast<MNObjectsContainer>(m_objectToAlignTo))
        coder.encodeString(canvas->uniqueIdentifier(), "objectToAlignToUniqueIdentifierAfterInitWithCoder");
    coder.encodeDouble(m_startLengthOffset, "startLengthOffset");
    coder.encodeDouble(m_additionalDistanceToPath, "additionalDistanceToPath");
    coder.encodeDouble(m_letterSpacingDelta, "letterSpacingDelta");
    coder.encodeBool(m_preventLetterOverlap, "preventLetterOverlap");
    coder.encodeBool(m_skipHoles, "skipHoles");
}

// Writes the fields directly instead of calling the setters, so decoding moves no letters. The
// text object and the target are not restored here: the first has to be set by the caller, the
// second is looked up when the mode is entered.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::initWithCoder(platform::KeyedUnarchiver& coder)
{
    m_objectToAlignToUniqueIdentifierAfterInitWithCoder =
        coder.decodeString("objectToAlignToUniqueIdentifierAfterInitWithCoder");
    // Settings that are not numbers read as their initial values.
    m_startLengthOffset = finiteOr(coder.decodeDouble("startLengthOffset"), 0);
    m_additionalDistanceToPath = finiteOr(coder.decodeDouble("additionalDistanceToPath"), 0);
    m_letterSpacingDelta = finiteOr(coder.decodeDouble("letterSpacingDelta"), 0);
    m_preventLetterOverlap = coder.decodeBool("preventLetterOverlap");
    m_skipHoles = coder.decodeBool("skipHoles");
}

// Afterwards applyToLetters() returns at once, as both the target and the text object are gone.
// The numeric settings keep their values.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::teardown()
{
    m_delegate.reset();
    m_textObject.reset();
    m_objectToAlignTo.reset();
    m_canvasView = nullptr;
    m_objectToAlignToUniqueIdentifierAfterInitWithCoder.reset();
    platform::Object::teardown();
}

std::shared_ptr<MNObjectsContainer>
MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::objectsContainer() const
{
    return m_textObject ? m_textObject->objectsContainer() : nullptr;
}

void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::willEnterSingleObjectToolModeForCanvas(
    MNDocumentCanvasViewServices& canvas)
{
    // A plain pointer that owns nothing; it is held only from entering the mode until leaving it.
    m_canvasView = &canvas;
    // A target that is already set wins over the archived identifier, so entering again does not
    // replace the choice made in the meantime.
    if (!m_objectToAlignToUniqueIdentifierAfterInitWithCoder || m_objectToAlignTo)
        return;
    auto container = canvas.activeObjectsContainer();
    if (!container)
        return;
    // The container is compared first because the canvas itself can be the target. Either match
    // goes through the setter, so entering with a known target builds the outline and places the
    // letters right away. If nothing matches, the identifier stays for the next time the mode is
    // entered.
    if (container->uniqueIdentifier() == *m_objectToAlignToUniqueIdentifierAfterInitWithCoder)
        setObjectToAlignTo(container);
    else if (auto object =
                 container->objectWithUniqueIdentifier(*m_objectToAlignToUniqueIdentifierAfterInitWithCoder))
        setObjectToAlignTo(object);
}

void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::willExitSingleObjectToolModeForCanvas(
    MNDocumentCanvasViewServices&)
{
    // The delegate is told first, while the settings and the canvas pointer are still in place. If
    // it no longer exists, nobody is told.
    if (auto delegate = m_delegate.lock())
        delegate->alignLettersToObjectSingleObjectsToolsModeWillExitSingleToolsMode(*this);
    m_canvasView = nullptr;
}

// --- Settings ---------------------------------------------------------------------------------------

void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::setObjectToAlignTo(
    const std::shared_ptr<platform::Object>& object)
{
    // Setting the same target again does nothing, so the outline remains the one taken when the
    // target was chosen, even if that object has changed its shape since.
    if (object == m_objectToAlignTo)
        return;
    {
        // Both announcements live only inside this block, so they are over before the outline is
        // rebuilt and the letters move.
        platform::ChangeAnnouncement announce(this, "objectToAlignToIsSet");
        platform::ChangeAnnouncement value(this, "objectToAlignTo");
        m_objectToAlignTo = object;
    }
    // The rebuild must come first because applyToLetters() reads the outline. When the target is
    // cleared, the outline is dropped and the letters stay where they were last placed.
    rebuildOutlineFromCompositorForOutlineForChangedObjectToAlignTo();
    applyToLetters();
}

// A fraction of the outline's length, not limited here to the slider's 0 to 1. With no run skipped
// and a length of 400, 1.25 gives a start distance of 500, which is 100 into the second round.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::setStartLengthOffset(double offset)
{
    if (offset == m_startLengthOffset)
        return;
    m_startLengthOffset = offset;
    applyToLetters();
}

// Handed to each letter as its distance from the outline; it does not enter the spacing, which is
// measured along the outline itself.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::setAdditionalDistanceToPath(double distance)
{
    if (distance == m_additionalDistanceToPath)
        return;
    m_additionalDistanceToPath = distance;
    applyToLetters();
}

// Added to every step between two letters. A negative value draws them together, but two letters
// never share a segment, so the next one stands at least one segment further on.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::setLetterSpacingDelta(double delta)
{
    if (delta == m_letterSpacingDelta)
        return;
    m_letterSpacingDelta = delta;
    applyToLetters();
}

void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::setPreventLetterOverlap(bool prevent)
{
    if (prevent == m_preventLetterOverlap)
        return;
    m_preventLetterOverlap = prevent;
    applyToLetters();
}

// Holes are left out during the walk and not in the outline, so no rebuild is needed here.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::setSkipHoles(bool skip)
{
    if (skip == m_skipHoles)
        return;
    m_skipHoles = skip;
    applyToLetters();
}

// --- The outline ------------------------------------------------------------------------------------

void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::
    rebuildOutlineFromCompositorForOutlineForChangedObjectToAlignTo()
{
    // Cleared first, so each early return below leaves no outline and no stale one can be walked.
    m_outlineToAlignTo.reset();
    if (!m_objectToAlignTo)
        return;
    // The canvas itself carries the letters along its border.
    if (auto canvas = std::dynamic_pointer_cast<MNObjectsContainer>(m_objectToAlignTo)) {
        const platform::Size size = canvas->size();
        m_outlineToAlignTo =
            MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, size.width, size.height)));
        return;
    }
    auto target = std::dynamic_pointer_cast<MNBaseObject>(m_objectToAlignTo);
    if (!target)
        return;
    // A copy is drawn in a container of its own, so enabling it and adding it there leave the real
    // target and its canvas untouched. Without compositor services the outline stays empty.
    auto copy = platform::copyAs<MNBaseObject>(target);
    if (!copy)
        return;
    copy->setEnabled(true);
    auto container = MNObjectsContainer::create();
    container->addObject(copy);
    if (const auto* services = MNBaseCompositor::loneObjectServices())
        m_outlineToAlignTo =
            services->outlineOfObjectDrawnAloneInObjectsContainerWithPlaneTypeFlags(copy, container, kOutlinePlaneTypeFlags);
    container->teardown();
}

// --- Placing ----------------------------------------------------------------------------------------

bool MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::checkIfRectsOverlapRect(
    const std::vector<std::vector<platform::Point>>& rects,
    const std::optional<std::vector<platform::Point>>& rect)
{
    if (!rect || rect->empty())
        return false;
    const std::vector<platform::Point>& b = *rect;
    // Projects both shapes on the normal of each edge and looks for a gap. For the edge (0,0) to
    // (2,0) the normal is (0,-2): boxes at y 0 to 1 and y 3 to 4 project to -2..0 and -8..-6, so
    // they are separate. The normal needs no unit length because only the order of values counts.
    auto separatedOnEdgesOf = [](const std::vector<platform::Point>& edges,
                                 const std::vector<platform::Point>& p,
                                 const std::vector<platform::Point>& q) {
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const platform::Point e0 = edges[k], e1 = edges[(k + 1) % edges.size()];
            const platform::Point n(e1.y - e0.y, e0.x - e1.x);
            double minP = INFINITY, maxP = -INFINITY, minQ = INFINITY, maxQ = -INFINITY;
            for (const platform::Point& v : p) {
                const double d = v.x * n.x + v.y * n.y;
                minP = std::min(minP, d);
                maxP = std::max(maxP, d);
            }
            for (const platform::Point& v : q) {
                const double d = v.x * n.x + v.y * n.y;
                minQ = std::min(minQ, d);
                maxQ = std::max(maxQ, d);
            }
            // An edge of zero length projects everything to 0 and so never separates.
            if (!(maxP >= minQ && minP <= maxQ))
                return true;
        }
        return false;
    };
    for (const auto& a : rects) {
        if (a.empty())
            continue;
        // The edges of both shapes have to be tried: a gap may show on the normals of one of them
        // only. Convex shapes without a gap on either set overlap.
        if (!separatedOnEdgesOf(a, a, b) && !separatedOnEdgesOf(b, a, b))
            return true;
    }
    return false;
}

// Places the letters in one batch of changes and moves the object's origin in a second one.
// Nothing may return between a beginChanges() and its endChanges(), which is why the walk ends
// through the stop flag.
void MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::applyToLetters()
{
    if (!m_objectToAlignTo || !m_textObject || !m_textObject->textContainer())
        return;
    const std::shared_ptr<MNTextContainer> container = m_textObject->textContainer();
    container->beginChanges();
    // Set before the letter list is taken, since the walk below gives a place to the entries of
    // that list in order.
    container->setOmitBreakCharacters(true);
    const MNTextContainer::LetterList letters = container->letters();
    std::vector<std::vector<platform::Point>> placed;

    if (m_outlineToAlignTo && !letters.empty()) {
        // The run builder works on lines only; outlines from the compositor are flat already.
        const std::optional<platform::Path> fill =
            m_outlineToAlignTo->createPathRefWithStrockedElementsAsPath();
        // A missing fill path becomes an empty path, which yields nothing to walk and ends in the
        // check before the loop.
        auto iterator = MNPathDescriptorStructuredIterator::create(
            fill ? HVPathsHelper::flattenedPathWithFlatness(*fill, kOutlineFlatness) : platform::Path());
        // Letters are set only on segment ends, so the segment length decides how closely a letter
        // can meet its target distance.
        iterator->setDeltaLengthThresholdForSubdivision(kSubdivisionLength);
        iterator->buildRuns();
        const auto runs = iterator->flattenedChildRunsToIterate();

        std::vector<double> runLengths(runs.size(), 0.0);
        double total = 0, walkable = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const platform::Point* p = runs[r]->points();
            for (std::int64_t j = 1; j < runs[r]->pointCount(); ++j)
                runLengths[r] += segmentLength(p[j - 1], p[j]);
            total += runLengths[r];
            const bool skipped =
                (m_skipHoles && runs[r]->type() == kHoleRunType) || runs[r]->pointCount() == 0;
            if (!skipped)
                walkable += runLengths[r];
        }

        // The fraction applies to all runs, skipped holes included. With an outer run of 300 and a
        // hole of 100, 0.5 gives a distance of 200 whether or not the hole is skipped.
        double target = total * m_startLengthOffset;
        double walked = 0;
        std::size_t i = 0;
        std::int64_t tries = 0;
        bool stop = false;
        // An outline with nothing to walk on (no contour, zero length, every run skipped) places
        // nothing; nor does a start so far away that the walk could not reach it.
        if (!(walkable > 0) || !std::isfinite(target) || !std::isfinite(walkable))
            stop = true;
        // Each pass is one round over all runs. Text longer than the outline goes on from the
        // first run again, while walked and target keep growing across rounds.
        while (!stop) {
            const double before = walked;
            for (std::size_t r = 0; r < runs.size() && !stop; ++r) {
                const auto& run = runs[r];
                if ((m_skipHoles && run->type() == kHoleRunType) || run->pointCount() == 0)
                    continue;
                // A whole run before the target is stepped over at once.
                if (walked + runLengths[r] <= target) {
                    walked += runLengths[r];
                    continue;
                }
                const platform::Point* p = run->points();
                for (std::int64_t j = 1; j < run->pointCount() && !stop; ++j) {
                    const double seg = segmentLength(p[j - 1], p[j]);
                    // A target exactly on a segment's end belongs to the next segment: with 10
                    // walked, a segment of 0.5 and a target of 10.5, this one is stepped over and
                    // the letter stands at 11.
                    if (walked + seg <= target) {
                        walked += seg;
                        continue;
                    }
                    const auto& letter = letters[i];
                    // The letter is moved before the overlap test because its box is computed from
                    // its new transform. A rejected letter is simply moved again at the next try.
                    letter
                        ->setBottomPointOfLetterToPositionInObjectsContainerWithRotationAdditionalDistanceAtBottom(
                            p[j], directionInDegrees(p[j - 1], p[j]), m_additionalDistanceToPath);
                    std::optional<std::vector<platform::Point>> box;
                    if (m_preventLetterOverlap) {
                        box = letter->transformedLetterBoxWithAdditionalTransform(std::nullopt);
                        if (checkIfRectsOverlapRect(placed, box)) {
                            // A rejected place pushes the target on by one unit, and the same
                            // letter is tried again further along. After 500 retries the walk
                            // ends: this letter keeps its last tried place and the ones after it
                            // are not moved.
                            target += 1;
                            if (tries >= kMaximumOverlapTries) {
                                stop = true;
                                break;
                            }
                            ++tries;
                            walked += seg;
                            continue;
                        }
                    }
                    ++i;
                    if (i >= letters.size())
                        stop = true;
                    // Only accepted boxes are kept, so a letter is never tested against its own
                    // earlier tries.
                    if (box)
                        placed.push_back(*box);
                    if (!stop) {
                        const auto& next = letters[i];
                        const double wPrevious = letter->untransformedLetterBoundingBox().size.width;
                        const double wNext = next->untransformedLetterBoundingBox().size.width;
                        // The step is half of both widths plus the next letter's own offset and
                        // the extra spacing: widths 10 and 6, offset 1 and spacing 2 give 8 + 1 +
                        // 2 = 11. It is added to the target and not to the distance walked, so
                        // landing a little late on a segment end does not add up over the text.
                        target +=
                            next->letterOffsetToPrevious().x + (wPrevious + wNext) / 2 + m_letterSpacingDelta;
                    }
                    tries = 0;
                    walked += seg;
                }
            }
            // Far behind the target after a whole round: the rest of the way at once, in whole
            // rounds, so a huge start fraction or spacing cannot spin for ever.
            if (!stop && walked - before > 0 && target - walked > walkable) {
                // Whole rounds lead back to the same point of the outline, so skipping them
                // changes no placement. With a round of 100, 100 walked and a target of 1050, nine
                // rounds are skipped and the next pass starts at 1000, 50 before the place.
                const double rounds = std::floor((target - walked) / walkable);
                if (!std::isfinite(rounds) || rounds > 1e9)
                    stop = true;
                else
                    walked += rounds * walkable;
            }
            // A round that did not increase the distance would repeat for ever, for instance when
            // the distance is so large that adding a segment no longer changes it.
            if (!stop && !(walked > before))
                stop = true;
        }
    }
    container->endChanges();

    // Re-anchor: the local frame starts at the letters' box while every letter stays put.
    container->beginChanges();
    // This part runs even if no letter was placed. A null frame gives no origin to shift by, so
    // the position is left alone.
    const platform::Rect frame = container->frameForTransformedLetters();
    if (!frame.isNull()) {
        const double fx = frame.origin.x, fy = frame.origin.y;
        for (const auto& letter : container->letters())
            letter->setOffsetClampToReasonableValues(
                platform::Point(letter->offset().x - fx, letter->offset().y - fy), false);
        // The shift is a vector, so only the linear part of the transform applies and its
        // translation is left out. With fx = 10, fy = 0, a = 2 and b = 0 the letters go back 20 on
        // the canvas and the position goes forward 20.
        const platform::AffineTransform m = m_textObject->maskTransform();
        const platform::Point position = m_textObject->position();
        m_textObject->setPosition(
            platform::Point(position.x + m.a * fx + m.c * fy, position.y + m.b * fx + m.d * fy));
    }
    container->endChanges();
}

// --- Inspector ----------------------------------------------------------------------------------------

std::optional<platform::ValueArray> MNTextObjectAlignLettersToObjectSingleObjectsToolsMode::
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices& canvas)
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using namespace MNPropertyDescriptionBuilder;
    auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
    // Points a row at this mode instead of the selected text object and keeps it disabled until a
    // target is set.
    auto withTarget = [&self](platform::ValueDictionary row) {
        row["ValueTarget"] = platform::Value(self);
        row[Keys::kValueEnabledKey] = "objectToAlignToIsSet";
        return row;
    };
    platform::ValueArray groups;
    if (auto container = canvas.activeObjectsContainer()) {
        platform::ValueArray selectable;
        for (const auto& object : container->allObjectsIncludingSubObjects()) {
            // The text object is left out so that it cannot be chosen as its own target.
            if (std::dynamic_pointer_cast<MNBackgroundObject>(object) || object == m_textObject)
                continue;
            selectable.emplace_back(std::static_pointer_cast<platform::Object>(object));
        }
        // The container is offered as well, which lets the canvas border serve as the outline.
        selectable.emplace_back(std::static_pointer_cast<platform::Object>(container));
        platform::ValueDictionary select =
            editor("SelectObjectValueEditor", "objectToAlignTo", "_AlignToObject");
        select["ValueTarget"] = platform::Value(self);
        if (canvas.document())
            select["Document"] =
                platform::Value(std::static_pointer_cast<platform::Object>(canvas.document()));
        select["ObjectsToSelect"] = platform::Value(std::move(selectable));
        groups.emplace_back(
            group("_ObjectHeadline", "GeneralGroup", 1000, {platform::Value(std::move(select))}));
    }
    // The slider ranges bind only the editors; the setters take values outside them.
    platform::ValueArray rows;
    rows.emplace_back(withTarget(slider("startLengthOffset", "_Position", 0, 1)));
    rows.emplace_back(withTarget(slider("additionalDistanceToPath", "_DistanceToPath", 0, 20)));
    rows.emplace_back(withTarget(slider("letterSpacingDelta", "_LetterSpacing", 0, 50)));
    rows.emplace_back(
        withTarget(editor(Editors::kBoolValueEditor, "preventLetterOverlap", "_PreventLetterOverlap")));
    rows.emplace_back(withTarget(editor(Editors::kBoolValueEditor, "skipHoles", "_SkipHoles")));
    platform::ValueDictionary button{{Keys::kPropertyEditorClassName, "ButtonValueEditor"}};
    // The action name must match the one registered in classInfo(). The button walks the stored
    // outline again and does not rebuild it from the target.
    button["Target"] = platform::Value(self);
    button["Action"] = "applyToLetters";
    button[Keys::kTitle] = localized("_RealignLetters");
    rows.emplace_back(withTarget(std::move(button)));
    groups.emplace_back(group("_AlignmentHeadline", "AlignmentGroup", 1000, std::move(rows)));
    return groups;
}
