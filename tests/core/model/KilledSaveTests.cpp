// A save killed half-way (SIGKILL: no handler runs) leaves its temporary beside the document;
// the next save or open of that document removes it, and the document reads whole.

#include "DocumentTestSupport.h"

#include "core/model/MNDocument.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::shared_ptr<MNDocument> documentWithObjects(int count)
{
    doctest::Rect::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (int i = 0; i < count; ++i)
        canvas->addObject(doctest::Rect::make(canvas, platform::Rect(i, i, 10, 10)));
    return document;
}

std::vector<std::string> hiddenFilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// A child process starts writing `bytes` to `path` the way a save does, gets half-way and is
// killed there.
void killASaveHalfWay(const std::string& path, const platform::ValueData& bytes)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        platform::AtomicFileWriter writer;
        if (!writer.open(path) || !writer.write(bytes.data(), bytes.size() / 2))
            ::_exit(1);
        const char mark = 'w';
        (void)!::write(ready[1], &mark, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char mark = 0;
    ASSERT_EQ(::read(ready[0], &mark, 1), 1) << "the child could not start its save";
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(KilledSave, TheLeftoverIsRemovedAtTheNextSaveAndAtTheNextOpen)
{
    const fs::path folder = fs::temp_directory_path() / ("killed-save-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "work.mondrel").string();
    auto document = documentWithObjects(2000);
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    const auto bytes = *MNDocument::archiveDocument(document);

    killASaveHalfWay(path, bytes);
    auto leftovers = hiddenFilesIn(folder);
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(leftovers[0].rfind(".work.mondrel.tmp-", 0), 0u);
    EXPECT_EQ(fs::file_size(folder / leftovers[0]), bytes.size() / 2);

    // The next save.
    document->primaryObjectsContainer()->addObject(doctest::Rect::make(document->primaryObjectsContainer()));
    auto saved = MNDocument::writeDocumentToPath(document, path);
    ASSERT_TRUE(saved) << saved.error().description();
    EXPECT_TRUE(hiddenFilesIn(folder).empty());

    // The next open.
    killASaveHalfWay(path, bytes);
    ASSERT_EQ(hiddenFilesIn(folder).size(), 1u);
    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read) << read.error().description();
    EXPECT_TRUE(hiddenFilesIn(folder).empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->primaryObjectsContainer()->objects().size(), 2001u);

    reopened->teardown();
    document->teardown();
    fs::remove_all(folder);
}

} // namespace
