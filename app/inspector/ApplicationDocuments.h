#pragma once

// What windows and panels below the shell ask of the application's open documents: opening a
// file, a new document of a suggested size, a copy of a sample, the recently used files, a
// document made elsewhere shown as a new one. The
// shell's document controller answers; it registers itself when the shell is linked in, and
// until then the answers are empty and nothing opens.

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MNDocument;

// Posted (without an object) a moment after the recently used files change.
inline constexpr const char* MyDocumentController_RecentDocumentsChangedNotificationName =
    "MyDocumentController_RecentDocumentsChangedNotificationName";

class MNDocument;

class ApplicationDocuments {
public:
    virtual ~ApplicationDocuments() = default;

    // Opens a file the way every file arrives (checked, one alert for a bad file, an open one
    // brought to the front); completion runs when opening is over, also after a failure.
    virtual void openDocumentAtPath(const std::string& path, std::function<void()> completion) = 0;
    // A new untitled document whose canvas has the suggested size, units and orientation
    // ("width", "height", "units", "isLandscape").
    virtual void openNewDocumentForSizeSuggestion(const platform::ValueDictionary& dictionary) = 0;
    // Reads a document file where it lies and shows it as a new untitled document (a sample);
    // a file that cannot be read is reported and opens nothing.
    virtual void openUntitledCopyOfDocumentAtPath(const std::string& path) = 0;
    // Shows a document made in memory (a chosen typography logo) as a new untitled document with
    // nothing to save yet.
    virtual void openNewDocumentWithDocument(const std::shared_ptr<MNDocument>& document) = 0;
    // Most recent first.
    virtual std::vector<std::string> recentDocumentURLs() const = 0;
    // Shows a document made elsewhere (a filled-in preset) as a new untitled document, changed,
    // so closing it asks to save. The new document owns it from then on. Answers whether a
    // window opened.
    virtual bool openNewChangedDocumentShowingDocument(std::shared_ptr<MNDocument> document) = 0;
    // The start-up window is on screen whenever no document is open; a window that stands in
    // for a document (the preset window) closes it while it shows, and asks for it back when it
    // closes without leaving a document.
    virtual void closeStartupWindow() = 0;
    virtual void showStartupWindowIfNoDocumentsAreOpen() = 0;

    static ApplicationDocuments& shared();
    // The shell's controller, made on first use; null goes back to answering nothing.
    static void setSharedProvider(std::function<ApplicationDocuments&()> provider);
};
