/*
 * Fixes the strings that model objects and the inspector have to agree on: the keys of a property
 * description and the names of the editor kinds. An object fills a dictionary under these keys and
 * returns it from its list of descriptions, and readers find the entries by the same text. The
 * strings themselves are therefore the contract, and changing one breaks code that spells it out
 * as a literal. Both namespaces are opened twice, so a new name must be unique across the two
 * blocks of its namespace.
 */
#pragma once

// The keys of a property description (the dictionary from which the inspector builds one
// editor) and the names of the editor kinds it knows. Every object kind that describes its
// properties uses these names.

namespace MNPropertyDescriptionKeys {
// The constants are plain C strings, and comparing two of them with == compares addresses. Put one
// side into a std::string or std::string_view to compare the text.
inline constexpr const char* kPropertyEditorClassName = "PropertyEditorClassName";
// Names the property that the row edits, such as "startAngle".
// MNTimelineAnimateableObject::propertyEditDictionaryForPropertyKey looks for this entry by the
// literal "ValueTargetKey", so a change of the text here has to be made there too.
inline constexpr const char* kValueTargetKey = "ValueTargetKey";
inline constexpr const char* kValueEnabledKey = "ValueEnabledKey";
inline constexpr const char* kTextDescription = "TextDescription";
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kGroupValueDescriptionProperties = "GroupValueDescriptionProperties";
inline constexpr const char* kIdentifier = "Identifier";
inline constexpr const char* kOrder = "Order";
inline constexpr const char* kMinValue = "MinValue";
inline constexpr const char* kMaxValue = "MaxValue";
// Holds a bool. The arrow's No/Yes rows set it to false for the flags that switch its heads on and
// off.
inline constexpr const char* kIsAnimateable = "IsAnimateable";
// Holds a list of titles whose order matters. The arrow's flag rows give No before Yes and no
// tags, so the positions 0 and 1 correspond to false and true.
inline constexpr const char* kPopUpMenuTitles = "PopUpMenuTitles";
inline constexpr const char* kPopUpMenuTags = "PopUpMenuTags";
// Tells what sort of quantity a row edits. The arrow puts "Length" here for its width, head height
// and head length, but leaves it out for the inset and the rounding, which are ratios.
inline constexpr const char* kUsageIdentifier = "UsageIdentifier";
inline constexpr const char* kPlaceholderType = "PlaceholderType";
inline constexpr const char* kPopUpMenuIconImages = "PopUpMenuIconImages";
inline constexpr const char* kUsesDeltaValuesForAdditionalValueTargets = "UsesDeltaValuesForAdditionalValueTargets";
inline constexpr const char* kHasAdditionalSpacingToPrevious = "HasAdditionalSpacingToPrevious";
inline constexpr const char* kRoundValue = "RoundValue";
} // namespace MNPropertyDescriptionKeys

namespace MNPropertyEditorClassNames {
// These names are values, not keys: a row is made with one of them, as the arrow does with the
// pop-up editor for its flags.
inline constexpr const char* kGroupValueEditor = "GroupValueEditor";
inline constexpr const char* kSliderValueEditor = "SliderValueEditor";
inline constexpr const char* kStringValueEditor = "StringValueEditor";
inline constexpr const char* kPopUpValueEditor = "PopUpValueEditor";
inline constexpr const char* kBoolValueEditor = "BoolValueEditor";
inline constexpr const char* kPointValueEditor = "PointValueEditor";
inline constexpr const char* kNumberValueEditor = "NumberValueEditor";
inline constexpr const char* kEditLineDashButtonPlaceholder = "EditLineDashButtonPlaceholder";
inline constexpr const char* kAssignedLabelValueEditor = "AssignedLabelValueEditor";
// Not an editor: the inspector puts the button that opens the brush editor in its place.
inline constexpr const char* kEditBrushButtonPlaceholder = "EditBrushButtonPlaceholder";
// The title of a separator entry in a pop-up; its tag is -1.
inline constexpr const char* kPopUpSeparatorTitle = "---";
} // namespace MNPropertyEditorClassNames

// The rest of the description format: keys that only some editors read, and the remaining editor
// kinds.
namespace MNPropertyDescriptionKeys {
inline constexpr const char* kGroupKeys = "GroupKeys";
// Not the same entry as ValueTargetKey above; the two differ only in the suffix, so they are easy
// to mix up.
inline constexpr const char* kValueTarget = "ValueTarget";
inline constexpr const char* kEmphasizedTextDescription = "EmphasizedTextDescription";
inline constexpr const char* kValueTargetKeyForAdditionalValueTargets = "ValueTargetKeyForAdditionalValueTargets";
inline constexpr const char* kContinuous = "Continuous";
inline constexpr const char* kPopUpMenuRepresentedObjects = "PopUpMenuRepresentedObjects";
inline constexpr const char* kPopUpMenuActionDictionaries = "PopUpMenuActionDictionaries";
inline constexpr const char* kTarget = "Target";
inline constexpr const char* kAction = "Action";
// This key and the next begin with a lower-case letter, unlike their neighbours. The spelling is
// part of the format and must not be evened out.
inline constexpr const char* kEmphasized = "emphasized";
inline constexpr const char* kIsFullSizeButton = "isFullSizeButton";
inline constexpr const char* kObjectForToolsMode = "ObjectForToolsMode";
inline constexpr const char* kLabelString = "LabelString";
inline constexpr const char* kIcon = "Icon";
inline constexpr const char* kDisableColorsFromCanvas = "DisableColorsFromCanvas";
inline constexpr const char* kGroupPropertyGroupKeysToDisplay = "GroupPropertyGroupKeysToDisplay";
inline constexpr const char* kInnerLeftAndRightSpacing = "InnerLeftAndRightSpacing";
inline constexpr const char* kInnerTopAndBottomSpacing = "InnerTopAndBottomSpacing";
inline constexpr const char* kEmbeddedView = "EmbeddedView";
// The members of an entry of PopUpMenuActionDictionaries.
inline constexpr const char* kActionDictionaryAction = "action";
// Differs from the key "Target" of the description itself only in case, as "action" does from
// "Action". The lower-case pair belongs in the nested dictionaries.
inline constexpr const char* kActionDictionaryTarget = "target";
inline constexpr const char* kActionDictionaryObject = "object";
} // namespace MNPropertyDescriptionKeys

namespace MNPropertyEditorClassNames {
// Continues the list of editor names begun above, under the same rule that the text has to match
// what the inspector looks for.
inline constexpr const char* kTimeValueEditor = "TimeValueEditor";
inline constexpr const char* kVectorValueEditor = "VectorValueEditor";
inline constexpr const char* kNormalValueEditor = "NormalValueEditor";
inline constexpr const char* kRectValueEditor = "RectValueEditor";
inline constexpr const char* kTextValueEditor = "TextValueEditor";
inline constexpr const char* kLabelValueEditor = "LabelValueEditor";
inline constexpr const char* kHelpLabelValueEditor = "HelpLabelValueEditor";
inline constexpr const char* kButtonValueEditor = "ButtonValueEditor";
inline constexpr const char* kEnterSingleObjectsToolsModeValueEditor = "EnterSingleObjectsToolsModeValueEditor";
inline constexpr const char* kColorValueEditor = "ColorValueEditor";
inline constexpr const char* kColorHandleValueEditor = "ColorHandleValueEditor";
inline constexpr const char* kEmbeddedSubViewValueEditor = "EmbeddedSubViewValueEditor";
} // namespace MNPropertyEditorClassNames
