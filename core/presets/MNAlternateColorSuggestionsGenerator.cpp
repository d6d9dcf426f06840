/*
 * Derives palettes of suggested colours from one source colour. Setting the colour stores a
 * limited copy and runs regenerateResults, which converts it to HSV, walks a fixed table of
 * palettes, skips those whose condition turns the colour down and fills one result object for each
 * of the others. Results sit in an ordered list and in a map by identifier; addResult and
 * removeResult update both, and a result is reused while its palette still applies. The delegate
 * is called when the list changes, whereas new colours in a kept result are announced by that
 * result.
 */
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"

#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// Documents and palettes may hold anything: a component outside 0 ... 1 is limited to it and a
// NaN counts as 0, before any palette is computed from it.
double sanitized(double component)
{
    // Written as a negated comparison because a NaN compares false with everything: `component <=
    // 0.0` would let it through.
    if (!(component > 0.0))
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

using ColorList = std::vector<std::shared_ptr<MNColor>>;

// The source colour as conditions and palettes see it, filled once per run in regenerateResults.
// The hue counts in turns, so 0.5 is the opposite side of the circle and 0.25 a right angle.
struct HSVA {
    double h = 0, s = 0, v = 0, a = 0;
};

// A copy of the colour moved around the hue circle and in value (the hue wraps).
std::shared_ptr<MNColor> shifted(const std::shared_ptr<MNColor>& color, double hue, double value)
{
    auto copy = platform::copyAs<MNColor>(color);
    copy->shiftHueAndSaturationAndValueFromColorHandle(float(hue), 0.0f, float(value), nullptr);
    return copy;
}

// A copy of the colour set to the four components (the hue wraps, the value is limited).
std::shared_ptr<MNColor> withHSVA(const std::shared_ptr<MNColor>& color, double h, double s, double v, double a)
{
    auto copy = platform::copyAs<MNColor>(color);
    copy->setHueAndSaturationAndValueAndAlphaFromColorHandle(float(h), float(s), float(v), float(a), nullptr);
    return copy;
}

// The colour itself, then its hue turned by each offset.
ColorList harmony(const std::shared_ptr<MNColor>& color, std::initializer_list<double> offsets)
{
    // The first entry is the passed colour object itself, not a copy. In a result it is therefore
    // the generator's own m_color, and changing it in place would change both.
    ColorList colors{color};
    for (double offset : offsets)
        colors.push_back(shifted(color, offset, 0.0));
    return colors;
}

// Hues h + step x k for k from `first` to `last` with the given saturation, value and alpha.
ColorList hueRange(const std::shared_ptr<MNColor>& color, double h, double step, int first, int last, double s,
                   double v, double a)
{
    // Both ends are included: -5 to 5 gives eleven colours, -5 to 4 gives ten, and k = 0 is the
    // source hue. With h = 0.1 and a step of 0.05, k = -5 asks for -0.15, which wraps to 0.85.
    ColorList colors;
    for (int k = first; k <= last; ++k)
        colors.push_back(withHSVA(color, h + step * k, s, v, a));
    return colors;
}

// One row of the table. The identifier is the key in the generator's map and the end of the
// title's localisation key; `colors` runs only after `condition` has accepted the same HSVA.
struct Palette {
    const char* identifier;
    std::function<bool(const HSVA&)> condition;
    std::function<ColorList(const std::shared_ptr<MNColor>&, const HSVA&)> colors;
};

// Greyish, very dark and nearly transparent colours are turned down, since turning the hue of a
// grey leaves the same grey. The comparisons are strict: a saturation of exactly 0.1 fails.
bool harmonyCondition(const HSVA& c)
{
    return c.s > 0.1 && c.v > 0.1 && c.a > 0.1;
}

bool hueCondition(const HSVA& c)
{
    return c.a > 0.1 && c.v > 0.2 && c.s > 0.2;
}

// The value is not tested because tones() replaces it with a fixed one.
bool toneCondition(const HSVA& c)
{
    return c.a > 0.1 && c.s > 0.3;
}

// Ten hues from h - 0.075 to h + 0.06 at half saturation. Of the source only the hue and the alpha
// remain; the three tone palettes differ just in `value`.
ColorList tones(const std::shared_ptr<MNColor>& color, const HSVA& c, double value)
{
    return hueRange(color, c.h, 0.015, -5, 4, 0.5, value, c.a);
}

// The table, top to bottom: generation order and the order of the results.
const std::vector<Palette>& palettes()
{
    static const std::vector<Palette> table = {
        {"ComplementaryColor", harmonyCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             // The source, then its opposite hue at several values. A 0.3 step is added only if
             // the 0.15 step on that side stops short of the limit: at v = 0.9 the lighter 0.15
             // step already passes 1, so 0.3 is left out and the list holds five colours.
             ColorList colors{color};
             if (c.v > 0.15)
                 colors.push_back(shifted(color, 0.5, -0.3));
             if (c.v > 0)
                 colors.push_back(shifted(color, 0.5, -0.15));
             colors.push_back(shifted(color, 0.5, 0.0));
             if (c.v < 1)
                 colors.push_back(shifted(color, 0.5, 0.15));
             if (c.v < 0.85)
                 colors.push_back(shifted(color, 0.5, 0.3));
             return colors;
         }},
        {"SplitComplementaryColor", harmonyCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA&) {
             // In degrees these are 150, 165, 195 and 210: two hues on each side of the complement
             // at 180, which is itself left out.
             return harmony(color, {5.0 / 12.0, 11.0 / 24.0, 13.0 / 24.0, 7.0 / 12.0});
         }},
        {"TriadicColor", harmonyCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA&) { return harmony(color, {0.33, 0.66}); }},
        {"TetradicColor", harmonyCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA&) {
             return harmony(color, {1.0 / 6.0, 1.0 / 3.0, 2.0 / 3.0});
         }},
        {"SquareColor", harmonyCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA&) { return harmony(color, {0.25, 0.5, 0.75}); }},
        {"LightHue", hueCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             // Reaches 0.05 of a turn, or 18 degrees, to either side; StrongHue below uses the
             // same count with five times the step and reaches 90 degrees.
             return hueRange(color, c.h, 0.01, -5, 5, c.s, c.v, c.a);
         }},
        {"StrongHue", hueCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             return hueRange(color, c.h, 0.05, -5, 5, c.s, c.v, c.a);
         }},
        {"LowMidTones", toneCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) { return tones(color, c, 0.2); }},
        {"MidTones", toneCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) { return tones(color, c, 0.4); }},
        {"HighMidTones", toneCondition,
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) { return tones(color, c, 0.6); }},
        {"Pastel", [](const HSVA& c) { return c.a > 0.1 && c.v > 0.2 && c.s > 0.7; },
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             // Saturation and value are fixed, so sources that differ only in those two give the
             // same pastels, provided the condition accepts them.
             return hueRange(color, c.h, 0.01, -5, 4, 0.3, 1.0, c.a);
         }},
        {"Light", [](const HSVA& c) { return c.a > 0.1 && c.s > 0.2; },
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             return hueRange(color, c.h, 0.015, -5, 4, 0.15, 1.0, c.a);
         }},
        {"Brightness", [](const HSVA& c) { return c.a > 0.1; },
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             // A ramp from black to the pure hue, then on to white: first the value rises to 1 at
             // the source's saturation, then the saturation falls to 0 at full value. With s = 0.5
             // the second part uses 0.4, 0.3, 0.2, 0.1 and 0. At s of 0.05 or less it is skipped,
             // as its colours would hardly differ from the last one of the first part.
             ColorList colors;
             for (double value : {0.0, 0.25, 0.5, 0.75, 1.0})
                 colors.push_back(withHSVA(color, c.h, c.s, value, c.a));
             if (c.s > 0.05)
                 for (double factor : {0.8, 0.6, 0.4, 0.2, 0.0})
                     colors.push_back(withHSVA(color, c.h, factor * c.s, 1.0, c.a));
             return colors;
         }},
        {"Saturation", [](const HSVA& c) { return c.a > 0.1 && c.s > 0.1 && c.v > 0.1; },
         [](const std::shared_ptr<MNColor>& color, const HSVA& c) {
             // Ten saturations from 0 to 0.9, independent of the source's own, at its hue and
             // value.
             ColorList colors;
             for (int step = 0; step < 10; ++step)
                 colors.push_back(withHSVA(color, c.h, 0.1 * step, c.v, c.a));
             return colors;
         }},
    };
    return table;
}

} // namespace

// --- Result --------------------------------------------------------------------------------------

const platform::ClassInfo& MNAlternateColorSuggestionsGeneratorResult::classInfo()
{
    // Registration runs once, on the first call. By name, "identifier" and "colors" can be read
    // but not set; "name" has a setter.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNAlternateColorSuggestionsGeneratorResult>("MNAlternateColorSuggestionsGeneratorResult",
                                                                           Object::classInfo())
            .property("identifier", &MNAlternateColorSuggestionsGeneratorResult::identifier)
            .property("name", &MNAlternateColorSuggestionsGeneratorResult::name,
                      &MNAlternateColorSuggestionsGeneratorResult::setName)
            .valueProperty("colors", platform::Value::Kind::Array,
                           [](const MNAlternateColorSuggestionsGeneratorResult& result) {
                               platform::ValueArray colors;
                               for (const auto& color : result.colors())
                                   colors.emplace_back(std::static_pointer_cast<platform::Object>(color));
                               return platform::Value(std::move(colors));
                           })
            .registerClass();
    return info;
}

std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult> MNAlternateColorSuggestionsGeneratorResult::create(
    const std::shared_ptr<MNAlternateColorSuggestionsGenerator>& generator, const std::string& identifier)
{
    auto result = std::make_shared<MNAlternateColorSuggestionsGeneratorResult>();
    result->initWithAlternateColorSuggestionsGeneratorAndIdentifier(generator, identifier);
    return result;
}

void MNAlternateColorSuggestionsGeneratorResult::initWithAlternateColorSuggestionsGeneratorAndIdentifier(
    const std::shared_ptr<MNAlternateColorSuggestionsGenerator>& generator, const std::string& identifier)
{
    m_alternateColorSuggestionsGenerator = generator;
    m_identifier = identifier;
}

MNAlternateColorSuggestionsGeneratorResult::~MNAlternateColorSuggestionsGeneratorResult()
{
    m_colors.clear();
}

void MNAlternateColorSuggestionsGeneratorResult::teardown()
{
    // The members are cleared directly and not through the setters, so these steps announce no
    // change of name or colours.
    m_identifier.clear();
    m_name.clear();
    m_colors.clear();
    m_alternateColorSuggestionsGenerator.reset();
    Object::teardown();
}

void MNAlternateColorSuggestionsGeneratorResult::setName(const std::string& name)
{
    if (name == m_name)
        return;
    // Declared before the store and destroyed after it, so the announcement spans the change. The
    // test above keeps an unchanged name from being announced.
    platform::ChangeAnnouncement announce(this, "name");
    m_name = name;
}

void MNAlternateColorSuggestionsGeneratorResult::setColors(const std::vector<std::shared_ptr<MNColor>>& colors)
{
    // There is no equality test as in setName: each regeneration makes new colour copies, so the
    // pointers would differ even for equal colours.
    platform::ChangeAnnouncement announce(this, "colors");
    m_colors = colors;
}

// --- Generator -----------------------------------------------------------------------------------

const platform::ClassInfo& MNAlternateColorSuggestionsGenerator::classInfo()
{
    // Both properties are read-only by name; they are set together through
    // setColorAndColorsContainer, so that one regeneration covers both.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNAlternateColorSuggestionsGenerator>("MNAlternateColorSuggestionsGenerator",
                                                                     Object::classInfo())
            .property("color", &MNAlternateColorSuggestionsGenerator::color)
            .property("colorsContainer", &MNAlternateColorSuggestionsGenerator::colorsContainer)
            .registerClass();
    return info;
}

// Read from the table once, so identifiers and order follow it without a second list to maintain.
// It names the whole table, including palettes that the current colour rules out.
const std::vector<std::string>& MNAlternateColorSuggestionsGenerator::paletteIdentifiers()
{
    static const std::vector<std::string> identifiers = [] {
        std::vector<std::string> names;
        for (const auto& palette : palettes())
            names.emplace_back(palette.identifier);
        return names;
    }();
    return identifiers;
}

// "TriadicColor" is looked up as "_MNAlternateColorSuggestionsGenerator_TriadicColor". Without the
// "core" bundle the key itself serves as the title.
std::string MNAlternateColorSuggestionsGenerator::localizedTitleForIdentifier(const std::string& identifier)
{
    const std::string key = "_MNAlternateColorSuggestionsGenerator_" + identifier;
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

std::shared_ptr<MNAlternateColorSuggestionsGenerator> MNAlternateColorSuggestionsGenerator::create(
    const std::shared_ptr<MNAlternateColorSuggestionsGeneratorDelegate>& delegate)
{
    auto generator = std::make_shared<MNAlternateColorSuggestionsGenerator>();
    generator->initWithDelegate(delegate);
    return generator;
}

void MNAlternateColorSuggestionsGenerator::initWithDelegate(
    const std::shared_ptr<MNAlternateColorSuggestionsGeneratorDelegate>& delegate)
{
    m_delegate = delegate;
}

MNAlternateColorSuggestionsGenerator::~MNAlternateColorSuggestionsGenerator()
{
    // Results may be held elsewhere and outlive the generator, so they are emptied here. After
    // teardown() the list is already empty and the loop does nothing.
    for (const auto& result : m_results)
        result->teardown();
}

void MNAlternateColorSuggestionsGenerator::teardown()
{
    // The results are torn down while the list still holds them, and the delegate is not told that
    // they are gone.
    for (const auto& result : m_results)
        result->teardown();
    m_results.clear();
    m_identifierToResultMap.clear();
    m_color.reset();
    m_colorsContainer.reset();
    m_delegate.reset();
    Object::teardown();
}

bool MNAlternateColorSuggestionsGenerator::canGenerateAnySuggestionsForColor(const std::shared_ptr<MNColor>& color)
{
    // Uses the same limiting as generation, so a NaN alpha counts as 0 and gives false. A null
    // colour gives false as well.
    return color && sanitized(color->a()) >= 0.1;
}

void MNAlternateColorSuggestionsGenerator::setColorAndColorsContainer(const std::shared_ptr<MNColor>& color,
                                                                      const std::shared_ptr<MNColorsContainer>& colorsContainer)
{
    // Compares pointers, and m_color is the generator's own copy. Passing the caller's colour a
    // second time therefore copies it afresh and regenerates, which picks up edits made to it in
    // between.
    if (color == m_color && colorsContainer == m_colorsContainer)
        return;
    m_colorsContainer = colorsContainer;
    if (color != m_color) {
        // With a copy, limiting the components below leaves the caller's colour untouched, and its
        // later edits do not reach the results until it is set again.
        m_color = color ? platform::copyAs<MNColor>(color) : nullptr;
        if (m_color) {
            // Plain stores: the copy is a free colour, nobody hears of it.
            m_color->setR(sanitized(m_color->r()));
            m_color->setG(sanitized(m_color->g()));
            m_color->setB(sanitized(m_color->b()));
            m_color->setA(sanitized(m_color->a()));
        }
    }
    // Also runs when just the colours container has changed, and for a null colour, which empties
    // the list.
    regenerateResults();
}

void MNAlternateColorSuggestionsGenerator::addResult(const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result)
{
    if (!result)
        return;
    // A result already in the list moves to the end instead of appearing twice. This restores
    // table order during a run: starting from [A, C] and adding A, B and C in turn gives [C, A],
    // [C, A, B] and then [A, B, C].
    m_results.erase(std::remove(m_results.begin(), m_results.end(), result), m_results.end());
    m_results.push_back(result);
    m_identifierToResultMap[result->identifier()] = result;
}

void MNAlternateColorSuggestionsGenerator::removeResult(const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result)
{
    if (!result)
        return;
    m_results.erase(std::remove(m_results.begin(), m_results.end(), result), m_results.end());
    const auto found = m_identifierToResultMap.find(result->identifier());
    // The entry goes only if it still points to this result; another one stored since under the
    // same identifier stays findable.
    if (found != m_identifierToResultMap.end() && found->second == result)
        m_identifierToResultMap.erase(found);
}

std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>
MNAlternateColorSuggestionsGenerator::findResultForIdentifier(const std::string& identifier) const
{
    const auto found = m_identifierToResultMap.find(identifier);
    return found == m_identifierToResultMap.end() ? nullptr : found->second;
}

std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>
MNAlternateColorSuggestionsGenerator::findOrCreateResultForIdentifier(const std::string& identifier)
{
    auto result = findResultForIdentifier(identifier);
    if (!result)
        result = MNAlternateColorSuggestionsGeneratorResult::create(
            std::static_pointer_cast<MNAlternateColorSuggestionsGenerator>(shared_from_this()), identifier);
    // Called for a found result too, since addResult is what moves it to its place in the new
    // order.
    addResult(result);
    return result;
}

void MNAlternateColorSuggestionsGenerator::regenerateResults()
{
    // Raw pointers are enough here: they serve for identity tests, and m_results keeps the objects
    // alive during the run.
    std::set<MNAlternateColorSuggestionsGeneratorResult*> used;
    // Kept for the comparison at the end; it also keeps dropped results alive until then.
    const ResultList before = m_results;
    if (m_color) {
        HSVA c;
        convertRGBtoHSV(m_color->r(), m_color->g(), m_color->b(), &c.h, &c.s, &c.v);
        c.a = m_color->a();
        for (const auto& palette : palettes()) {
            if (!palette.condition(c))
                continue;
            auto result = findOrCreateResultForIdentifier(palette.identifier);
            used.insert(result.get());
            // A reused result gets its colours replaced in place, so whoever holds the object sees
            // the new palette without fetching it again.
            result->setColors(palette.colors(m_color, c));
            result->setName(localizedTitleForIdentifier(palette.identifier));
        }
    }
    // The loop runs over a copy because removeResult erases from m_results, which would invalidate
    // its iterators. Without a colour `used` is empty, so each result is removed.
    const ResultList current = m_results;
    for (const auto& result : current)
        if (!used.count(result.get()))
            removeResult(result);
    // Compares the result pointers and their order, not the colours. The call comes last, when
    // stale results are gone and the list is complete, so the delegate can read it at once.
    if (before != m_results)
        if (const auto listener = delegate())
            listener->alternateColorSuggestionsGeneratorDidUpdateResults(
                std::static_pointer_cast<MNAlternateColorSuggestionsGenerator>(shared_from_this()));
}
