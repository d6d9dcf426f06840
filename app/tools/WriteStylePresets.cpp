// Writes the built-in style presets (resources/core/FilterPresets in the source tree: one
// "<Key>-<order>" folder per category) and, when asked, a contact sheet of every preset drawn on
// what the presets panel previews it on, on the letters "Aa" and on the sample image, with one
// sheet per category beside it. Run by scripts/make-style-presets.
//
//     MondrelWriteStylePresets <FilterPresets folder> [<contact sheet PNG>]

#include "app/tools/StylePresetWorkbench.h"

#include "core/filters/MNStylePreset.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNStarObject.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/imageio/ImageEncoder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace stylepresets;

// A name as unique as the identifiers presets are saved under, but the same in every run, so
// that writing the presets again keeps the names documents and the typography refer to.
std::string stableFileName(const std::string& category, const std::string& title)
{
    // FNV-1a over 64 bits: a byte is xored in, then the hash is multiplied, and unsigned overflow
    // simply wraps. Reading the characters as unsigned keeps bytes above 127 from being
    // sign-extended, so the result does not depend on the platform's char.
    const auto fnv = [](const std::string& text, std::uint64_t hash) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        return hash;
    };
    // The category is part of the key, so one title can stand in two categories. Changing either
    // text changes the name, and with it what documents have to refer to.
    const std::string key = category + "/" + title;
    const std::uint64_t a = fnv(key, 14695981039346656037ull);
    // The second hash reads the same key from a start that depends on the first, which gives 64
    // further bits.
    const std::uint64_t b = fnv(key, a ^ 0x9E3779B97F4A7C15ull);
    char name[64];
    // All 128 bits go into groups of 8, 4, 4, 4 and 12 digits: a fills the first three, b the last
    // two. That is 36 characters, plus 8 for the suffix, well within the buffer.
    std::snprintf(name, sizeof name, "%08X-%04X-%04X-%04X-%012llX-Mondrel", unsigned(a >> 32), unsigned((a >> 16) & 0xFFFF),
                  unsigned(a & 0xFFFF), unsigned(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return name;
}

// Colours and objects carry random identifiers; in the archive each becomes one made from the
// file's name and its order of appearance, of the same length, so that the archive's layout
// stays valid (nested archives included) and writing the presets again writes the same bytes.
void stabilizeIdentifiers(std::vector<std::uint8_t>& bytes, const std::string& seed)
{
    // Lower-case digits do not count, so only identifiers written in capitals are found and
    // replaced; stableFileName writes capitals too.
    const auto isHex = [](std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    // Tests 36 bytes without a bounds check; the loop below calls it only while that many remain.
    const auto isUUIDAt = [&](std::size_t at) {
        static constexpr int kDashes[] = {8, 13, 18, 23};
        for (int k = 0; k < 36; ++k) {
            const bool dash = std::find(std::begin(kDashes), std::end(kDashes), k) != std::end(kDashes);
            if (dash ? bytes[at + k] != '-' : !isHex(bytes[at + k]))
                return false;
        }
        return true;
    };
    std::map<std::string, std::string> replacements;
    // The bound is written as a sum because size() - 36 would wrap around for an archive shorter
    // than 36 bytes.
    for (std::size_t at = 0; at + 36 <= bytes.size(); ++at) {
        if (!isUUIDAt(at))
            continue;
        const std::string found(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 36));
        // An identifier that occurs again finds its earlier entry and gets the same replacement,
        // so references inside the archive still match each other.
        auto [entry, added] = replacements.try_emplace(found);
        if (added) {
            // The size already counts the new entry, so the first identifier is made from the seed
            // and "1", the second from the seed and "2". Cutting at 36 drops the suffix and keeps
            // the length of what is replaced.
            const std::string stable = stableFileName(seed, std::to_string(replacements.size()));
            entry->second = stable.substr(0, 36);
        }
        std::copy(entry->second.begin(), entry->second.end(), bytes.begin() + std::ptrdiff_t(at));
        // With the loop's own step this moves on by 36, past the identifier just written.
        at += 35;
    }
}

std::shared_ptr<MNBaseObject> newStar()
{
    auto star = std::make_shared<MNStarObject>();
    star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    star->setScale(platform::Size(100, 100));
    return star;
}

std::shared_ptr<MNBaseObject> newLensFlare()
{
    auto flare = std::make_shared<MNLenseFlareObject>();
    flare->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    flare->setScale(platform::Size(100, 100));
    return flare;
}

constexpr double kScale = 2;
constexpr double kThumb = 100;
constexpr double kGap = 6;
constexpr double kLabel = 18;
constexpr int kColumns = 4;

// The recipe is borrowed: it points into the list main holds, which has to stay alive and
// unchanged while entries are used.
struct Entry {
    const Recipe* recipe;
    std::shared_ptr<MNStylePreset> preset;
};

// The three pictures of one preset, as the panel draws them: on its own kind of object, on the
// letters and on the sample image.
std::vector<platform::Image> picturesOf(const Entry& entry)
{
    // 92 units for a slot of 100, which leaves a margin of 4 on each side when sheetOf centres a
    // picture of full size.
    const platform::Size size(kThumb - 8, kThumb - 8);
    const MNStylePreset& preset = *entry.preset;
    platform::Image first;
    switch (entry.recipe->base) {
    case Base::Shape:
        first = preset.thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(newStar(), kScale, size, std::nullopt);
        break;
    case Base::Background:
        first = preset.rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(kScale, size, std::nullopt);
        break;
    case Base::Image:
        first = preset.sampleImageThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(kScale, size, std::nullopt);
        break;
    case Base::LensFlare:
        first = preset.thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(newLensFlare(), kScale, size,
                                                                                         std::nullopt);
        break;
    }
    return {first, preset.lettersThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(kScale, size, std::nullopt),
            preset.sampleImageThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(kScale, size, std::nullopt)};
}

platform::Image sheetOf(const std::vector<Entry>& entries, const std::string& heading)
{
    // Three pictures with two gaps between them, 312 units; the label takes a strip of its own
    // under them.
    const double cellWidth = 3 * kThumb + 2 * kGap;
    const double cellHeight = kThumb + kLabel;
    // Rounded up: 5 entries make (5 + 3) / 4 = 2 rows. No entries make 0 rows and a sheet with the
    // heading alone.
    const int rows = int((entries.size() + kColumns - 1) / kColumns);
    const double width = kColumns * cellWidth + (kColumns + 1) * 2 * kGap;
    const double height = 30 + rows * (cellHeight + 2 * kGap) + 2 * kGap;
    const platform::Size pixels(width * kScale, height * kScale);
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        pixels, nullptr, std::nullopt, false, true, true);
    if (!context)
        return {};
    // From here on coordinates are units, not pixels; the bitmap's size was already multiplied by
    // the scale.
    context->scaleCTM(kScale, kScale);
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillRect(platform::Rect(0, 0, width, height));
    const platform::Font title = HVFontsHelper::defaultBoldPlattformFontOfSize(16);
    const platform::Font label = HVFontsHelper::defaultPlattformFontOfSize(11);
    HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        HVTextDrawingHelper::utf16StringFromUTF8String(heading), platform::Rect(2 * kGap, height - 26, width, 22), title,
        platform::Color::rgb(0.1, 0.1, 0.1, 1), 0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double x = 2 * kGap + double(i % kColumns) * (cellWidth + 2 * kGap);
        // Rows are counted down from the full height, as y grows upward: the first row starts at
        // height - 36 and each further one lies 130 lower.
        const double top = height - 30 - double(i / kColumns) * (cellHeight + 2 * kGap) - kGap;
        const auto pictures = picturesOf(entries[i]);
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            const platform::Rect slot(x + double(k) * (kThumb + kGap), top - kThumb, kThumb, kThumb);
            // A mid grey, so that white glows and black shadows both show.
            context->setFillColor(k == 0 ? platform::Color::rgb(0.80, 0.82, 0.86, 1) : platform::Color::rgb(0.86, 0.87, 0.9, 1));
            context->fillRect(slot);
            const platform::Image& picture = pictures[k];
            // A preset that yields no picture keeps its empty slot, so the other pictures stay in
            // their columns.
            if (picture.isNull())
                continue;
            // Pictures are measured in pixels; dividing by the scale gives units, so a picture is
            // drawn pixel for pixel and centred in its slot.
            const double w = picture.width() / kScale, h = picture.height() / kScale;
            context->drawImage(platform::Rect(slot.origin.x + (kThumb - w) / 2, slot.origin.y + (kThumb - h) / 2, w, h), picture);
        }
        const Recipe& recipe = *entries[i].recipe;
        // Marks the presets whose file name is given by the recipe rather than derived from
        // category and title.
        const std::string text = recipe.title + (recipe.fileName ? "  (named)" : "");
        HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
            HVTextDrawingHelper::utf16StringFromUTF8String(text), platform::Rect(x, top - kThumb - kLabel, cellWidth, kLabel - 3),
            label, platform::Color::rgb(0.15, 0.15, 0.15, 1), 0, 0);
    }
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <FilterPresets folder> [<contact sheet PNG>]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    // Seeds that filters draw when they are made are the same in every run.
    ProcessRandom::seed(2026);

    std::map<std::string, std::string> folderOfCategory;
    for (const auto& [key, order] : categoryFolders())
        folderOfCategory[key] = key + "-" + std::to_string(order);
    std::error_code ignored;
    // Everything under the folder is deleted first, so a preset taken out of the recipes leaves no
    // file behind. The argument must therefore name a folder that holds nothing else.
    fs::remove_all(folder, ignored);

    const std::vector<Recipe> recipes = allRecipes();
    std::vector<Entry> entries;
    std::set<std::string> names;
    for (const Recipe& recipe : recipes) {
        const auto found = folderOfCategory.find(recipe.categoryKey);
        if (found == folderOfCategory.end()) {
            std::fprintf(stderr, "%s: no folder for the category %s\n", recipe.title.c_str(), recipe.categoryKey.c_str());
            return 1;
        }
        Workbench bench(recipe.base);
        recipe.build(bench);
        const std::string name = recipe.fileName.value_or(stableFileName(recipe.categoryKey, recipe.title));
        auto preset = bench.preset();
        // Object properties alone are enough: only a preset with neither filters nor properties is
        // refused.
        if (preset->filters().empty() && preset->objectClassNameToObjectPropertiesDictionaryMap().empty()) {
            std::fprintf(stderr, "%s: an empty preset\n", recipe.title.c_str());
            return 1;
        }
        // The set spans the categories, so a name must be unique among all presets and not just in
        // its folder.
        if (!names.insert(name).second) {
            std::fprintf(stderr, "%s: the file name %s is taken\n", recipe.title.c_str(), name.c_str());
            return 1;
        }
        const fs::path categoryFolder = folder / found->second;
        fs::create_directories(categoryFolder);
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
        // The bytes are changed in place before they are written and read back, so the check below
        // covers the replaced identifiers as well.
        if (bytes)
            stabilizeIdentifiers(*bytes, name);
        const fs::path path = categoryFolder / (name + "." + MNStylePreset::kFileExtension);
        if (!bytes || !platform::FileSystem::writeFile(path.string(), *bytes)) {
            std::fprintf(stderr, "%s: could not write %s\n", recipe.title.c_str(), path.c_str());
            return 1;
        }
        // What the library will read, not what was made: the sheet shows the file.
        auto read = MNStylePreset::presetFromData(*bytes);
        if (!read) {
            std::fprintf(stderr, "%s: the written file does not read back\n", recipe.title.c_str());
            return 1;
        }
        // The loop variable is a reference, so this is the address of the element in recipes and
        // stays valid after the loop.
        entries.push_back({&recipe, read});
    }
    std::printf("%zu presets in %zu categories written to %s\n", entries.size(), folderOfCategory.size(), folder.c_str());

    if (argc == 3) {
        const fs::path sheetPath = argv[2];
        const auto sheet = sheetOf(entries, "Every built-in style preset: on its object, on letters, on the sample image");
        if (sheet.isNull() || !platform::ImageEncoder::writePNGFile(sheetPath.string(), sheet)) {
            std::fprintf(stderr, "could not write the contact sheet %s\n", sheetPath.c_str());
            return 1;
        }
        // A category's sheet that cannot be made is reported and skipped, while a failure of the
        // full sheet above ends the run with 1.
        for (const auto& [key, order] : categoryFolders()) {
            std::vector<Entry> inCategory;
            for (const Entry& entry : entries)
                if (entry.recipe->categoryKey == key)
                    inCategory.push_back(entry);
            // For the sheet "all.png" and the key "Fire" this is "all-Fire.png" in the same
            // folder.
            const fs::path path = sheetPath.parent_path() / (sheetPath.stem().string() + "-" + key + ".png");
            const auto part = sheetOf(inCategory, MNStylePreset::localizedNameForCategoryKey(key));
            if (part.isNull() || !platform::ImageEncoder::writePNGFile(path.string(), part))
                std::fprintf(stderr, "could not write %s\n", path.c_str());
        }
        std::printf("contact sheet: %s\n", sheetPath.c_str());
    }
    return 0;
}
