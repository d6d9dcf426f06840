/*
 * Keeps a chain of scopes per thread, the innermost of which decides which links may be followed
 * and collects those left alone.
 */
#include "core/model/MNLinkedDocumentPolicy.h"

#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <filesystem>

namespace {

thread_local MNLinkedDocumentPolicy::Scope* currentScope = nullptr;

// "." and ".." resolved by the text alone: no file is looked at.
std::string lexicallyNormal(const std::string& path)
{
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    // A trailing slash would break the prefix test in pathLiesInFolder; the root keeps its own.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

} // namespace

MNLinkedDocumentPolicy::Scope::Scope(const std::string& documentPath)
    : m_folder(platform::FileSystem::deletingLastPathComponent(platform::FileSystem::canonicalPath(documentPath))),
      m_outer(currentScope)
{
    currentScope = this;
}

MNLinkedDocumentPolicy::Scope::~Scope()
{
    // Scopes must end on their own thread in reverse order of creation, or this would restore the
    // wrong one.
    currentScope = m_outer;
}

bool MNLinkedDocumentPolicy::pathLiesInFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || path.front() != '/' || folder.empty())
        return false;
    const std::string p = lexicallyNormal(path);
    const std::string f = lexicallyNormal(folder);
    if (f == "/")
        return true;
    // The slash after the prefix keeps "/a/docs2/x" out of "/a/docs". The folder itself does not
    // count as lying inside.
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

bool MNLinkedDocumentPolicy::mayFollowLinkToPath(const std::string& path)
{
    return !currentScope || pathLiesInFolder(path, currentScope->m_folder);
}

void MNLinkedDocumentPolicy::noteLinkAwaitingPermission(const std::shared_ptr<MNBaseObject>& object, const std::string& path)
{
    if (!currentScope)
        return;
    // Each call lists the object, but a path shared by several objects is listed once.
    currentScope->m_waiting.push_back(object);
    if (std::find(currentScope->m_paths.begin(), currentScope->m_paths.end(), path) == currentScope->m_paths.end())
        currentScope->m_paths.push_back(path);
}
