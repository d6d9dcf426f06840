#include "app/mainwindow/UndoStepNames.h"

#include "app/inspector/LocalizedText.h"

#include <optional>
#include <string_view>

namespace {

// The step's name when it is not the menu item's title: the text of "_UndoStepNames_" and the
// selector in the application's table, or none.
std::optional<std::string> tableName(const std::string& selector)
{
    const std::string key = "_UndoStepNames_" + selector;
    std::string text = localizedAppString(key.c_str());
    if (text == key)
        return std::nullopt;
    return text;
}

std::string withoutEllipsis(std::string title)
{
    for (std::string_view tail : {std::string_view("..."), std::string_view("\u2026")}) {
        if (title.size() >= tail.size() && title.compare(title.size() - tail.size(), tail.size(), tail) == 0) {
            title.erase(title.size() - tail.size());
            break;
        }
    }
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    // Accelerator marks are the menu's business, not the step's.
    std::string plain;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '&' && i + 1 < title.size() && title[i + 1] != '&')
            continue;
        plain += title[i];
    }
    return plain;
}

} // namespace

std::string UndoStepNames::nameForAction(const std::string& selector, const std::string& senderTitle)
{
    if (auto name = tableName(selector))
        return *name;
    return withoutEllipsis(senderTitle);
}
