#pragma once

// Named palettes around one colour: colour-wheel harmonies (complementary, split complementary,
// triadic, tetradic, square), narrow and wide hue ranges, fixed tone ranges, pastel and light
// variants, a brightness ramp and a saturation ramp. Which palettes exist depends on the
// colour's saturation, value and alpha. Generation is synchronous, on the main thread, every
// time a colour is set.
//
// A palette keeps its result object while it keeps being produced: regeneration refills the same
// object, and the delegate hears only of changes of the list of result objects (a palette came,
// went or moved). Callers that set a new colour read `results()` again themselves.

#include "platform/foundation/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MNColor;
class MNColorsContainer;
class MNAlternateColorSuggestionsGenerator;

class MNAlternateColorSuggestionsGeneratorDelegate {
public:
    virtual ~MNAlternateColorSuggestionsGeneratorDelegate() = default;
    virtual void alternateColorSuggestionsGeneratorDidUpdateResults(
        const std::shared_ptr<MNAlternateColorSuggestionsGenerator>& generator) = 0;
};

// One palette: its stable identifier, its localised title and its colours (free colours of no
// palette).
class MNAlternateColorSuggestionsGeneratorResult : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult> create(
        const std::shared_ptr<MNAlternateColorSuggestionsGenerator>& generator, const std::string& identifier);
    void initWithAlternateColorSuggestionsGeneratorAndIdentifier(
        const std::shared_ptr<MNAlternateColorSuggestionsGenerator>& generator, const std::string& identifier);
    ~MNAlternateColorSuggestionsGeneratorResult() override;
    void teardown() override;

    std::shared_ptr<MNAlternateColorSuggestionsGenerator> alternateColorSuggestionsGenerator() const
    {
        return m_alternateColorSuggestionsGenerator.lock();
    }
    const std::string& identifier() const { return m_identifier; }
    const std::string& name() const { return m_name; }
    void setName(const std::string& name);
    const std::vector<std::shared_ptr<MNColor>>& colors() const { return m_colors; }
    void setColors(const std::vector<std::shared_ptr<MNColor>>& colors);

private:
    std::weak_ptr<MNAlternateColorSuggestionsGenerator> m_alternateColorSuggestionsGenerator;
    std::string m_identifier;
    std::string m_name;
    std::vector<std::shared_ptr<MNColor>> m_colors;
};

class MNAlternateColorSuggestionsGenerator : public platform::Object {
public:
    using ResultList = std::vector<std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The identifiers in generation order (the order of a full list of results).
    static const std::vector<std::string>& paletteIdentifiers();
    // "_MNAlternateColorSuggestionsGenerator_" and the identifier, from the core "Localizable" table.
    static std::string localizedTitleForIdentifier(const std::string& identifier);

    static std::shared_ptr<MNAlternateColorSuggestionsGenerator> create(
        const std::shared_ptr<MNAlternateColorSuggestionsGeneratorDelegate>& delegate);
    void initWithDelegate(const std::shared_ptr<MNAlternateColorSuggestionsGeneratorDelegate>& delegate);
    ~MNAlternateColorSuggestionsGenerator() override;
    void teardown() override;

    // Keeps the container and a copy of the colour, then regenerates; nothing happens when both
    // are the very objects already held. Components outside 0 ... 1 are limited to it, a NaN
    // counts as 0.
    void setColorAndColorsContainer(const std::shared_ptr<MNColor>& color,
                                    const std::shared_ptr<MNColorsContainer>& colorsContainer);
    const std::shared_ptr<MNColor>& color() const { return m_color; }
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    const ResultList& results() const { return m_results; }

    std::shared_ptr<MNAlternateColorSuggestionsGeneratorDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNAlternateColorSuggestionsGeneratorDelegate>& delegate) { m_delegate = delegate; }

    // YES when the colour's alpha is at least 0.1 (a colour of alpha exactly 0.1 still gets no
    // palette: every palette needs more).
    static bool canGenerateAnySuggestionsForColor(const std::shared_ptr<MNColor>& color);

    // The bookkeeping regeneration works through.
    void addResult(const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result);
    void removeResult(const std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>& result);
    std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult> findResultForIdentifier(const std::string& identifier) const;
    std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult> findOrCreateResultForIdentifier(const std::string& identifier);

    void regenerateResults();

private:
    std::shared_ptr<MNColor> m_color;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::weak_ptr<MNAlternateColorSuggestionsGeneratorDelegate> m_delegate;
    ResultList m_results;
    std::map<std::string, std::shared_ptr<MNAlternateColorSuggestionsGeneratorResult>> m_identifierToResultMap;
};
