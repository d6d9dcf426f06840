// The name a canvas is shown under.

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/Bundle.h"

#include <string>

// Returns the canvas's own title if it has a non-empty one, otherwise a localized placeholder
// numbered by its place in the document.
std::string MNObjectsContainer::userReadableTitleOrPlaceholderInDocument(const MNDocument* document) const
{
    if (m_title && !m_title->empty())
        return *m_title;
    // Stays 0 without a document or when the canvas isn't in it; the third canvas, at i = 2, gets
    // 3.
    std::size_t position = 0;
    if (document) {
        const auto& containers = document->objectsContainers();
        for (std::size_t i = 0; i < containers.size(); ++i) {
            if (containers[i].get() == this) {
                position = i + 1;
                break;
            }
        }
    }
    const auto bundle = platform::Bundle::named("core");
    std::string format = bundle ? bundle->localizedStringForKey("_Document_ObjectContainerTitlePlaceholder", "") : std::string();
    const auto at = format.find("%ld");
    // A format without %ld is returned unchanged.
    if (at != std::string::npos)
        format.replace(at, 3, std::to_string(position));
    return format;
}
