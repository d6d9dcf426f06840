/*
 * Finds the installed face for a name, family or role and keeps one opened FontFace per file and
 * index. The fontconfig index and the alias table are each loaded on first need, under mutex_, and
 * the methods ending in Locked expect the caller to hold that mutex. A lookup yields a
 * FontFaceInfo, which openFace turns into a shared face. The mutex is not recursive, so code that
 * calls the public methods from inside the class must release it first.
 */
#include "platform/text/FontLibrary.h"

#include "platform/text/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace {

// Works byte by byte, so the length stays the same. Alias keys are stored through this function
// and must be looked up through it too. The cast matters because tolower is undefined for negative
// char values.
std::string lowercase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lowercase(a) == lowercase(b);
}

std::string stringOf(FcPattern* p, const char* object)
{
    // Takes only the first value, although a face may list several, such as family names in
    // different languages. The text belongs to the pattern, so it is copied.
    FcChar8* v = nullptr;
    if (FcPatternGetString(p, object, 0, &v) == FcResultMatch && v)
        return reinterpret_cast<const char*>(v);
    return {};
}

int intOf(FcPattern* p, const char* object, int fallback)
{
    int v = 0;
    if (FcPatternGetInteger(p, object, 0, &v) == FcResultMatch)
        return v;
    // A weight may be stored as a double, which is truncated; a missing value or one of another
    // type gives the fallback.
    double d = 0;
    if (FcPatternGetDouble(p, object, 0, &d) == FcResultMatch)
        return static_cast<int>(d);
    return fallback;
}

// Only breaks ties between files that share a PostScript name. A file with another extension is
// still indexed when it has no rival.
bool preferredFile(const std::string& file)
{
    auto ext = std::filesystem::path(file).extension().string();
    ext = lowercase(ext);
    return ext == ".otf" || ext == ".ttf" || ext == ".ttc" || ext == ".otc";
}

// Where the core resources are: the environment names them for tests and tools; an installed
// or built program finds them next to or above its own folder.
std::vector<std::filesystem::path> resourceFolders()
{
    std::vector<std::filesystem::path> folders;
    // Order is priority here: ensureAliasesLocked stops at the first folder with a readable table,
    // so the environment's folder goes first.
    if (const char* env = std::getenv("MONDREL_RESOURCES_DIR"); env && *env)
        folders.emplace_back(std::filesystem::path(env) / "core");
    char buffer[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for the zero stored at n.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n > 0) {
        buffer[n] = 0;
        std::filesystem::path dir = std::filesystem::path(buffer).parent_path();
        // A program in /opt/app/bin looks in /opt/app/bin, /opt/app, /opt and /. The parent of the
        // root is the root itself, so the count is what ends the loop.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            folders.emplace_back(dir / "resources" / "core");
            folders.emplace_back(dir / "share" / "mondrel" / "resources" / "core");
            dir = dir.parent_path();
        }
    }
    return folders;
}

std::vector<std::string> stringsOfArray(plist_t array)
{
    std::vector<std::string> result;
    if (!array)
        return result;
    // A lone string counts as a list of one. A null node, as a missing key gives, and any other
    // type yield an empty list, and items that are not strings are skipped.
    if (plist_get_node_type(array) == PLIST_STRING) {
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(array, &len);
        if (s)
            result.emplace_back(s, len);
        return result;
    }
    if (plist_get_node_type(array) != PLIST_ARRAY)
        return result;
    uint32_t count = plist_array_get_size(array);
    for (uint32_t i = 0; i < count; ++i) {
        plist_t item = plist_array_get_item(array, i);
        if (item && plist_get_node_type(item) == PLIST_STRING) {
            uint64_t len = 0;
            const char* s = plist_get_string_ptr(item, &len);
            if (s)
                result.emplace_back(s, len);
        }
    }
    return result;
}

bool diagnostics()
{
    // Read once, at the first call; later changes to the environment have no effect here.
    static const bool on = [] {
        const char* v = std::getenv("MONDREL_FONT_DEBUG");
        return v && *v && std::string_view(v) != "0";
    }();
    return on;
}

using NameTable = std::map<std::string, std::vector<std::string>, std::less<>>;

// Reads the alias property list: "Aliases" (name -> candidate PostScript names) and the role
// lists. False for a missing or malformed file.
bool readAliasFile(const std::filesystem::path& path, NameTable& aliases, NameTable& roles)
{
    std::error_code ec;
    // The error_code form reports an absent or unreadable path as false where the other form would
    // throw.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string data = ss.str();
    // The parser takes a 32-bit length, so a larger file would be cut short by the cast below.
    if (data.empty() || data.size() >= UINT32_MAX)
        return false;
    plist_t root = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
    if (!root)
        return false;
    if (plist_get_node_type(root) != PLIST_DICT) {
        plist_free(root);
        return false;
    }
    // Cleared only once the root has proved to be a dictionary, so a failed read leaves the
    // caller's tables untouched.
    aliases.clear();
    roles.clear();
    if (plist_t table = plist_dict_get_item(root, "Aliases"); table && plist_get_node_type(table) == PLIST_DICT) {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(table, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(table, iter, &key, &value);
            // A null key marks the end. Each key is an allocated copy that must be freed, as must
            // the iterator, while the value stays owned by the dictionary.
            if (!key)
                break;
            // Keys differing only in case share one entry, and the later one replaces the earlier.
            aliases[lowercase(key)] = stringsOfArray(value);
            free(key);
        }
        free(iter);
    }
    // Each role gets an entry even when the file lacks it; the empty list then sends resolveRole
    // and characterFallbackFaces to their built-in names.
    for (const char* role : {"DefaultFont", "SystemFont", "BoldSystemFont", "CharacterFallbacks"})
        roles[role] = stringsOfArray(plist_dict_get_item(root, role));
    plist_free(root);
    return true;
}

} // namespace

FontLibrary& FontLibrary::shared()
{
    static FontLibrary* library = new FontLibrary();  // never destroyed: workers may outlive main
    return *library;
}

void FontLibrary::ensureIndexLocked()
{
    if (indexed_)
        return;
    // Set before the scan, so a failed fontconfig start leaves an empty index and is not tried
    // again. Indexing just once is also what keeps the reference returned by installedFaces valid.
    indexed_ = true;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return;
    FcPattern* pattern = FcPatternCreate();
    // The listed patterns carry only the properties named here, so a new field read below must be
    // added to this list, before the closing null.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_FULLNAME,
        FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTFORMAT, FC_SCALABLE, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            std::string format = stringOf(p, FC_FONTFORMAT);
            if (format != "TrueType" && format != "CFF")
                continue;
            FcBool scalable = FcFalse;
            // A face that does not state whether it scales is kept; only an explicit no excludes
            // it.
            if (FcPatternGetBool(p, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            FontFaceInfo info;
            info.file = stringOf(p, FC_FILE);
            info.index = intOf(p, FC_INDEX, 0);
            info.family = stringOf(p, FC_FAMILY);
            info.style = stringOf(p, FC_STYLE);
            info.fullName = stringOf(p, FC_FULLNAME);
            info.postScriptName = stringOf(p, FC_POSTSCRIPT_NAME);
            info.weight = intOf(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
            info.slant = intOf(p, FC_SLANT, FC_SLANT_ROMAN);
            info.width = intOf(p, FC_WIDTH, FC_WIDTH_NORMAL);
            // The PostScript name is the index key and the file is needed for opening, so a face
            // without either is of no use.
            if (info.file.empty() || info.postScriptName.empty())
                continue;
            // "DejaVu Sans" with style "Bold" becomes "DejaVu Sans Bold"; without a style the
            // family stands alone.
            if (info.fullName.empty())
                info.fullName = info.family + (info.style.empty() ? "" : " " + info.style);
            auto it = byPostScriptName_.find(info.postScriptName);
            if (it != byPostScriptName_.end()) {
                // The first file found for a name stays unless only the newcomer has a preferred
                // extension. Replacing it in the same slot keeps the recorded position right.
                if (!preferredFile(faces_[it->second].file) && preferredFile(info.file))
                    faces_[it->second] = info;
                continue;
            }
            byPostScriptName_.emplace(info.postScriptName, faces_.size());
            faces_.push_back(std::move(info));
        }
        FcFontSetDestroy(set);
    }
    FcConfigDestroy(config);
    // Sorting moves the entries, so the positions recorded during the scan no longer match and the
    // map is rebuilt afterwards.
    std::sort(faces_.begin(), faces_.end(),
        [](const FontFaceInfo& a, const FontFaceInfo& b) { return a.postScriptName < b.postScriptName; });
    byPostScriptName_.clear();
    for (size_t i = 0; i < faces_.size(); ++i)
        byPostScriptName_.emplace(faces_[i].postScriptName, i);
}

void FontLibrary::ensureAliasesLocked()
{
    if (aliasesLoaded_)
        return;
    // Set even if no table turns up, so the folders are searched only once. Both tables come from
    // the same file and are not merged across folders.
    aliasesLoaded_ = true;
    for (const auto& folder : resourceFolders()) {
        NameTable aliases, roles;
        if (readAliasFile(folder / "FontAliases.plist", aliases, roles)) {
            aliases_ = std::move(aliases);
            roles_ = std::move(roles);
            return;
        }
    }
    if (diagnostics())
        std::cerr << "fonts: no FontAliases.plist found; only installed names resolve\n";
}

bool FontLibrary::loadAliasTable(const std::string& path)
{
    // The file is read into local tables without the lock, so other threads are not held up and a
    // failed read keeps the current table.
    NameTable aliases, roles;
    if (!readAliasFile(path, aliases, roles))
        return false;
    std::lock_guard lock(mutex_);
    // Stops a later first lookup from searching the folders and overwriting this table.
    aliasesLoaded_ = true;
    aliases_ = std::move(aliases);
    roles_ = std::move(roles);
    // The fallback faces were derived from the old roles, so they are dropped and built again on
    // the next request.
    fallbackFacesBuilt_ = false;
    fallbackFaces_.clear();
    return true;
}

const std::vector<FontFaceInfo>& FontLibrary::installedFaces()
{
    std::lock_guard lock(mutex_);
    ensureIndexLocked();
    return faces_;  // never changes after indexing
}

std::optional<FontFaceInfo> FontLibrary::faceWithPostScriptNameLocked(std::string_view name) const
{
    // Matches case exactly; resolveName makes its own pass that ignores case.
    auto it = byPostScriptName_.find(name);
    if (it == byPostScriptName_.end())
        return std::nullopt;
    return faces_[it->second];
}

std::optional<FontFaceInfo> FontLibrary::faceWithPostScriptName(std::string_view name)
{
    std::lock_guard lock(mutex_);
    ensureIndexLocked();
    return faceWithPostScriptNameLocked(name);
}

std::vector<FontFaceInfo> FontLibrary::facesOfFamily(std::string_view family)
{
    std::lock_guard lock(mutex_);
    ensureIndexLocked();
    std::vector<FontFaceInfo> result;
    for (const auto& f : faces_)
        if (equalsIgnoringCase(f.family, family))
            result.push_back(f);
    return result;
}

std::optional<FontFaceInfo> FontLibrary::resolveFamilyLocked(std::string_view family, int weight, int slant, int width) const
{
    const FontFaceInfo* best = nullptr;
    long bestScore = 0;
    for (const auto& f : faces_) {
        if (!equalsIgnoringCase(f.family, family))
            continue;
        // Slant matters most, then weight, then width: an italic never stands in for a roman.
        long score = std::labs(f.slant - slant) * 100000L + std::labs(f.weight - weight) * 100L + std::labs(f.width - width);
        // The strict comparison keeps the earlier face on a tie, which is the first by PostScript
        // name.
        if (!best || score < bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

std::optional<FontFaceInfo> FontLibrary::resolveFamily(std::string_view family, int weight, int slant, int width)
{
    std::lock_guard lock(mutex_);
    ensureIndexLocked();
    return resolveFamilyLocked(family, weight, slant, width);
}

std::optional<FontFaceInfo> FontLibrary::firstInstalledLocked(const std::vector<std::string>& candidates) const
{
    // The list is in order of preference, so the first installed candidate wins.
    for (const auto& c : candidates)
        if (auto f = faceWithPostScriptNameLocked(c))
            return f;
    return std::nullopt;
}

std::vector<std::string> FontLibrary::aliasCandidates(std::string_view name)
{
    std::lock_guard lock(mutex_);
    ensureAliasesLocked();
    auto it = aliases_.find(lowercase(name));
    return it == aliases_.end() ? std::vector<std::string>() : it->second;
}

// Tries the most exact meaning first: installed PostScript name, alias, full or PostScript name
// ignoring case, then family. An installed face therefore wins over an alias of the same name. One
// lock covers all the steps, so the table cannot be replaced between them.
std::optional<FontFaceInfo> FontLibrary::resolveName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    std::lock_guard lock(mutex_);
    ensureIndexLocked();
    ensureAliasesLocked();
    if (auto f = faceWithPostScriptNameLocked(name))
        return f;
    // An alias with no installed candidate does not end the search; the name may still match as a
    // full name or a family.
    if (auto it = aliases_.find(lowercase(name)); it != aliases_.end())
        if (auto f = firstInstalledLocked(it->second))
            return f;
    for (const auto& f : faces_)
        if (equalsIgnoringCase(f.fullName, name) || equalsIgnoringCase(f.postScriptName, name))
            return f;
    if (auto f = resolveFamilyLocked(name, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, FC_WIDTH_NORMAL))
        return f;
    return std::nullopt;
}

std::optional<FontFaceInfo> FontLibrary::resolveRole(std::string_view role)
{
    std::lock_guard lock(mutex_);
    ensureIndexLocked();
    ensureAliasesLocked();
    if (auto it = roles_.find(role); it != roles_.end())
        if (auto f = firstInstalledLocked(it->second))
            return f;
    // Without a table entry: a sans face we know Debian ships, then anything at all.
    bool bold = role == "BoldSystemFont" || role == "DefaultFont";
    for (const char* ps : {bold ? "LiberationSans-Bold" : "LiberationSans", bold ? "DejaVuSans-Bold" : "DejaVuSans"})
        if (auto f = faceWithPostScriptNameLocked(ps))
            return f;
    if (!faces_.empty())
        return faces_.front();
    return std::nullopt;
}

std::shared_ptr<const FontFace> FontLibrary::openFace(const FontFaceInfo& info)
{
    // The index is part of the key because one collection file holds several faces: "a.ttc#0" and
    // "a.ttc#1" are separate entries.
    std::string key = info.file + "#" + std::to_string(info.index);
    {
        std::lock_guard lock(mutex_);
        if (auto it = openFaces_.find(key); it != openFaces_.end())
            return it->second;
    }
    // Opened outside the lock so one slow file does not stall every other thread's lookups;
    // when two threads race, the first face stored wins and the other is dropped.
    std::shared_ptr<const FontFace> face = FontFace::open(info);
    // A failure is not cached, so the next request tries the file again.
    if (!face) {
        if (diagnostics())
            std::cerr << "fonts: cannot open " << info.file << "\n";
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // emplace leaves an existing entry alone and returns it. Callers of the same file and index
    // thus share one pointer, which Font's equality depends on because it compares face pointers.
    auto [it, inserted] = openFaces_.emplace(key, face);
    return it->second;
}

std::vector<std::shared_ptr<const FontFace>> FontLibrary::characterFallbackFaces()
{
    // Only the names are gathered under the lock. It must be released before the loop below,
    // because faceWithPostScriptName and openFace take the same mutex and would deadlock.
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex_);
        if (fallbackFacesBuilt_)
            return fallbackFaces_;
        ensureIndexLocked();
        ensureAliasesLocked();
        if (auto it = roles_.find("CharacterFallbacks"); it != roles_.end())
            names = it->second;
        if (names.empty())
            names = {"DejaVuSans", "NotoSans-Regular", "NotoSansSymbols-Regular", "NotoSansSymbols2-Regular"};
    }
    std::vector<std::shared_ptr<const FontFace>> faces;
    // The order of the names is kept, and those not installed or not openable are left out, so the
    // list can be shorter or empty.
    for (const auto& n : names)
        if (auto info = faceWithPostScriptName(n))
            if (auto face = openFace(*info))
                faces.push_back(face);
    std::lock_guard lock(mutex_);
    // Another thread may have finished first, in which case its list stays and this one is
    // dropped. The flag, not the size of the list, says whether it was built, so an empty result
    // is also kept.
    if (!fallbackFacesBuilt_) {
        fallbackFaces_ = std::move(faces);
        fallbackFacesBuilt_ = true;
    }
    return fallbackFaces_;
}

} // namespace platform
