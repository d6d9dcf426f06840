#include "app/mainwindow/UndoStepNames.h"

#include <string_view>
#include <unordered_map>

namespace {

const std::unordered_map<std::string_view, std::string_view>& names()
{
    static const std::unordered_map<std::string_view, std::string_view> table{
        // Edit
        {"cut:", "Cut"},
        {"paste:", "Paste"},
        {"delete:", "Delete"},
        {"duplicate:", "Duplicate"},
        // Insert
        {"addRect:", "Add Rectangle"},
        {"addStrokedRect:", "Add Stroked Rectangle"},
        {"addLoopedRect:", "Add Looped Rectangle"},
        {"addTriangle:", "Add Triangle"},
        {"addStrokedTriangle:", "Add Stroked Triangle"},
        {"addEllipse:", "Add Ellipse"},
        {"addStrokedEllipse:", "Add Stroked Ellipse"},
        {"addArc:", "Add Arc"},
        {"addLine:", "Add Line"},
        {"addArrow:", "Add Arrow"},
        {"addStar:", "Add Star"},
        {"addAtom:", "Add Atom"},
        {"addRadioactive:", "Add Radioactive"},
        {"addShine:", "Add Shine"},
        {"addFlower:", "Add Flower"},
        {"addSnowFlake:", "Add Snowflake"},
        {"addSpiderWeb:", "Add Spider Web"},
        {"addWhirl:", "Add Whirl"},
        {"addDotCircle:", "Add Dotted Circle"},
        {"addCogwheel:", "Add Cogwheel"},
        {"addRegularConvex:", "Add Polygon"},
        {"addCloud:", "Add Cloud"},
        {"addCrown:", "Add Crown"},
        {"addWave:", "Add Wave"},
        {"addPath:", "Add Path"},
        {"addText:", "Add Text"},
        {"addTextBox:", "Add Text Box"},
        {"addLenseFlare:", "Add Lens Flare"},
        {"addImage:", "Add Image"},
        {"importSVG:", "Import SVG"},
        {"addClipart:", "Add Clipart"},
        {"addMovie:", "Add Movie"},
        {"addBackground:", "Add Background"},
        {"addInstance:", "Add Instance"},
        // Object
        {"bringToFront:", "Bring to Front"},
        {"moveOneCloserToFront:", "Bring Forward"},
        {"moveOneCloserToBack:", "Send Backward"},
        {"sendToBack:", "Send to Back"},
        {"alignLeft:", "Align Left"},
        {"alignCenter:", "Align Center"},
        {"alignRight:", "Align Right"},
        {"alignTop:", "Align Top"},
        {"alignMiddle:", "Align Middle"},
        {"alignBottom:", "Align Bottom"},
        {"distributeHorizontal:", "Distribute Horizontally"},
        {"distributeVertical:", "Distribute Vertically"},
        {"distributeEvenly:", "Distribute Evenly"},
        {"addGroup:", "Group"},
        {"ungroup:", "Ungroup"},
        {"addEmptyGroupWithoutGroupingSelection:", "Add Empty Group"},
        {"mirrorHorizontal:", "Mirror Horizontally"},
        {"mirrorVertical:", "Mirror Vertically"},
        {"convertToPath:", "Convert to Path"},
        {"focus:", "Focus"},
        {"pasteFilters:", "Paste Style"},
        {"clearAllFilters:", "Clear Style"},
        // Canvas
        {"addNewObjectsContainer:", "Add Canvas"},
        {"duplicateObjectsContainer:", "Duplicate Canvas"},
        {"deleteObjectsContainer:", "Delete Canvas"},
        {"addHorizontalRulerGuide:", "Add Guide"},
        {"addVerticalRulerGuide:", "Add Guide"},
    };
    return table;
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
    if (auto it = names().find(selector); it != names().end())
        return std::string(it->second);
    return withoutEllipsis(senderTitle);
}
