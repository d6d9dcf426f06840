#pragma once

// A coloured tag of a canvas. Each canvas keeps its available labels; an object carries at
// most one label, and a label knows the objects that carry it (in assignment order). Every
// change is undoable through the label's latest undo manager, which its canvas hands it.

#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class MNBaseObject;
class MNObjectsContainer;

// Asks the application to open its label editor (object: the canvas).
extern const char* const MNLabelsEditRequestInObjectsContainerNotificationName;

class MNLabel : public MNChangeManagerAwareObject {
public:
    // Labels of objects; a null entry stands for objects without a label.
    using LabelSet = std::unordered_set<std::shared_ptr<MNLabel>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // make_shared + init(): a new identifier, a random saturated colour, the untitled title.
    static std::shared_ptr<MNLabel> create();
    // A new label with the given title and colour.
    static std::shared_ptr<MNLabel> create(const std::string& title, const platform::Color& color);
    void init();

    // Reading runs no init(): a label holds exactly what the archive holds.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // A new label with the same identifier, title and colour, and no objects.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override { return nullptr; }

    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
    void setUniqueIdentifier(const std::string& identifier) { m_uniqueIdentifier = identifier; }
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);                     // undoable
    const std::optional<platform::Color>& platformColor() const { return m_platformColor; }
    void setPlatformColor(const std::optional<platform::Color>& color); // undoable

    // --- Objects carrying the label (MNLabel_Assignment.cpp) ---
    // The live objects carrying this label, in assignment order.
    MNBaseObjectList labeledObjects() const;
    void setLabeledObjects(const MNBaseObjectList& objects); // undoable, announces "labeledObjects"
    void assignLabelToObject(const std::shared_ptr<MNBaseObject>& object);
    void removeLabelFromObject(const std::shared_ptr<MNBaseObject>& object);
    void removeLabelFromAllObjects();
    static LabelSet allAssignedLabelsOfObjects(const MNBaseObjectList& objects);

    // --- Display ---
    std::string localizedObjectsCountString() const;
    // The label's hue at full brightness and saturation, or none for greyish or dark colours.
    std::optional<platform::Color> highlightColorToUseForLabel() const;
    // Cached icons are drawn by the user interface; changes of the colour drop them.
    void invalidateIconCache() { ++m_iconCacheGeneration; }
    std::uint64_t iconCacheGeneration() const { return m_iconCacheGeneration; }

    // --- Inspector ---
    platform::ValueArray editLabelPropertyEditDictionary() const;
    static platform::ValueDictionary assignLabelPropertyEditDictionaryForObjectsContainer(
        const std::shared_ptr<MNObjectsContainer>& container);
    static void boardcastEditLabelsNotification(const std::shared_ptr<MNObjectsContainer>& container);

private:
    std::shared_ptr<MNLabel> selfLabel() { return std::static_pointer_cast<MNLabel>(shared_from_this()); }
    void registerUndoOfLabeledObjects();

    std::string m_uniqueIdentifier;
    std::string m_title;
    std::optional<platform::Color> m_platformColor;
    // Not owning: the objects own their label, and a label must not keep removed objects alive.
    std::vector<std::weak_ptr<MNBaseObject>> m_labeledObjects;
    std::uint64_t m_iconCacheGeneration = 0;
};
