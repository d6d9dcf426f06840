#pragma once

// Recovery copies of edited documents: "<identifier>.mondrel" in the "Recovery" folder of the
// application's data folder, with "<identifier>.origin" holding the path of the file the
// document came from (empty for an untitled one). A copy is written atomically and removed
// when its document is saved, reverted or closed without saving; what is left at launch
// belongs to a run that ended without that.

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
    static platform::Result<void> write(const std::string& identifier, const platform::ValueData& bytes,
                                        const std::string& originalPath);
    static void remove(const std::string& identifier);
    static std::vector<Entry> entries();
};
