/*
 * Connects one freeform gradient to the canvas while its handles are being edited: it converts
 * points, translates between selected handles and the gradient's geometries, and describes the
 * selection to the inspector. The owner set at creation is asked anew for the gradient, rect and
 * transform at each use. Entering tool mode stores the canvas, finds the associated object and
 * registers with the gradient; leaving undoes the registration and drops the canvas. Without a
 * canvas the selection reads as empty and setting it does nothing, so the selection methods are of
 * use only between the two calls.
 */
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"

#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBaseGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptorDelegate.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

const platform::ClassInfo& MNFreeformGradientSingleObjectToolsModeAdaptor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientSingleObjectToolsModeAdaptor>("MNFreeformGradientSingleObjectToolsModeAdaptor",
                                                                               platform::Object::classInfo())
            .registerClass();
    return info;
}

namespace {

// Without the core bundle the key itself is returned, so the inspector still has a text to show.
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

} // namespace

std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptor> MNFreeformGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(
    const std::shared_ptr<MNFreeformGradientSingleObjectToolsModeAdaptorDelegate>& owner)
{
    auto adaptor = std::make_shared<MNFreeformGradientSingleObjectToolsModeAdaptor>();
    adaptor->m_objectWithGradient = owner;
    return adaptor;
}

// Not cached, so an owner that swaps its gradient is followed at the next call; null once teardown
// has dropped the owner.
std::shared_ptr<MNFreeformGradient> MNFreeformGradientSingleObjectToolsModeAdaptor::gradient() const
{
    return m_objectWithGradient ? m_objectWithGradient->gradientForGradientAdaptor(*this) : nullptr;
}

std::shared_ptr<MNObjectsContainer> MNFreeformGradientSingleObjectToolsModeAdaptor::objectsContainer() const
{
    return m_objectWithGradient ? m_objectWithGradient->objectsContainerForGradientAdaptor(*this) : nullptr;
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::teardown()
{
    clearJustAdded();
    // From here gradient() gives null and this adaptor can no longer be removed as its delegate,
    // so willExitSingleObjectToolModeForCanvas has to come before teardown.
    m_objectWithGradient.reset();
    m_associatedBaseObject.reset();
    m_documentCanvasView.reset();
    m_lastColorHandleRequestedForEdit.reset();
    platform::Object::teardown();
}

std::shared_ptr<MNDocumentCanvasViewHandleProvider> MNFreeformGradientSingleObjectToolsModeAdaptor::selfAsProvider()
{
    // The dynamic cast gives null when the object's real class is not a handle provider.
    // shared_from_this needs the adaptor to be held by a shared_ptr, as initWithObjectForGradient
    // makes it.
    return std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(std::static_pointer_cast<platform::Object>(shared_from_this()));
}

// --- Geometry ----------------------------------------------------------------------------------------

void MNFreeformGradientSingleObjectToolsModeAdaptor::calculateGradientRectAndTransform(platform::Rect* rect,
                                                                                      platform::AffineTransform* transform) const
{
    platform::Rect r(0, 0, 0, 0);
    platform::AffineTransform t;
    // An associated object gives the owner's rect and, if answered, its transform. Otherwise the
    // rect spans the canvas's active container from the origin, and with neither it stays empty.
    if (m_associatedBaseObject && m_objectWithGradient) {
        r = m_objectWithGradient->freeformGradientAdaptorRectForAssociatedBaseObject(m_associatedBaseObject);
        if (auto answered = m_objectWithGradient->freeformGradientAdaptorPointTransformForAssociatedBaseObject(m_associatedBaseObject))
            t = *answered;
    } else if (auto canvas = m_documentCanvasView.lock()) {
        if (auto container = canvas->activeObjectsContainer())
            r = platform::Rect(0, 0, container->size().width, container->size().height);
    }
    if (rect)
        *rect = r;
    if (transform)
        *transform = t;
}

platform::Point MNFreeformGradientSingleObjectToolsModeAdaptor::canvasPointForRelativePoint(platform::Point p) const
{
    platform::Rect r;
    platform::AffineTransform t;
    calculateGradientRectAndTransform(&r, &t);
    // A rect at (10, 20) of 200 by 100 maps the relative point (0.5, 0.5) to (110, 70) before the
    // transform is applied.
    return platform::pointApplyTransform(platform::Point(r.origin.x + p.x * r.size.width, r.origin.y + p.y * r.size.height), t);
}

std::optional<platform::Point> MNFreeformGradientSingleObjectToolsModeAdaptor::relativePointForCanvasPoint(platform::Point q) const
{
    platform::Rect r;
    platform::AffineTransform t;
    calculateGradientRectAndTransform(&r, &t);
    // A transform with a determinant of 0 flattens the plane and has no inverse, and a side of 0
    // cannot be divided by; both give no point rather than an infinite one.
    const double determinant = t.a * t.d - t.b * t.c;
    if (!(r.size.width != 0 && r.size.height != 0 && std::isfinite(r.size.width) && std::isfinite(r.size.height)) ||
        !(determinant != 0) || !std::isfinite(determinant))
        return std::nullopt;
    const platform::Point local = platform::pointApplyTransform(q, platform::transformInvert(t));
    // Undoes canvasPointForRelativePoint: in a rect at (10, 20) of 200 by 100, local (110, 70)
    // gives (0.5, 0.5). Points outside the rect are not clamped, so local (310, 70) gives an x of
    // 1.5.
    const platform::Point relative((local.x - r.origin.x) / r.size.width, (local.y - r.origin.y) / r.size.height);
    if (!std::isfinite(relative.x) || !std::isfinite(relative.y))
        return std::nullopt;
    return relative;
}

// --- Tools-mode life ---------------------------------------------------------------------------------

void MNFreeformGradientSingleObjectToolsModeAdaptor::setIsInSingleObjectToolMode(bool yes)
{
    // Set before the owner is told, so an owner that looks back at the adaptor finds the new
    // state.
    m_isInSingleObjectToolMode = yes;
    if (m_objectWithGradient)
        m_objectWithGradient->freeformGradientAdaptorDidChangeIsInSingleObjectToolMode(yes);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas)
{
    m_documentCanvasView = canvas.sharedServices();
    // The associated object is replaced only when the owner names one; with no answer the former
    // one stays.
    if (m_objectWithGradient)
        if (auto object = m_objectWithGradient->freeformGradientAdaptorAssociatedBaseObjectWithSelectedObjects(canvas.selectedObjects()))
            m_associatedBaseObject = object;
    // By now the canvas and the associated object are in place for the owner, which is handed this
    // adaptor inside gradient().
    if (auto gradient = this->gradient())
        gradient->addDelegate(std::static_pointer_cast<MNFreeformGradientSingleObjectToolsModeAdaptor>(shared_from_this()));
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    if (auto gradient = this->gradient())
        gradient->removeDelegate(std::static_pointer_cast<MNFreeformGradientSingleObjectToolsModeAdaptor>(shared_from_this()));
    // Later calls to the selection methods find no canvas; the associated object stays until it is
    // replaced or teardown runs.
    m_documentCanvasView.reset();
}

std::optional<bool> MNFreeformGradientSingleObjectToolsModeAdaptor::isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    // Without an owner there is nothing left to edit; an owner with no opinion counts as still
    // valid.
    if (!m_objectWithGradient)
        return false;
    return m_objectWithGradient->isStillValidForFreeformGradientAdaptor().value_or(true);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::freeformGradientDidChange(const std::shared_ptr<MNFreeformGradient>&)
{
    // The owning fill re-renders through its own change path.
    if (m_associatedBaseObject)
        return;
    if (auto canvas = m_documentCanvasView.lock())
        canvas->needsRedisplay();
}

// --- Selection ---------------------------------------------------------------------------------------

const MNDocumentCanvasViewHandleProvider::HandleList& MNFreeformGradientSingleObjectToolsModeAdaptor::selectedHandles() const
{
    static const HandleList none;
    auto canvas = m_documentCanvasView.lock();
    return canvas ? canvas->selectedHandles() : none;
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::setSelectedHandles(const HandleList& handles)
{
    if (auto canvas = m_documentCanvasView.lock())
        canvas->setSelectedHandles(handles);
}

MNFreeformGradientSingleObjectToolsModeAdaptor::GeometryList MNFreeformGradientSingleObjectToolsModeAdaptor::selectedGeometriesFromHandles() const
{
    GeometryList geometries;
    const auto gradient = this->gradient();
    if (!gradient)
        return geometries;
    const auto& members = gradient->gradientGeometries();
    for (const auto& handle : selectedHandles()) {
        // A handle carries its geometry in userData and, for a point, the point in userData2. Two
        // selected points of one line therefore lead to the same geometry, which is listed once,
        // and a geometry that is not in the gradient is left out.
        auto geometry = handle ? handle->userData().objectAs<MNFreeformGradientBaseGeometry>() : nullptr;
        if (geometry && std::find(members.begin(), members.end(), geometry) != members.end() &&
            std::find(geometries.begin(), geometries.end(), geometry) == geometries.end())
            geometries.push_back(geometry);
    }
    return geometries;
}

MNFreeformGradientSingleObjectToolsModeAdaptor::ElementList MNFreeformGradientSingleObjectToolsModeAdaptor::allSubGeometriesFromSelectedGeometries() const
{
    ElementList points;
    for (const auto& geometry : selectedGeometriesFromHandles()) {
        // Takes in all points of a selected geometry, also those whose own handles are not
        // selected, unlike selectedSubGeometriesFromHandles.
        const auto own = geometry->allSubGeometries();
        points.insert(points.end(), own.begin(), own.end());
    }
    return points;
}

MNFreeformGradientSingleObjectToolsModeAdaptor::ElementList MNFreeformGradientSingleObjectToolsModeAdaptor::selectedSubGeometriesFromHandles() const
{
    ElementList points;
    for (const auto& handle : selectedHandles()) {
        // A point counts only on a handle that also names its geometry.
        if (!handle || !handle->userData().objectAs<MNFreeformGradientBaseGeometry>())
            continue;
        if (auto point = handle->userData2().objectAs<MNFreeformGradientBaseElement>())
            points.push_back(point);
    }
    return points;
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::setSelectedGeometriesAndSelectedSubGeometries(
    const GeometryList& geometries, const std::optional<ElementList>& points)
{
    auto canvas = m_documentCanvasView.lock();
    if (!canvas)
        return;
    const auto contains = [](const auto& list, const auto& item) { return std::find(list.begin(), list.end(), item) != list.end(); };
    HandleList chosen;
    for (const auto& handle : canvas->currentHandles()) {
        if (!handle || !handle->canBeSelected())
            continue;
        auto geometry = handle->userData().objectAs<MNFreeformGradientBaseGeometry>();
        if (!geometry || !contains(geometries, geometry))
            continue;
        auto point = handle->userData2().objectAs<MNFreeformGradientBaseElement>();
        // A handle with no point stands for the geometry itself and is chosen whenever that
        // geometry is.
        if (!point) {
            chosen.push_back(handle);
            continue;
        }
        if (points && contains(*points, point)) {
            chosen.push_back(handle);
            continue;
        }
        // When the caller named at least one point of this geometry, its other points stay
        // unselected. With points given, a point handle of a geometry that lists none is left out
        // too.
        const auto own = geometry->allSubGeometries();
        if (points && (own.empty() || std::any_of(own.begin(), own.end(), [&](const auto& p) { return contains(*points, p); })))
            continue;
        // The default when no point of this geometry was named: for a single geometry with points
        // A, B and C only A is taken, while for two or more geometries all of their points are.
        // Naming B gives B alone.
        if (geometries.size() > 1 || (!own.empty() && own.front() == point))
            chosen.push_back(handle);
    }
    // Replaces the whole selection, so it is emptied when no handle matched.
    canvas->setSelectedHandles(chosen);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::selectedHandlesDidChange(const HandleList&)
{
    // Both values are derived from the canvas's selection and not stored here, so a change there
    // has to be announced under both names.
    platform::ChangeAnnouncement descriptions(this, "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
    platform::ChangeAnnouncement handles(this, "selectedHandles");
}

// --- Inspector ---------------------------------------------------------------------------------------

std::optional<platform::ValueArray>
MNFreeformGradientSingleObjectToolsModeAdaptor::objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(
    MNDocumentCanvasViewServices&)
{
    // Points come before geometries, and this order decides the inspector's targets, since the
    // method below takes the first object that fits. No selection gives an empty list, not a
    // missing one.
    platform::ValueArray objects;
    for (const auto& point : selectedSubGeometriesFromHandles())
        objects.emplace_back(std::static_pointer_cast<platform::Object>(point));
    for (const auto& geometry : selectedGeometriesFromHandles())
        objects.emplace_back(std::static_pointer_cast<platform::Object>(geometry));
    return objects;
}

// Describes the selection as inspector groups: colour and weight for a point geometry or a line
// point, the secondary colour for line points alone. With two line points selected, each row
// targets the first one. An empty selection gives no value, while a selection with neither kind
// gives an empty list of groups.
std::optional<platform::ValueArray>
MNFreeformGradientSingleObjectToolsModeAdaptor::customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(
    MNDocumentCanvasViewServices& canvas)
{
    namespace Keys = MNPropertyDescriptionKeys;
    const auto objects = objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(canvas).value_or(platform::ValueArray());
    if (objects.empty())
        return std::nullopt;
    std::shared_ptr<platform::Object> colorTarget, weightTarget, secondaryTarget;
    for (const auto& value : objects) {
        auto object = value.asObject();
        const bool point = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(object) != nullptr;
        const bool linePoint = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometryPoint>(object) != nullptr;
        if (!colorTarget && (point || linePoint))
            colorTarget = object;
        if (!weightTarget && (point || linePoint))
            weightTarget = object;
        if (!secondaryTarget && linePoint)
            secondaryTarget = object;
    }
    platform::ValueArray groups;
    // The colour and weight targets are found by the same test, so this group has both rows or is
    // absent.
    if (colorTarget || weightTarget) {
        platform::ValueArray rows;
        if (colorTarget)
            rows.emplace_back(platform::ValueDictionary{
                {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
                {Keys::kValueTargetKey, "colorHandle"},
                {Keys::kValueTargetKeyForAdditionalValueTargets, "colorHandle.colorString"},
                {Keys::kValueTarget, platform::Value(colorTarget)},
                {Keys::kTextDescription, localized("_Color")},
                {Keys::kOrder, platform::Value(std::int64_t(100))},
            });
        if (weightTarget)
            rows.emplace_back(platform::ValueDictionary{
                {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
                {Keys::kValueTargetKey, "weight"},
                {Keys::kMinValue, platform::Value(0.25f)},
                {Keys::kMaxValue, platform::Value(1.0f)},
                {Keys::kValueTarget, platform::Value(weightTarget)},
                {Keys::kTextDescription, localized("_Weight")},
                {Keys::kOrder, platform::Value(std::int64_t(50))},
            });
        groups.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kGroupValueEditor},
            {Keys::kTitle, localized("_ColorHeadline")},
            {Keys::kOrder, platform::Value(std::int64_t(200))},
            {Keys::kIdentifier, "ColorGroup"},
            {Keys::kGroupValueDescriptionProperties, platform::Value(std::move(rows))},
        });
    }
    if (secondaryTarget) {
        platform::ValueArray rows;
        rows.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kBoolValueEditor},
            {Keys::kValueTargetKey, "secondaryColorEnabled"},
            {Keys::kTextDescription, localized("_SecondaryColorEnabled")},
            {Keys::kValueTarget, platform::Value(secondaryTarget)},
        });
        // Listed even while the secondary colour is off; it names secondaryColorEnabled, the value
        // the row above switches, as the key that enables it.
        rows.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
            {Keys::kValueTargetKey, "secondaryColorHandle"},
            {Keys::kValueTargetKeyForAdditionalValueTargets, "secondaryColorHandle.colorString"},
            {Keys::kValueTarget, platform::Value(secondaryTarget)},
            {Keys::kValueEnabledKey, "secondaryColorEnabled"},
            {Keys::kTextDescription, localized("_SecondaryColor")},
        });
        groups.emplace_back(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kGroupValueEditor},
            {Keys::kTitle, localized("_SecondaryColorHeadline")},
            {Keys::kOrder, platform::Value(std::int64_t(10))},
            {Keys::kIdentifier, "SecondaryColor"},
            {Keys::kGroupValueDescriptionProperties, platform::Value(std::move(rows))},
        });
    }
    return groups;
}

// Returns copies of the descriptions without their targets, both on the groups and on the rows one
// level inside them, so that no row stays tied to the first selected object. The target and the
// canvas passed in are not used.
std::optional<platform::ValueArray>
MNFreeformGradientSingleObjectToolsModeAdaptor::alternateCustomPropertyEditDictionaryForSingleObjectEditSelectionForAdditionalValueTargetsForTargetInCanvas(
    const platform::ValueArray& descriptions, const platform::Value&, MNDocumentCanvasViewServices&)
{
    namespace Keys = MNPropertyDescriptionKeys;
    const auto withoutTarget = [](const platform::Value& value) {
        const platform::ValueDictionary* dictionary = value.asDictionary();
        if (!dictionary)
            return value;
        platform::ValueDictionary copy = *dictionary;
        copy.erase(std::string(Keys::kValueTarget));
        return platform::Value(std::move(copy));
    };
    platform::ValueArray result;
    for (const auto& description : descriptions) {
        platform::Value stripped = withoutTarget(description);
        // stripped holds a dictionary newly made by withoutTarget, so writing through the
        // const_cast does not reach the caller's descriptions.
        if (platform::ValueDictionary* dictionary = const_cast<platform::ValueDictionary*>(stripped.asDictionary())) {
            const auto found = dictionary->find(std::string(Keys::kGroupValueDescriptionProperties));
            if (found != dictionary->end())
                if (const platform::ValueArray* rows = found->second.asArray()) {
                    platform::ValueArray strippedRows;
                    for (const auto& row : *rows)
                        strippedRows.push_back(withoutTarget(row));
                    // strippedRows has to be complete before this line, since the assignment
                    // replaces the array that rows points to.
                    found->second = platform::Value(std::move(strippedRows));
                }
        }
        result.push_back(std::move(stripped));
    }
    return result;
}
