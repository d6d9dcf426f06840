// The value editor kinds by name. The basic kinds register on first use; hosts add theirs (the
// inspector its chooser editors) with registerValueEditorClass.

#include "app/inspector/BaseValueEditor.h"

#include "app/inspector/BoolValueEditor.h"
#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/ColorValueEditor.h"
#include "app/inspector/EmbeddedSubViewValueEditor.h"
#include "app/inspector/EnterSingleObjectsToolsModeValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/HelpLabelValueEditor.h"
#include "app/inspector/LabelValueEditor.h"
#include "app/inspector/NormalValueEditor.h"
#include "app/inspector/NumberValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PopUpValueEditor.h"
#include "app/inspector/RectValueEditor.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/inspector/StringValueEditor.h"
#include "app/inspector/TextValueEditor.h"
#include "app/inspector/TimeValueEditor.h"
#include "app/inspector/VectorValueEditor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <map>

namespace Editors = MNPropertyEditorClassNames;

namespace {

// T needs a default constructor and BaseValueEditor as a base. The lambda captures nothing and
// allocates a new editor on each call, so one factory serves any number of editors.
template <class T>
BaseValueEditor::Factory make()
{
    return [] { return static_cast<BaseValueEditor*>(new T()); };
}

// The keys are the class name constants that property descriptions share, so a kind is found by
// its constant and not by its C++ type name.
std::map<std::string, BaseValueEditor::Factory, std::less<>> builtInKinds()
{
    return {
        {Editors::kSliderValueEditor, make<SliderValueEditor>()},
        {Editors::kNumberValueEditor, make<NumberValueEditor>()},
        {Editors::kTimeValueEditor, make<TimeValueEditor>()},
        {Editors::kPointValueEditor, make<PointValueEditor>()},
        {Editors::kVectorValueEditor, make<VectorValueEditor>()},
        {Editors::kNormalValueEditor, make<NormalValueEditor>()},
        {Editors::kRectValueEditor, make<RectValueEditor>()},
        {Editors::kPopUpValueEditor, make<PopUpValueEditor>()},
        {Editors::kBoolValueEditor, make<BoolValueEditor>()},
        {Editors::kStringValueEditor, make<StringValueEditor>()},
        {Editors::kTextValueEditor, make<TextValueEditor>()},
        {Editors::kLabelValueEditor, make<LabelValueEditor>()},
        {Editors::kHelpLabelValueEditor, make<HelpLabelValueEditor>()},
        {Editors::kButtonValueEditor, make<ButtonValueEditor>()},
        {Editors::kEnterSingleObjectsToolsModeValueEditor, make<EnterSingleObjectsToolsModeValueEditor>()},
        {Editors::kColorValueEditor, make<ColorValueEditor>()},
        {Editors::kColorHandleValueEditor, make<ColorHandleValueEditor>()},
        {Editors::kGroupValueEditor, make<GroupValueEditor>()},
        {Editors::kEmbeddedSubViewValueEditor, make<EmbeddedSubViewValueEditor>()},
    };
}

std::map<std::string, BaseValueEditor::Factory, std::less<>>& registry()
{
    // Built on the first call and kept for the rest of the process. Since every access goes
    // through this function, the basic kinds are in place before a host's first registration, even
    // one made during static initialisation.
    static std::map<std::string, BaseValueEditor::Factory, std::less<>> kinds = builtInKinds();
    return kinds;
}

} // namespace

// A name that is already present gets the new factory, so a host can replace a basic kind. Editors
// made earlier are not affected.
void BaseValueEditor::registerValueEditorClass(const std::string& className, Factory factory)
{
    registry()[className] = std::move(factory);
}

// An unknown name is ignored. A basic kind removed here does not come back by itself, because the
// built-in table is read just once.
void BaseValueEditor::unregisterValueEditorClass(const std::string& className)
{
    registry().erase(className);
}

// An entry with an empty factory counts as not registered. This is the same test as in
// makeValueEditorOfClass, so true here means that a factory can be called there.
bool BaseValueEditor::isValueEditorClassRegistered(const std::string& className)
{
    const auto found = registry().find(className);
    return found != registry().end() && found->second;
}

// Returns null for an unknown name or an empty factory, so the caller must check. Each successful
// call runs the factory again, and what it allocates is handed to the caller as a raw pointer.
BaseValueEditor* BaseValueEditor::makeValueEditorOfClass(const std::string& className)
{
    const auto found = registry().find(className);
    if (found == registry().end() || !found->second)
        return nullptr;
    return found->second();
}
