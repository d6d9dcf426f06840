// The fill-and-border templates as the embedded-document filters see them (the filters stand
// below the template library, so the library hands its default designs to them when the
// program loads). New filters start with a shipped design, read from the bundle: the same on
// every machine, whatever the user did to the library's folders.

#include "core/filters/fills/MNBaseEmbeddedDocumentFilter.h"
#include "core/presets/MNObjectTemplate.h"
#include "core/presets/MNObjectTemplatesManager.h"

#include "platform/foundation/FileSystem.h"

namespace {

std::shared_ptr<MNDocument> defaultFillAndBorderDocument(const std::string& preferredFileName)
{
    const auto templates = MNObjectTemplatesManager::sharedObjectsTemplatesManager().bundledObjectTemplatesForType(
        MNBaseEmbeddedDocumentFilter::kTemplatesType);
    if (!preferredFileName.empty())
        for (const auto& entry : templates)
            if (platform::FileSystem::lastPathComponent(entry->url()) == preferredFileName)
                return entry->document();
    return templates.empty() ? nullptr : templates.front()->document();
}

[[maybe_unused]] const bool installedAtLoad = [] {
    MNBaseEmbeddedDocumentFilter::setDefaultDocumentSource(&defaultFillAndBorderDocument);
    return true;
}();

} // namespace
