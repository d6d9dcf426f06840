// Every test process gets a settings folder of its own. ctest runs test cases as parallel
// processes; with one shared folder, a case that saved preferences (anti-aliasing, new-canvas
// defaults) changed what another case read at start-up, and those cases failed now and then.
// Qt keeps its own settings (the colour dialog's custom colours, written when the process ends)
// in the user's configuration folder: that goes into the test's folder as well, also when a test
// binary runs alone. So does the temporary folder ($TMPDIR): what the tests and the code they
// run put there (export jobs' results, print files, scratch folders) is removed with the home.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PrivateTestHome {
    std::string path;

    PrivateTestHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mondrel-test-home-XXXXXX").string();
        if (const char* dir = ::mkdtemp(pattern.data())) {
            path = dir;
            ::setenv("MONDREL_HOME", dir, 1);
            ::setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
            std::error_code error;
            if (std::filesystem::create_directory(path + "/tmp", error))
                ::setenv("TMPDIR", (path + "/tmp").c_str(), 1);
        }
    }
    ~PrivateTestHome()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

const PrivateTestHome privateTestHome;

} // namespace
