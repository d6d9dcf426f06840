// One pass over every filter class the catalogue names and the program holds. Each family has its
// own tests; this pass asks all of them the same questions, so a class that forgets to copy a
// value, to archive it, to answer a key its inspector rows name, or to bound a number a damaged
// file may carry shows up here even when its family's tests never thought to ask.

#include "tests/core/fills/FillTestSupport.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterClass.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace filltest;

namespace {

std::vector<MNFilterClass> presentFilterClasses()
{
    std::vector<MNFilterClass> classes;
    for (const auto& row : MNBaseFilter::filterCatalogueRows())
        if (auto filterClass = MNFilterClass::named(row.className))
            classes.push_back(filterClass);
    return classes;
}

std::optional<platform::ValueData> archived(const std::shared_ptr<MNBaseFilter>& filter)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

std::shared_ptr<MNBaseFilter> unarchived(const platform::ValueData& bytes, const std::string& className)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {className});
    if (!read)
        return nullptr;
    return read->objectAs<MNBaseFilter>();
}

// A new filter of the class as a person adds it to a 200 x 100 pt rectangle.
std::shared_ptr<MNBaseFilter> addedToRectangle(Canvas& canvas, const MNFilterClass& filterClass)
{
    auto rect = canvas.place<MNRectObject>({{20, 20}, {200, 100}});
    auto filter = filterClass.newFilter();
    if (!filter)
        return nullptr;
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
    return filter;
}

// The archive's objects and the index of the root object's own dictionary.
struct ArchiveTable {
    platform::PropertyList list;
    std::uint32_t rootObject = 0;
};

std::optional<ArchiveTable> archiveTable(const platform::ValueData& bytes)
{
    auto list = platform::BinaryPropertyList::read(bytes);
    if (!list)
        return std::nullopt;
    const auto entry = [&](const platform::PropertyListObject& dictionary,
                           std::string_view key) -> std::optional<std::uint32_t> {
        const std::size_t count = dictionary.dictionaryCount();
        for (std::size_t i = 0; i < count; ++i)
            if (list->objects[dictionary.references[i]].text == key)
                return dictionary.references[count + i];
        return std::nullopt;
    };
    const auto& top = list->objects[list->root];
    auto topEntry = entry(top, "$top");
    if (!topEntry)
        return std::nullopt;
    auto rootUid = entry(list->objects[*topEntry], "root");
    auto objects = entry(top, "$objects");
    if (!rootUid || !objects)
        return std::nullopt;
    const auto uid = list->objects[*rootUid].integer;
    const auto& table = list->objects[*objects].references;
    if (uid < 0 || std::size_t(uid) >= table.size())
        return std::nullopt;
    return ArchiveTable{std::move(*list), table[std::size_t(uid)]};
}

// The numeric keys the root object writes itself (not those of objects it holds).
std::vector<std::string> numericKeys(const ArchiveTable& archive)
{
    std::vector<std::string> keys;
    const auto& dictionary = archive.list.objects[archive.rootObject];
    const std::size_t count = dictionary.dictionaryCount();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& value = archive.list.objects[dictionary.references[count + i]];
        using Type = platform::PropertyListObject::Type;
        if (value.type == Type::Integer || value.type == Type::Real32 || value.type == Type::Real64)
            keys.push_back(archive.list.objects[dictionary.references[i]].text);
    }
    return keys;
}

// The archive with the root's `key` removed (no value) or holding the value given.
platform::ValueData withNumber(const ArchiveTable& archive, const std::string& key,
                               std::optional<platform::PropertyListObject> value)
{
    platform::PropertyList list = archive.list;
    auto& dictionary = list.objects[archive.rootObject];
    const std::size_t count = dictionary.dictionaryCount();
    std::vector<std::uint32_t> keys(dictionary.references.begin(), dictionary.references.begin() + std::ptrdiff_t(count));
    std::vector<std::uint32_t> values(dictionary.references.begin() + std::ptrdiff_t(count), dictionary.references.end());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (list.objects[keys[i]].text != key)
            continue;
        if (value) {
            values[i] = std::uint32_t(list.objects.size());
            list.objects.push_back(*value);
        } else {
            keys.erase(keys.begin() + std::ptrdiff_t(i));
            values.erase(values.begin() + std::ptrdiff_t(i));
        }
        break;
    }
    auto& edited = list.objects[archive.rootObject];
    edited.references = keys;
    edited.references.insert(edited.references.end(), values.begin(), values.end());
    return platform::BinaryPropertyList::write(list);
}

// The archive as text, objects followed through their references, so a difference reads as the
// key that differs rather than as bytes. What ties the filter to its surroundings (its style, the
// canvas's colour list, the handles sharing a colour) is left out: a copy is detached from all of it,
// and its colours are new ones, so their identities may be left out too.
std::string archiveText(const platform::ValueData& bytes, bool withIdentities = true)
{
    auto table = archiveTable(bytes);
    if (!table)
        return "(not an archive)";
    const auto& list = table->list;
    const auto& top = list.objects[list.root];
    std::vector<std::uint32_t> objects;
    for (std::size_t i = 0; i < top.dictionaryCount(); ++i)
        if (list.objects[top.references[i]].text == "$objects")
            objects = list.objects[top.references[top.dictionaryCount() + i]].references;
    std::string out;
    std::function<void(std::uint32_t, int)> write = [&](std::uint32_t index, int depth) {
        using Type = platform::PropertyListObject::Type;
        const auto& object = list.objects[index];
        if (depth > 12) {
            out += "...";
            return;
        }
        switch (object.type) {
        case Type::Boolean: out += object.boolean ? "true" : "false"; break;
        case Type::Integer: out += std::to_string(object.integer); break;
        case Type::Real32:
        case Type::Real64:
        case Type::Date: out += std::to_string(object.real); break;
        case Type::Data: out += "<" + std::to_string(object.data.size()) + " bytes>"; break;
        case Type::String: out += "\"" + object.text + "\""; break;
        case Type::Uid:
            if (object.integer >= 0 && std::size_t(object.integer) < objects.size())
                write(objects[std::size_t(object.integer)], depth + 1);
            break;
        case Type::Array:
            out += "[";
            for (auto element : object.references) {
                write(element, depth + 1);
                out += ", ";
            }
            out += "]";
            break;
        case Type::Dictionary:
            out += "{\n";
            for (std::size_t i = 0; i < object.dictionaryCount(); ++i) {
                const std::string& key = list.objects[object.references[i]].text;
                if (key == "filterCollection" || key == "colorsContainer" || key == "colorHandles" ||
                    key == "objectsContainer" || (!withIdentities && key == "permanentIdentifier"))
                    continue;
                out += std::string(std::size_t(depth + 1) * 2, ' ') + list.objects[object.references[i]].text + " = ";
                write(object.references[object.dictionaryCount() + i], depth + 1);
                out += "\n";
            }
            out += std::string(std::size_t(depth) * 2, ' ') + "}";
            break;
        }
    };
    write(table->rootObject, 0);
    return out;
}

platform::PropertyListObject real(double number)
{
    platform::PropertyListObject object;
    object.type = platform::PropertyListObject::Type::Real64;
    object.real = number;
    return object;
}

platform::PropertyListObject integer(std::int64_t number)
{
    platform::PropertyListObject object;
    object.type = platform::PropertyListObject::Type::Integer;
    object.integer = number;
    object.wideInteger = true;
    return object;
}

struct BadNumber {
    const char* name;
    std::optional<platform::PropertyListObject> value;
};

std::vector<BadNumber> badNumbers()
{
    return {
        {"absent", std::nullopt},
        {"NaN", real(std::numeric_limits<double>::quiet_NaN())},
        {"+1e30", real(1e30)},
        {"-1e30", real(-1e30)},
        {"+infinity", real(std::numeric_limits<double>::infinity())},
        {"-infinity", real(-std::numeric_limits<double>::infinity())},
        {"+2^62", integer(std::int64_t(1) << 62)},
        {"-2^62", integer(-(std::int64_t(1) << 62))},
    };
}

// Every class name of the catalogue, in its order.
std::vector<std::string> catalogueClassNames()
{
    std::vector<std::string> names;
    for (const auto& row : MNBaseFilter::filterCatalogueRows())
        names.emplace_back(row.className);
    return names;
}

// A field of this process's status in kilobytes ("VmRSS:" now, "VmHWM:" the peak since the last
// reset), or 0 where the system does not tell.
long residentKilobytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field))
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    return 0;
}

// Starts the peak resident size again from the current one.
void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

TEST(EveryFilterClass, IsMadeByNameTakesItsDefaultsAndCopiesAndArchivesAlike)
{
    const auto classes = presentFilterClasses();
    ASSERT_FALSE(classes.empty());
    for (const auto& filterClass : classes) {
        SCOPED_TRACE(filterClass.name());
        Canvas canvas({300, 200});
        auto filter = addedToRectangle(canvas, filterClass);
        ASSERT_TRUE(filter);
        EXPECT_EQ(&filter->objectClass(), &filterClass.classInfo());
        EXPECT_TRUE(filter->enabled()) << "a filter a person adds is switched on";
        auto bytes = archived(filter);
        ASSERT_TRUE(bytes) << "archives";

        auto copy = std::dynamic_pointer_cast<MNBaseFilter>(filter->copy());
        ASSERT_TRUE(copy);
        EXPECT_EQ(&copy->objectClass(), &filterClass.classInfo());
        EXPECT_EQ(archiveText(*archived(copy), false), archiveText(*bytes, false)) << "a copy archives as its original";

        auto read = unarchived(*bytes, filterClass.name());
        ASSERT_TRUE(read) << "reads back";
        // Read alone, without the canvas's colour list, a colour is given a new identity; documents keep
        // theirs through that list (the document tests check it).
        EXPECT_EQ(archiveText(*archived(read), false), archiveText(*bytes, false))
            << "what was read archives as what was written";
    }
}

// The filter fuzzers start from these: from an empty corpus they spend their time finding the
// archive's shape and never reach the filters' numbers. Run with MONDREL_WRITE_FILTER_SEEDS set to
// tests/fixtures/filters/seeds after adding a filter class.
TEST(EveryFilterClass, WritesTheFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_FILTER_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_FILTER_SEEDS to write the seeds";
    for (const auto& filterClass : presentFilterClasses()) {
        SCOPED_TRACE(filterClass.name());
        Canvas canvas({300, 200});
        auto filter = addedToRectangle(canvas, filterClass);
        ASSERT_TRUE(filter);
        auto bytes = archived(filter);
        ASSERT_TRUE(bytes);
        std::ofstream(std::string(folder) + "/" + filterClass.name() + ".archive", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    }
}

TEST(EveryFilterClass, NamesInItsInspectorRowsOnlyKeysItAnswers)
{
    namespace Keys = MNPropertyDescriptionKeys;
    int keysChecked = 0;
    for (const auto& filterClass : presentFilterClasses()) {
        SCOPED_TRACE(filterClass.name());
        Canvas canvas({300, 200});
        auto filter = addedToRectangle(canvas, filterClass);
        ASSERT_TRUE(filter);
        for (const auto& row : filter->propertyEditDictionaries()) {
            const auto* dictionary = row.asDictionary();
            ASSERT_TRUE(dictionary);
            // A row aimed at another object (a gradient, a pattern) is that object's business.
            if (auto target = dictionary->find(Keys::kValueTarget); target != dictionary->end()) {
                auto object = target->second.asObject();
                if (object && object.get() != filter.get())
                    continue;
            }
            for (const char* keyName : {Keys::kValueTargetKey, Keys::kValueEnabledKey}) {
                auto key = dictionary->find(keyName);
                if (key == dictionary->end() || !key->second.asString())
                    continue;
                std::string path = *key->second.asString();
                const std::string first = path.substr(0, path.find('.'));
                EXPECT_TRUE(filter->respondsToKey(first)) << keyName << " \"" << path << "\"";
                ++keysChecked;
            }
        }
    }
    EXPECT_GT(keysChecked, 100);
}

// What one render may cost at most, whatever numbers a damaged or crafted file holds (twenty
// seconds of processor time, a quarter gigabyte; four times that under the sanitizers). A hang
// guard, not a speed figure: an unbounded number shows as minutes and gigabytes. The numbers held
// to their editors' largest cost at most about 2.5 s of processor time (a 100-point motion blur,
// a 30-point shaded border). Processor time, not wall time: on a machine shared by many builds a
// render of that cost waited 24 s for its cores, which is no hang.
// The sanitizers slow every render several times over and keep shadow memory beside each block.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr double kSanitizerFactor = 4.0;
#else
constexpr double kSanitizerFactor = 1.0;
#endif
constexpr double kRenderSecondsAtMost = 20.0 * kSanitizerFactor;
constexpr long kRenderKilobytesAtMost = long(256 * 1024 * kSanitizerFactor);

namespace {

// User and system time of every thread of this process, the render's workers included.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

} // namespace

// One test per catalogue row, so a class that fails is named by the test that fails.
class AnyNumbersInItsArchive : public testing::TestWithParam<std::string> {};

TEST_P(AnyNumbersInItsArchive, ReadRenderWithinTwentySecondsAndAQuarterGigabyteAndSaveAgain)
{
    const auto filterClass = MNFilterClass::named(GetParam());
    ASSERT_TRUE(filterClass) << GetParam() << " is a catalogue row the program does not hold";
    std::optional<platform::ValueData> bytes;
    {
        Canvas canvas({300, 200});
        auto filter = addedToRectangle(canvas, filterClass);
        ASSERT_TRUE(filter);
        bytes = archived(filter);
    }
    ASSERT_TRUE(bytes);
    auto table = archiveTable(*bytes);
    ASSERT_TRUE(table) << "the archive has a root object";
    const auto keys = numericKeys(*table);
    for (const auto& key : keys) {
        for (const auto& bad : badNumbers()) {
            SCOPED_TRACE(key + " " + bad.name);
            auto read = unarchived(withNumber(*table, key, bad.value), filterClass.name());
            if (!read)
                continue; // refusing the filter cleanly is an answer too
            Canvas canvas({200, 200});
            auto rect = canvas.place<MNRectObject>({{50, 50}, {100, 100}});
            Canvas::addFilter(rect, read);
            const long residentBefore = residentKilobytes("VmRSS:");
            resetPeakResident();
            const double start = processorSeconds();
            const platform::Image image = canvas.render(0, 1);
            const double seconds = processorSeconds() - start;
            const long grown = residentKilobytes("VmHWM:") - residentBefore;
            EXPECT_LT(seconds, kRenderSecondsAtMost) << "seconds of processor time";
            EXPECT_LT(grown, kRenderKilobytesAtMost) << "kilobytes taken while rendering";
            EXPECT_FALSE(image.isNull()) << "the canvas still draws";
            EXPECT_TRUE(archived(read)) << "saves again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFilterClass, AnyNumbersInItsArchive, testing::ValuesIn(catalogueClassNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
