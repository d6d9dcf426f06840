// The container's inspector: the "Text" group and the "Font" group.

#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerFontSingleObjectsToolsModeAdaptor.h"

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
} // namespace

// Describes the editor rows as dictionaries that name a property and the object to read and write
// it on. The order in which rows are added is their order in the group.
platform::ValueArray MNTextContainer::customPropertyEditDictionaries() const
{
    // The rows need a target that can be changed, although this method is const. The cast pointer
    // shares ownership of this same container; nothing is copied.
    auto self = std::const_pointer_cast<MNTextContainer>(
        std::static_pointer_cast<const MNTextContainer>(shared_from_this()));
    const platform::Value target(std::static_pointer_cast<platform::Object>(self));
    // Takes the row by value and returns it with the container as its target. It holds `target` by
    // reference, so it must not outlive this call.
    auto targeted = [&target](platform::ValueDictionary row) {
        row["ValueTarget"] = target;
        return row;
    };

    platform::ValueArray textRows;
    platform::ValueDictionary text = editor("TextValueEditor", "text", "_Text");
    text[Keys::kIsAnimateable] = false;
    textRows.emplace_back(targeted(std::move(text)));
    textRows.emplace_back(
        targeted(editor(Editors::kBoolValueEditor, "omitBreakCharacters", "_OmitLineBreaks")));

    platform::ValueArray fontRows;
    fontRows.emplace_back(targeted(editor("LabelValueEditor", "humanReadableFontName", "_FontName")));
    platform::ValueDictionary font{
        {Keys::kPropertyEditorClassName, "EnterSingleObjectsToolsModeValueEditor"}};
    // The font button enters the mode of an adaptor created afresh on each call, not that of the
    // container. The row names its object itself and so is not passed through `targeted`.
    font["ObjectForToolsMode"] = platform::Value(std::static_pointer_cast<platform::Object>(
        MNTextContainerFontSingleObjectsToolsModeAdaptor::create(self)));
    font[Keys::kTitle] = localized("_EditFontButton");
    font["isFullSizeButton"] = true;
    fontRows.emplace_back(std::move(font));
    fontRows.emplace_back(targeted(slider("fontSize", "_FontSize", kMinimumFontSize, kMaximumFontSize)));
    platform::ValueDictionary letters{
        {Keys::kPropertyEditorClassName, "EnterSingleObjectsToolsModeValueEditor"}};
    // Here the container itself is the object whose mode is entered, which leads to editing the
    // letters on the canvas.
    letters["ObjectForToolsMode"] = target;
    letters[Keys::kTitle] = localized("_EditLettersButton");
    letters["isFullSizeButton"] = true;
    letters[Keys::kHasAdditionalSpacingToPrevious] = true;
    fontRows.emplace_back(std::move(letters));
    fontRows.emplace_back(targeted(slider("lineHeightMultiple", "_LineHeight", 0.1, 3)));
    fontRows.emplace_back(targeted(slider("kerning", "_Tracking", -40, 120)));
    platform::ValueDictionary alignment = editor(Editors::kPopUpValueEditor, "textAlignment", "_Alignment");
    // The delegate may be null; the pop-up then gets the three titles without justified.
    auto delegate = textContainerDelegate();
    // Justified stands last, so leaving it out does not shift the positions of the other three
    // titles.
    alignment[Keys::kPopUpMenuTitles] =
        platform::Value(delegate && delegate->supportsJustifiedTextAlignment()
                            ? localizedTitles({"_Alignment_Left", "_Alignment_Right", "_Alignment_Center",
                                               "_Alignment_Justified"})
                            : localizedTitles({"_Alignment_Left", "_Alignment_Right", "_Alignment_Center"}));
    alignment[Keys::kIsAnimateable] = false;
    alignment[Keys::kHasAdditionalSpacingToPrevious] = true;
    fontRows.emplace_back(targeted(std::move(alignment)));

    // The rows are moved into their groups, so both arrays are used up from here on.
    return {platform::Value(group("_TextHeadline", "Text", 10000, std::move(textRows))),
            platform::Value(group("_FontAndLettersHeadline", "Font", 99, std::move(fontRows)))};
}
