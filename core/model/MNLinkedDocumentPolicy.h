#pragma once

// Which linked documents a read may follow on its own. A document opened from elsewhere may
// link to any path; reading it must not make us look at files far from it before the user
// agrees. While a scope lives on a thread, the documents read on that thread follow links to
// documents in the opened document's folder (and below it) only; every other link is left
// alone -- no file-system call at all -- and the object holding it is listed in the scope, so
// the application can ask once and then follow them. Without a scope every link is followed.
//
// Whatever the scope, links are followed only to regular files with the document extension,
// judged after resolving symbolic links.

#include <memory>
#include <string>
#include <vector>

class MNBaseObject;

class MNLinkedDocumentPolicy {
public:
    class Scope {
    public:
        // `documentPath`: the file being opened; its folder is where links may go.
        explicit Scope(const std::string& documentPath);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        const std::string& folder() const { return m_folder; }
        // The objects whose link was left alone, in the order they were read.
        const std::vector<std::weak_ptr<MNBaseObject>>& objectsWithLinksAwaitingPermission() const { return m_waiting; }
        std::vector<std::string> pathsAwaitingPermission() const { return m_paths; }

    private:
        friend class MNLinkedDocumentPolicy;
        std::string m_folder;
        std::vector<std::weak_ptr<MNBaseObject>> m_waiting;
        std::vector<std::string> m_paths;
        Scope* m_outer = nullptr;
    };

    // Whether a link to `path` (as written in the document, not yet looked at) may be followed
    // now on this thread. Decided on the text of the path alone.
    static bool mayFollowLinkToPath(const std::string& path);
    // Lists an object whose link to `path` was left alone in this thread's scope.
    static void noteLinkAwaitingPermission(const std::shared_ptr<MNBaseObject>& object, const std::string& path);
    // Whether `path` lies in `folder` or below it, by the text of both (after resolving "." and "..").
    static bool pathLiesInFolder(const std::string& path, const std::string& folder);
};
