/*
 * Draws a chosen canvas into an image and lays it as a logo over named materials of a showroom
 * model by means of a surface shader. The setters compare, store and then call updateTextures,
 * which composes the canvas again and hands the image to every matching material. Scale and
 * offsets are not drawn into the image but passed to the shader as inputs. The model is held
 * weakly, and through it the controller, the document and the default canvas are reached, so
 * without a model the settings are kept but no material is touched. Restoring a saved state goes
 * through the same setters.
 */
#include "core/showroom/MNShowroomModelLogoLocation.h"

#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/render/MNImageDescriptor.h"
#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <cmath>

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
using platform::scene3d::MaterialContents;
using platform::scene3d::MaterialPropertyType;
using platform::scene3d::SceneMaterial;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using MNShowroomSupport::localized;

namespace {

// Walks from the model over its place and scene to the controller. A missing link gives null, so
// callers must check the result, for instance while the showroom is being taken apart.
std::shared_ptr<MNShowroomController> controllerOf(const std::shared_ptr<MNShowroomBaseModel>& model)
{
    auto location = model ? model->modelLocation() : nullptr;
    auto scene = location ? location->showroomScene() : nullptr;
    return scene ? scene->showroomController() : nullptr;
}

// An offset that was not set is passed on as a null value and not as 0, so that the two can be
// told apart.
Value optionalNumber(const std::optional<double>& v)
{
    return v ? Value(*v) : Value();
}

} // namespace

const platform::ClassInfo& MNShowroomModelLogoLocation::classInfo()
{
    using L = MNShowroomModelLogoLocation;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<L>("MNShowroomModelLogoLocation", Object::classInfo())
            .property("selectedObjectsContainerFromDocument", [](const L& l) { return l.selectedObjectsContainerFromDocument(); },
                      [](L& l, std::shared_ptr<MNObjectsContainer> c) { l.setSelectedObjectsContainerFromDocument(c); })
            .property("hideBackgroundFromObjectsContainer", &L::hideBackgroundFromObjectsContainer,
                      &L::setHideBackgroundFromObjectsContainer)
            .property("logoScale", &L::logoScale, &L::setLogoScale)
            .property(
                "logoOffsetX", [](const L& l) { return optionalNumber(l.logoOffsetX()); },
                [](L& l, Value v) { l.setLogoOffsetX(v.isNull() ? std::nullopt : v.toDouble()); })
            .property(
                "logoOffsetY", [](const L& l) { return optionalNumber(l.logoOffsetY()); },
                [](L& l, Value v) { l.setLogoOffsetY(v.isNull() ? std::nullopt : v.toDouble()); })
            .registerClass();
    return info;
}

// Stores the description of the logo area without drawing anything. The first drawing comes with a
// setter that changes a value, such as setDefaultObjectsContainer when it finds a canvas.
std::shared_ptr<MNShowroomModelLogoLocation> MNShowroomModelLogoLocation::createLogoLocationForModel(
    const std::shared_ptr<MNShowroomBaseModel>& model, const std::string& locationIdentifier,
    const std::string& localizationKey, const std::vector<std::string>& materialNames, std::int32_t materialPropertyType,
    std::int64_t mappingChannel, platform::Size aspectRatio)
{
    auto made = std::make_shared<MNShowroomModelLogoLocation>();
    made->m_model = model;
    made->m_logoLocationIdentifier = locationIdentifier;
    made->m_logoLocationLocalizationKey = localizationKey;
    made->m_materialNames = materialNames;
    made->m_materialPropertyType = materialPropertyType;
    made->m_mappingChannel = mappingChannel;
    made->m_aspectRatio = aspectRatio;
    return made;
}

// Without a controller, or if the controller has no default canvas, this clears the selection and
// thereby removes the logo.
void MNShowroomModelLogoLocation::setDefaultObjectsContainer()
{
    auto controller = controllerOf(m_model.lock());
    setSelectedObjectsContainerFromDocument(controller ? controller->defaultObjectsContainer() : nullptr);
}

void MNShowroomModelLogoLocation::setSelectedObjectsContainerFromDocument(const std::shared_ptr<MNObjectsContainer>& container)
{
    // The comparison is by identity: choosing the same canvas again does nothing, even if its
    // content has changed since.
    if (container == m_container)
        return;
    // The canvas is stored and drawn before the delegates hear of it, so a delegate that saves the
    // state at once gets the new selection.
    m_container = container;
    updateTextures();
    // The canvas chooser tells its host nothing: the showroom's history hears of it here.
    if (auto controller = controllerOf(m_model.lock()))
        controller->sendToDelegates([&](MNShowroomControllerDelegate& d) { d.keptStateChangedForShowroomController(*controller); });
}

void MNShowroomModelLogoLocation::setHideBackgroundFromObjectsContainer(bool hide)
{
    // The check for an equal value matters in this and the following setters, because
    // updateTextures composes the whole canvas again on each call.
    if (hide == m_hideBackground)
        return;
    m_hideBackground = hide;
    updateTextures();
}

void MNShowroomModelLogoLocation::setLogoScale(double scale)
{
    if (scale == m_logoScale)
        return;
    m_logoScale = scale;
    updateTextures();
}

void MNShowroomModelLogoLocation::setLogoOffsetX(const std::optional<double>& offset)
{
    // Unset and 0 count as different here, although both draw the logo at the same spot. The
    // difference shows in saveState, which leaves out an unset offset.
    if (offset == m_logoOffsetX)
        return;
    m_logoOffsetX = offset;
    updateTextures();
}

void MNShowroomModelLogoLocation::setLogoOffsetY(const std::optional<double>& offset)
{
    if (offset == m_logoOffsetY)
        return;
    m_logoOffsetY = offset;
    updateTextures();
}

// Composes the canvas at a size that suits the logo area and applies the result to the materials.
// With no canvas or no image the texture stays empty, and passing that on is what takes an earlier
// logo off the materials. A location without material names does no work at all.
void MNShowroomModelLogoLocation::updateTextures()
{
    if (m_materialNames.empty())
        return;
    platform::Image texture;
    platform::Size logoSize;
    // Reset first, so that 0 remains when no canvas is selected.
    m_lastImageScale = 0;
    if (m_container) {
        auto compositor = MNCompositor::create(m_container, nullptr, 0);
        std::optional<MNCompositor::ObjectSet> objects;
        std::optional<platform::Color> background;
        // Hiding the background takes two steps: background objects are left out of the set to
        // draw, and no background colour is given. Otherwise the set stays unset and the canvas's
        // own colour is passed.
        if (m_hideBackground) {
            MNCompositor::ObjectSet shown;
            for (const auto& object : m_container->allObjectsIncludingSubObjects())
                if (!object->objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
                    shown.insert(object);
            objects = std::move(shown);
        } else {
            background = m_container->backgroundColor();
        }
        // A width or height below 1 is raised to 1, which keeps the divisions below from dividing
        // by zero.
        const double width = std::max(1.0, m_container->width());
        const double height = std::max(1.0, m_container->height());
        // The image is enlarged until it covers the logo area in both directions, and it is not
        // scaled below its own size. An area of 2000 by 1000 and a canvas of 500 by 400 give 4 and
        // 2.5, so the scale is 4. A canvas larger than the area gives 1.
        const float scale = float(std::max({m_aspectRatio.width / width, m_aspectRatio.height / height, 1.0}));
        m_lastImageScale = scale;
        auto image = compositor
                         ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                             objects, platform::Rect(), true, background, scale);
        if (image) {
            texture = image->createCGImageRef();
            // The size is read from the finished texture and not computed from canvas and scale,
            // so it matches the pixels the shader samples.
            logoSize = platform::Size(texture.width(), texture.height());
        }
        compositor->teardown();
    }
    // The image is kept before the model is looked up, so it is up to date even when no model is
    // left to show it.
    m_logoImage = texture;
    auto model = m_model.lock();
    if (!model)
        return;
    // One name can match several materials, and each of them receives the same texture and size.
    for (const auto& name : m_materialNames)
        for (const auto& material : model->findMaterialsWithName(name))
            updateMaterialWithLogoTextureLogoSize(material, texture, logoSize);
}

void MNShowroomModelLogoLocation::updateMaterialWithLogoTextureLogoSize(const std::shared_ptr<SceneMaterial>& material,
                                                                        const platform::Image& texture, platform::Size logoSize)
{
    if (!material)
        return;
    // Without a texture the shader has to go together with its input, since it would otherwise
    // refer to a logo that is no longer supplied.
    if (texture.isNull()) {
        material->removeShaderInput("texture_logo");
        material->setSurfaceShader({});
        return;
    }
    material->setShaderInput("texture_logo", texture);
    // The first pair is the size of the logo in pixels, the second the size of the area it is laid
    // on. The order is fixed by what the shader text expects under this input name.
    material->setShaderInput("aspectRatios", platform::scene3d::Vec4{logoSize.width, logoSize.height, m_aspectRatio.width,
                                                                     m_aspectRatio.height});
    material->setShaderInput("logoScale", m_logoScale);
    // An offset that is not set counts as 0 here. The third component only fills the vector.
    material->setShaderInput("logoOffset", platform::scene3d::Vec3{m_logoOffsetX.value_or(0.0), m_logoOffsetY.value_or(0.0), 0});
    // If the shader text cannot be loaded, an empty shader is set.
    material->setSurfaceShader(logoShaderStringForMaterialProperty(m_materialPropertyType).value_or(std::string()));
    const auto property = materialPropertyFromMaterialForMaterialPropertyType(m_materialPropertyType);
    if (!property)
        return;
    // The contents are read, changed and written back as a whole, so that settings not touched
    // here survive.
    MaterialContents contents = material->property(*property);
    contents.mappingChannel = int(m_mappingChannel);
    // Black emission adds no light and a white multiply leaves colours as they are, so these two
    // bases do not alter the look of the material by themselves. Colour and image are cleared to
    // leave the file as the only source. Other properties keep their contents and get just the
    // mapping channel.
    if (*property == MaterialPropertyType::Emission || *property == MaterialPropertyType::Multiply) {
        const char* file = *property == MaterialPropertyType::Emission ? "black_texture.png" : "white_texture.png";
        contents.color.reset();
        contents.image = platform::Image();
        contents.imageFile = platform::FileSystem::appendingPathComponent(MNShowroomController::showroomTexturesURL(), file);
    }
    material->setProperty(*property, contents);
}

// Loads the shader text from the bundle and fits it to one material property. The file is read on
// each call, so once per material in an update. The result is empty for a type outside 0 to 3, a
// missing resource or a failed read.
std::optional<std::string> MNShowroomModelLogoLocation::logoShaderStringForMaterialProperty(std::int32_t type)
{
    if (type < 0 || type > 3)
        return std::nullopt;
    auto bundle = platform::Bundle::named("core");
    const std::string path = bundle ? bundle->pathForResource("ShowroomLogoShader", "txt") : std::string();
    // A path that was not found is turned into an error result, so the single check below covers
    // both a missing and an unreadable file.
    auto bytes = path.empty() ? platform::Result<std::vector<std::uint8_t>>(platform::Error{"MondrelShowroom", 1, "", ""})
                              : platform::FileSystem::readFile(path, 1 << 20);
    if (!bytes)
        return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    const std::string channel = platform::scene3d::conventions::texcoordName(MaterialPropertyType(type));
    // Each placeholder is replaced by the name of the texture coordinates that belong to the
    // property. The search goes on from the start of the inserted name, so the loop ends only
    // because that name does not contain the placeholder.
    for (auto at = text.find("CHANNELPLACEHOLDER"); at != std::string::npos; at = text.find("CHANNELPLACEHOLDER", at))
        text.replace(at, std::string("CHANNELPLACEHOLDER").size(), channel);
    return text;
}

std::optional<MaterialPropertyType> MNShowroomModelLogoLocation::materialPropertyFromMaterialForMaterialPropertyType(
    std::int32_t type)
{
    // The range is checked before the cast because the type arrives as a plain number.
    // logoShaderStringForMaterialProperty uses the same range, and the two must be changed
    // together.
    if (type < 0 || type > 3)
        return std::nullopt;
    return MaterialPropertyType(type);
}

ValueArray MNShowroomModelLogoLocation::propertyEditDictionaries()
{
    const Value self = std::static_pointer_cast<platform::Object>(shared_from_this());
    auto controller = controllerOf(m_model.lock());
    // Without a controller or document the canvas chooser gets a null value in place of the
    // document.
    Value document = controller && controller->document() ? Value(std::static_pointer_cast<platform::Object>(controller->document()))
                                                          : Value();
    // The slider ranges are narrower than what restoreFromSaveState accepts: the scale goes from
    // 0.1 to 5 here but from 0.05 to 20 there, and the offsets to 0.5 here but to 10 there.
    const auto slider = [&](const char* key, double minimum, double maximum, const char* text) {
        return ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kSliderValueEditor},
                               {Keys::kValueTargetKey, key},
                               {Keys::kValueTarget, self},
                               {Keys::kMinValue, minimum},
                               {Keys::kMaxValue, maximum},
                               {Keys::kTextDescription, localized(text)}};
    };
    return {ValueDictionary{{Keys::kPropertyEditorClassName, "SelectObjectsContainerPopUpValueEditor"},
                            {Keys::kValueTargetKey, "selectedObjectsContainerFromDocument"},
                            {Keys::kValueTarget, self},
                            {"Document", document},
                            {"SupportsNoneOption", true},
                            {Keys::kTextDescription, localized("_MNShowroomUIController_ObjectsContainer")}},
            ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
                            {Keys::kValueTargetKey, "hideBackgroundFromObjectsContainer"},
                            {Keys::kValueTarget, self},
                            {Keys::kTextDescription, localized("_MNShowroomUIController_HideBackgroundFromObjectsContainer")}},
            slider("logoScale", 0.1, 5.0, "_MNShowroomUIController_LogoScale"),
            slider("logoOffsetX", -0.5, 0.5, "_MNShowroomUIController_LogoOffsetX"),
            slider("logoOffsetY", -0.5, 0.5, "_MNShowroomUIController_LogoOffsetY")};
}

// A canvas without an identifier writes no entry for the selection at all. On restoring, that
// leaves the current selection alone, unlike the empty name.
std::optional<ValueDictionary> MNShowroomModelLogoLocation::saveState() const
{
    ValueDictionary state;
    // No canvas is kept as an empty name: a missing one gives the location its default canvas.
    if (!m_container)
        state["selectedObjectsContainerFromDocumentUniqueIdentifier"] = std::string();
    else if (!m_container->uniqueIdentifier().empty())
        state["selectedObjectsContainerFromDocumentUniqueIdentifier"] = m_container->uniqueIdentifier();
    state["hideBackgroundFromObjectsContainer"] = m_hideBackground;
    state["logoScale"] = m_logoScale;
    // Offsets are written only when set, so that restoring can tell unset from 0.
    if (m_logoOffsetX)
        state["logoOffsetX"] = *m_logoOffsetX;
    if (m_logoOffsetY)
        state["logoOffsetY"] = *m_logoOffsetY;
    return state;
}

// Each setter draws again when its value differs, so one restore can compose the canvas several
// times. A changed selection also reaches the delegates. An identifier that the document does not
// know, or a missing document, leaves the current canvas selected.
void MNShowroomModelLogoLocation::restoreFromSaveState(const ValueDictionary& state)
{
    auto controller = controllerOf(m_model.lock());
    if (auto identifier = MNShowroomSupport::string(state, "selectedObjectsContainerFromDocumentUniqueIdentifier"); identifier && identifier->empty())
        setSelectedObjectsContainerFromDocument(nullptr);
    else if (identifier)
        if (controller && controller->document())
            if (auto container = controller->document()->objectsContainerWithUniqueIdentifier(*identifier))
                setSelectedObjectsContainerFromDocument(container);
    // A missing entry counts as false, so the background is shown.
    auto hide = state.find("hideBackgroundFromObjectsContainer");
    setHideBackgroundFromObjectsContainer(hide != state.end() && hide->second.boolValue());
    // A state without a scale (or a hostile one) reads 1.0 and stays within what draws sensibly.
    setLogoScale(std::clamp(MNShowroomSupport::finiteNumber(state, "logoScale").value_or(1.0), 0.05, 20.0));
    // Offsets not kept were not set: unset again, as when the state is taken back (an undo).
    const auto offset = [&](const char* key) -> std::optional<double> {
        // Values beyond the range are moved to its edge: a stored 25 becomes 10.
        if (auto v = MNShowroomSupport::finiteNumber(state, key))
            return std::clamp(*v, -10.0, 10.0);
        return std::nullopt;
    };
    setLogoOffsetX(offset("logoOffsetX"));
    setLogoOffsetY(offset("logoOffsetY"));
}

void MNShowroomModelLogoLocation::teardown()
{
    // The fields are cleared directly and not through the setters, so no canvas is composed and no
    // delegate is told during the teardown. The materials are left as they are.
    m_model.reset();
    m_container.reset();
    m_materialNames.clear();
    m_logoImage = platform::Image();
    Object::teardown();
}
