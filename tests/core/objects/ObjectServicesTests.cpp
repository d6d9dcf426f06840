// Canvas and object services: user templates on disk, the search for instances that depend on
// objects, thumbnails, and the logging entry points (which write nothing).

#include "ObjectsTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using platform::AffineTransform;
using platform::Rect;
namespace fs = std::filesystem;

namespace {

// Gives each test the objects it needs on the inherited canvas. Everything built here goes through
// make, so it is already on the canvas when the test receives it, and a test that wants an object
// elsewhere has to remove it first.
class ObjectServices : public objectstest::Canvas {
protected:
    std::shared_ptr<MNRectObject> rect(Rect frame = Rect(0, 0, 40, 20))
    {
        auto object = make<MNRectObject>();
        // The matrix stretches the unit square to the frame: size goes into the scale terms and
        // origin into the translation. The default frame gives (40, 0, 0, 20, 0, 0), which takes
        // the corner (1, 1) to (40, 20).
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        return object;
    }
    std::shared_ptr<MNInstanceObject> instanceOf(const std::shared_ptr<MNBaseObject>& root)
    {
        auto instance = make<MNInstanceObject>();
        instance->setMaskTransform(AffineTransform(40, 0, 0, 20, 100, 100));
        // A refused root is recorded as a failure here, but the instance is still returned, so the
        // test goes on with it.
        EXPECT_TRUE(instance->setRootObjectOfInstance(root));
        return instance;
    }
    static bool holds(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
    {
        // Compares shared pointers, so only the very same object counts, not an equal copy.
        return std::find(list.begin(), list.end(), object) != list.end();
    }
};

} // namespace

TEST_F(ObjectServices, TemplatesAreSavedAsFilesOfTheirOwnAndRemovedOnlyByBareName)
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path home = fs::temp_directory_path() / ("mondrel-templates-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const char* previous = std::getenv("MONDREL_HOME");
    // Copied before setenv runs, because changing the environment may invalidate the text that
    // getenv points to.
    const std::string kept = previous ? previous : "";
    ::setenv("MONDREL_HOME", home.c_str(), 1);
    int notifications = 0;
    // The callback counts through a reference to the local counter. The token is declared after
    // the counter and so is destroyed before it.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNObjectsContainer::kUserTemplatesChangedNotification, nullptr, [&](const platform::Notification&) { ++notifications; });

    const std::string folder = MNObjectsContainer::urlForUserTemplates();
    EXPECT_NE(folder.find("/Library/Application Support/"), std::string::npos);
    EXPECT_NE(folder.find("/Tempates/User Defined/"), std::string::npos);
    rect();
    // The same canvas is saved twice on purpose: the second save has to get a path of its own
    // instead of replacing the first file.
    const auto first = MNObjectsContainer::saveObjectsConaintainerToUserTemplates(canvas);
    const auto second = MNObjectsContainer::saveObjectsConaintainerToUserTemplates(canvas);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(fs::path(*first).extension(), ".mondrel");
    EXPECT_EQ(notifications, 2);

    // A name that leaves the folder removes nothing.
    const fs::path outside = home / "outside.mondrel";
    platform::FileSystem::writeFile(outside.string(), std::vector<std::uint8_t>{1, 2, 3});
    // Three kinds of bad name: a climb out of the folder, the parent itself and an empty name.
    // Each has to be refused with false, and the name is printed when one is not.
    for (const std::string& name : {std::string("../../../../outside.mondrel"), std::string(".."), std::string("")})
        EXPECT_FALSE(MNObjectsContainer::removeUserTemplateWithFileName(name)) << name;
    EXPECT_TRUE(fs::exists(outside));

    // Saving returned a full path while removal takes only the file name, so the directory part is
    // stripped first.
    EXPECT_TRUE(MNObjectsContainer::removeUserTemplateWithFileName(fs::path(*first).filename().string()));
    EXPECT_FALSE(fs::exists(*first));
    EXPECT_TRUE(fs::exists(*second));
    // Two saves and one successful removal make three; the refused names posted nothing.
    EXPECT_EQ(notifications, 3);

    // The saved text is empty both for an unset variable and for one set to nothing, so the
    // pointer decides between restoring and unsetting. It is only compared with null here, not
    // read.
    if (previous)
        ::setenv("MONDREL_HOME", kept.c_str(), 1);
    else
        ::unsetenv("MONDREL_HOME");
    fs::remove_all(home);
}

TEST_F(ObjectServices, InstancesOfInstancesAreFoundAndDeletingAllOfThemNeedsNoWarning)
{
    auto root = rect();
    auto group = MNGroupObject::create(canvas);
    auto member = rect();
    // The helper has already put the member on the canvas, so it is taken off before the group
    // receives it and does not sit in two containers.
    canvas->removeObject(member);
    group->addSubObject(member);
    canvas->addObject(group);
    auto direct = instanceOf(root);
    // Its root is the first instance, not the rectangle, which makes the chain root, direct,
    // indirect.
    auto indirect = instanceOf(direct);
    auto ofMember = instanceOf(member);

    // Exactly two are expected: neither the root itself nor the instance of the unrelated group
    // member may appear.
    const auto found = canvas->findAllInstanceReferringDirectlyOrIndirectlyToObject(root);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(holds(found, direct));
    EXPECT_TRUE(holds(found, indirect));
    // Sub-objects count: an instance of a group member depends on the group.
    EXPECT_TRUE(holds(canvas->findAllInstanceReferringDirectlyOrIndirectlyToObject(group), ofMember));

    // The warning depends on what would be left behind. Deleting the root alone strands both
    // instances, and adding the direct one still strands the indirect one. With all three nothing
    // remains, and the indirect instance has no dependents of its own.
    EXPECT_TRUE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({root}));
    EXPECT_TRUE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({root, direct}));
    EXPECT_FALSE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({root, direct, indirect}));
    EXPECT_FALSE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({indirect}));
}

TEST_F(ObjectServices, AThumbnailFitsTheAskedSizeAndAZeroHeightMaskHasNoOutline)
{
    // A 2:1 frame larger than the thumbnail limit, so it has to be scaled down. Fitted to 128 it
    // would be about 128 x 64, which is why only the width also has a lower bound.
    auto object = rect(Rect(10, 10, 400, 200));
    auto thumbnail = object->createThumbnailImageWithColorSpace(std::nullopt);
    ASSERT_TRUE(thumbnail);
    const platform::Image image = thumbnail->createCGImageRef();
    EXPECT_LE(image.width(), 128);
    EXPECT_LE(image.height(), 128);
    EXPECT_GE(image.width(), 120);

    EXPECT_FALSE(object->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
        platform::Size(10, 0), std::nullopt, true));
    EXPECT_TRUE(object->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
        platform::Size(10, 10), std::nullopt, false));
}

TEST_F(ObjectServices, LogLinesDescribeTheirObjectAndFollowTheCanvasFlag)
{
    auto object = rect();
    const std::string line = MNLogging::logFromObjectStringForObject(object.get());
    // A reverse search starting at position 0 can match only there, so this is a test for the
    // prefix.
    EXPECT_EQ(line.rfind("<OBJECT ", 0), 0u);
    EXPECT_NE(line.find(object->displayName() + ">"), std::string::npos);
    EXPECT_EQ(MNLogging::logFromObjectStringForObject(canvas.get()), "<Container>");
    auto compositor = MNCompositor::create(canvas, nullptr, 0);
    EXPECT_EQ(MNLogging::logFromObjectStringForObject(compositor.get()), "<Compositor>");
    // The undo manager stands for objects without a format of their own, which are described by
    // their class name.
    EXPECT_EQ(MNLogging::logFromObjectStringForObject(undo.get()), undo->objectClass().name());

    EXPECT_TRUE(MNLogging::checkIfLoggingShouldBeActiveForObject(object.get()));
    canvas->setLoggingEnabled(false);
    EXPECT_FALSE(MNLogging::checkIfLoggingShouldBeActiveForObject(object.get()));
    EXPECT_FALSE(MNLogging::checkIfLoggingShouldBeActiveForObject(canvas.get()));
    // The compositor is compared with its own flag, since switching off the canvas does not decide
    // for it.
    EXPECT_EQ(MNLogging::checkIfLoggingShouldBeActiveForObject(compositor.get()), compositor->loggingEnabled());
    EXPECT_TRUE(MNLogging::checkIfLoggingShouldBeActiveForObject(nullptr));

    // A representation and its planes log in their object's name while its canvas logs.
    canvas->setLoggingEnabled(true);
    // The rebuild is synchronous, so the representation can be looked up on the next line without
    // waiting.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
    ASSERT_TRUE(representation);
    const std::string repLine = MNLogging::logFromObjectStringForObject(representation.get());
    EXPECT_EQ(repLine.rfind("<OBJECT REP ", 0), 0u) << repLine;
    EXPECT_NE(repLine.find(object->displayName() + ">"), std::string::npos) << repLine;
    ASSERT_FALSE(representation->planes().empty());
    // A reference into the representation's list, usable because the list was just asserted to be
    // non-empty and the representation is held until the test ends.
    const auto& plane = representation->planes().front();
    EXPECT_EQ(MNLogging::logFromObjectStringForObject(plane.get()),
              "<PLANE " + plane->identifier() + " of " + object->description() + ">");
    EXPECT_TRUE(MNLogging::checkIfLoggingShouldBeActiveForObject(plane.get()));
    canvas->setLoggingEnabled(false);
    EXPECT_FALSE(MNLogging::checkIfLoggingShouldBeActiveForObject(representation.get()));
    EXPECT_FALSE(MNLogging::checkIfLoggingShouldBeActiveForObject(plane.get()));
    // Writing nothing: the entry point only has to accept any object.
    MNLogging::logFromObjectTypeMessage(object.get(), 0, "message");
    // The cast gives the null pointer a concrete object type.
    MNLogging::logFromObjectTypeMessage(static_cast<const platform::Object*>(nullptr), 1, "message");
    // Done in the test body, so the compositor is gone before the fixture tears down the canvas it
    // was created for.
    compositor->teardown();
}
