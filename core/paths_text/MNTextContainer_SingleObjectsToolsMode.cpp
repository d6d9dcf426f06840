// The text editing mode: a click on a selected text hands the canvas's input to its container.
// Without a picked letter the user types at a blinking caret (keys, Return, Delete, arrows and
// input methods); a click on a letter picks it, and the picked letter is dragged, nudged with
// the arrows and edited in the inspector. Escape or a click beside the text goes back to
// typing.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerEditingOverlay.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/text/CharacterBoundaries.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

// Maps a distance, not a position, so the translation is left out.
Point applyLinear(Point v, const platform::AffineTransform& t)
{
    return Point(t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y);
}

// The inverse of the letters transform; the identity when it cannot be inverted (a text
// without delegate maps every letter to one point).
platform::AffineTransform invertedOrIdentity(const platform::AffineTransform& t)
{
    // The test is written with a negation so that a determinant that is not a number is refused
    // too; the second condition refuses an infinite one.
    const double determinant = t.a * t.d - t.b * t.c;
    if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant))
        return platform::AffineTransform::identity();
    return platform::transformInvert(t);
}

// Takes what the overlay needs from the letters, in the same order and number, so an index the
// overlay returns is valid for m_letters.
std::vector<MNTextContainerEditingOverlay::Letter> overlayLetters(const MNTextContainer::LetterList& letters)
{
    std::vector<MNTextContainerEditingOverlay::Letter> out;
    out.reserve(letters.size());
    for (const auto& letter : letters) {
        MNTextContainerEditingOverlay::Letter o;
        o.transformedPath = letter->createTransformedLetterPath();
        o.transformedBox = letter->transformedLetterBoundingBox();
        // The corners go into a fixed array, so they are copied just when there are exactly four
        // of them; otherwise the array stays as it was created.
        if (const auto corners = letter->transformedLetterBoxWithAdditionalTransform(std::nullopt);
            corners && corners->size() == 4)
            std::copy(corners->begin(), corners->end(), o.corners);
        o.isEmptyLetter = letter->isEmptyLetter();
        o.letterOffsetToFirst = letter->letterOffsetToFirst();
        out.push_back(std::move(o));
    }
    return out;
}

} // namespace

// Asks the delegate on each call and stores nothing; without a delegate there is no container.
std::shared_ptr<MNObjectsContainer> MNTextContainer::objectsContainer() const
{
    auto delegate = textContainerDelegate();
    return delegate ? delegate->textContainerRequestsObjectsContainer(*this) : nullptr;
}

std::optional<std::vector<MNTextContainer::Tool>> MNTextContainer::availableTools()
{
    // One hidden tool: the mode has no tools bar.
    auto tool = MNDocumentCanvasViewSingleObjectTool::create(
        kLetterEditToolIdentifier, std::static_pointer_cast<MNTextContainer>(shared_from_this()));
    tool->setHidden(true);
    return std::vector<Tool>{tool};
}

// The action is described by data: the object to call and the name of its method as a string.
// Renaming that method means changing the string here as well.
std::optional<platform::ValueArray> MNTextContainer::availableToolActions() const
{
    platform::ValueDictionary reset;
    reset["title"] = localized("_ResetLetterTransformsAction");
    reset["target"] = platform::Value(std::const_pointer_cast<platform::Object>(
        std::static_pointer_cast<const platform::Object>(shared_from_this())));
    reset["actionString"] = "resetAllLetterTransformProperties";
    return platform::ValueArray{platform::Value(std::move(reset))};
}

// --- Positions ----------------------------------------------------------------------------------

std::size_t MNTextContainer::letterIndexForTextPosition(std::size_t position) const
{
    // Finds the first letter that does not start before the position, which relies on string
    // indices that rise along the list. With letters at 0, 1 and 3, position 3 gives 2, and
    // position 4 gives 3, the letter count, meaning behind the last letter.
    std::size_t index = 0;
    while (index < m_letters.size() && m_letters[index]->letterStringIndex() < position)
        ++index;
    return index;
}

std::size_t MNTextContainer::textPositionAfterLastLetter() const
{
    if (m_letters.empty())
        return 0;
    // Goes past the whole last character, so a surrogate pair at 4 gives 6. Trailing breaks have
    // no letter: for "A\n" the result is 1 although the text is 2 long.
    return platform::nextCharacterBoundary(m_text, m_letters.back()->letterStringIndex());
}

// --- Entering and leaving -----------------------------------------------------------------------

void MNTextContainer::willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // The canvas is kept for redraws that do not start from a canvas event, such as the blinking.
    m_documentCanvasView = canvas.sharedServices();
    m_textInput.enterWithLettersEnd(textPositionAfterLastLetter());
    startBlinkTimer();
}

// Undoes what entering set up and what the pointer methods left behind. The stored canvas is given
// up last, after the picked letter, the hovered letter and an open undo group are dealt with.
void MNTextContainer::willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    stopBlinkTimer();
    setSelectedLetterInSingleObjectsToolMode(nullptr);
    m_letterUnderMouse.reset();
    // The mode can end in the middle of a drag, before a mouse up; the undo group would otherwise
    // stay open and take in later changes.
    closeLetterDragUndoGroupIfOpen();
    m_documentCanvasView.reset();
}

std::optional<bool> MNTextContainer::shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(MNDocumentCanvasViewServices&)
{
    // A click beside the text first drops the picked letter; the next one leaves the mode.
    const bool hadPickedLetter = m_selectedLetter != nullptr;
    // The line above has to read the picked letter first, because this call clears it.
    setSelectedLetterInSingleObjectsToolMode(nullptr);
    return !hadPickedLetter;
}

bool MNTextContainer::isObjectsContainerLayer(const LayerPointer& layer, const MNDocumentCanvasViewServices& canvas) const
{
    return canvas.isObjectsContainerLayer(layer);
}

void MNTextContainer::closeLetterDragUndoGroupIfOpen()
{
    // The flag allows this to be called from both mouse up and leaving the mode, whether or not a
    // drag took place.
    if (!m_letterDragUndoGroupOpen)
        return;
    // Cleared before the group is ended, so a call arriving meanwhile finds nothing left to close.
    m_letterDragUndoGroupOpen = false;
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kLetterDragUndoLabel);
}

void MNTextContainer::redisplayCanvas() const
{
    if (auto canvas = documentCanvasViewInSingleObjectToolMode())
        canvas->needsRedisplay();
}

// --- Pointer ------------------------------------------------------------------------------------

std::optional<bool> MNTextContainer::mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const ToolPointer&, Point point, std::uint64_t, const LayerPointer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformationPointer&)
{
    // Stays null on any other layer, so moving there also clears the letter hovered before.
    LetterPointer hovered;
    if (isObjectsContainerLayer(layer, canvas)) {
        // The overlay letters are in coordinates before the letters transform, so the pointer is
        // brought there and not each letter to the canvas.
        const Point inLetters = platform::pointApplyTransform(point, invertedOrIdentity(lettersTransform()));
        if (const auto index = MNTextContainerEditingOverlay::letterIndexAtPoint(overlayLetters(m_letters), inLetters))
            hovered = m_letters[*index];
    }
    // Pointer moves are frequent; the canvas is redrawn just when the letter under the pointer
    // changes.
    if (hovered != m_letterUnderMouse) {
        m_letterUnderMouse = hovered;
        canvas.needsRedisplay();
    }
    return false;
}

std::optional<bool> MNTextContainer::mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
    const ToolPointer&, Point, std::uint64_t, int, const LayerPointer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformationPointer&)
{
    // Does no hit test of its own but takes the letter that the last pointer move found.
    if (m_letterUnderMouse && isObjectsContainerLayer(layer, canvas)) {
        setSelectedLetterInSingleObjectsToolMode(m_letterUnderMouse);
        return true;
    }
    m_letterOffsetAtDragStart = Point();
    return false;
}

std::optional<bool> MNTextContainer::mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const ToolPointer&, Point fromPoint, Point toPoint, std::uint64_t, const LayerPointer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformationPointer&)
{
    // Drags the letter that is both picked and under the pointer; any other drag is answered with
    // false.
    if (!m_selectedLetter || m_letterUnderMouse != m_selectedLetter || !isObjectsContainerLayer(layer, canvas))
        return false;
    // The group opens with the first drag step, not with the mouse down, so a plain click leaves
    // no empty undo step. The start offset is read at the same moment, before the letter has
    // moved.
    if (!m_letterDragUndoGroupOpen) {
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kLetterDragUndoLabel);
        m_letterDragUndoGroupOpen = true;
        m_letterOffsetAtDragStart = m_selectedLetter->offset();
    }
    const Point delta = applyLinear(Point(toPoint.x - fromPoint.x, toPoint.y - fromPoint.y),
                                    invertedOrIdentity(lettersTransform()));
    // `fromPoint` is taken as the place where the drag began, so the whole distance is added to
    // the start offset. With a start offset of (5, 0) and a distance of (3, 0), each step
    // reporting that distance sets (8, 0) and not a growing value.
    m_selectedLetter->setOffset(Point(m_letterOffsetAtDragStart.x + delta.x, m_letterOffsetAtDragStart.y + delta.y));
    return true;
}

std::optional<bool> MNTextContainer::mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
    const ToolPointer&, Point, std::uint64_t, const LayerPointer&, MNDocumentCanvasViewServices&, const EventInformationPointer&)
{
    m_letterOffsetAtDragStart = Point();
    // Without a drag no group is open and this does nothing.
    closeLetterDragUndoGroupIfOpen();
    return false;
}

std::optional<bool> MNTextContainer::mouseExitedCanvasWithToolInCanvas(const ToolPointer&, MNDocumentCanvasViewServices&)
{
    return false;
}

// --- Keys ---------------------------------------------------------------------------------------

std::optional<bool> MNTextContainer::arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(
    const ToolPointer&, Point direction, std::uint64_t modifiers, MNDocumentCanvasViewServices& canvas)
{
    if (m_selectedLetter) {
        const double zoom = canvas.zoomFactor();
        // At zoom 2 a step is 0.5 canvas units, with Shift 5. A zoom of zero or less would make
        // the division useless, so the step is then 1.
        double step = zoom > 0 ? 1.0 / zoom : 1.0;
        if (modifiers & kShiftModifier)
            step *= 10;
        // One screen point (ten with Shift) on the canvas, whatever the text's rotation.
        const Point delta =
            applyLinear(Point(direction.x * step, direction.y * step), invertedOrIdentity(lettersTransform()));
        const Point offset = m_selectedLetter->offset();
        m_selectedLetter->setOffset(Point(offset.x + delta.x, offset.y + delta.y));
        return true;
    }
    // From here on the arrows belong to the caret, which needs a text that can be typed on the
    // canvas.
    if (!supportsTextInputOnCanvas())
        return false;
    const auto caretDirection = MNTextContainerTextInputState::directionForNormalizedVector(direction.x, direction.y);
    // The direction is tested first because it is read right after. A diagonal has none, and a
    // caret that cannot move that way also gives false.
    if (!caretDirection || !m_textInput.moveCaret(*caretDirection, m_text, textPositionAfterLastLetter()))
        return false;
    // Starts the blink again with the caret visible, so that it can be seen at its new place
    // during quick key presses.
    restartBlinkTimer();
    canvas.needsRedisplay();
    return true;
}

std::optional<bool> MNTextContainer::keyPressedWithToolWithModifiersInCanvas(const std::string& characters, const ToolPointer&,
                                                                            std::uint64_t, MNDocumentCanvasViewServices&)
{
    // With a letter picked the key is not taken as typing; false reports it as not handled.
    if (m_selectedLetter || !supportsTextInputOnCanvas())
        return false;
    // Return and Enter arrive as "\r"; anything but one line-break character goes on to the
    // text input system.
    const auto changed = m_textInput.insertLineBreak(m_text, HVTextDrawingHelper::utf16StringFromUTF8String(characters));
    if (!changed)
        return false;
    // While breaks are omitted, trimmedText turns each one into a blank, and the break just typed
    // would not show. The option is switched off before the text is set, so the new text is laid
    // out with its breaks.
    setOmitBreakCharacters(false);
    setText(*changed);
    return true;
}

std::optional<bool> MNTextContainer::deleteKeyPressedWithToolInCanvas(const ToolPointer&, MNDocumentCanvasViewServices&)
{
    if (m_selectedLetter || !supportsTextInputOnCanvas())
        return false;
    // The key counts as handled even at the start of the text, where deleteBackward returns it
    // unchanged.
    setText(m_textInput.deleteBackward(m_text));
    return true;
}

std::optional<bool> MNTextContainer::escKeyPressedInCanvas(MNDocumentCanvasViewServices&)
{
    // Without a picked letter Escape is not handled here and false is returned.
    if (!m_selectedLetter)
        return false;
    // If the picked letter is no longer laid out, the index equals the letter count, and the caret
    // goes behind the last letter instead.
    const std::size_t index = static_cast<std::size_t>(
        std::find(m_letters.begin(), m_letters.end(), m_selectedLetter) - m_letters.begin());
    // The caret after the picked letter: past all of its character.
    const std::size_t position = index < m_letters.size()
                                     ? platform::nextCharacterBoundary(m_text, m_letters[index]->letterStringIndex())
                                     : textPositionAfterLastLetter();
    // For a picked letter at string index 1 that is a surrogate pair, the caret goes to 3. It is
    // placed before the letter is dropped, so typing resumes with the caret already there.
    m_textInput.setCaretLocation(position);
    setSelectedLetterInSingleObjectsToolMode(nullptr);
    return true;
}

// --- Blinking -----------------------------------------------------------------------------------

void MNTextContainer::startBlinkTimer()
{
    // A timer that is already running is kept, so there is at most one; a text that cannot be
    // typed on the canvas gets none.
    if (m_cursorBlinkTimer || !supportsTextInputOnCanvas())
        return;
    // The timer holds the container weakly, so a repeating timer does not keep it alive; once the
    // container is gone, a firing does nothing.
    std::weak_ptr<MNTextContainer> weak = std::static_pointer_cast<MNTextContainer>(shared_from_this());
    m_cursorBlinkTimer = platform::RunLoop::main().scheduleTimer(kCursorBlinkInterval, true, [weak](platform::Timer&) {
        if (auto self = weak.lock())
            self->textCursorBlink();
    });
}

void MNTextContainer::stopBlinkTimer()
{
    if (!m_cursorBlinkTimer)
        return;
    m_cursorBlinkTimer->invalidate();
    // The pointer has to be cleared as well, because startBlinkTimer takes a set pointer for a
    // running timer.
    m_cursorBlinkTimer.reset();
}

void MNTextContainer::restartBlinkTimer()
{
    stopBlinkTimer();
    // The bright phase is set between stopping and starting, so the caret stays visible for a full
    // interval before it first goes dark.
    m_textInput.setCursorBlinkPhase(true);
    startBlinkTimer();
}

void MNTextContainer::textCursorBlink()
{
    // The timer goes on running while a letter is picked, but the phase and the canvas are left
    // alone until typing resumes.
    if (!m_isInSingleObjectToolMode || m_selectedLetter)
        return;
    m_textInput.flipCursorBlinkPhase();
    redisplayCanvas();
}

// --- Overlay ------------------------------------------------------------------------------------

void MNTextContainer::drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices&)
{
    // Translates the letters under the pointer, picked and at the caret into indices of this list,
    // which is all the overlay gets to know about them.
    const auto letters = overlayLetters(m_letters);
    std::optional<std::size_t> hovered, picked, caret;
    for (std::size_t i = 0; i < m_letters.size(); ++i) {
        if (m_letters[i] == m_letterUnderMouse)
            hovered = i;
        if (m_letters[i] == m_selectedLetter)
            picked = i;
    }
    // While the caret stands beyond the last letter (after a trailing break) none is drawn.
    const std::size_t position = m_textInput.caretLocation();
    // For "A\n" with the caret at 2 the last letter ends at 1, so no caret is drawn. A caret
    // exactly at the end gets the letter count as its index, the place behind the last letter.
    if (supportsTextInputOnCanvas() && position <= textPositionAfterLastLetter())
        caret = letterIndexForTextPosition(position);
    // A picked letter no longer laid out still hides the caret.
    const bool letterPicked = m_selectedLetter != nullptr;
    // An index equal to the letter count tells the overlay that a letter is picked although none
    // in the list matches.
    MNTextContainerEditingOverlay::drawInContext(context, lettersTransform(), letters, hovered,
                                                 letterPicked ? std::optional<std::size_t>(picked.value_or(letters.size()))
                                                              : std::nullopt,
                                                 caret, fontSize(), m_textInput.cursorBlinkPhase());
}

// --- Inspector of the picked letter --------------------------------------------------------------

std::optional<platform::ValueArray>
MNTextContainer::customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&)
{
    // An empty list, not an absent one, is the answer when no letter is picked.
    if (!m_selectedLetter)
        return platform::ValueArray();
    const platform::Value target(std::static_pointer_cast<platform::Object>(m_selectedLetter));
    // Gives each row the picked letter as its target. Rows are tied to canEditLetterProperties
    // unless the caller passes false, as the row for `enabled` does, so that switch does not
    // depend on it.
    auto row = [&target](platform::ValueDictionary d, bool enabledByLetter = true) {
        d["ValueTarget"] = target;
        if (enabledByLetter)
            d[Keys::kValueEnabledKey] = "canEditLetterProperties";
        return platform::Value(std::move(d));
    };
    platform::ValueArray letterRows;
    platform::ValueDictionary offset = editor(Editors::kPointValueEditor, "offset", "_Offset");
    offset[Keys::kUsageIdentifier] = "Position";
    letterRows.push_back(row(std::move(offset)));
    letterRows.push_back(row(editor(Editors::kNumberValueEditor, "rotation", "_Rotation")));
    // The sliders offer 0.1 to 5 for the scaling, while dragging a scale handle passes on any
    // finite factor.
    letterRows.push_back(row(slider("scalingX", "_ScalingX", 0.1, 5)));
    letterRows.push_back(row(slider("scalingY", "_ScalingY", 0.1, 5)));
    letterRows.push_back(row(slider("shearX", "_ShearX", -5, 5)));
    letterRows.push_back(row(slider("shearY", "_ShearY", -5, 5)));
    letterRows.push_back(row(editor(Editors::kBoolValueEditor, "enabled", "_Enabled"), false));

    platform::ValueArray overfillRows;
    overfillRows.push_back(row(slider("pathOffset", "_Overfill", -30, 30)));
    platform::ValueDictionary join = editor(Editors::kPopUpValueEditor, "pathOffsetJoinMode", "_OverfillPathJoinMode");
    // The order of the titles matters, since the pop-up row carries no other link between a title
    // and a join mode.
    join[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_JoinMode_Square", "_JoinMode_Round", "_JoinMode_Miter"}));
    join[Keys::kIsAnimateable] = false;
    overfillRows.push_back(row(std::move(join)));

    return platform::ValueArray{platform::Value(group("_SelectedLetterHeadline", "Path", -100, std::move(letterRows))),
                                platform::Value(group("_Overfill", "Overfill", -200, std::move(overfillRows)))};
}

// Names the object that the rows of the method above edit. Both go by the picked letter and return
// an empty list without one, so they have to change together.
std::optional<platform::ValueArray>
MNTextContainer::objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&)
{
    if (!m_selectedLetter)
        return platform::ValueArray();
    return platform::ValueArray{platform::Value(std::static_pointer_cast<platform::Object>(m_selectedLetter))};
}

// --- Entering from the text objects ---------------------------------------------------------------

