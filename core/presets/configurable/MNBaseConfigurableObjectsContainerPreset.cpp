/*
 * Keeps a lazily built document in step with a set of editor values. The first request for the
 * document runs regenerate(), which creates it, registers the editors once and then lets
 * generateObjectsInDocument() apply their values. Later edits arrive through the two key-value
 * coding hooks at the end and lead back to regenerate(). One flag, m_isRegenerating, is shared by
 * all these paths and stops a running regeneration from starting another.
 */
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPreset.h"

#include "core/helpers/HVKeyPathHelper.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Preset = MNBaseConfigurableObjectsContainerPreset;

namespace {

// Both names must match the properties registered in classInfo(), because the hooks below compare
// incoming keys and key paths with them.
constexpr std::string_view kStandardEditorValuesKey = "standardEditorValues";
constexpr std::string_view kOriginalStandardEditorValuesKey = "originalStandardEditorValues";

} // namespace

const platform::ClassInfo& Preset::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Preset>("MNBaseConfigurableObjectsContainerPreset", platform::Object::classInfo())
            // The first component of every editor's key path. Reading it may build the document,
            // which key-value coding asks of a const receiver.
            .valueProperty("document", platform::Value::Kind::Object,
                           [](const Preset& p) { return platform::Value(const_cast<Preset&>(p).document()); })
            .property("standardEditorValues", &Preset::standardEditorValues, &Preset::setStandardEditorValues)
            .property("originalStandardEditorValues", &Preset::originalStandardEditorValues,
                      &Preset::setOriginalStandardEditorValues)
            .property("standardEditorDescriptions", &Preset::standardEditorDescriptions)
            .property("isRegenerating", &Preset::isRegenerating)
            .property("title", &Preset::title)
            .property("categoryIdentifier", &Preset::categoryIdentifier)
            .property("categoryName", &Preset::categoryName)
            .property("subCategoryName", &Preset::subCategoryName)
            .property("categoryIconImageName", &Preset::categoryIconImageName)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseConfigurableObjectsContainerPreset)

Preset::MNBaseConfigurableObjectsContainerPreset() = default;

Preset::~MNBaseConfigurableObjectsContainerPreset()
{
    // A document handed over (takeDocument) is no longer the preset's.
    if (m_document)
        m_document->teardown();
}

void Preset::teardown()
{
    // Moving the pointer out leaves the member empty, so the destructor that runs later finds no
    // document and does not tear it down a second time.
    if (auto document = std::move(m_document))
        document->teardown();
    m_document.reset();
    m_delegate.reset();
    m_objectToSelectFileFor.reset();
    m_objectToSelectClipartFor.reset();
    m_standardEditorValues.clear();
    m_originalStandardEditorValues.clear();
    platform::Object::teardown();
}

// --- The document ---------------------------------------------------------------------------------

std::shared_ptr<MNDocument> Preset::document()
{
    // Registering and applying editors, and the members' load hooks, evaluate key paths that
    // begin with "document": they get the document being built.
    if (!m_document && !m_isRegenerating)
        regenerate();
    return m_document;
}

std::shared_ptr<MNDocument> Preset::takeDocument()
{
    // The move leaves m_document null. A later document() call builds a fresh one, to which the
    // kept editor values are applied; the editors are not registered again, since
    // m_standardEditorsAdded stays true.
    return std::move(m_document);
}

void Preset::setDocument(std::shared_ptr<MNDocument> document)
{
    m_document = std::move(document);
}

void Preset::regenerate()
{
    if (m_isRegenerating)
        return;
    // Set before any other work, because creating the document and registering editors can call
    // document() again. With the flag still false and no document yet, that call would start a
    // nested regeneration.
    m_isRegenerating = true;
    createDocumentIfNecessary();
    if (!m_standardEditorsAdded) {
        // Once per preset, right after the document was first made: the initial values are the
        // untouched document's own.
        m_standardEditorsAdded = true;
        addStandardEditors();
    }
    // Comes after registration because the base implementation applies the values that
    // registration has just stored. On the first run this writes the document's own initial values
    // back to it.
    generateObjectsInDocument(m_document);
    ++m_numberOfRegenerations;
    m_isRegenerating = false;
}

void Preset::createDocumentIfNecessary()
{
    // An existing document is kept, so repeated regenerations change the same objects instead of
    // replacing them.
    if (!m_document)
        m_document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
}

void Preset::addStandardEditors() {}

// The parameter is unnamed because the base does not need it: the editors find their objects
// through key paths that begin with "document".
void Preset::generateObjectsInDocument(const std::shared_ptr<MNDocument>&)
{
    assignValuesFromStandardEditors();
}

// --- What the preset is ---------------------------------------------------------------------------

std::string Preset::localizedPresetString(std::string_view key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

std::string Preset::title() const
{
    // Goes through the virtual subCategoryName(), so a preset that overrides only that name gets a
    // matching title.
    return subCategoryName();
}

std::string Preset::categoryIdentifier() const
{
    // A visible placeholder for presets that do not override it. It also ends up in the icon name,
    // which for the base class is "StartupWindow_PresetCategory_NO CATEGORY IDENTIFIER".
    return "NO CATEGORY IDENTIFIER";
}

std::string Preset::categoryName() const
{
    return "NO CATEGORY";
}

std::string Preset::subCategoryName() const
{
    return "NO SUBCATEGORY";
}

std::string Preset::categoryIconImageName() const
{
    return kCategoryIconImageNameFormatPrefix + categoryIdentifier();
}

// --- Points of interest and their editors -----------------------------------------------------

Preset::PointOfInterestList Preset::pointsOfInterest()
{
    return pointsOfInterestFromStandardEditors();
}

platform::ValueArray Preset::propertyEditDictionariesForPointOfInterest(const PointOfInterestPointer& point)
{
    return propertyEditDictionariesForPointOfInterestFromStandardEditors(point);
}

// --- Finding --------------------------------------------------------------------------------------

std::shared_ptr<MNBaseObject> Preset::objectInObjectsContainerWithUserName(const std::string& name) const
{
    if (!m_document)
        return nullptr;
    // When a user name occurs more than once, canvas order decides: with "Logo" on the first and
    // second canvas, the one on the first is returned.
    for (const auto& container : m_document->objectsContainers())
        if (auto found = container->findFirstObjectWithUserName(name))
            return found;
    return nullptr;
}

std::shared_ptr<MNBaseFilter> Preset::firstFilterOfClassOfObjectWithUserName(std::string_view className,
                                                                             const std::string& name) const
{
    const auto object = objectInObjectsContainerWithUserName(name);
    if (!object || !object->filterCollection())
        return nullptr;
    // Null entries in the collection are skipped, and the first match ends the search, so a second
    // filter of the same class is not reached.
    for (const auto& filter : object->filterCollection()->filters())
        if (filter && filter->isKindOfClass(className))
            return filter;
    return nullptr;
}

std::string Preset::keyPathForObjectWithUserName(std::string_view userName)
{
    return "document.allObjectsFromObjectsContainersIncludingSubObjects[userName=" + std::string(userName) + "]";
}

std::shared_ptr<MNBaseObject> Preset::objectForComplexKeyPath(std::string_view keyPath)
{
    return HVKeyPathHelper::valueForComplexKeyPath(*this, keyPath).objectAs<MNBaseObject>();
}

// --- Key-value coding hooks -----------------------------------------------------------------------

void Preset::setStandardEditorValues(platform::ValueDictionary values)
{
    // The announcement is a named local so that it lives until the function returns and the
    // assignment falls within its lifetime. Calling this setter directly stores the values without
    // regenerating, because didChangeValueForKey() ignores this key.
    platform::ChangeAnnouncement announce(this, "standardEditorValues");
    m_standardEditorValues = std::move(values);
}

void Preset::setOriginalStandardEditorValues(platform::ValueDictionary values)
{
    platform::ChangeAnnouncement announce(this, "originalStandardEditorValues");
    m_originalStandardEditorValues = std::move(values);
}

bool Preset::setValueForKeyPath(const platform::Value& value, std::string_view keyPath)
{
    // The value is stored first so that the regeneration below already applies it.
    const bool stored = platform::Object::setValueForKeyPath(value, keyPath);
    // Compares only the first 20 characters, so "standardEditorValues.Values_1___..." matches and
    // "originalStandardEditorValues..." does not. A path shorter than that is compared as it is
    // and fails. The outcome in stored is not consulted, only passed on to the caller.
    if (!m_isRegenerating && keyPath.substr(0, kStandardEditorValuesKey.size()) == kStandardEditorValuesKey)
        regenerate();
    return stored;
}

void Preset::didChangeValueForKey(std::string_view key)
{
    platform::Object::didChangeValueForKey(key);
    // Changes reported during a regeneration come from the regeneration itself and must not start
    // another. The two dictionaries are left out because a keyed edit of standardEditorValues
    // already regenerates in setValueForKeyPath(); reacting here too could build twice for one
    // edit.
    if (m_isRegenerating || key == kStandardEditorValuesKey || key == kOriginalStandardEditorValuesKey)
        return;
    regenerate();
}
