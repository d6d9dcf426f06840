/*
 * Shared helpers that measure, move, create and group objects on a canvas. The canvas is asked for
 * through objectsContainerToUseForCommonUtilities() at each use, so a subclass decides where new
 * objects go; with none, objects are still made and returned but join nothing. Measuring and
 * anchored moves go through rectOfObject(), and new objects, groups included, go through
 * newObjectOfClass(). Loading a file builds on copyOfObject() and then groupFromObjects(). Random
 * numbers come from one sequence per instance, seeded at the latest by the first draw.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistry.h"

#include <cmath>

using Utilities = MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase;

namespace {
// Where the recipes' resource documents lie in the core bundle.
constexpr std::string_view kTypographySuggestionFilesFolder = "TypographySuggestionFiles";
} // namespace

const platform::ClassInfo& Utilities::classInfo()
{
    // A function-local static, so the class is registered once, at the first call, and later calls
    // return the same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Utilities>("MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase",
                                          platform::Object::classInfo())
            .registerClass();
    return info;
}

void Utilities::log(std::string_view message) const
{
    // The name is fixed, so a message raised through a subclass is reported under this base name
    // too.
    MNLogging::logFromObjectTypeMessage("MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase", 0, message);
}

// --- Random numbers ----------------------------------------------------------------------------

std::int32_t Utilities::randomNumber()
{
    // A seed set beforehand is kept; otherwise one is drawn here, before the first number, and
    // remembered so that randomSeed() can report it afterwards.
    if (!m_hasRandomSeed)
        setRandomSeed(static_cast<std::uint32_t>(ProcessRandom::next()));
    return m_random.next();
}

void Utilities::setRandomSeed(std::uint32_t seed)
{
    // Setting a seed again restarts the sequence, even in the middle of a run. The flag and not
    // the value marks a seed as given, so 0 counts as a seed like others.
    m_random.setState(seed);
    m_randomSeed = seed;
    m_hasRandomSeed = true;
}

// --- Geometry ----------------------------------------------------------------------------------

platform::Rect Utilities::rectOfObject(const ObjectPointer& object) const
{
    if (!object) {
        log("NULL passed to rectOfObject:");
        return platform::Rect();
    }
    return object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
}

platform::Rect Utilities::rectOfObjects(const ObjectList& objects) const
{
    if (objects.empty()) {
        log("NULL or empty array passed to rectOfObjects:");
        return platform::Rect();
    }
    // The zero rectangle stands for "nothing measured yet". Without that test the union would
    // begin at the origin: a single object at (10, 10) sized 5 x 5 would give (0, 0, 15, 15)
    // instead of its own rectangle.
    platform::Rect united;
    for (const auto& object : objects) {
        const platform::Rect rect = rectOfObject(object);
        united = united == platform::Rect() ? rect : platform::rectUnion(united, rect);
    }
    return united;
}

void Utilities::moveObjectByDelta(const ObjectPointer& object, platform::Point delta)
{
    if (!object) {
        log("NULL moveObject:byDelta:");
        return;
    }
    object->moveByDelta(delta.x, delta.y);
}

void Utilities::moveObjectsByDelta(const ObjectList& objects, platform::Point delta)
{
    if (objects.empty()) {
        log("NULL or empty array passed to moveObjects:byDelta:");
        return;
    }
    // A null entry is logged by moveObjectByDelta() and passed over, and the rest still move.
    for (const auto& object : objects)
        moveObjectByDelta(object, delta);
}

platform::Rect Utilities::moveObjectToPointWithAnchorPointOnObject(const ObjectPointer& object, platform::Point point,
                                                                   platform::Point anchor)
{
    if (!object) {
        log("NULL moveObject:toPoint:withAnchorPointOnObject:");
        return platform::Rect();
    }
    // The delta is the target minus the anchor's present place. For a rectangle at (10, 20) sized
    // 100 x 50, anchor (0.5, 1) and point (0, 0), the anchor lies at (60, 70), so the delta is
    // (-60, -70) and the returned rectangle starts at (-50, -50). That rectangle is the old one
    // shifted, not measured again.
    const platform::Rect rect = rectOfObject(object);
    const platform::Point delta(point.x - (rect.origin.x + anchor.x * rect.size.width),
                                point.y - (rect.origin.y + anchor.y * rect.size.height));
    object->moveByDelta(delta.x, delta.y);
    return platform::rectOffset(rect, delta.x, delta.y);
}

void Utilities::setFrameOfAffineTransformRectObject(platform::Rect frame, const std::shared_ptr<MNBaseAffineTransformObject>& object)
{
    if (!object) {
        log("NULL setFrame:ofAffineTransformRectObject:");
        return;
    }
    const platform::Rect untransformed = object->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    // A side of zero cannot be scaled to the frame: the divisions below would put infinity or NaN
    // into the transform. The object is then left as it was, without a log line.
    if (!(untransformed.size.width != 0 && untransformed.size.height != 0))
        return;
    const double sx = frame.size.width / untransformed.size.width;
    const double sy = frame.size.height / untransformed.size.height;
    object->setMaskTransform(platform::AffineTransform(sx, 0, 0, sy, frame.origin.x - untransformed.origin.x,
                                                       frame.origin.y - untransformed.origin.y));
}

void Utilities::rotateObjectByDelta(const ObjectPointer& object, double delta)
{
    // Unlike the move helpers, a null object is passed over here without a log line.
    if (!object)
        return;
    const float degrees = static_cast<float>(delta);
    object->rotateByDelta(object->asGroupObject() ? -degrees : degrees);
}

// --- Objects in the canvas ---------------------------------------------------------------------

Utilities::ObjectPointer Utilities::newObjectOfClass(const platform::ClassInfo* objectClass)
{
    if (!objectClass) {
        log("NULL passed to newObjectOfClass:");
        return nullptr;
    }
    // The cast also turns away a class whose instances are not MNBaseObject; that case ends in the
    // same log text as a null class.
    auto object = std::dynamic_pointer_cast<MNBaseObject>(objectClass->create());
    if (!object) {
        log("NULL passed to newObjectOfClass:");
        return nullptr;
    }
    // The object is initialised before it joins the canvas, so the container is never handed one
    // that is not set up. No identifier is passed.
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(objectsContainerToUseForCommonUtilities(), std::nullopt);
    addObjectToObjectContainerAndSetStandards(object);
    return object;
}

Utilities::ObjectPointer Utilities::copyOfObject(const ObjectPointer& object)
{
    auto copied = platform::copyAs<MNBaseObject>(object);
    if (!copied)
        return nullptr;
    // A copy keeps the place and size of its original: the standard scale of a new object would
    // shrink it to a point (an object's scale is its size here).
    if (auto container = objectsContainerToUseForCommonUtilities())
        container->addObject(copied);
    // Without a canvas the copy is still returned; it just joins none.
    return copied;
}

void Utilities::addObjectToObjectContainerAndSetStandards(const ObjectPointer& object)
{
    if (!object) {
        log("NULL passed to addObjectToObjectContainerAndSetStandards:");
        return;
    }
    // This overwrites whatever scale the object had, so an object that must keep its size should
    // not come through here; copyOfObject() adds its copy directly for that reason.
    if (auto affine = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(object))
        affine->setScale(platform::Size(1.0, 1.0));
    if (auto container = objectsContainerToUseForCommonUtilities())
        container->addObject(object);
}

void Utilities::removeObject(const ObjectPointer& object)
{
    if (!object) {
        log("NULL passed to removeObject:");
        return;
    }
    if (auto container = objectsContainerToUseForCommonUtilities())
        container->removeObject(object);
}

std::shared_ptr<MNGroupObject> Utilities::groupFromObjects(const ObjectList& objects)
{
    if (objects.empty()) {
        log("NULL or empty array passed to groupFromObjects:");
        return nullptr;
    }
    // The group itself joins the canvas first, and the members are moved into it afterwards.
    auto group = newObjectOfClass<MNGroupObject>();
    if (!group)
        return nullptr;
    if (auto container = objectsContainerToUseForCommonUtilities()) {
        for (const auto& object : objects)
            container->moveObjectToGroup(object, group);
    } else {
        // With no canvas there is no container to do the moving, so members are added to the group
        // directly and null entries are skipped.
        for (const auto& object : objects)
            if (object)
                group->addSubObject(object);
    }
    return group;
}

Utilities::ObjectPointer Utilities::groupFromObjectsOrObjectIfOnlyOneObject(const ObjectList& objects)
{
    if (objects.size() > 1)
        return groupFromObjects(objects);
    return objects.empty() ? nullptr : objects.back();
}

// Works in stages: check the name, find the path, read the document, copy its objects, release the
// document, group the copies. A name holding "/" or ".." anywhere is refused, so "a/b" and "a..b"
// both fail before the bundle is asked.
std::shared_ptr<MNGroupObject> Utilities::addGroupOfObjectsFromFileInTypographySuggestionFilesWithName(std::string_view fileName)
{
    // Logs and yields nullptr in one expression, so each early exit reports the file name in the
    // same way.
    auto fail = [&] {
        log("Failed to add groupObject from file: " + std::string(fileName));
        return nullptr;
    };
    // Names come from the recipes' code; one naming another folder is refused all the same.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos || fileName.find("..") != std::string_view::npos)
        return fail();
    auto bundle = platform::Bundle::named("core");
    const std::string path = bundle ? bundle->pathForResource(fileName, {}, kTypographySuggestionFilesFolder) : std::string();
    if (path.empty())
        return fail();
    // Read with the document version check; a document read only in part is not used either.
    auto document = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
    auto canvas = document && !document->isDamaged() ? document->primaryObjectsContainer() : nullptr;
    // A damaged document counts as having no canvas. A document that was read is torn down on this
    // path as well, before the failure is reported.
    if (!canvas || canvas->objects().empty()) {
        if (document)
            document->teardown();
        return fail();
    }
    // The copies have to be made while the document is still whole, so the teardown comes after
    // this loop. An object that cannot be copied is left out, and the call fails only when no copy
    // is left.
    ObjectList copies;
    for (const auto& object : canvas->objects())
        if (auto copied = copyOfObject(object))
            copies.push_back(std::move(copied));
    document->teardown();
    return copies.empty() ? fail() : groupFromObjects(copies);
}

// --- Fonts -------------------------------------------------------------------------------------

platform::Font Utilities::fontWithNameAndSize(std::string_view name, double size) const
{
    // A missing font does not stop the layout: the fallback has the requested size, and the log
    // line is the only report of the substitution.
    if (auto font = HVFontsHelper::plattformFontWithNameSize(name, size))
        return *font;
    log("Font not found: " + std::string(name));
    return HVFontsHelper::defaultPlattformFontOfSize(size);
}
