// A second process for the application's tests: holds what a running Mondrel would hold, then
// waits to be stopped, resumed or killed.
//
//   app_shell_test_peer hold-recovery-copy IDENTIFIER ORIGINAL-PATH
//     writes a recovery copy of an empty document as an edited document would, prints "ready"

#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocumentController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNPreferenceController.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "hold-recovery-copy") {
        std::fprintf(stderr, "usage: %s hold-recovery-copy IDENTIFIER ORIGINAL-PATH\n", argv[0]);
        return 2;
    }
    MNPreferenceController::setApplicationBundleName(MyDocumentController::kApplicationBundleName);
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto bytes = MNDocument::archiveDocument(document);
    if (!bytes)
        return 1;
    if (auto written = DocumentRecoveryStore::write(argv[2], *bytes, argv[3]); !written) {
        std::fprintf(stderr, "%s\n", written.error().description().c_str());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
