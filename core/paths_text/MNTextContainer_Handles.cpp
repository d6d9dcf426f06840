// Letter handles in the text tool mode: one offset handle per letter, and for the selected
// letter a rotation handle and two scale handles. A drag is one undo group.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "platform/foundation/ChangeAnnouncement.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {
// Each handle's identifier starts with one of these four prefixes, and the move handler picks its
// branch by them. None is the beginning of another, so the order of the tests does not matter; a
// new prefix has to keep that.
constexpr const char* kOffsetPrefix = "LetterOffset";
constexpr const char* kRotationPrefix = "LetterRotation";
constexpr const char* kScaleXPrefix = "LetterScaleX";
constexpr const char* kScaleYPrefix = "LetterScaleY";

// Letter number 3 gives "LetterOffset-3" for its offset handle. Handles are requested and later
// looked up by this string, so both sides have to build it here.
std::string identifierFor(const char* prefix, const MNTextContainerLetter& letter)
{
    return std::string(prefix) + "-" + std::to_string(letter.letterNumber());
}

// Searching backwards from index 0 can match at the very start and nowhere else, so a prefix found
// later in the identifier does not count.
bool hasPrefix(const std::string& identifier, const char* prefix)
{
    return identifier.rfind(prefix, 0) == 0;
}

// A position turned about q by r degrees, in canvas coordinates.
platform::Point turnedAbout(platform::Point position, platform::Point q, double r)
{
    // Without a turn the position comes back exactly, with no rounding from the sine and cosine.
    if (r == 0)
        return position;
    const double radians = r * std::numbers::pi / 180.0;
    const double dx = position.x - q.x, dy = position.y - q.y;
    // With q at the origin and r = 90, the position (10, 0) goes to (0, 10).
    return platform::Point(q.x + dx * std::cos(radians) - dy * std::sin(radians),
                           q.y + dx * std::sin(radians) + dy * std::cos(radians));
}

platform::Point centerOf(const platform::Rect& r)
{
    return platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

// The linear part of a transform applied to a vector.
platform::Point applyLinear(platform::Point v, const platform::AffineTransform& t)
{
    // The translation is left out because a drag distance must not depend on where the text
    // stands.
    return platform::Point(t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y);
}

// atan2 the way the rotation handle computes it: a tiny run on x still gives an angle.
double handleAngleInRadians(platform::Point v)
{
    // The quotient below needs an x that is not zero. An x of exactly 0 becomes slightly negative
    // and so takes the correction for the left half: v = (0, 5) gives −90° + 180° = 90°, and v =
    // (0, −5) gives 90° − 180° = −90°.
    double x = v.x;
    if (x > 0 && x < 1e-6)
        x = static_cast<float>(1e-6);
    else if (x > -1e-6 && x <= 0)
        x = static_cast<float>(-1e-6);
    double angle = std::atan(v.y / x);
    // The arctangent covers the right half-plane alone; half a turn, with its sign taken from y,
    // brings the left half to its real angle.
    if (x <= 0)
        angle += v.y >= 0 ? std::numbers::pi : -std::numbers::pi;
    return angle;
}

// Reads back the letter that handlesForCanvas stored in the handle. A null handle, user data that
// is no dictionary and a missing entry all give null, so a caller holding a letter also knows that
// the handle is not null.
std::shared_ptr<MNTextContainerLetter>
letterOfHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (!handle)
        return nullptr;
    const platform::ValueDictionary* data = handle->userData().asDictionary();
    if (!data)
        return nullptr;
    auto it = data->find("letter");
    return it == data->end() ? nullptr : it->second.objectAs<MNTextContainerLetter>();
}
} // namespace

// Builds the handles anew from the current letter values, while the handle objects come from the
// canvas by identifier. The identifier and the stored letter are what the move and selection
// methods later go by.
MNTextContainer::HandleList MNTextContainer::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles;
    if (!m_isInSingleObjectToolMode)
        return handles;
    // From this letter count on, just the picked letter has handles; with none picked the list is
    // empty.
    const bool selectedOnly = m_letters.size() >= kLetterCountForSelectedHandlesOnly;
    const platform::AffineTransform l = lettersTransform();
    const double thetaL = HVGeometryHelper::rotationDegreesFromTransform(l);
    auto provider = std::static_pointer_cast<MNDocumentCanvasViewHandleProvider>(sharedContainer());
    for (const auto& letter : m_letters) {
        const bool selected = letter == m_selectedLetter;
        if (selectedOnly && !selected)
            continue;
        // The box is the letter's own, before its offset, rotation and scaling, so these are added
        // by hand in the positions below.
        const platform::Rect b = letter->untransformedLetterBoundingBox();
        const platform::Point c = centerOf(b);
        const platform::Point o = letter->offset();
        const double r = letter->rotation();
        // q is the letter's centre with its offset, in canvas coordinates. It places the offset
        // handle, is the pivot for the other three and the end of the scale bars' connection
        // lines.
        const platform::Point q = platform::pointApplyTransform(platform::Point(c.x + o.x, c.y + o.y), l);
        const platform::Value userData(platform::ValueDictionary{
            {"letter", platform::Value(std::static_pointer_cast<platform::Object>(letter))}});

        auto offset = canvas.handleForIdentifierForObject(identifierFor(kOffsetPrefix, *letter), provider);
        offset->setUserData(userData);
        offset->setType(MNDocumentCanvasViewHandle::TypePoint);
        offset->setPosition(q);
        offset->setRotation(static_cast<float>(thetaL));
        offset->setCanBeSelected(true);
        // The picked letter's handle is drawn at full size, the others at 0.6 of it.
        offset->setScaling(selected ? 1.0f : 0.6f);
        handles.push_back(offset);
        if (!selected)
            continue;

        const double sx = letter->scalingX(), sy = letter->scalingY();
        auto rotation =
            canvas.handleForIdentifierForObject(identifierFor(kRotationPrefix, *letter), provider);
        rotation->setUserData(userData);
        rotation->setType(MNDocumentCanvasViewHandle::TypeRotate);
        // The handle stands beyond the scaled half height by a tenth of the unscaled height: a box
        // 20 high with scaling 1.5 gives 15 + 2 = 17 from the centre. The letters transform comes
        // first and the letter's own turn second, because the pivot q is already in canvas
        // coordinates.
        rotation->setPosition(turnedAbout(
            platform::pointApplyTransform(
                platform::Point(c.x + o.x, c.y + o.y + sy * b.size.height / 2 + 0.1 * b.size.height), l),
            q, r));
        // The letter's and the text's rotation add up and change sign: 30° and 15° give −45° here
        // and for the Y bar, and 90° − 45° = 45° for the X bar.
        rotation->setRotation(static_cast<float>(-(r + thetaL)));
        rotation->setSupportsAxisAlignedDrag(false);
        rotation->setSupportsSnapping(false);
        handles.push_back(rotation);

        auto scaleX = canvas.handleForIdentifierForObject(identifierFor(kScaleXPrefix, *letter), provider);
        scaleX->setUserData(userData);
        scaleX->setType(MNDocumentCanvasViewHandle::TypeBar);
        // The bar stands at the scaled half width, which the move handler divides by the unscaled
        // half width. For a width of 10 and a scaling of 2 it is 10 from the centre, and 10 / 5
        // gives the 2 back, so a bar that has not moved keeps the scaling.
        scaleX->setPosition(turnedAbout(
            platform::pointApplyTransform(platform::Point(c.x + o.x + sx * b.size.width / 2, c.y + o.y), l),
            q, r));
        scaleX->setRotation(static_cast<float>(90 - (r + thetaL)));
        handles.push_back(scaleX);

        auto scaleY = canvas.handleForIdentifierForObject(identifierFor(kScaleYPrefix, *letter), provider);
        scaleY->setUserData(userData);
        scaleY->setType(MNDocumentCanvasViewHandle::TypeBar);
        // The minus sign puts this bar on the other side of the centre from the rotation handle,
        // so the two do not lie on each other.
        scaleY->setPosition(turnedAbout(
            platform::pointApplyTransform(platform::Point(c.x + o.x, c.y + o.y - sy * b.size.height / 2), l),
            q, r));
        scaleY->setRotation(static_cast<float>(-(r + thetaL)));
        handles.push_back(scaleY);

        // Both bars show a line to the letter's centre, from which their distance is measured, and
        // move without axis alignment or snapping.
        for (const auto& scale : {scaleX, scaleY}) {
            scale->setSupportsAxisAlignedDrag(false);
            scale->setSupportsSnapping(false);
            scale->setShowRelatedPositionConnection(true);
            scale->setRelatedPosition(q);
        }
    }
    return handles;
}

// Opens the undo group for any handle, a null one included, and didFinishMovingHandle closes it,
// so the two calls have to come in pairs. The start offset is noted for offset handles alone;
// rotation and scaling are worked out afresh from the handle's position.
void MNTextContainer::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kHandlesUndoLabel);
    if (handle && hasPrefix(handle->identifier(), kOffsetPrefix))
        if (auto letter = letterOfHandle(handle))
            m_letterDraggingStartOffset = letter->offset();
}

// Turns the handle's current position into a value of its letter. The delta parameter is not used:
// each call computes from the start of the drag or from the letter's centre, so rounding does not
// pile up over many small moves.
void MNTextContainer::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point, bool proportionalModifier,
        bool, bool)
{
    auto letter = letterOfHandle(handle);
    if (!letter)
        return;
    const std::string& identifier = handle->identifier();
    // Handles lie in canvas coordinates and letter values in the coordinates before the letters
    // transform; the inverse leads back.
    const platform::AffineTransform inverse = platform::transformInvert(lettersTransform());
    const platform::Point p = handle->position();
    const platform::Rect b = letter->untransformedLetterBoundingBox();
    const platform::Point c = centerOf(b);
    // The same centre as q in handlesForCanvas, but before the letters transform.
    const platform::Point qLocal(c.x + letter->offset().x, c.y + letter->offset().y);

    if (hasPrefix(identifier, kOffsetPrefix)) {
        const platform::Point start = handle->dragStartPosition();
        // This is the whole distance since the drag began, which is why it is added to the noted
        // start offset and not to the letter's current one.
        const platform::Point d = applyLinear(platform::Point(p.x - start.x, p.y - start.y), inverse);
        const platform::Point from = m_letterDraggingStartOffset;
        platform::Point next(from.x + d.x, from.y + d.y);
        // With the modifier the letter moves along the axis of the larger distance and keeps its
        // start value on the other: d = (6, 2) moves it by (6, 0). Equal distances move it along
        // y.
        if (proportionalModifier)
            next = std::fabs(d.y) < std::fabs(d.x) ? platform::Point(from.x + d.x, from.y)
                                                   : platform::Point(from.x, from.y + d.y);
        letter->setOffset(next);
    } else if (hasPrefix(identifier, kRotationPrefix)) {
        const platform::Point local = platform::pointApplyTransform(p, inverse);
        // The vector runs from the handle to the centre, not the other way round; the 90° added
        // below rely on that.
        const platform::Point v(qLocal.x - local.x, qLocal.y - local.y);
        // The handle of an unturned letter lies straight along y from the centre, so v = (0, −k),
        // whose angle is −90°, and adding 90° gives 0. Results lie between −90° and 270°.
        const float angle = static_cast<float>(handleAngleInRadians(v) * 180.0 / std::numbers::pi + 90.0);
        // Stays 0 without an objects container, and the letter then takes the handle's angle
        // unsnapped.
        double delta = 0;
        if (auto container = objectsContainerToAssociateHandlesWith()) {
            MNDocumentCanvasViewServices* canvas = handle->canvas();
            std::optional<MNBaseObjectList> allowed;
            if (canvas)
                allowed = canvas->presentedObjectsFromActiveObjectsContainer();
            // The object that owns this text is left out, otherwise the rotation could snap to the
            // geometry of the very object being edited.
            MNBaseObjectList excluded;
            if (auto delegate = textContainerDelegate())
                if (auto owner = std::dynamic_pointer_cast<MNBaseObject>(
                        delegate->textContainerDelegateAsAnimateableObject()))
                    excluded.push_back(owner);
            const MNSnappingGeometryList staticGeometry =
                container->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(excluded,
                                                                                                 allowed);
            std::optional<MNSnappingDisplayGeometryList> display;
            // The result is a correction in degrees to add to the angle, not a new angle.
            delta =
                container->snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(
                    angle, staticGeometry, {}, &display);
            if (canvas)
                canvas->displaySnappingGeometryInObjectsContainer(display, canvas->activeObjectsContainer());
        }
        letter->setRotation(static_cast<float>(angle + delta));
    } else if (hasPrefix(identifier, kScaleXPrefix) || hasPrefix(identifier, kScaleYPrefix)) {
        const bool horizontal = hasPrefix(identifier, kScaleXPrefix);
        const platform::Point local = platform::pointApplyTransform(p, inverse);
        const float dx = static_cast<float>(local.x - qLocal.x), dy = static_cast<float>(local.y - qLocal.y);
        // A distance has no sign, so dragging a bar through the centre to the other side enlarges
        // the letter again and does not mirror it.
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The unscaled box makes the quotient the complete factor, not one to multiply with the
        // present scaling: a distance of 10 for a half width of 5 sets 2.
        const double half = (horizontal ? b.size.width : b.size.height) / 2;
        // A letter without extent on that axis has nothing to scale against.
        if (!(half > 0))
            return;
        const float scaling = static_cast<float>(distance / half);
        // A result that is infinite or not a number is dropped and the letter keeps its last
        // scaling.
        if (!std::isfinite(scaling))
            return;
        if (horizontal)
            letter->setScalingX(scaling);
        else
            letter->setScalingY(scaling);
    }
}

// Ends the group that willBeginMovingHandle opened, under the same label, whichever handle was
// moved.
void MNTextContainer::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&)
{
    m_letterDraggingStartOffset = platform::Point();
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kHandlesUndoLabel);
}

// Makes the letter of a single selected handle the picked one. Both announcements are set up
// before the picked letter changes and stay in scope until the method returns, early returns
// included.
void MNTextContainer::selectedHandlesDidChange(const HandleList& selectedHandles)
{
    platform::ChangeAnnouncement selection(this, "selectedLetterInSingleObjectsToolMode");
    platform::ChangeAnnouncement inspector(
        this, "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
    if (selectedHandles.size() == 1) {
        const auto& handle = selectedHandles.front();
        auto provider = handle ? handle->object() : nullptr;
        // A null handle or one of another object leaves the picked letter as it is. The cast is
        // needed to compare the same base class pointer on both sides.
        if (provider.get() != static_cast<MNDocumentCanvasViewHandleProvider*>(this))
            return;
        m_selectedLetter = letterOfHandle(handle);
        return;
    }
    // In a long text the picked letter is the one with handles. Dropping it when the selection
    // becomes empty would take those handles away too, so it stays picked.
    if (m_letters.size() >= kLetterCountForSelectedHandlesOnly)
        return;
    m_selectedLetter.reset();
}

bool MNTextContainer::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
    MNDocumentCanvasViewServices&, bool* evenIfCursorIsNotInCanvasView)
{
    // The out parameter may be null; the answer is the same either way.
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = true;
    return true;
}

// Carries the picked letter over to the canvas's selection, the opposite direction to
// selectedHandlesDidChange. Without a picked letter, or when its offset handle is not found, an
// empty selection is set.
void MNTextContainer::selectLetterHandleInCanvas()
{
    auto canvas = documentCanvasViewInSingleObjectToolMode();
    if (!canvas)
        return;
    HandleList selection;
    if (m_selectedLetter) {
        auto provider = std::static_pointer_cast<MNDocumentCanvasViewHandleProvider>(sharedContainer());
        if (auto handle = canvas->findHandleForIdentifierForObject(identifierFor(kOffsetPrefix, *m_selectedLetter), provider))
            selection.push_back(handle);
    }
    canvas->setSelectedHandles(selection);
    canvas->updateHandles();
}
