#pragma once

// Recovery copies of edited documents: "<identifier>.mondrel" in the "Recovery" folder of the
// application's data folder, with "<identifier>.origin" holding the path of the file the
// document came from (empty for an untitled one). A copy is written atomically and removed
// when its document is saved, reverted or closed without saving.
//
// A copy belongs to the process that writes it: a lock on "<identifier>.lock" beside it is held
// from the first write until the copy is removed or its document goes away. Only copies whose
// lock nobody holds -- left by a run that ended without saving, or let go by their document --
// are offered and may be discarded; a copy of a live document in another Mondrel is never
// touched. The folder is private to the user (0700) and every file in it 0600: the copies
// hold the documents' contents and the origins their paths.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

class DocumentRecoveryStore {
public:
    struct Entry {
        std::string identifier;
        std::string copyPath;
        std::string originalPath; // empty: untitled
    };

    static std::string folder();
    static std::string newIdentifier();
    // Writes over the previous copy of the identifier, which this process owns from now on.
    // Empty bytes (a document that could not be archived) and an identifier another process
    // owns are refused, and the previous copy stays.
    static platform::Result<void> write(const std::string& identifier, const platform::ValueData& bytes,
                                        const std::string& originalPath);
    // Removes the copy when this process owns it or nobody does; a copy owned elsewhere stays.
    static void remove(const std::string& identifier);
    // Lets go of the copy, which stays in the folder to be offered.
    static void release(const std::string& identifier);
    // Every copy in the folder, whoever owns it.
    static std::vector<Entry> entries();
    // The copies nobody owns, each owned by this process from now on (until removed or let go).
    static std::vector<Entry> claimAbandonedEntries();
    // Whether this process owns the identifier's copy.
    static bool ownsEntry(const std::string& identifier);
};
