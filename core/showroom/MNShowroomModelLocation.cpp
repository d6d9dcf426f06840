/*
 * Swaps the product model standing at one anchor node of a scene and keeps its rotation, its
 * editors and its saved state in step. A change runs from setModelIdentifier, which filters the
 * request and tells the controller, to loadModelWithIdentifier, which removes the old model,
 * creates the new one and attaches its root node once the view has prepared it. The rotation
 * belongs to the place and not to the model, so it outlives a swap and is applied again at each
 * attach. Restoring picks the model first, because the model's own state needs an existing model
 * to go into.
 */
#include "core/showroom/MNShowroomModelLocation.h"

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomSupport.h"
#include "core/showroom/MNShowroomView.h"
#include "platform/foundation/ClassBuilder.h"

#include <unicode/coll.h>

#include <algorithm>
#include <cmath>

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
using platform::scene3d::Vec3;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using MNShowroomSupport::localized;

namespace {

// The three tables are indexed by axis, 0 for x, 1 for y and 2 for z, and must keep the same
// order. These first names are the property names registered in classInfo and used as target keys
// by the rotation sliders, so both places have to read them from here.
const char* const kRotationKeys[3] = {"xModelRotation", "yModelRotation", "zModelRotation"};
// Keys of the saved state, spelled differently from the property names above. Renaming one makes
// restoreFromSaveState miss the angle in states already saved, and one missing angle drops all
// three.
const char* const kRotationStateKeys[3] = {"modelRotationX", "modelRotationY", "modelRotationZ"};
const char* const kRotationTexts[3] = {"_MNShowroomModelLocation_ModelXRotation", "_MNShowroomModelLocation_ModelYRotation",
                                       "_MNShowroomModelLocation_ModelZRotation"};

// Returns a reference into the vector so that one axis can be assigned by index. An index other
// than 0 or 1 ends at z.
double& component(Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

double componentOf(const Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

const platform::ClassInfo& MNShowroomModelLocation::classInfo()
{
    // The static reference makes the registration run once, on the first call. The std::cref at
    // the end keeps the lambda's deduced return type from turning the registered class info into a
    // copy.
    static const platform::ClassInfo& info = [] {
        platform::ClassBuilder<MNShowroomModelLocation> builder("MNShowroomModelLocation", Object::classInfo());
        builder.property(
            "modelIdentifier",
            [](const MNShowroomModelLocation& l) {
                auto id = l.modelIdentifier();
                return id ? Value(*id) : Value();
            },
            [](MNShowroomModelLocation& l, Value v) {
                // A value that holds no string becomes no identifier and so empties the place. The
                // "none" entry of the pop-up menu relies on this, since it represents a null
                // value.
                l.setModelIdentifier(v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt);
            });
        // The axis is captured by value, so each pair of accessors keeps its own index after the
        // loop has ended.
        for (int axis = 0; axis < 3; ++axis)
            builder.property(
                kRotationKeys[axis], [axis](const MNShowroomModelLocation& l) { return l.modelRotationComponent(axis); },
                [axis](MNShowroomModelLocation& l, double v) { l.setModelRotationComponent(axis, v); });
        return std::cref(builder.registerClass());
    }();
    return info;
}

// Only fills in the fields: no model is loaded here. The place stays empty until
// setModelIdentifier, loadModelWithIdentifier or restoreFromSaveState is called, and the last of
// these loads the default when it gets a null state.
std::shared_ptr<MNShowroomModelLocation> MNShowroomModelLocation::initWithShowroomScene(
    const std::shared_ptr<MNShowroomBaseScene>& scene, const std::string& modelLocationIdentifier,
    const std::string& ankerNodeName, const std::string& localizationKey, const std::set<std::string>& supported,
    const std::optional<std::string>& defaultModelIdentifier)
{
    auto made = std::make_shared<MNShowroomModelLocation>();
    made->m_showroomScene = scene;
    made->m_modelLocationIdentifier = modelLocationIdentifier;
    made->m_ankerNodeName = ankerNodeName;
    made->m_localizationKey = localizationKey;
    made->m_supportedModelIdentifiers = supported;
    // The replacement default is the first of the set in string order. With the supported models
    // {"a", "b"} and the default "c", the default becomes "a"; with "b" it stays "b".
    if (supported.empty())
        made->m_defaultModelIdentifier.reset();
    else if (!defaultModelIdentifier || !supported.count(*defaultModelIdentifier))
        made->m_defaultModelIdentifier = *supported.begin();
    else
        made->m_defaultModelIdentifier = defaultModelIdentifier;
    return made;
}

std::optional<std::string> MNShowroomModelLocation::modelIdentifier() const
{
    if (!m_model)
        return std::nullopt;
    return m_model->showroomModelIdentifier();
}

// Unlike loadModelWithIdentifier, this ignores an unsupported identifier and leaves the current
// model standing. Asking for the model already there is ignored too, so its state is not lost by a
// reload. No identifier passes the check even when the place is already empty, and the controller
// is then told as well.
void MNShowroomModelLocation::setModelIdentifier(const std::optional<std::string>& identifier)
{
    if (identifier && (!m_supportedModelIdentifiers.count(*identifier) || identifier == modelIdentifier()))
        return;
    // The controller is told after the load, so that it finds the new model in place when it asks.
    // It is told even if the load left the place empty.
    loadModelWithIdentifier(identifier);
    if (auto scene = showroomScene())
        if (auto controller = scene->showroomController())
            controller->sendConfigurationChanged();
}

void MNShowroomModelLocation::loadModelWithIdentifier(const std::optional<std::string>& identifier)
{
    // The old model goes before any check of the new identifier, so a refused or failed load
    // leaves the place empty and not with the former model. Its node leaves the scene before
    // teardown, while the root node can still be reached through the model.
    if (m_model) {
        if (m_model->rootNode())
            m_model->rootNode()->removeFromParentNode();
        m_model->teardown();
        m_model.reset();
    }
    if (!identifier)
        return;
    // Only the table of model classes makes models, and only of the identifiers allowed here.
    if (!m_supportedModelIdentifiers.count(*identifier))
        return;
    // A scene file without this place's anchor node leaves the place empty.
    if (auto scene = showroomScene(); scene && scene->scene() && !ankerNode()) {
        HelperLog::systemLog("Showroom scene " + scene->showroomSceneIdentifier() + " has no anchor node \"" +
                             m_ankerNodeName + "\"; its place stays empty");
        return;
    }
    // The model is stored before its node is prepared. Callers can therefore use m_model as soon
    // as this method returns, even if the node joins the scene only later.
    m_model = MNShowroomModelRegistry::createShowroomModelWithItentifierForShowroomModelLocation(
        *identifier, std::static_pointer_cast<MNShowroomModelLocation>(shared_from_this()));
    if (!m_model)
        return;
    // The callback may run after this place or the model has gone. Weak pointers let it notice
    // that, and keep a pending preparation from holding either of them alive.
    std::weak_ptr<MNShowroomModelLocation> weakSelf = std::static_pointer_cast<MNShowroomModelLocation>(shared_from_this());
    std::weak_ptr<MNShowroomBaseModel> weakModel = m_model;
    auto attach = [weakSelf, weakModel] {
        auto self = weakSelf.lock();
        auto model = weakModel.lock();
        // Only the current model is ever attached: an older model's preparation does nothing.
        if (!self || !model || self->m_model != model || !model->rootNode())
            return;
        // The rotation is set before the node joins the anchor, so the model first appears at the
        // right angle.
        self->applyRotationToModel();
        if (auto anker = self->ankerNode())
            anker->addChildNode(model->rootNode());
        platform::scene3d::KeyframeAnimation pop;
        pop.keyPath = "scale";
        // The scale starts at 0.8, overshoots to 1.1 and settles at 1.0, all within a quarter of a
        // second. It ends at 1.0 so that the model is left at its own size.
        pop.keyTimes = {0, 0.6, 1.0};
        pop.values = {0.8, 1.1, 1.0};
        pop.timing = platform::scene3d::AnimationTiming::EaseOut;
        pop.duration = 0.25;
        model->rootNode()->addAnimation(pop, "popAnimation");
        // The cameras are updated only after the node hangs below the anchor, because
        // modelCenterPositionAndMinimalDistance measures the anchor together with its children.
        if (auto scene = self->showroomScene())
            scene->updateCameraPointOfViewsAnimated(true);
    };
    auto scene = showroomScene();
    auto controller = scene ? scene->showroomController() : nullptr;
    auto view = controller ? controller->showroomView() : nullptr;
    // With a scene view the attaching waits for the view to prepare the node. Without a
    // controller, view or scene view there is nothing to wait for, so it happens at once, before
    // this method returns.
    if (view && view->sceneView())
        view->sceneView()->prepareNode(m_model->rootNode(), attach);
    else
        attach();
}

// Sorts the identifiers by the name the user reads, using the rules of the default locale. An
// identifier without a localized name is sorted by the identifier itself and stays in the result.
std::vector<std::string> MNShowroomModelLocation::orderedSupportedModelIdentifiers() const
{
    std::vector<std::pair<std::string, std::string>> named;
    for (const auto& identifier : m_supportedModelIdentifiers)
        named.emplace_back(MNShowroomModelRegistry::localizedShowroomModelNameForShowroomModelWithItentifier(identifier)
                               .value_or(identifier),
                           identifier);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    // The sort is stable and the set is already in string order, so models with equal names keep
    // the order of their identifiers. If no collator can be made, the names are compared byte by
    // byte.
    std::stable_sort(named.begin(), named.end(), [&](const auto& a, const auto& b) {
        if (!collator || U_FAILURE(status))
            return a.first < b.first;
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compareUTF8(a.first, b.first, compareStatus) == UCOL_LESS;
    });
    std::vector<std::string> identifiers;
    for (const auto& [name, identifier] : named)
        identifiers.push_back(identifier);
    return identifiers;
}

// The node is searched by name through the whole tree on each call and is not cached, so it
// follows a change of the scene. The result is null without a scene, without a loaded scene file
// or without a node of that name.
std::shared_ptr<platform::scene3d::SceneNode> MNShowroomModelLocation::ankerNode() const
{
    auto scene = showroomScene();
    if (!scene || !scene->scene())
        return nullptr;
    return scene->scene()->rootNode()->childNodeWithName(m_ankerNodeName, true);
}

std::shared_ptr<platform::scene3d::SceneNode> MNShowroomModelLocation::modelRootNode() const
{
    return m_model ? m_model->rootNode() : nullptr;
}

// Raises the anchor's position by half the height of its bounding box. With the anchor at y 1 and
// a box from y 0 to 4 the result is y 3. An empty box adds nothing, and a missing anchor gives the
// origin.
Vec3 MNShowroomModelLocation::modelCenterPosition() const
{
    auto anker = ankerNode();
    if (!anker)
        return {};
    const auto box = anker->boundingBox();
    const double height = box.isEmpty() ? 0.0 : std::fabs(box.max.y - box.min.y);
    const Vec3& p = anker->position();
    return {p.x, p.y + height * 0.5, p.z};
}

// Also reports how far away a camera has to stay. The distance remains 0 if the anchor is missing,
// has no children or has an empty box, so callers must expect 0 for a place without a model.
Vec3 MNShowroomModelLocation::modelCenterPositionAndMinimalDistance(float& minimalDistance) const
{
    minimalDistance = 0;
    auto anker = ankerNode();
    if (!anker)
        return {};
    if (anker->childNodes().empty())
        return anker->position();
    const auto box = anker->boundingBox();
    if (box.isEmpty())
        return anker->position();
    // The reach is the largest distance from the anchor's own origin along x or z, with a tenth
    // added. A box with x from -2 to 3 and z from -4 to 1 reaches 4, which gives a distance of
    // about 4.4. Height does not count.
    const float largest = std::max({std::fabs(float(box.max.x)), std::fabs(float(box.min.x)), std::fabs(float(box.max.z)),
                                    std::fabs(float(box.min.z))});
    minimalDistance = largest * 1.1f;
    const Vec3& p = anker->position();
    return {p.x, p.y + std::fabs(box.max.y - box.min.y) * 0.5, p.z};
}

// Switching an axis off turns the model back to 0 about it but keeps the stored angle, which
// returns when the axis is switched on again. The index must be 0, 1 or 2, as it goes straight
// into the array.
void MNShowroomModelLocation::setModelRotationSupported(int axis, bool supported)
{
    if (m_axes[axis].supported == supported)
        return;
    m_axes[axis].supported = supported;
    applyRotationToModel();
}

// The limits are only stored: the current angle is neither checked nor moved. They govern later
// calls of setModelRotationComponent and the range of the slider.
void MNShowroomModelLocation::setModelRotationLimits(int axis, double minimum, double maximum)
{
    m_axes[axis].minimum = minimum;
    m_axes[axis].maximum = maximum;
}

float MNShowroomModelLocation::modelRotationComponent(int axis) const
{
    return float(componentOf(m_modelRotation, axis));
}

void MNShowroomModelLocation::setModelRotationComponent(int axis, double value)
{
    const float v = float(value);
    // The value is narrowed to float first, so that it compares equal to what
    // modelRotationComponent returns. Written as a negation, the test also refuses NaN. An axis
    // whose limits are still 0 and 0 accepts no value.
    if (!(v > m_axes[axis].minimum && v < m_axes[axis].maximum) || v == modelRotationComponent(axis))
        return;
    // The change is made on a copy because setModelRotation compares against the member. Changed
    // in place, the two would be equal and the model would not turn.
    Vec3 rotation = m_modelRotation;
    component(rotation, axis) = v;
    setModelRotation(rotation);
}

// Takes all three angles as they are, without consulting the limits, which are checked for single
// components only.
void MNShowroomModelLocation::setModelRotation(const Vec3& rotation)
{
    if (rotation == m_modelRotation)
        return;
    m_modelRotation = rotation;
    applyRotationToModel();
}

// Without a model the angles simply wait in m_modelRotation until the next model is attached. An
// axis that is not supported is sent as 0, whatever is stored for it.
void MNShowroomModelLocation::applyRotationToModel()
{
    auto root = modelRootNode();
    if (!root)
        return;
    root->setEulerAngles({m_axes[0].supported ? m_modelRotation.x : 0.0, m_axes[1].supported ? m_modelRotation.y : 0.0,
                          m_axes[2].supported ? m_modelRotation.z : 0.0});
}

std::string MNShowroomModelLocation::localizedModelLocation() const
{
    return localized(m_localizationKey);
}

// Builds one group that holds the model menu, a slider for each supported axis and the current
// model's own editors. It reflects the moment of the call, so it has to be built again after a
// change of model or axes.
ValueArray MNShowroomModelLocation::propertyEditDictionaries()
{
    const Value self = std::static_pointer_cast<platform::Object>(shared_from_this());
    // Titles and represented values are matched by position, so both arrays must grow together.
    // The first two entries are "none" and the separator, both standing for a null value. A model
    // without a localized name is left out of the menu.
    ValueArray titles{localized("_Common_None"), Editors::kPopUpSeparatorTitle};
    ValueArray represented{Value(), Value()};
    for (const auto& identifier : orderedSupportedModelIdentifiers())
        if (auto name = MNShowroomModelRegistry::localizedShowroomModelNameForShowroomModelWithItentifier(identifier)) {
            titles.push_back(*name);
            represented.push_back(identifier);
        }
    ValueArray editors;
    editors.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                                      {Keys::kValueTargetKey, "modelIdentifier"},
                                      {Keys::kValueTarget, self},
                                      {Keys::kTextDescription, localized("_MNShowroomModelLocation_ModelIdentifiers")},
                                      {Keys::kOrder, 1000000},
                                      {Keys::kEmphasizedTextDescription, true},
                                      {Keys::kPopUpMenuTitles, titles},
                                      {Keys::kPopUpMenuRepresentedObjects, represented}});
    // The order values put x at 999000, y at 998000 and z at 997000, next to the menu's 1000000.
    for (int axis = 0; axis < 3; ++axis)
        if (m_axes[axis].supported)
            editors.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
                                              {Keys::kValueTargetKey, kRotationKeys[axis]},
                                              {Keys::kValueTarget, self},
                                              {Keys::kMinValue, float(m_axes[axis].minimum)},
                                              {Keys::kMaxValue, float(m_axes[axis].maximum)},
                                              {Keys::kTextDescription, localized(kRotationTexts[axis])},
                                              {Keys::kOrder, 999000 - axis * 1000}});
    if (m_model)
        for (const auto& entry : m_model->propertyEditDictionaries())
            editors.push_back(entry);
    // The group's order follows the position of this place in the scene: the first gets -100, the
    // second -200. Without a scene the index stays 0, and a place not in the list counts as one
    // past the last.
    std::size_t index = 0;
    if (auto scene = showroomScene()) {
        const auto& locations = scene->modelLocations();
        index = std::size_t(std::find(locations.begin(), locations.end(), shared_from_this()) - locations.begin());
    }
    return {ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                            {Keys::kTitle, localizedModelLocation()},
                            {Keys::kOrder, -(std::int64_t(index) + 1) * 100},
                            {Keys::kHasAdditionalSpacingToPrevious, true},
                            {Keys::kGroupValueDescriptionProperties, editors}}};
}

std::optional<ValueDictionary> MNShowroomModelLocation::saveState() const
{
    ValueDictionary state;
    // An empty place is written as an explicit marker, because a missing entry makes
    // restoreFromSaveState load the default model.
    state["modelIdentifier"] = modelIdentifier().value_or(kNoModelSelected);
    if (m_model) {
        if (auto s = m_model->saveState())
            state["modelSaveState"] = *s;
        // The rotation is saved only along with a model. It holds the stored angles, including
        // those of axes that are not supported at present.
        for (int axis = 0; axis < 3; ++axis)
            state[kRotationStateKeys[axis]] = float(componentOf(m_modelRotation, axis));
    }
    return state;
}

void MNShowroomModelLocation::restoreFromSaveState(const ValueDictionary* state)
{
    // The default stands in for a null state, a missing entry and an identifier that is not
    // supported here. Only the marker for no model empties the place.
    std::optional<std::string> identifier = m_defaultModelIdentifier;
    if (state)
        if (auto stored = MNShowroomSupport::string(*state, "modelIdentifier")) {
            if (*stored == kNoModelSelected)
                identifier.reset();
            else if (m_supportedModelIdentifiers.count(*stored))
                identifier = *stored;
        }
    // This must come before the model's state is restored, since it creates the model that takes
    // the state. If the wanted model is already there it stays, and the state is applied to it.
    setModelIdentifier(identifier);
    if (!state)
        return;
    if (m_model)
        if (auto s = MNShowroomSupport::dictionary(*state, "modelSaveState"))
            m_model->restoreFromSaveState(*s);
    // The rotation is taken only if all three angles are present and finite; otherwise the current
    // one stays. Passing through float gives the same precision as saveState and
    // setModelRotationComponent.
    const auto x = MNShowroomSupport::finiteNumber(*state, kRotationStateKeys[0]);
    const auto y = MNShowroomSupport::finiteNumber(*state, kRotationStateKeys[1]);
    const auto z = MNShowroomSupport::finiteNumber(*state, kRotationStateKeys[2]);
    if (x && y && z)
        setModelRotation({double(float(*x)), double(float(*y)), double(float(*z))});
}

// Clearing m_model also cancels an attach that is still pending: the callback compares its model
// with this member and returns. The model's node is detached before its teardown, as in
// loadModelWithIdentifier.
void MNShowroomModelLocation::teardown()
{
    m_showroomScene.reset();
    if (m_model) {
        if (m_model->rootNode())
            m_model->rootNode()->removeFromParentNode();
        m_model->teardown();
    }
    m_model.reset();
    m_modelLocationIdentifier.clear();
    m_ankerNodeName.clear();
    m_localizationKey.clear();
    m_supportedModelIdentifiers.clear();
    m_defaultModelIdentifier.reset();
    Object::teardown();
}
