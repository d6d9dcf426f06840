// A second process for the application's tests: holds what a running Mondrel would hold, then
// waits to be stopped, resumed or killed; or does what another Mondrel would do to a file.
//
//   app_shell_test_peer hold-recovery-copy IDENTIFIER ORIGINAL-PATH
//     writes a recovery copy of an empty document as an edited document would, prints "ready"
//   app_shell_test_peer add-shape-and-save PATH
//     opens the document as the application does, adds a rectangle to its first canvas, saves
//     it over its file as the application does, prints "saved" and ends
//   app_shell_test_peer hold-save-temporary PATH
//     starts writing a save of PATH as the document writer does and stops before committing it:
//     the temporary stays while the process runs (a save in progress), prints its name

#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/AtomicFileWriter.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void waitForEver()
{
    for (;;)
        ::pause();
}

int holdRecoveryCopy(const std::string& identifier, const std::string& originalPath)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto bytes = MNDocument::archiveDocument(document);
    if (!bytes)
        return 1;
    if (auto written = DocumentRecoveryStore::write(identifier, *bytes, originalPath); !written) {
        std::fprintf(stderr, "%s\n", written.error().description().c_str());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    waitForEver();
}

int addShapeAndSave(int argc, char** argv, const std::string& path)
{
    QApplication application(argc, argv);
    auto document = MyDocument::create();
    if (auto read = document->readFromURLOfType(path, kMondrelDocumentTypeIdentifier); !read) {
        std::fprintf(stderr, "%s\n", read.error().description().c_str());
        return 1;
    }
    document->setFileURL(path);
    auto canvas = document->document()->primaryObjectsContainer();
    auto shape = std::make_shared<MNRectObject>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    shape->setMaskTransform(platform::AffineTransform(40, 0, 0, 30, 10, 10));
    canvas->addObject(shape);
    if (auto saved = document->saveToURL(path); !saved) {
        std::fprintf(stderr, "%s\n", saved.error().description().c_str());
        return 1;
    }
    std::printf("saved\n");
    std::fflush(stdout);
    document->close();
    return 0;
}

int holdSaveTemporary(const std::string& path)
{
    static platform::AtomicFileWriter writer;
    if (auto opened = writer.open(path); !opened) {
        std::fprintf(stderr, "%s\n", opened.error().description().c_str());
        return 1;
    }
    const std::string bytes = "half a save";
    if (!writer.write(bytes.data(), bytes.size()))
        return 1;
    std::printf("writing\n");
    std::fflush(stdout);
    waitForEver();
}

} // namespace

int main(int argc, char** argv)
{
    MNPreferenceController::setApplicationBundleName(MyDocumentController::kApplicationBundleName);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold-recovery-copy" && argc == 4)
        return holdRecoveryCopy(argv[2], argv[3]);
    if (command == "add-shape-and-save" && argc == 3)
        return addShapeAndSave(argc, argv, argv[2]);
    if (command == "hold-save-temporary" && argc == 3)
        return holdSaveTemporary(argv[2]);
    std::fprintf(stderr,
                 "usage: %s hold-recovery-copy IDENTIFIER ORIGINAL-PATH | add-shape-and-save PATH | "
                 "hold-save-temporary PATH\n",
                 argv[0]);
    return 2;
}
