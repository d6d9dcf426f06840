#pragma once

// What the programs that draw the shipped resource documents share: shapes placed on a frame
// (turned about its centre), members moved into a new group, and the drawn canvases rendered for
// a person to look at.

#include "core/compositor/MNCompositor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/FileSystem.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace resourcedrawing {

using Canvas = std::shared_ptr<MNObjectsContainer>;

inline constexpr double kPi = 3.14159265358979323846;

// The unit square onto `frame`, turned by `degrees` about the frame's centre.
inline platform::AffineTransform frameTransform(const platform::Rect& frame, double degrees = 0)
{
    auto t = platform::transformMakeScale(frame.size.width, frame.size.height);
    t = platform::transformConcat(t, platform::transformMakeTranslation(-frame.size.width / 2, -frame.size.height / 2));
    t = platform::transformConcat(t, platform::transformMakeRotation(degrees * kPi / 180));
    return platform::transformConcat(
        t, platform::transformMakeTranslation(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
}

// A new shape of the class in the canvas, on the frame.
template <class T> std::shared_ptr<T> shape(const Canvas& canvas, const platform::Rect& frame, double degrees = 0)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(frameTransform(frame, degrees));
    canvas->addObject(object);
    return object;
}

// The members taken out of the canvas's top level into a new group there; the first member
// ends at the bottom.
inline std::shared_ptr<MNGroupObject> groupOf(const Canvas& canvas, const MNBaseObjectList& members)
{
    auto group = MNGroupObject::create(canvas);
    for (const auto& member : members)
        canvas->removeObject(member);
    group->setSubObjects(members);
    canvas->addObject(group);
    return group;
}

// The whole canvas drawn by a fresh compositor at the scale; a null image when nothing drew.
inline platform::Image renderedCanvas(const Canvas& canvas, double scale)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setContentsScale(scale);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

// A new document whose primary canvas of the size `draw` fills, written to the folder under the
// name; false (and a line on the error stream) when drawing or writing fails.
inline bool writeDrawnDocument(const std::string& folder, const std::string& fileName, platform::Size size,
                               const std::function<bool(const Canvas&)>& draw)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(size);
    bool written = draw(canvas);
    const std::string path = platform::FileSystem::appendingPathComponent(folder, fileName);
    written = written && bool(MNDocument::writeDocumentToPath(document, path));
    document->teardown();
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return written;
}

// The main of a program that writes drawn documents: "<folder> [--contact-sheet <png>]" runs
// `writeAll` on the folder (made when missing) and then, when asked, `writeSheet` on the folder
// and the picture's path. 0 when everything was written, 1 when something failed, 2 for other
// arguments.
inline int runDocumentWriter(int argc, char** argv, const std::function<bool(const std::string&)>& writeAll,
                             const std::function<bool(const std::string&, const std::string&)>& writeSheet)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
        std::fprintf(stderr, "usage: %s <folder> [--contact-sheet <png>]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    (void)platform::FileSystem::createDirectories(folder);
    bool ok = writeAll(folder);
    if (ok && argc == 4)
        ok = writeSheet(folder, argv[3]);
    return ok ? 0 : 1;
}

} // namespace resourcedrawing
