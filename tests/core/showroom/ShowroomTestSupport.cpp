/*
 * Builds a small showroom for tests: it writes a pack of glTF scenes and models, textures and
 * environment maps to disk, then registers model and scene classes that load those files or build
 * their nodes in code. installTestShowroom does this writing and registering once per process, and
 * both packSceneFiles and the Showroom constructor call it before doing their own work. Box widths
 * and the names of the written scenes sit in function-local statics, so they carry over from one
 * test to the next. logoDocument supplies a document with something to print, and Showroom joins
 * it to a controller and view, draining the main queue after opening a scene and again during
 * teardown.
 */
#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomModelLogoLocation.h"
#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "core/showroom/MNShowroomView.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/scene3d/Gltf.h"
#include "platform/scene3d/SceneMeshes.h"
#include "scripts/showroom_pack/ShowroomPackScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <set>

using namespace platform::scene3d;

namespace showroomtest {

namespace {

// The one test model with a logo location. It finds its surfaces by the material names Body and
// LogoArea that makeCupNodes gives them, so a rename there must be repeated here.
class TestCupModel : public MNShowroomBaseModel {
public:
    std::string modelFileName() const override { return "TestCup.gltf"; }
    std::string showroomModelIdentifier() const override { return kCup; }
    std::string showroomModelNameLocalizationKey() const override { return "Test Cup"; }
    void setupLogoLocations() override
    {
        // shared_from_this needs the model to be owned by a shared_ptr already, which is why the
        // registered factories use make_shared.
        auto self = std::static_pointer_cast<MNShowroomBaseModel>(shared_from_this());
        auto front = MNShowroomModelLogoLocation::createLogoLocationForModel(
            self, "Front", "Front", prefixedMaterialNamesFromMaterialNames({"LogoArea"}), 0, 0, platform::Size(128, 110));
        front->setDefaultObjectsContainer();
        setLogoLocations({front});
    }
    // The body's tint, kept in the model's own keys beside the base's.
    std::optional<platform::ValueDictionary> saveState() const override
    {
        // The base may return no state, in which case the tint goes into an empty dictionary. The
        // result is therefore never nullopt, even for a cup without a tint.
        platform::ValueDictionary state = MNShowroomBaseModel::saveState().value_or(platform::ValueDictionary{});
        // Only red, green and blue are kept, in that order; restoreFromSaveState reads them back
        // by index.
        if (auto tint = tintColorFromMaterialWithName("Body"))
            state["bodyColor"] = platform::ValueArray{tint->red(), tint->green(), tint->blue()};
        return state;
    }
    void restoreFromSaveState(const platform::ValueDictionary& state) override
    {
        MNShowroomBaseModel::restoreFromSaveState(state);
        auto found = state.find("bodyColor");
        // A missing key, a value that is not an array, or an array without exactly three entries
        // leaves the tint as the base restore left it. The colour is saved from Body alone but
        // applied to LogoArea too, so the wall and the patch in front of it match.
        if (found != state.end() && found->second.asArray() && found->second.asArray()->size() == 3) {
            const auto& c = *found->second.asArray();
            applyTintColorToMaterialsWithNames(platform::Color::rgb(c[0].doubleValue(), c[1].doubleValue(), c[2].doubleValue()),
                                               {"Body", "LogoArea"});
        }
    }
};

class TestBoxModel : public MNShowroomBaseModel {
public:
    std::string modelFileName() const override { return "TestBox.gltf"; }
    std::string showroomModelIdentifier() const override { return kBox; }
    std::string showroomModelNameLocalizationKey() const override { return "A Test Box"; }
};

// Widths by model identifier, written by setBoxWidth and read by BoxModel. Nothing clears the
// table, so a width stays until it is set again.
std::map<std::string, double>& boxWidths()
{
    static std::map<std::string, double> table;
    return table;
}

// A product of the pack's scenes, made in code: a box of the width set for its identifier.
class BoxModel : public MNShowroomBaseModel {
public:
    explicit BoxModel(std::string identifier) : m_identifier(std::move(identifier)) {}
    std::string showroomModelIdentifier() const override { return m_identifier; }
    std::string showroomModelNameLocalizationKey() const override { return m_identifier; }
    void initWithShowroomModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location) override
    {
        // The base sets the model up first; the code below then hangs the box on its root node.
        // The width is read here and not kept, so a later setBoxWidth does not resize a box that
        // is already built.
        MNShowroomBaseModel::initWithShowroomModelLocation(location);
        const auto found = boxWidths().find(m_identifier);
        // An identifier with no width gets 0.2, making a box 0.2 wide, 0.3 high and 0.1 deep.
        const double width = found == boxWidths().end() ? 0.2 : found->second;
        auto geometry = std::make_shared<SceneGeometry>();
        auto body = SceneMaterial::create("Body");
        body->setDiffuseColor(platform::Color::rgb(0.8, 0.3, 0.2));
        SceneMeshes::addBox(*geometry, {width, 0.3, width / 2}, body);
        auto box = SceneNode::create("Box");
        box->setGeometry(geometry);
        // Half the height of 0.3, which puts the underside of the box at y = 0.
        box->setPosition({0, 0.15, 0});
        rootNode()->addChildNode(box);
        // Comes after the box is attached, so that its Body material is already under the root
        // node when the names are prefixed.
        prefixMaterialNamesWith(materialPrefix());
    }

private:
    std::string m_identifier;
};

// Filled by writePack and handed out by packSceneFiles. It stays empty if writePack stops before
// the pack's scenes are written.
std::vector<std::string>& writtenPackScenes()
{
    static std::vector<std::string> names;
    return names;
}

// Adds a shadow-casting directional light and a weaker ambient one to whatever lights the base
// sets up.
class TestLighting : public MNShowroomSceneBaseLighting {
public:
    void setupLights() override
    {
        MNShowroomSceneBaseLighting::setupLights();
        auto sun = SceneNode::create("Sun");
        SceneLight light;
        light.type = LightType::Directional;
        light.intensity = 900;
        light.castsShadow = true;
        sun->setLight(light);
        sun->setEulerAngles({-0.9, 0.5, 0});
        auto fill = SceneNode::create("Fill");
        SceneLight ambient;
        ambient.type = LightType::Ambient;
        ambient.intensity = 350;
        fill->setLight(ambient);
        lightNodes().push_back(sun);
        lightNodes().push_back(fill);
    }
};

class TestRoomScene : public MNShowroomBaseScene {
public:
    std::string sceneFileName() const override { return "TestRoom.gltf"; }
    std::string showroomSceneIdentifier() const override { return kRoomScene; }
    std::string showroomSceneNameLocalizationKey() const override { return "Test Room"; }
    void setupModelLocations() override
    {
        auto self = std::static_pointer_cast<MNShowroomBaseScene>(shared_from_this());
        for (const char* anchor : {"CupAnchor", "SideAnchor", "BackAnchor"}) {
            // The anchor name serves as identifier and is also the name of a node that writePack
            // puts in the room, so the two lists must agree. Each location accepts both models;
            // CupAnchor defaults to the cup, the others to the box. Wrapping the char pointer in
            // std::string makes the comparison one of text, not of addresses.
            auto location = MNShowroomModelLocation::initWithShowroomScene(
                self, anchor, anchor, anchor, {kCup, kBox}, std::string(anchor) == "CupAnchor" ? kCup : kBox);
            location->setModelRotationSupported(1, true);
            location->setModelRotationLimits(1, -std::numbers::pi, std::numbers::pi);
            modelLocations().push_back(location);
        }
    }
    void setupLightings() override
    {
        sceneLightings().push_back(MNShowroomSceneBaseLighting::make<TestLighting>("DefaultLighting"));
        // Uses the same lights as the default lighting and is told apart by its identifier and
        // background colour.
        auto evening = MNShowroomSceneBaseLighting::make<TestLighting>("EveningLighting");
        evening->backgroundColor = platform::Color::rgb(0.2, 0.2, 0.3);
        sceneLightings().push_back(evening);
        // Chosen after both lightings are in the list, so the identifier has an entry to refer to.
        setCurrentSceneLightingIdentifier("DefaultLighting");
    }
    void updateCameraPointOfViewsAnimated(bool animated) override
    {
        MNShowroomBaseScene::updateCameraPointOfViewsAnimated(animated);
        for (const char* identifier : {"Front", "Above"}) {
            auto p = showroomCameraPointOfViewWithIdentifier(identifier);
            // This method can run many times. The lookup keeps a second call from adding the same
            // point of view again, and since the orbits are set only on creation, a later call
            // does not put a moved camera back to its default.
            if (!p) {
                p = getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene(identifier);
                MNShowroomCameraPointOfView::Orbit orbit;
                orbit.azimuth = std::string(identifier) == "Front" ? 0.25 : 0.0;
                orbit.elevation = std::string(identifier) == "Front" ? 0.22 : 1.2;
                orbit.distance = 0.45;
                orbit.fieldOfView = 35;
                p->setDefaultOrbit(orbit);
                p->setOrbit(orbit);
                cameraPointOfViews().push_back(p);
            }
            // Refreshed on each call, for new and existing points of view alike; both look at the
            // cup's location, whatever the other anchors hold.
            p->updatePropertiesForModelLocation(modelLocationWithIdentifier("CupAnchor"));
            // Only the current point of view may drive the camera; otherwise the last one in the
            // loop would win.
            if (p == currentCameraPointOfView())
                p->updateSceneKitCameraAnimated(animated);
        }
    }
};

// One lighting, one point of view, no file in the pack.
class TestPlainScene : public MNShowroomBaseScene {
public:
    std::string sceneFileName() const override { return "Missing.gltf"; }
    std::string showroomSceneIdentifier() const override { return kPlainScene; }
    std::string showroomSceneNameLocalizationKey() const override { return "A Plain Scene"; }
    void setupLightings() override
    {
        sceneLightings().push_back(MNShowroomSceneBaseLighting::make("DefaultLighting"));
        setCurrentSceneLightingIdentifier("DefaultLighting");
    }
    void updateCameraPointOfViewsAnimated(bool animated) override
    {
        MNShowroomBaseScene::updateCameraPointOfViewsAnimated(animated);
        // The lookup keeps repeated updates from adding a second entry. No orbit is set here, so
        // the point of view keeps the values it was created with.
        if (!showroomCameraPointOfViewWithIdentifier("Only"))
            cameraPointOfViews().push_back(getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene("Only"));
    }
};

std::shared_ptr<SceneMaterial> material(const std::string& name, platform::Color color)
{
    auto m = SceneMaterial::create(name);
    m->setDiffuseColor(color);
    return m;
}

// Writes a 4 by 4 image, 64 bytes in BGRA order, with the same value in the three colour channels.
void writeSolidPNG(const std::string& path, std::uint8_t value)
{
    std::vector<std::uint8_t> bytes(4 * 4 * 4, value);
    // Bytes 3, 7, 11 and so on up to 63 are alpha. They are forced to 255 so that value 0 gives
    // opaque black and not a fully transparent image.
    for (std::size_t i = 3; i < bytes.size(); i += 4)
        bytes[i] = 255;
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(path, platform::Image::createBGRAFromBytes(bytes.data(), 4, 4)));
}

// The ASSERT macros return from the enclosing function on failure, so this must stay void, and a
// failed step skips the ones after it.
void writePack()
{
    using platform::FileSystem;
    // The folders come first because the writes below put their files in them.
    for (const auto& folder : {MNShowroomController::showroomScenesURL(), MNShowroomController::showroomModelsURL(),
                               MNShowroomController::showroomTexturesURL(), MNShowroomController::showroomEnvironmentMapsURL()})
        ASSERT_TRUE(FileSystem::createDirectories(folder));
    // The room: a floor with its top at y = 0 and the two anchors on it.
    auto room = SceneNode::create("room");
    auto floor = SceneNode::create("Floor");
    auto floorGeometry = std::make_shared<SceneGeometry>();
    SceneMeshes::addBox(*floorGeometry, {3, 0.02, 3}, material("Floor", platform::Color::rgb(0.78, 0.74, 0.68)));
    floor->setGeometry(floorGeometry);
    floor->setPosition({0, -0.01, 0});
    room->addChildNode(floor);
    auto wall = SceneNode::create("Wall");
    auto wallGeometry = std::make_shared<SceneGeometry>();
    SceneMeshes::addBox(*wallGeometry, {3, 1.5, 0.02}, material("Wall", platform::Color::rgb(0.9, 0.9, 0.88)));
    wall->setGeometry(wallGeometry);
    // Half the height of 1.5 stands the wall on the floor, and z = -0.6 puts it behind the
    // rearmost anchor at z = -0.2.
    wall->setPosition({0, 0.75, -0.6});
    room->addChildNode(wall);
    // The anchors are empty nodes that only mark a place. This one has no position set, so the cup
    // stands at the room's origin.
    auto cupAnchor = SceneNode::create("CupAnchor");
    room->addChildNode(cupAnchor);
    auto sideAnchor = SceneNode::create("SideAnchor");
    sideAnchor->setPosition({0.18, 0, -0.12});
    room->addChildNode(sideAnchor);
    auto backAnchor = SceneNode::create("BackAnchor");
    backAnchor->setPosition({-0.2, 0, -0.2});
    room->addChildNode(backAnchor);
    ASSERT_TRUE(Gltf::writeFile(FileSystem::appendingPathComponent(MNShowroomController::showroomScenesURL(), "TestRoom.gltf"), *room));

    auto cup = SceneNode::create("cup");
    cup->addChildNode(makeCupNodes());
    ASSERT_TRUE(Gltf::writeFile(FileSystem::appendingPathComponent(MNShowroomController::showroomModelsURL(), "TestCup.gltf"), *cup));

    auto box = SceneNode::create("box");
    auto boxNode = SceneNode::create("Box");
    auto boxGeometry = std::make_shared<SceneGeometry>();
    SceneMeshes::addBox(*boxGeometry, {0.08, 0.08, 0.08}, material("Cardboard", platform::Color::rgb(0.6, 0.45, 0.3)));
    boxNode->setGeometry(boxGeometry);
    // Half of 0.08, so the box rests on its anchor and does not sink into the floor.
    boxNode->setPosition({0, 0.04, 0});
    box->addChildNode(boxNode);
    ASSERT_TRUE(Gltf::writeFile(FileSystem::appendingPathComponent(MNShowroomController::showroomModelsURL(), "TestBox.gltf"), *box));

    // The pack's own scenes, from the pack's program.
    auto scenes = showroompack::writeScenes({{}, MNShowroomController::showroomScenesURL(), MNShowroomController::showroomModelsURL(),
                                             MNShowroomController::showroomTexturesURL(),
                                             MNShowroomController::showroomEnvironmentMapsURL()});
    ASSERT_TRUE(scenes.ok()) << scenes.error().description();
    // Read only after the ok check above, since a failed result has no value to take.
    writtenPackScenes() = scenes.value();

    // The lightings' environment maps: an even sky, brighter above than below (flat Radiance
    // pixels, red, green, blue and a shared exponent).
    for (const auto& name : MNShowroomSceneBaseLighting::environmentMapFileNames()) {
        constexpr int width = 32, height = 16;
        // The blank line ends the header. The size line then gives 16 rows from top to bottom and
        // 32 columns from left to right.
        std::string bytes = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) + "\n";
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows 0 to 7 are the upper half. An exponent byte of 128 scales by 1/256, so 200
                // becomes about 0.78 above and 110 about 0.43 below. Blue is raised by 20, to 220
                // and 130, which still fits in a byte.
                const unsigned char level = y < height / 2 ? 200 : 110;
                bytes += std::string{char(level), char(level), char(level + 20), char(128)};
            }
        const std::string path = FileSystem::appendingPathComponent(MNShowroomController::showroomEnvironmentMapsURL(), name);
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    writeSolidPNG(FileSystem::appendingPathComponent(MNShowroomController::showroomTexturesURL(), "black_texture.png"), 0);
    writeSolidPNG(FileSystem::appendingPathComponent(MNShowroomController::showroomTexturesURL(), "white_texture.png"), 255);
}

} // namespace

std::shared_ptr<SceneNode> makeCupNodes()
{
    // A tumbler of 8 cm across and 10 cm high: the turned body (outside, rim, inside, floor) and,
    // half a millimetre outside it, the front third of the wall carrying the logo.
    constexpr double r = 0.04, h = 0.1, wall = 0.004;
    auto node = SceneNode::create("Cup");
    auto geometry = std::make_shared<SceneGeometry>();
    // The profile is a list of radius and height pairs turned about the axis. It starts and ends
    // at radius 0, which closes the underside and the inner floor. With r = 0.04 it goes from
    // 0.036 at the base out to 0.04, up to the rim at 0.1, in to 0.036 and down to 0.004.
    SceneMeshes::addLathe(*geometry,
                          {{0.0, 0.0}, {r - 0.004, 0.0}, {r, 0.004}, {r, h}, {r - wall, h}, {r - wall, wall}, {0.0, wall}}, 96,
                          material("Body", platform::Color::rgb(0.95, 0.95, 0.93)));
    // The gap of 0.0005 keeps the patch from coinciding with the wall, where the two would flicker
    // through each other. The arc of 120 degrees at radius 0.0405 is about 0.085 long and the
    // patch is 0.07 high, a ratio of 1.21, close to the 128 by 110 of the cup's logo container.
    SceneMeshes::addLathe(*geometry, {{r + 0.0005, 0.015}, {r + 0.0005, 0.085}}, 48,
                          material("LogoArea", platform::Color::rgb(0.95, 0.95, 0.93)), -std::numbers::pi / 3,
                          std::numbers::pi / 3);
    node->setGeometry(geometry);
    return node;
}

void installTestShowroom()
{
    // A function-local static is initialised once, on the first call, even with several threads
    // calling; later calls return without touching the disk or the registries.
    static const bool installed = [] {
        writePack();
        std::set<std::string> products = MNShowroomModelRegistry::showroomModelIdentifiersForSizes(
            MNShowroomModelRegistry::kSmall | MNShowroomModelRegistry::kMedium | MNShowroomModelRegistry::kLarge);
        // These identifiers are added to those found by size; the set drops any that appear twice.
        products.insert({"ShowroomFrameModel", "ShowroomFrameWithBorderModel", "ShowroomCompanySignModel",
                         "ShowroomExhibitionStandBigLogoModel", "ShowroomExhibitionStandWallLogoModel"});
        // A box stands in only where no class is registered yet, so an existing model class is
        // kept. The factory captures the identifier by copy because it runs long after this loop
        // has ended.
        for (const auto& identifier : products)
            if (!MNShowroomModelRegistry::showroomModelClassForShowroomModelIdentifier(identifier))
                MNShowroomModelRegistry::registerModelClass(
                    {identifier, identifier, [identifier] { return std::make_shared<BoxModel>(identifier); }});
        MNShowroomModelRegistry::registerModelClass({kCup, "Test Cup", [] { return std::make_shared<TestCupModel>(); }});
        MNShowroomModelRegistry::registerModelClass({kBox, "A Test Box", [] { return std::make_shared<TestBoxModel>(); }});
        MNShowroomSceneRegistry::registerSceneClass(
            {"TestRoomScene", kRoomScene, "Test Room", [] { return std::make_shared<TestRoomScene>(); }});
        MNShowroomSceneRegistry::registerSceneClass(
            {"TestPlainScene", kPlainScene, "A Plain Scene", [] { return std::make_shared<TestPlainScene>(); }});
        return true;
    }();
    (void)installed;
}

const std::vector<std::string>& packSceneFiles()
{
    // The list is filled while installing, so this must come before it is returned.
    installTestShowroom();
    return writtenPackScenes();
}

// Call it before the model is placed in a location. A width of 0.5 also makes the box 0.25 deep,
// while the height stays 0.3. It has no effect on models that have a registered class of their
// own.
void setBoxWidth(const std::string& modelIdentifier, double width)
{
    boxWidths()[modelIdentifier] = width;
}

// Gives tests a TestLighting without exposing the class, which is local to this source file.
std::shared_ptr<MNShowroomSceneBaseLighting> makeTestLighting(const std::string& identifier)
{
    return MNShowroomSceneBaseLighting::make<TestLighting>(identifier);
}

std::shared_ptr<MNDocument> logoDocument(platform::Size size)
{
    auto document = MNDocument::create();
    auto undo = std::make_shared<platform::UndoManager>();
    undo->setGroupsByEvent(false);
    // Document and container share one undo manager, so changes to either are recorded in a single
    // history.
    document->setUndoManager(undo);
    auto container = MNObjectsContainer::create();
    container->setUndoManager(undo);
    container->setSize(size);
    container->setBackgroundColor(platform::Color::rgb(0.1, 0.6, 0.2, 1));
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(container, false);
    const auto fillWith = [](const std::shared_ptr<MNBaseObject>& object, platform::Color color) {
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        fill->setColor(color);
        fill->setEnabled(true);
        // Replaces the object's filters with this one fill.
        object->filterCollection()->setFilters({fill});
    };
    auto background = MNBackgroundObject::create(container);
    fillWith(background, platform::Color::rgb(0.1, 0.6, 0.2, 1));
    container->addObject(background);
    // Takes the object as auto so that the initialiser and setters are called on its concrete
    // type. The object is tied to the container before it gets its transform and fill, and is
    // added last, when it is complete.
    const auto place = [&](auto object, const platform::Rect& frame, platform::Color color) {
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        // Maps the unit square onto the frame: scale by its size, then move to its origin. For a
        // 128 by 110 logo the ellipse has origin (25.6, 33) and size 76.8 by 66, so the corner (1,
        // 1) lands at (102.4, 99).
        object->setMaskTransform(
            platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        fillWith(object, color);
        container->addObject(object);
    };
    const double w = size.width, hgt = size.height;
    place(std::make_shared<MNEllipseObject>(), platform::Rect(w * 0.2, hgt * 0.3, w * 0.6, hgt * 0.6), platform::Color::rgb(0.85, 0.1, 0.1));
    // The bar covers 0.1 to 0.26 of the height and the ellipse 0.3 to 0.9, so they do not overlap
    // and the logo looks different when flipped top to bottom.
    place(std::make_shared<MNRectObject>(), platform::Rect(w * 0.1, hgt * 0.1, w * 0.8, hgt * 0.16), platform::Color::rgb(0.1, 0.2, 0.8));
    return document;
}

// Accepts null. The undo history is emptied first, so no recorded action outlives the containers'
// teardown.
void tearDownDocument(const std::shared_ptr<MNDocument>& document)
{
    if (!document)
        return;
    if (document->undoManager())
        document->undoManager()->removeAllActions();
    for (const auto& container : document->objectsContainers())
        container->teardown();
}

Showroom::Showroom(std::shared_ptr<MNDocument> doc) : document(std::move(doc))
{
    // Must come before the controller is made and a scene opened, because scenes and models are
    // found through the registries and files set up here.
    installTestShowroom();
    controller = MNShowroomController::initWithDocumentAndShowroomView(document, MNShowroomView::create(renderer));
}

Showroom::~Showroom()
{
    // The order matters: the controller stops first, then work it had already queued runs while
    // the document is still intact, and only then is the document torn down.
    controller->teardown();
    drainMainQueue();
    tearDownDocument(document);
}

void Showroom::open(const std::string& identifier, bool defaultModels)
{
    // No completion handler is passed. Draining the queue below runs the work that opening posted
    // to the main queue, so a test can look at the scene as soon as open returns.
    controller->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(identifier, defaultModels,
                                                                                                   nullptr);
    drainMainQueue();
}

void drainMainQueue()
{
    platform::RunLoop::main().runUntilIdle();
}

} // namespace showroomtest
