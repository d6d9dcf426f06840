// How deep documents held inline nest inside a document: the archive writes them whole inside
// one another, and the reader reads them only so deep.

#include "core/model/MNDocument.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Every object of the document's canvases and their groups, each with the inline depth it lies
// at, walked without recursion; a document reached again through itself stops the walk one
// past the limit like any too deep chain.
std::size_t deepestInlineNesting(std::vector<std::pair<const MNBaseObject*, std::size_t>> pending)
{
    constexpr std::size_t kStop = MNDocument::kMaximumInlineNesting + 1;
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [object, depth] = pending.back();
        pending.pop_back();
        if (!object)
            continue;
        if (const MNGroupObject* group = object->asGroupObject()) {
            for (const auto& sub : group->subObjects())
                if (sub.get() != object)
                    pending.emplace_back(sub.get(), depth);
            continue;
        }
        const auto document = object->inlineDocument();
        if (!document)
            continue;
        const std::size_t inner = depth + 1;
        deepest = std::max(deepest, inner);
        if (deepest >= kStop)
            return kStop;
        for (const auto& container : document->objectsContainers())
            if (container)
                for (const auto& root : container->objects())
                    pending.emplace_back(root.get(), inner);
    }
    return deepest;
}

} // namespace

std::size_t MNDocument::inlineNestingDepthOfDocument(const std::shared_ptr<MNDocument>& document)
{
    if (!document)
        return 0;
    std::vector<std::pair<const MNBaseObject*, std::size_t>> roots;
    for (const auto& container : document->objectsContainers())
        if (container)
            for (const auto& root : container->objects())
                roots.emplace_back(root.get(), 0);
    return deepestInlineNesting(std::move(roots));
}

std::size_t MNDocument::inlineNestingDepthOfObject(const std::shared_ptr<MNBaseObject>& object)
{
    return object ? deepestInlineNesting({{object.get(), 0}}) : 0;
}

platform::Error MNDocument::inlineDocumentsNestedTooDeeplyError()
{
    return platform::Error{"MNDocument", InlineDocumentsNestedTooDeeply,
                           "Embedded documents cannot be nested more than " + std::to_string(kMaximumInlineNesting) +
                               " levels deep.",
                           ""};
}

std::optional<platform::Error> MNDocument::errorForEmbeddingDocumentInline(const std::shared_ptr<MNDocument>& document)
{
    if (!document)
        return std::nullopt;
    if (inlineNestingDepthOfDocument(document) + 1 > kMaximumInlineNesting)
        return inlineDocumentsNestedTooDeeplyError();
    int deepest = 0;
    for (const auto& container : document->objectsContainers())
        if (container)
            for (const auto& root : container->objects())
                deepest = std::max(deepest, MNGroupObject::nestingDepthOf(root));
    if (MNGroupObject::kNestingLevelsOfInlineDocument + deepest > MNGroupObject::kMaximumNestingDepth)
        return MNGroupObject::nestedTooDeeplyError();
    return std::nullopt;
}
