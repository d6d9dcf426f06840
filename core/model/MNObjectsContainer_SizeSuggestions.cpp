// The table of named canvas sizes grouped in categories, and the size text of one suggestion.

#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"

#include <fmt/format.h>

namespace {

using platform::Color;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

// Builds one flat array in which category headings and size rows follow each other, and formats
// the dimensions of a single row for display. The builder carries the current colour and unit as
// state: starting a category sets both, and the rows added afterwards take them over, so the order
// of the calls decides what each row contains. Widths and heights are stored as canvas lengths
// whatever the category; the unit stored with a row selects how its size is written out. That
// conversion is done by a measurement unit manager working on a temporary document.
constexpr std::int32_t kPixels = 0;
constexpr std::int32_t kInches = 2;
constexpr std::int32_t kCentimetres = 4;

// Without the bundle the key itself is returned, so a row still has a name to show.
std::string localized(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// A row's name: a key of the core "Localizable" table, or a literal name (paper and screen
// sizes keep their standard names in every language).
struct Name {
    // Not owned: the pointer has to outlive the Name, which the string literals used in the table
    // do.
    const char* text;
    bool localizable;
    std::string resolved() const { return localizable ? localized(text) : std::string(text); }
};

Name key(const char* text)
{
    return Name{text, true};
}

Name literal(const char* text)
{
    return Name{text, false};
}

// Says whether add() writes a second row with width and height swapped.
enum class Twin { None, Landscape };

// Width and height are canvas lengths, not values in the category's unit. The default for twin
// lets rows without a landscape form be written with three values.
struct SizeRow {
    Name name;
    std::int64_t width;
    std::int64_t height;
    Twin twin = Twin::None;
};

// Collects the rows in call order. A category should be opened before its sizes are added, since a
// row copies the colour and unit in force at that moment and later changes do not reach it.
class TableBuilder {
public:
    void category(const char* titleKey, Color color, std::int32_t units)
    {
        m_color = color;
        m_units = units;
        // A heading is a dictionary with nothing but a name, told apart from a size by the leading
        // "---". It has no width, height or colour, so code walking the array has to expect those
        // entries to be absent.
        m_rows.emplace_back(ValueDictionary{{"name", fmt::format("---{}", localized(titleKey))}});
    }
    // Changes the colour for the rows that follow without opening a new heading; the unit stays as
    // it was.
    void colour(Color color) { m_color = color; }
    // A size row; with a landscape twin the row is directly followed by it.
    void add(const SizeRow& row)
    {
        const std::string name = row.name.resolved();
        m_rows.emplace_back(size(name, row.width, row.height, false));
        // For A4, 595 x 842 is followed by a row of 842 x 595 that carries the landscape mark and
        // the suffixed name.
        if (row.twin == Twin::Landscape)
            m_rows.emplace_back(size(landscapeName(name), row.height, row.width, true));
    }
    // A row that is marked landscape, with the given name as it is.
    void addLandscape(const std::string& name, std::int64_t width, std::int64_t height)
    {
        // Nothing is swapped here: the caller passes the width and height already turned, and adds
        // the suffix itself through landscapeName() if it is wanted.
        m_rows.emplace_back(size(name, width, height, true));
    }
    static std::string landscapeName(const std::string& name)
    {
        return fmt::format("{} ({})", name, localized("_ObjectsContainerSizeSuggestion_IsLandscape"));
    }
    // Moves the rows out, so this is the last call on a builder.
    ValueArray take() { return std::move(m_rows); }

private:
    Value size(const std::string& name, std::int64_t width, std::int64_t height, bool landscape) const
    {
        ValueDictionary row{{"name", name}, {"width", width}, {"height", height}, {"color", m_color}};
        // Pixels are expressed by leaving the entry out. The size text reads a missing number as
        // 0, which is the pixel value, so both sides have to keep to that convention.
        if (m_units != kPixels)
            row["units"] = m_units;
        // Likewise the mark is present just on landscape rows; portrait and square rows have no
        // such entry rather than a false one.
        if (landscape)
            row["isLandscape"] = true;
        return Value(std::move(row));
    }

    ValueArray m_rows;
    Color m_color = Color::black();
    // Starts at pixels, so rows added before a category would carry no unit.
    std::int32_t m_units = kPixels;
};

} // namespace

platform::ValueArray MNObjectsContainer::allSizeSuggestionDictionaries()
{
    TableBuilder table;

    table.category("_ObjectsContainerSizeSuggestion_DefaultCategory", Color::rgb(0, 1, 0, 1), kPixels);
    table.add({key("_ObjectsContainerSizeSuggestion_Square"), 500, 500});
    // Marked as landscape under its own name, without the suffix that a twin would get.
    table.addLandscape(localized("_ObjectsContainerSizeSuggestion_Wide"), 600, 400);
    table.add({key("_ObjectsContainerSizeSuggestion_Tall"), 400, 600});

    table.category("_ObjectsContainerSizeSuggestion_USCategory", Color::rgb(1, 0, 0, 1), kInches);
    // The lengths are points, 72 to the inch: 612 x 792 is 8.5 x 11 inches.
    table.add({key("_ObjectsContainerSizeSuggestion_USLetter"), 612, 792, Twin::Landscape});
    table.add({key("_ObjectsContainerSizeSuggestion_USHalfLetter"), 396, 612, Twin::Landscape});
    table.add({key("_ObjectsContainerSizeSuggestion_USGovernmentLetter"), 576, 720, Twin::Landscape});
    table.add({key("_ObjectsContainerSizeSuggestion_USLegal"), 612, 1008, Twin::Landscape});
    table.add({key("_ObjectsContainerSizeSuggestion_USGovernmentLegal"), 612, 936, Twin::Landscape});
    table.add({key("_ObjectsContainerSizeSuggestion_USJuniorLegal"), 360, 576, Twin::Landscape});
    // Has no twin because the ledger row that follows already covers 1224 x 792; a twin would list
    // that size a second time.
    table.add({key("_ObjectsContainerSizeSuggestion_USTabloid"), 792, 1224});
    // Tabloid turned on its side is the ledger size.
    table.addLandscape(TableBuilder::landscapeName(localized("_ObjectsContainerSizeSuggestion_USLedger")), 1224, 792);

    table.category("_ObjectsContainerSizeSuggestion_DINCategory", Color::rgb(0, 0, 1, 1), kCentimetres);
    // The metric sizes are rounded to whole points, so converting them back gives slightly uneven
    // centimetres, which the size text evens out by limiting the digits.
    for (const SizeRow& row : {SizeRow{literal("A1"), 1684, 2384, Twin::Landscape},
                               SizeRow{literal("A2"), 1191, 1684, Twin::Landscape},
                               SizeRow{literal("A3"), 842, 1191, Twin::Landscape},
                               SizeRow{literal("A4"), 595, 842, Twin::Landscape},
                               SizeRow{literal("A5"), 420, 595, Twin::Landscape},
                               SizeRow{literal("A6"), 298, 420, Twin::Landscape},
                               SizeRow{literal("A7"), 210, 298, Twin::Landscape},
                               SizeRow{literal("A8"), 147, 210, Twin::Landscape}})
        table.add(row);

    table.category("_ObjectsContainerSizeSuggestion_PosterCategory", Color::rgb(1, 0, 1, 1), kInches);
    table.add({key("_ObjectsContainerSizeSuggestion_SmallPoster"), 1296, 1728});
    table.add({key("_ObjectsContainerSizeSuggestion_MediumPoster"), 1728, 2592});
    table.add({key("_ObjectsContainerSizeSuggestion_LargePoster"), 1944, 2880});

    table.category("_ObjectsContainerSizeSuggestion_FacebookCategory", Color::rgb(1, 1, 0, 1), kPixels);
    table.add({key("_ObjectsContainerSizeSuggestion_FacebookCoverPhoto"), 820, 312});
    table.add({key("_ObjectsContainerSizeSuggestion_FacebookProfilePicture"), 180, 180});
    table.add({key("_ObjectsContainerSizeSuggestion_FacebookLinkImage"), 1200, 630});
    table.add({key("_ObjectsContainerSizeSuggestion_FacebookImagePost"), 1200, 630});
    table.add({key("_ObjectsContainerSizeSuggestion_FacebookHighlightedImage"), 1200, 717});
    table.add({key("_ObjectsContainerSizeSuggestion_FacebookEventImage"), 1920, 1005});

    table.category("_ObjectsContainerSizeSuggestion_TwitterCategory", Color::rgb(0, 1, 1, 1), kPixels);
    table.add({key("_ObjectsContainerSizeSuggestion_TwitterHeader"), 1500, 500});
    table.add({key("_ObjectsContainerSizeSuggestion_TwitterProfilePicture"), 400, 400});
    table.add({key("_ObjectsContainerSizeSuggestion_TwitterPostPicture"), 1200, 675});

    table.category("_ObjectsContainerSizeSuggestion_ScreenResolutionsCategory", Color::rgb(0.5, 0.5, 1, 1), kPixels);
    for (const SizeRow& row : {SizeRow{literal("VGA"), 640, 480}, SizeRow{literal("WVGA"), 768, 480},
                               SizeRow{literal("SVGA"), 800, 600}, SizeRow{literal("XGA"), 1024, 768},
                               SizeRow{literal("WXGA"), 1360, 768}, SizeRow{literal("XGA+"), 1152, 864},
                               SizeRow{literal("WXGA+"), 1440, 900}, SizeRow{literal("SXGA+"), 1400, 1050},
                               SizeRow{literal("WSXGA+"), 1680, 1050}, SizeRow{literal("UXGA"), 1600, 1200},
                               // The wide form of UXGA has a name of its own.
                               SizeRow{literal("WUXGA"), 1920, 1200}})
        table.add(row);
    // The video resolutions stay under the screen heading and in pixels but get a colour of their
    // own.
    table.colour(Color::rgb(1, 0, 0, 1));
    for (const SizeRow& row : {SizeRow{literal("720p"), 1280, 720}, SizeRow{literal("1080p Full HD"), 1920, 1080},
                               SizeRow{literal("1440p"), 2560, 1440}, SizeRow{literal("2160p / 4K"), 3840, 2160},
                               SizeRow{literal("4320p / 8K"), 7680, 4320}})
        table.add(row);

    return table.take();
}

std::string MNObjectsContainer::sizeStringForSizeSuggestionDictionary(const platform::ValueDictionary& suggestion)
{
    // A missing entry and one that is not a number both count as 0, so a heading row passed in
    // here gives zero dimensions instead of failing.
    auto number = [&suggestion](const char* name) -> double {
        auto it = suggestion.find(name);
        if (it == suggestion.end())
            return 0;
        return it->second.toDouble().value_or(0);
    };
    const auto units = static_cast<std::int32_t>(number("units"));

    // This document exists to carry the unit to the manager; the container the call is made on is
    // not involved.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setMeasurementUnit(units);
    auto manager = MNMeasurementUnitManager::create(document);
    MNMeasurementUnitManager::NumberFormatter formatter = manager->numberFormatterForMeasurementUnit();
    // One digit hides the rounding to whole points: A4's 595 points are 20.99 cm and are shown
    // rounded to 21, and 842 points become 29.7.
    if (units == kCentimetres)
        formatter.maximumFractionDigits = 1;
    const std::string width = formatter.stringFromNumber(manager->convertLengthFromCanvasToMeasurementUnit(number("width")));
    const std::string height =
        formatter.stringFromNumber(manager->convertLengthFromCanvasToMeasurementUnit(number("height")));
    const std::string abbreviation = manager->abbreviationForMeasurementUnit().value_or("");
    // Both strings and the abbreviation are ready by now. The manager is torn down before the
    // document it was created for.
    manager->teardown();
    document->teardown();
    return fmt::format("{} x {} {}", width, height, abbreviation);
}
