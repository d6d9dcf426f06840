// The "Path" group of the inspector.

#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNPathObject.h"

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;

// Describes the path's settings as dictionaries that name property keys, titles and editors,
// without reading the property values themselves. One builder serves two callers: the object's own
// inspector asks for the edit button and passes no target, while the point inspector leaves the
// button out and passes the path as target. The first form has six rows and the second has four.
// Menu titles are localized, whereas icon names go through as plain strings, and both lists are
// matched by position.
platform::ValueArray names(std::initializer_list<const char*> list)
{
    platform::ValueArray array;
    for (const char* name : list)
        array.emplace_back(name);
    return array;
}
} // namespace

std::string MNPathObject::displayName() const
{
    return localized("_PathDisplayName");
}

platform::ValueArray MNPathObject::customPropertyEditDictionaries() const
{
    platform::ValueArray descriptions = MNBaseAffineTransformRectObject::customPropertyEditDictionaries();
    // The path group goes after the groups of the base class, and with a null target no
    // ValueTarget entry is written.
    descriptions.emplace_back(customPropertyEditDictionaryForPathIncludingPathEditButtonWithValuesTarget(true, nullptr));
    return descriptions;
}

platform::ValueDictionary MNPathObject::customPropertyEditDictionaryForPathIncludingPathEditButtonWithValuesTarget(
    bool includingPathEditButton, const std::shared_ptr<platform::Object>& target) const
{
    platform::ValueArray rows;
    // The row is taken by value and handed back, so callers can move a finished row in. Without a
    // target it comes back unchanged.
    auto withTarget = [&target](platform::ValueDictionary row) {
        if (target)
            row["ValueTarget"] = platform::Value(target);
        return row;
    };
    if (includingPathEditButton) {
        platform::ValueDictionary edit{{Keys::kPropertyEditorClassName, "EnterSingleObjectsToolsModeValueEditor"}};
        // This method is const, so shared_from_this yields a pointer to const, and the cast
        // removes that for the dictionary. The object must already be owned by a shared_ptr,
        // otherwise shared_from_this throws.
        edit["ObjectForToolsMode"] =
            platform::Value(std::const_pointer_cast<platform::Object>(std::static_pointer_cast<const platform::Object>(shared_from_this())));
        edit[Keys::kTitle] = localized("_EditPathButton");
        rows.emplace_back(std::move(edit));
    }
    platform::ValueDictionary mode = editor(Editors::kPopUpValueEditor, "pathMode", "_PathMode");
    mode[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_PathMode_Fill", "_PathMode_Stroke"}));
    mode[Keys::kPopUpMenuIconImages] = platform::Value(names({"PathModeFill", "PathModeStroke"}));
    mode[Keys::kIsAnimateable] = false;
    mode[Keys::kValueEnabledKey] = "isNotInBrushMode";
    rows.emplace_back(withTarget(std::move(mode)));

    platform::ValueDictionary width = slider("strokeLineWidth", "_StrokeWidth", 0.1, 50);
    width[Keys::kUsageIdentifier] = "Length";
    // The width, cap and join rows are added in either path mode; this key ties their enabled
    // state to the stroke mode instead.
    width[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.emplace_back(withTarget(std::move(width)));

    platform::ValueDictionary cap = editor(Editors::kPopUpValueEditor, "lineCap", "_CapStyle");
    cap[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_LineCap_None", "_LineCap_Round", "_LineCap_Square"}));
    cap[Keys::kPopUpMenuIconImages] = platform::Value(names({"LineCapNone", "LineCapRound", "LineCapSquare"}));
    cap[Keys::kIsAnimateable] = false;
    cap[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.emplace_back(withTarget(std::move(cap)));

    platform::ValueDictionary join = editor(Editors::kPopUpValueEditor, "lineJoin", "_LineJoin");
    join[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_LineJoin_Miter", "_LineJoin_Round", "_LineJoin_Bevel"}));
    join[Keys::kPopUpMenuIconImages] = platform::Value(names({"LineJoinMiter", "LineJoinRound", "LineJoinBevel"}));
    join[Keys::kIsAnimateable] = false;
    join[Keys::kValueEnabledKey] = "isInStrokePathMode";
    rows.emplace_back(withTarget(std::move(join)));

    // The dash button depends on the same flag as the edit button, so the point inspector shows
    // neither.
    if (includingPathEditButton)
        rows.emplace_back(platform::ValueDictionary{{Keys::kPlaceholderType, Editors::kEditLineDashButtonPlaceholder}});

    platform::ValueDictionary result = group("_PathHeadline", "Path", -100, std::move(rows));
    // The target is set on the group as well as on its rows, so both refer to the same object.
    if (target)
        result["ValueTarget"] = platform::Value(target);
    return result;
}
