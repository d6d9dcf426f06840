// The descriptions a filter row hands its editors: tools-mode buttons and placeholders become
// buttons acting on the row, and at most one button of the filter's own kind is added at the end.
// Targets and action names always come from the tables here, never from the description: a
// document or preset cannot choose what a click runs.

#include "app/panels/StylesContentViewFilterSubView.h"

#include "app/panels/BaseContainerContentView.h"
#include "app/panels/StylesContentViewFilterSubViewActionTarget.h"
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "core/model/MNBaseFilter.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

#include <array>

namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

namespace {

constexpr const char* kEnterSingleObjectsToolsModeValueEditor = "EnterSingleObjectsToolsModeValueEditor";
constexpr const char* kButtonValueEditor = "ButtonValueEditor";
constexpr const char* kSelectClipartObjectToolsModeContentView = "SelectClipartObjectToolsModeContentView";

// The members are raw pointers that own nothing, so a row may name only strings that live as long
// as the table, such as literals or constants.
struct PlaceholderButton {
    const char* placeholderType;
    const char* action;
    const char* defaultTitleKey;
    // The class that must exist for the button to do anything; none: always offered.
    const char* requiredOpener;
};

// Looked up by placeholderType. The first row has no required opener and is offered in any case;
// the second is dropped from the editors while its widget is unregistered. The array length is
// part of the type, so a further row needs a larger number there too.
const std::array<PlaceholderButton, 2> kPlaceholderButtons{{
    {"EditEmbeddedDocumentButtonPlaceholder", StylesContentViewFilterSubView::kEditEmbeddedDocumentAction,
     "_InspectorContentView_EditEmbeddedDocument", nullptr},
    {"SelectEmbeddedDocumentTemplateButtonPlaceholder", StylesContentViewFilterSubView::kSelectEmbeddedDocumentTemplateAction,
     "_InspectorContentView_SelectEmbeddedDocumentTemplate", StylesContentViewFilterSubViewOpeners::kObjectTemplatesWidget},
}};

std::string localizedCore(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

const platform::ValueDictionary* dictionaryOf(const platform::Value& value)
{
    return value.asDictionary();
}

// Gives nullopt both for a missing key and for a value of another type, so callers treat a
// malformed entry like one that lacks the key. An empty string still counts as present.
std::optional<std::string> stringFor(const platform::ValueDictionary& entry, const char* key)
{
    const auto found = entry.find(key);
    if (found == entry.end())
        return std::nullopt;
    if (const std::string* text = found->second.asString())
        return *text;
    return std::nullopt;
}

} // namespace

// Every button built in this class gets the same target, the row's m_actionTarget; the action name
// alone tells one button from another. The dictionary is built from nothing, so no key of a
// replaced entry survives unless it is passed in here.
platform::Value StylesContentViewFilterSubView::buttonEntry(const std::string& title, const std::string& action) const
{
    return platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, kButtonValueEditor},
        {Keys::kTarget, platform::Value(std::static_pointer_cast<platform::Object>(m_actionTarget))},
        {Keys::kAction, action},
        {Keys::kTitle, title},
    });
}

// Returns as many entries as it was given, in the same order: each is copied with changes or
// passed through as it is. Groups are handled by recursion, so a tools-mode button two groups deep
// is retargeted as well. The descriptions belong to the caller and are not modified; changes are
// made on copies.
platform::ValueArray
StylesContentViewFilterSubView::prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
    const platform::ValueArray& descriptions) const
{
    platform::ValueArray prepared;
    prepared.reserve(descriptions.size());
    for (const auto& value : descriptions) {
        const platform::ValueDictionary* entry = dictionaryOf(value);
        // Something that is not a dictionary cannot be inspected, so it is kept in its place
        // rather than dropped.
        if (!entry) {
            prepared.push_back(value);
            continue;
        }
        const auto className = stringFor(*entry, Keys::kPropertyEditorClassName);
        // className is an optional, and an empty one equals no string. An entry without a class
        // name therefore fails both comparisons and reaches the plain push_back at the end of the
        // loop.
        if (className == Editors::kGroupValueEditor) {
            const auto members = entry->find(Keys::kGroupValueDescriptionProperties);
            // A group whose member list is absent or is not an array also ends at that push_back,
            // unchanged.
            if (members != entry->end() && members->second.asArray()) {
                platform::ValueDictionary copy = *entry;
                copy[Keys::kGroupValueDescriptionProperties] = platform::Value(
                    prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
                        *members->second.asArray()));
                prepared.emplace_back(std::move(copy));
                continue;
            }
        } else if (className == kEnterSingleObjectsToolsModeValueEditor) {
            // Whatever target and action the entry named, the button enters the tools mode.
            platform::ValueDictionary copy = *entry;
            copy[Keys::kTarget] = platform::Value(std::static_pointer_cast<platform::Object>(m_actionTarget));
            copy[Keys::kAction] = kEnterSingleObjectModeAction;
            prepared.emplace_back(std::move(copy));
            continue;
        }
        prepared.push_back(value);
    }
    return prepared;
}

// Unlike the tools-mode pass, this one looks at the top level alone and may return fewer entries
// than it got. With an ordinary editor, a template placeholder and another ordinary editor, the
// result has three entries if the template widget is registered and two if it is not.
platform::ValueArray StylesContentViewFilterSubView::replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionariesForFilter(
    const platform::ValueArray& descriptions) const
{
    platform::ValueArray replaced;
    replaced.reserve(descriptions.size());
    for (const auto& value : descriptions) {
        const platform::ValueDictionary* entry = dictionaryOf(value);
        // Entries that are no dictionary, or that have no placeholder type, end up with no match
        // and are copied through below.
        const auto type = entry ? stringFor(*entry, Keys::kPlaceholderType) : std::nullopt;
        const PlaceholderButton* match = nullptr;
        if (type)
            for (const auto& candidate : kPlaceholderButtons)
                if (*type == candidate.placeholderType)
                    match = &candidate;
        if (!match) {
            replaced.push_back(value);
            continue;
        }
        // A button that would open nothing is not offered.
        if (match->requiredOpener && !StylesContentViewFilterSubViewOpeners::isRegistered(match->requiredOpener))
            continue;
        // The title is the one thing taken from the placeholder. A title that is present but empty
        // is used as it is; the localized default stands in only when the key is missing or holds
        // no string.
        const auto title = stringFor(*entry, Keys::kTitle);
        replaced.push_back(buttonEntry(title ? *title : localizedCore(match->defaultTitleKey), match->action));
    }
    return replaced;
}

// Asks respondsToKey before valueForKey, so the key is read only from a filter that knows it. The
// pattern qualifies by answering to "pathRef", whatever its class, and a null pattern counts as a
// no.
bool StylesContentViewFilterSubView::generatedPatternAcceptsClipartPath() const
{
    if (!m_filter || !m_filter->respondsToKey("generatedPattern"))
        return false;
    const auto pattern = m_filter->valueForKey("generatedPattern").asObject();
    return pattern && pattern->respondsToKey("pathRef");
}

// Returns an empty array or an array with one button. The tests run from the most specific to the
// most general, so their order matters: a shaded filter that could also be converted to a path
// gets the shaded-material button or none, not the conversion.
platform::ValueArray StylesContentViewFilterSubView::filterSpecificPropertiesForFilter() const
{
    if (!m_filter)
        return {};
    // The first matching row decides, even when its button cannot be offered.
    if (m_filter->isKindOfClass("MNShadedMaterialFilter") || m_filter->isKindOfClass("MNShadedBorderFilter")) {
        if (!StylesContentViewFilterSubViewOpeners::isRegistered(StylesContentViewFilterSubViewOpeners::kEditShadedMaterialSheet))
            return {};
        return {buttonEntry(localizedCore("_StylesContentViewFilterSubView_EditShadedMaterial"), kEditShadedMaterialAction)};
    }
    // Both conditions belong to the match. A generated-pattern filter whose pattern takes no path
    // goes on to the conversion test below, whereas one that matches but lacks its content view
    // class stops here with nothing.
    if (m_filter->isKindOfClass("MNFillWithGeneratedPatternFilter") && generatedPatternAcceptsClipartPath()) {
        if (!BaseContainerContentView::isContentViewClassRegistered(kSelectClipartObjectToolsModeContentView))
            return {};
        return {buttonEntry(localizedCore("_StylesContentViewFilterSubView_SelectClipart"), kEditGeneratedPatternClipartAction)};
    }
    if (m_filter->filterCanBeConvertedToPathObjectWithPlanesFromCompositor())
        return {buttonEntry(localizedCore("_StylesContentViewFilterSubView_ConvertToPath"), kConvertFilterToPathAction)};
    return {};
}
