// Tool settings written by these tests go to a fresh folder, never the real home.

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DoodleTestHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (std::getenv("MONDREL_HOME"))
            return;
        char pattern[] = "/tmp/mondrel-doodle-tests-XXXXXX";
        if (const char* dir = ::mkdtemp(pattern))
            ::setenv("MONDREL_HOME", dir, 1);
    }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new DoodleTestHome);

} // namespace
