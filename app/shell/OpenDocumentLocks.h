#pragma once

// Which document files are open in a Mondrel process of this user: each open document holds a
// lock named after its file's canonical path in the "Open Documents" folder of the
// application's data folder, for as long as it shows that file. Opening a file whose lock
// another process holds is refused, so two windows in two processes never edit one file and
// overwrite each other's saves. The lock goes with the process however it ends.

#include "platform/foundation/Error.h"
#include "platform/foundation/FileLock.h"

#include <string>

class OpenDocumentLocks {
public:
    static std::string folder();
    // The lock for the file at `path` (any name of it: links and relative paths resolve to one
    // lock). Fails with EWOULDBLOCK while another holder has it.
    static platform::Result<platform::FileLock> lock(const std::string& path);
    // Whether some holder has the lock of the file at `path`.
    static bool isLocked(const std::string& path);
    static platform::Error openElsewhereError(const std::string& path);

private:
    static std::string lockPathFor(const std::string& path);
};
