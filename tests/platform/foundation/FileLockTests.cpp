// A lock that says a thing has a live owner: held by this process or by another one (a real
// second process here), dropped when its owner ends however it ends, never taken through a
// symbolic link.

#include "TemporaryFolder.h"

#include "platform/foundation/FileLock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileLock;

TEST(FileLock, OneHolderAtATimeInThisProcessAndReleasedOrRemovedOnRequest)
{
    TemporaryFolder folder;
    const std::string path = folder.file("thing.lock");
    EXPECT_FALSE(FileLock::isHeld(path)); // no file yet
    auto first = FileLock::acquire(path);
    ASSERT_TRUE(first) << first.error().description();
    EXPECT_TRUE(FileLock::isHeld(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto second = FileLock::acquire(path);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code, EWOULDBLOCK);

    FileLock moved = std::move(*first);
    EXPECT_TRUE(FileLock::isHeld(path));
    moved.release();
    EXPECT_FALSE(FileLock::isHeld(path));
    EXPECT_TRUE(FileLock::acquire(path));

    auto again = FileLock::acquire(path);
    ASSERT_TRUE(again);
    again->releaseAndRemove();
    EXPECT_FALSE(::access(path.c_str(), F_OK) == 0);

    // A symbolic link in the lock's place is not followed.
    ASSERT_EQ(::symlink(folder.file("elsewhere").c_str(), folder.file("link.lock").c_str()), 0);
    EXPECT_FALSE(FileLock::acquire(folder.file("link.lock")));
    EXPECT_NE(::access(folder.file("elsewhere").c_str(), F_OK), 0);
}

TEST(FileLock, AnotherProcessHoldsItUntilItIsStoppedNoLongerButKilled)
{
    TemporaryFolder folder;
    const std::string path = folder.file("owner.lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = FileLock::acquire(path);
        const char byte = lock ? 1 : 0;
        (void)!::write(ready[1], &byte, 1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    ::kill(child, SIGSTOP); // a stopped owner is still an owner
    EXPECT_TRUE(FileLock::isHeld(path));
    EXPECT_FALSE(FileLock::acquire(path));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(FileLock::isHeld(path));
    EXPECT_TRUE(FileLock::acquire(path));
    ::close(ready[0]);
    ::close(ready[1]);
}
