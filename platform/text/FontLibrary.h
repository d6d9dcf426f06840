#pragma once

// The process-wide catalogue of installed faces, the PostScript-name alias table and the cache
// of opened faces. fontconfig is asked once for every scalable face; after that, every lookup
// is a search of our own index, so a name is only ever answered with the face it names (never
// a silent substitute) and the cache serves all threads under one mutex.

#include "platform/text/FontFaceInfo.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FontFace;

class FontLibrary {
public:
    static FontLibrary& shared();

    // Faces fontconfig reports, Type 1 files left out (HarfBuzz cannot shape them and the
    // same faces are installed as OpenType too), one per PostScript name, sorted by it.
    const std::vector<FontFaceInfo>& installedFaces();
    std::optional<FontFaceInfo> faceWithPostScriptName(std::string_view name);
    std::vector<FontFaceInfo> facesOfFamily(std::string_view family);

    // The face for a name: an installed PostScript name, then the alias table, then a full
    // name ("Liberation Sans Bold"), then a family (its regular face). Empty when nothing
    // matches; the caller decides whether to fall back.
    std::optional<FontFaceInfo> resolveName(std::string_view name);
    // The face of a family nearest to the weight, slant and width asked for.
    std::optional<FontFaceInfo> resolveFamily(std::string_view family, int weight = 80, int slant = 0, int width = 100);

    // The first installed face among the alias candidates of a key ("DefaultFont",
    // "SystemFont", "BoldSystemFont") and, failing those, any installed face.
    std::optional<FontFaceInfo> resolveRole(std::string_view role);
    // Faces tried, in order, for characters the requested font does not cover.
    std::vector<std::shared_ptr<const FontFace>> characterFallbackFaces();

    // Opened faces are cached and shared; null when the file cannot be opened.
    std::shared_ptr<const FontFace> openFace(const FontFaceInfo& info);

    // Replaces the alias table with the one in the property list at path. Returns false and
    // keeps the current table when the file is missing or malformed.
    bool loadAliasTable(const std::string& path);
    // The candidates (installed PostScript names, in order of preference) for an alias.
    std::vector<std::string> aliasCandidates(std::string_view name);

private:
    FontLibrary() = default;
    void ensureIndexLocked();
    void ensureAliasesLocked();
    std::optional<FontFaceInfo> faceWithPostScriptNameLocked(std::string_view name) const;
    std::optional<FontFaceInfo> resolveFamilyLocked(std::string_view family, int weight, int slant, int width) const;
    std::optional<FontFaceInfo> firstInstalledLocked(const std::vector<std::string>& candidates) const;

    std::mutex mutex_;
    bool indexed_ = false;
    bool aliasesLoaded_ = false;
    std::vector<FontFaceInfo> faces_;
    std::map<std::string, size_t, std::less<>> byPostScriptName_;
    std::map<std::string, std::vector<std::string>, std::less<>> aliases_;       // lower-cased keys
    std::map<std::string, std::vector<std::string>, std::less<>> roles_;
    std::map<std::string, std::shared_ptr<const FontFace>, std::less<>> openFaces_;  // by file#index
    std::vector<std::shared_ptr<const FontFace>> fallbackFaces_;
    bool fallbackFacesBuilt_ = false;
};

} // namespace platform
