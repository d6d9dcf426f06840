// The recent-documents list: ten paths in the user defaults, newest first.

#include "app/shell/MyDocumentController.h"

#include "app/shell/MyDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>

// Reads and writes the list of recent paths in the user defaults and announces its changes after a
// short delay. The list is not kept in memory: each change reads the stored array, edits the copy
// and writes it back. Reading skips values that are not absolute paths and stops adding at the
// limit, so a damaged or overlong stored list still gives a usable one.
std::vector<std::string> MyDocumentController::recentDocumentURLs() const
{
    std::vector<std::string> paths;
    if (auto stored = platform::UserDefaults::standard().arrayForKey(kRecentDocumentsDefaultsKey))
        for (const auto& value : *stored)
            if (const std::string* path = value.asString(); path && !path->empty() && path->front() == '/' &&
                                                           paths.size() < kMaximumRecentDocumentCount)
                paths.push_back(*path);
    return paths;
}

// Stores the paths as given, without filtering or trimming; the caller keeps the order and the
// limit.
void MyDocumentController::setRecentDocumentURLs(const std::vector<std::string>& paths)
{
    platform::ValueArray values;
    for (const auto& path : paths)
        values.emplace_back(path);
    platform::UserDefaults::standard().setObjectForKey(platform::Value(std::move(values)), kRecentDocumentsDefaultsKey);
}

// A document without a file adds nothing, though the notification is still scheduled. With a file
// it is scheduled twice, and the second request replaces the first.
void MyDocumentController::noteNewRecentDocument(const MyDocument& document)
{
    if (document.fileURL())
        noteNewRecentDocumentURL(*document.fileURL());
    postRecentDocumentChangedNotification();
}

void MyDocumentController::noteNewRecentDocumentURL(const std::string& path)
{
    // Documents from inside the application's own resources (samples) never enter the list.
    const std::string bundlePath = platform::Bundle::named("app")->bundlePath();
    // An empty bundle path would match the start of every path, so without the first test nothing
    // would be recorded.
    if (bundlePath.empty() || path.compare(0, bundlePath.size(), bundlePath) != 0) {
        auto paths = recentDocumentURLs();
        // Taking out the old entry first avoids duplicates: noting c in a, b, c gives c, a, b. A
        // new path in a full list pushes out the last one.
        paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
        paths.insert(paths.begin(), path);
        if (paths.size() > kMaximumRecentDocumentCount)
            paths.resize(kMaximumRecentDocumentCount);
        setRecentDocumentURLs(paths);
    }
    postRecentDocumentChangedNotification();
}

void MyDocumentController::clearRecentDocuments()
{
    setRecentDocumentURLs({});
    postRecentDocumentChangedNotification();
}

// Cancelling the pending request restarts the delay, so a burst of changes ends in one
// notification.
void MyDocumentController::postRecentDocumentChangedNotification()
{
    auto& loop = platform::RunLoop::main();
    loop.cancelPerformRequest(this, "delayedPostRecentDocumentChangedNotification");
    loop.performAfterDelay(this, "delayedPostRecentDocumentChangedNotification", kRecentDocumentsNotificationDelay,
                           [this] { delayedPostRecentDocumentChangedNotification(); });
}

// The notification carries no paths; listeners read the current list themselves.
void MyDocumentController::delayedPostRecentDocumentChangedNotification()
{
    platform::NotificationCenter::defaultCenter().post(MyDocumentController_RecentDocumentsChangedNotificationName);
}
