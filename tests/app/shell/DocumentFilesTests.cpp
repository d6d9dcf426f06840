// The files behind a document, as the application handles them: links and their files, pipes
// named like documents, what a killed save leaves beside a file, the permissions and the
// folder of recovery copies and temporary files, a recovery copy that cannot be made, and the
// linked documents a document from elsewhere points at.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/FileBookmark.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"

#include <QAction>
#include <QMenuBar>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Fixture whose helpers run the main loop before they return, so a test reads the settled result
// of each step instead of work still waiting in the queue.
class DocumentFiles : public AppShellTest {
protected:
    static MyDocumentController& controller() { return MyDocumentController::sharedDocumentController(); }

    // The completion handler writes into locals captured by reference, so it has to run during the
    // call or the pump() after it. A null result means that the handler passed no document or has
    // not run by then. `alreadyOpen` is written only from the handler, so the caller sets it to a
    // known value first.
    static std::shared_ptr<MyDocument> open(const std::string& path, bool* alreadyOpen = nullptr)
    {
        std::shared_ptr<MyDocument> document;
        controller().openDocumentWithContentsOfURL(path, true,
                                                   [&](std::shared_ptr<MyDocument> opened, bool already, const std::optional<std::string>&) {
                                                       document = opened;
                                                       if (alreadyOpen)
                                                           *alreadyOpen = already;
                                                   });
        pump();
        return document;
    }

    // The edit is posted so that it runs as an event of the main loop, as a user's action would.
    // The lambda holds only a reference to the document, and pump() runs it while the caller's
    // document is still alive.
    static void addCanvas(MyDocument& document)
    {
        platform::RunLoop::main().post([&document] { document.document()->addNewObjectsContainer(); });
        pump();
    }

    // lstat looks at the entry itself, not at what a link leads to. The mask drops the file type
    // bits, so the result for a folder or a file compares directly with values such as 0700 or
    // 0600. If lstat fails, the zeroed struct gives 0, which matches neither.
    static mode_t modeOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    // A document whose canvas holds one object per link, each linked to one of `targets`.
    static void writeDocumentLinkingTo(const std::string& path, const std::vector<std::string>& targets)
    {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        for (const auto& target : targets) {
            auto object = std::make_shared<MNEmbeddedDocumentObject>();
            object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            canvas->addObject(object);
            object->setBookmarkDataForFileURL(platform::FileBookmark::bookmarkDataForPath(target));
        }
        // The assertion returns from this helper only: a failed write is recorded as a failure,
        // but the calling test goes on.
        ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
        document->teardown();
    }

    // Finds a link by its bookmark and not by its loaded document, so it also finds links that
    // were refused or still wait. It relies on the same path giving the same bookmark bytes each
    // time. The first match wins, and null means that no link carries that bookmark.
    static std::shared_ptr<MNEmbeddedDocumentObject> linkTo(const MyDocument& document, const std::string& target)
    {
        const auto bookmark = platform::FileBookmark::bookmarkDataForPath(target);
        for (const auto& object : document.document()->primaryObjectsContainer()->objects())
            if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object);
                embedded && embedded->bookmarkDataForFileURL() == bookmark)
                return embedded;
        return nullptr;
    }
};

// Archiving it fails, as a document that cannot be archived would.
class UnsavableRect : public MNRectObject {
public:
    void encodeWithCoder(platform::KeyedArchiver&) const override { throw std::runtime_error("cannot be written"); }
};

// What was opened (IN_OPEN) inside a folder while the object lives.
class OpenedFiles {
public:
    // IN_NONBLOCK lets names() end when the queue is empty; a blocking read would hang the test
    // whenever nothing was opened. The watch covers the folder and its direct entries, not what
    // lies in subfolders.
    explicit OpenedFiles(const std::string& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
    }
    // Closing the descriptor removes the watch along with it.
    ~OpenedFiles() { ::close(m_fd); }
    // Each call drains the queue into m_names and returns everything since construction, so the
    // list only grows and a file opened twice is in it twice. That lets a test compare two sizes
    // to see whether anything was opened in between.
    std::vector<std::string> names()
    {
        // The bytes are read as inotify_event structures, so the buffer needs their alignment,
        // which a plain char array does not promise.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                // An event about the watched folder itself carries no name and has a len of 0. For
                // an entry, len counts the padding zeros too, so the name is taken up to its first
                // zero and not by len.
                if (event->len > 0)
                    m_names.emplace_back(event->name);
                // Events vary in length: with a 16-byte header and a len of 16, the next one
                // starts 32 bytes on.
                p += sizeof(inotify_event) + event->len;
            }
        return m_names;
    }

private:
    int m_fd;
    std::vector<std::string> m_names;
};

} // namespace

TEST_F(DocumentFiles, ALinkAndItsFileAreOneDocumentAndSavingThroughTheLinkKeepsIt)
{
    fs::create_directories(pathInFolder("real"));
    writeDocument(pathInFolder("real/Logo.mondrel"));
    // The link's target is relative and is resolved from the link's own folder, so the working
    // directory of the test does not matter.
    ASSERT_EQ(::symlink("real/Logo.mondrel", pathInFolder("Link.mondrel").c_str()), 0);

    auto viaLink = open(pathInFolder("Link.mondrel"));
    ASSERT_TRUE(viaLink);
    bool alreadyOpen = false;
    auto viaFile = open(pathInFolder("real/Logo.mondrel"), &alreadyOpen);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(viaFile, viaLink);
    EXPECT_EQ(controller().documents().size(), 1u);

    addCanvas(*viaLink);
    viaLink->saveDocument();
    pump();
    EXPECT_FALSE(viaLink->isDocumentEdited());
    // A save that renamed a new file onto the link's path would leave a plain file here and the
    // old contents in real/. Hence both are checked: the link is still a link, and the file behind
    // it has the added canvas, one plus one.
    EXPECT_TRUE(fs::is_symlink(pathInFolder("Link.mondrel")));
    auto reread = MNDocument::readDocumentFromPath(pathInFolder("real/Logo.mondrel"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(std::dynamic_pointer_cast<MNDocument>(*reread)->objectsContainers().size(), 2u);
}

TEST_F(DocumentFiles, APipeNamedLikeADocumentIsRefusedAtOnce)
{
    const std::string pipe = pathInFolder("Pipe.mondrel");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and here
    // nobody does. An application that opened it as an ordinary file would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Should the application wait for a writer, this one comes after 30 s and lets it go on (a loaded
    // machine can take several seconds to open and refuse even without waiting).
    std::atomic<bool> opened{false};
    std::atomic<bool> hadToRelease{false};
    std::thread rescue([&] {
        for (int i = 0; i < 1500 && !opened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (opened)
            return;
        hadToRelease = true;
        // With O_NONBLOCK this open fails at once if no reader is there, so the rescue thread
        // cannot hang itself. If the application is waiting, the open releases it, and the close
        // then gives it an end of file.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    auto document = open(pipe);
    // Set before the join: otherwise the thread would sleep out its 1500 steps of 20 ms and then
    // report a release that was not needed.
    opened = true;
    rescue.join();
    EXPECT_FALSE(hadToRelease) << "opening waited for a writer to the pipe";
    EXPECT_FALSE(document);
    EXPECT_TRUE(controller().documents().empty());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].messageText.find("pipe"), std::string::npos) << alerts()[0].messageText;
}

TEST_F(DocumentFiles, OpeningADocumentRemovesWhatAKilledSaveOfItLeftBeside)
{
    writeDocument(pathInFolder("Card.mondrel"));
    // The child exists only to supply a process number. It ends at once and is reaped, so the
    // number belongs to no running process, as with a save that was killed. _exit keeps the child
    // from running the exit handlers and flushing the output buffers it inherited from the test.
    const pid_t writer = ::fork();
    if (writer == 0)
        ::_exit(0);
    ::waitpid(writer, nullptr, 0);
    const std::string partial = pathInFolder(".Card.mondrel.tmp-" + std::to_string(writer) + "-0-4711");
    writeBytes(partial, std::vector<std::uint8_t>(1 << 20, 0x5a));
    ASSERT_TRUE(open(pathInFolder("Card.mondrel")));
    EXPECT_FALSE(fs::exists(partial));
}

TEST_F(DocumentFiles, RecoveryCopiesAndTemporaryFilesLieInOnePrivateDataFolder)
{
    // Under this mask a file created with 0666 gets 0644 and a folder created with 0777 gets 0755.
    // The private modes expected below therefore have to come from the code that creates the
    // entries, not from a strict mask in the environment. The mask belongs to the whole process,
    // so it is put back at the end.
    const mode_t previous = ::umask(022);
    writeDocument(pathInFolder("Private.mondrel"));
    ASSERT_EQ(::chmod(pathInFolder("Private.mondrel").c_str(), 0600), 0);
    auto document = open(pathInFolder("Private.mondrel"));
    ASSERT_TRUE(document);
    addCanvas(*document);
    document->autosaveRecoveryCopy();
    ASSERT_TRUE(document->recoveryIdentifier());
    const std::string recovery = DocumentRecoveryStore::folder();
    const std::string copy = recovery + "/" + *document->recoveryIdentifier();
    EXPECT_EQ(modeOf(recovery), 0700u);
    EXPECT_EQ(modeOf(copy + ".mondrel"), 0600u);
    EXPECT_EQ(modeOf(copy + ".origin"), 0600u); // it holds the document's path
    const fs::path temporary = fs::path(MNDocument::urlToTemporaryDirectory()).parent_path();
    EXPECT_EQ(modeOf(temporary.string()), 0700u);
    EXPECT_EQ(modeOf(temporary.parent_path().string()), 0700u);
    // One application data folder for both.
    EXPECT_EQ(temporary.parent_path().parent_path(), fs::path(recovery).parent_path());
    ::umask(previous);
}

TEST_F(DocumentFiles, ARecoveryCopyThatCannotBeMadeLeavesTheLastGoodOne)
{
    writeDocument(pathInFolder("Poster.mondrel"));
    auto document = open(pathInFolder("Poster.mondrel"));
    ASSERT_TRUE(document);
    addCanvas(*document);
    document->autosaveRecoveryCopy();
    ASSERT_TRUE(document->recoveryIdentifier());
    const std::string copy = DocumentRecoveryStore::folder() + "/" + *document->recoveryIdentifier() + ".mondrel";
    const auto good = readBytes(copy);
    // Two empty reads would compare equal below, so the first copy has to hold something for the
    // comparisons to mean anything.
    ASSERT_FALSE(good.empty());

    auto canvas = document->document()->primaryObjectsContainer();
    auto broken = std::make_shared<UnsavableRect>();
    broken->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    platform::RunLoop::main().post([&] { canvas->addObject(broken); });
    pump();
    // Confirms the premise: with the throwing object in the canvas the archive really fails, so
    // the next autosave has nothing good to write.
    ASSERT_FALSE(MNDocument::archiveDocumentReportingError(document->document()));
    document->autosaveRecoveryCopy();
    EXPECT_EQ(readBytes(copy), good);
    // And the store itself takes no empty copy.
    EXPECT_FALSE(DocumentRecoveryStore::write(*document->recoveryIdentifier(), {}, ""));
    EXPECT_EQ(readBytes(copy), good);
    // Taken out so that nothing archiving this document after the test meets the object that
    // throws.
    canvas->removeObject(broken);
}

TEST_F(DocumentFiles, LinksOutsideTheDocumentsFolderWaitForTheUserAndOthersAreNeverTouched)
{
    fs::create_directories(pathInFolder("Here"));
    fs::create_directories(pathInFolder("Elsewhere"));
    // The different canvas counts, 2 and 3, show later which file an embedded document was read
    // from.
    writeDocument(pathInFolder("Here/Inside.mondrel"), 2);
    writeDocument(pathInFolder("Elsewhere/Outside.mondrel"), 3);
    writeBytes(pathInFolder("Elsewhere/secret.txt"), {'s', 'e', 'c', 'r', 'e', 't'});
    // A document-named link to a file of another kind, and a pipe named like a document.
    ASSERT_EQ(::symlink(pathInFolder("Elsewhere/secret.txt").c_str(), pathInFolder("Here/Disguised.mondrel").c_str()), 0);
    ASSERT_EQ(::mkfifo(pathInFolder("Here/Pipe.mondrel").c_str(), 0600), 0);
    // The order matters: the checks below address the targets by index, and the saved bookmarks
    // are compared with them position by position.
    const std::vector<std::string> targets{pathInFolder("Here/Inside.mondrel"), pathInFolder("Elsewhere/Outside.mondrel"),
                                           pathInFolder("Elsewhere/secret.txt"), pathInFolder("Here/Disguised.mondrel"),
                                           pathInFolder("Here/Pipe.mondrel")};
    writeDocumentLinkingTo(pathInFolder("Here/Host.mondrel"), targets);

    // The watch starts after all files are written, so the opens of the setup are not counted, and
    // before the host is opened, so none of that opening is missed.
    OpenedFiles elsewhere(pathInFolder("Elsewhere"));
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn}); // Don't Load
    auto host = open(pathInFolder("Here/Host.mondrel"));
    ASSERT_TRUE(host);
    // One question, naming the outside document only.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].informativeText.find("Outside.mondrel"), std::string::npos);
    EXPECT_EQ(alerts()[0].informativeText.find("secret"), std::string::npos);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list. The names are still there on the second call because they accumulate.
    EXPECT_TRUE(elsewhere.names().empty()) << elsewhere.names().front();

    auto inside = linkTo(*host, targets[0]);
    auto outside = linkTo(*host, targets[1]);
    auto secret = linkTo(*host, targets[2]);
    auto disguised = linkTo(*host, targets[3]);
    auto pipe = linkTo(*host, targets[4]);
    ASSERT_TRUE(inside && outside && secret && disguised && pipe);
    ASSERT_TRUE(inside->embeddedDocument());
    EXPECT_EQ(inside->embeddedDocument()->objectsContainers().size(), 2u);
    EXPECT_TRUE(inside->isWatchingFile());
    EXPECT_FALSE(outside->embeddedDocument());
    EXPECT_EQ(outside->linkAwaitingPermission(), targets[1]);
    EXPECT_FALSE(outside->isWatchingFile());
    // Each of the three fails in its own way: `secret` by its name, `disguised` by what its link
    // leads to, and `pipe` by not being a regular file. All end with the same error code.
    for (const auto& refused : {secret, disguised, pipe}) {
        EXPECT_FALSE(refused->embeddedDocument());
        ASSERT_TRUE(refused->documentFileLoadingError());
        EXPECT_EQ(refused->documentFileLoadingError()->code, MNEmbeddedDocumentObject::kNotADocumentFileError);
    }
    EXPECT_FALSE(secret->fileURL());
    EXPECT_FALSE(secret->isWatchingFile());
    // A copy of the waiting link waits too.
    auto copied = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(outside->copy());
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->embeddedDocument());
    EXPECT_EQ(copied->bookmarkDataForFileURL(), outside->bookmarkDataForFileURL());
    copied->teardown();
    EXPECT_FALSE(host->isDocumentEdited());
    // Saved, every link is written back as it was.
    host->saveDocument();
    pump();
    auto saved = MNDocument::readDocumentFromPath(pathInFolder("Here/Host.mondrel"));
    ASSERT_TRUE(saved);
    std::vector<std::optional<MNEmbeddedDocumentObject::Bytes>> bookmarks;
    for (const auto& object : std::dynamic_pointer_cast<MNDocument>(*saved)->primaryObjectsContainer()->objects())
        bookmarks.push_back(std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object)->bookmarkDataForFileURL());
    ASSERT_EQ(bookmarks.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(bookmarks[i], platform::FileBookmark::bookmarkDataForPath(targets[i])) << targets[i];
    std::dynamic_pointer_cast<MNDocument>(*saved)->teardown();
    // Reverting asks no second time.
    const auto openedBefore = elsewhere.names().size();
    // The count was taken just before this call, so opens caused by the copying, saving and
    // rereading above do not weigh in. Only what the revert itself opens would make a difference.
    host->revertToContentsOfURL();
    pump();
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(elsewhere.names().size(), openedBefore);
    // The host has to be closed first, since opening a path whose document is still open hands
    // back that document and would ask nothing.
    host->close();
    pump();

    // Opened again and allowed: the outside document loads and is watched like any link.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    auto again = open(pathInFolder("Here/Host.mondrel"));
    ASSERT_TRUE(again);
    // The list of alerts accumulates over the test: one from the first opening and one from this
    // one.
    ASSERT_EQ(alerts().size(), 2u);
    auto loaded = linkTo(*again, targets[1]);
    ASSERT_TRUE(loaded && loaded->embeddedDocument());
    EXPECT_EQ(loaded->embeddedDocument()->objectsContainers().size(), 3u);
    EXPECT_TRUE(loaded->isWatchingFile());
    EXPECT_FALSE(loaded->linkAwaitingPermission());
    EXPECT_FALSE(again->isDocumentEdited());
    EXPECT_FALSE(again->document()->undoManager()->canUndo());
    const auto names = elsewhere.names();
    // This also proves that the watch notices an opened document, which gives the empty list after
    // the first opening its meaning.
    EXPECT_NE(std::find(names.begin(), names.end(), "Outside.mondrel"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "secret.txt"), names.end());
}

TEST_F(DocumentFiles, AVeryLongCanvasOpensWithRulerLabelsForTheShownPartOnly)
{
    // A small file: one empty canvas 900,000 points wide, its top ruler as long at full size:
    // 180,000 marks and 18,000 labels if they covered it.
    {
        auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        model->primaryObjectsContainer()->setSize(platform::Size(900'000, 400));
        ASSERT_TRUE(MNDocument::writeDocumentToPath(model, pathInFolder("Banner.mondrel")));
        model->teardown();
    }
    EXPECT_LT(fs::file_size(pathInFolder("Banner.mondrel")), 64u * 1024);
    auto document = open(pathInFolder("Banner.mondrel"));
    ASSERT_TRUE(document);
    pump(0.2);
    // It opens fitted, far too small for labels; at 1:1 they show.
    document->mainWindow()->documentCanvasView()->setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    // Fitting was turned off first, since a resize of the view could otherwise replace this factor
    // with the fitted one.
    document->mainWindow()->documentCanvasView()->setZoomFactor(1);
    pump(0.2);
    auto* view = document->documentCanvasView();
    ASSERT_TRUE(view);
    auto layer = view->objectsContainerLayerForObjectsContainer(document->document()->primaryObjectsContainer());
    ASSERT_TRUE(layer);
    auto top = layer->topHorizontalRulerLayer();
    ASSERT_TRUE(top);
    // Makes sure the ruler really is long. At one label per 50 pixels even 90,000 pixels would
    // need 1,800 labels, so a small count below comes from leaving out the hidden part and not
    // from a short ruler.
    ASSERT_GE(top->frame().size.width, 90'000);
    // A label per ten marks of at least 5 pixels, over the view's width three times.
    const double viewWidth = view->bounds().size.width;
    // For a view 1,200 pixels wide the limit is 3,600 / 50 + 2 = 74 labels. Below a width of 1,000
    // the floor of 3,000 applies and gives 62. The 2 leaves room for labels at the ends.
    EXPECT_LE(double(top->labelLayers().size()), std::max(3 * viewWidth, 3000.0) / 50 + 2);
    // No labels at all would also meet the upper limit, so their presence is checked separately.
    EXPECT_FALSE(top->labelLayers().empty());
}
