#pragma once

// A style group of a typography result: objects that play one role in the logo (main text,
// emphasis, tagline, artwork ...), named by bits of style hints. Variants colour and decorate a
// logo role by role, and the preview tints it.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MNBaseObject;
class MNObjectsContainer;

// The roles a style group plays (bits of its style hints).
namespace MNTypographyStyleHint {
inline constexpr std::uint32_t MainText = 1;
inline constexpr std::uint32_t Emphasis = 2;
inline constexpr std::uint32_t Tagline = 4;
inline constexpr std::uint32_t WholeLogo = 16;
inline constexpr std::uint32_t Artwork = 1024;
inline constexpr std::uint32_t TextArtwork = 2048;
inline constexpr std::uint32_t Background = 0x80000000u;
} // namespace MNTypographyStyleHint

class MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup : public platform::Object {
public:
    using ObjectList = std::vector<std::shared_ptr<MNBaseObject>>;
    using GroupPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static GroupPointer createWithObjects(const ObjectList& objects);
    void initWithObjects(const ObjectList& objects) { m_objects = objects; }
    void teardown() override;

    const ObjectList& objects() const { return m_objects; }
    void addObject(const std::shared_ptr<MNBaseObject>& object);
    void removeObject(const std::shared_ptr<MNBaseObject>& object);
    std::uint32_t styleHints() const { return m_styleHints; }
    void setStyleHints(std::uint32_t hints) { m_styleHints = hints; }

    // A group with the same hints of the container's objects that carry the identifiers of this
    // group's objects, in order; objects the container lacks are left out.
    GroupPointer migrateFilterGroupToNewObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const;
    // The groups' objects one list after another; none when that is empty.
    static std::optional<ObjectList> allObjectsFromFilterGroups(const std::vector<GroupPointer>& groups);

private:
    ObjectList m_objects;
    std::uint32_t m_styleHints = 0;
};
