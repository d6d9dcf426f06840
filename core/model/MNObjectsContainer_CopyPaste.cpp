// Objects travel between canvases, documents and processes as the clipboard type
// "MNBaseObjects": a secure keyed archive whose root is the list of copied root objects.
// Pasted objects get fresh identifiers at every depth before they are inserted.

#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/KeyedArchiver.h"

#include <algorithm>
#include <cmath>

const char* const MNBaseObjectsPasteboardType = "MNBaseObjects";

namespace {

constexpr const char* kBaseObjectsMimeType = "application/x-mondrel-objects";
constexpr const char* kInstanceClassName = "MNInstanceObject";
constexpr const char* kInstanceRootKey = "uniqueIdentifierOfRootObjectOfInstance";

// Desktop clipboards carry the type under its MIME type from the start.
[[maybe_unused]] const bool kMimeTypeRegistered = [] {
    // Runs during static initialisation as the initialiser of the constant, whose value serves no
    // other purpose.
    platform::Clipboard::registerMimeTypeForType(MNBaseObjectsPasteboardType, kBaseObjectsMimeType);
    return true;
}();

} // namespace

std::optional<platform::ValueData> MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects(const MNBaseObjectList& objects)
{
    platform::ValueArray copies;
    // An object whose copy comes back null is left out and the rest are still written; nullopt
    // results only if no copy remains.
    for (const auto& object : rootObjectsOfObjects(objects))
        if (auto copy = platform::copyAs<MNBaseObject>(object))
            copies.emplace_back(std::shared_ptr<platform::Object>(copy));
    if (copies.empty())
        return std::nullopt;
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(copies), true);
    // The copies exist just for the archive, so they are torn down once it is made, and before the
    // failure check so that a failed archive does not skip this.
    for (const auto& copy : copies)
        copy.asObject()->teardown();
    if (!bytes)
        return std::nullopt;
    return std::move(*bytes);
}

std::map<std::string, std::string> MNObjectsContainer::reassignUniqueIDForPasteOrDuplicateInObjects(const MNBaseObjectList& objects)
{
    std::map<std::string, std::string> map;
    const MNBaseObjectList all = collectAllObjectsAndSubObjectsFromObjects(objects);
    for (const auto& object : all) {
        // A copy of the string, since the next line changes the object's identifier and the old
        // one is still needed as the key.
        const std::string old = object->uniqueIdentifier();
        object->regenerateUniqueIdentifier();
        map[old] = object->uniqueIdentifier();
    }
    // An instance copied together with its source follows the copy of the source.
    for (const auto& object : all) {
        if (!object->isKindOfClass(kInstanceClassName) || !object->respondsToKey(kInstanceRootKey))
            continue;
        const platform::Value root = object->valueForKey(kInstanceRootKey);
        const std::string* rootIdentifier = root.asString();
        if (!rootIdentifier || rootIdentifier->empty())
            continue;
        // The map must be complete before this pass, as an instance may precede its source in the
        // list. If source A became X, an instance rooted at A is now rooted at X; an instance
        // whose source was not among the objects finds no entry and keeps its root.
        auto it = map.find(*rootIdentifier);
        if (it != map.end() && !it->second.empty())
            object->setValueForKey(platform::Value(it->second), kInstanceRootKey);
    }
    return map;
}

std::optional<MNBaseObjectList> MNObjectsContainer::insertObjectsFromPasteboardFromDataWithDocumentCanvasView(
    const std::optional<platform::ValueData>& data, const MNDocumentCanvasViewServices* view)
{
    if (!data)
        return std::nullopt;
    // Uses the reader already available on this thread, and creates one only if there is none.
    auto reader = MNDocumentUnarchiver::unarchiverForCurrentThreadIfAvailable();
    if (!reader)
        reader = MNDocumentUnarchiver::create();
    auto decoded = reader->unarchiveObjectListWithData(*data);
    if (!decoded) {
        MNLogging::logFromObjectTypeMessage("MNObjectsContainer", 1, decoded.error().description());
        return std::nullopt;
    }
    MNBaseObjectList objects = std::move(*decoded);
    if (objects.empty())
        return std::nullopt;

    auto container = self();
    // Opens the structural change closed by endAlteringObjectStructure below. The failure returns
    // all come earlier, so a rejected paste leaves the canvas untouched; a new return in between
    // would leave the change open.
    beginAlteringObjectStructure();
    std::vector<std::string> formerIdentifiers;
    // Saved before the identifiers are reassigned, because the cascade finds the source in this
    // canvas by the identifier it had when copied.
    for (const auto& object : objects)
        formerIdentifiers.push_back(object->uniqueIdentifier());
    reassignUniqueIDForPasteOrDuplicateInObjects(objects);

    if (objects.size() == 1 && view) {
        const auto& object = objects.front();
        const std::string& former = formerIdentifiers.front();
        object->setObjectsContainer(container);
        const bool placed =
            addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(object, view, false, true);
        if (!placed) {
            // Cascade: 10 right and 10 lower than the source or the last paste, whichever lies
            // farther from the canvas's top-left corner.
            std::shared_ptr<MNBaseObject> chosen;
            float best = 0;
            platform::Point chosenCentre;
            for (const auto& candidate : allObjectsIncludingSubObjects()) {
                if (candidate == object)
                    continue;
                const std::string& identifier = candidate->uniqueIdentifier();
                if (identifier != former && !(m_lastPastedObjectUniqueIdentifier && identifier == *m_lastPastedObjectUniqueIdentifier))
                    continue;
                const platform::Rect rect = placementRectOfObject(candidate);
                const double cx = platform::rectMidX(rect);
                const double cy = platform::rectMidY(rect);
                // With y pointing up, the top-left corner is (0, height). On a canvas 600 high, a
                // centre at (100, 500) gives dy -100 and a distance of about 141.
                const float dy = float(cy - m_size.height);
                const float d = std::sqrt(float(cx) * float(cx) + dy * dy);
                if (d > best) {
                    best = d;
                    chosen = candidate;
                    chosenCentre = platform::Point(cx, cy);
                }
            }
            // Without a candidate, for instance when the source is on another canvas and nothing
            // was pasted before, the object stays where it was added.
            if (chosen) {
                const platform::Rect own = placementRectOfObject(object);
                // Lower means a smaller y. A source centred at (100, 500) puts the first paste at
                // (110, 490); that one lies farther from the corner, so the next paste goes to
                // (120, 480).
                object->moveByDelta(chosenCentre.x + 10 - platform::rectMidX(own),
                                  chosenCentre.y - 10 - platform::rectMidY(own));
            }
        }
        // Remembered even when no cascade was needed, so the next single paste can step on from
        // this object.
        m_lastPastedObjectUniqueIdentifier = object->uniqueIdentifier();
    } else {
        // A lone object reaches this branch only when there is no view, so the flag is true just
        // in that case.
        const bool single = objects.size() == 1;
        for (const auto& object : objects) {
            object->setObjectsContainer(container);
            addNewlyCreatedObjectWithDocumentCanvasViewAndSetStandardSizeAndCenterInCanvasVisibleRect(object, view, false, single);
        }
    }

    const std::optional<MNIdentifierReplacementMap> replacements = endAlteringObjectStructure();
    // A separate list, so entries can be erased while the loop walks the original. Replacements go
    // to the end: if A of [A, B] was replaced by C and D, the result is [B, C, D]. An object with
    // an empty replacement list is kept.
    MNBaseObjectList result = objects;
    if (replacements)
        for (const auto& object : objects) {
            auto it = replacements->find(object->uniqueIdentifier());
            if (it == replacements->end() || it->second.empty())
                continue;
            std::erase(result, object);
            for (const auto& identifier : it->second)
                if (auto replacement = objectWithUniqueIdentifier(identifier))
                    result.push_back(replacement);
        }
    validateAllAssignedLabelsInObjects();
    return result;
}

bool MNObjectsContainer::copyObjectsToClipboard(const MNBaseObjectList& objects, platform::Clipboard& clipboard)
{
    // Nothing is put on the clipboard when there is no data to write, so its present contents
    // survive a failed copy.
    auto data = dataToWriteToPasteboardForCopyingObjects(objects);
    if (!data)
        return false;
    return clipboard.setDataForType(*data, MNBaseObjectsPasteboardType);
}

std::optional<MNBaseObjectList> MNObjectsContainer::pasteObjectsFromClipboard(platform::Clipboard& clipboard,
                                                                              const MNDocumentCanvasViewServices* view)
{
    // When the clipboard has no data of this type, the call returns nullopt before the canvas is
    // altered.
    return insertObjectsFromPasteboardFromDataWithDocumentCanvasView(clipboard.dataForType(MNBaseObjectsPasteboardType), view);
}
