#pragma once

// A clipart library of the test's own: while alive, the library is read from a fresh empty
// folder in place of the clipart that ships with the application, so that listings hold only
// what the test writes there (MNClipartManager::clipartPresetsPath() names it).

#include "core/model/MNClipartLibraryFolders.h"
#include "tests/platform/foundation/TemporaryFolder.h"

#include <string>

namespace cliparttest {

class ClipartLibraryOfItsOwn {
public:
    ClipartLibraryOfItsOwn() { MNClipartLibraryFolders::setClipartPresetsPath(m_folder.path()); }
    ~ClipartLibraryOfItsOwn() { MNClipartLibraryFolders::setClipartPresetsPath(""); }
    ClipartLibraryOfItsOwn(const ClipartLibraryOfItsOwn&) = delete;
    ClipartLibraryOfItsOwn& operator=(const ClipartLibraryOfItsOwn&) = delete;

    const std::string& path() const { return m_folder.path(); }

private:
    TemporaryFolder m_folder;
};

} // namespace cliparttest
