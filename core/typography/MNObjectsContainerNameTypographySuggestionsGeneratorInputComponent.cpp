/*
 * Keeps an ordered list of letters and turns text into letters and back. forceSetCompleteString()
 * builds the list from a string, and stringOfTextLetterCharactersInRange() reads it out again. The
 * methods that set, add or remove letters create a ChangeAnnouncement before touching the list and
 * keep it until they return, so it spans the change. Methods taking a range cut it to the list
 * through clampedRange() first.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/paths_text/MNTextObjectSharedParts.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>

using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;

const platform::ClassInfo& Component::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Component>("MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent",
                                          platform::Object::classInfo())
            .property("letters",
                      [](const Component& c) {
                          // Callers get an array of their own, so altering it does not alter the
                          // component's list; the letters in it are shared.
                          platform::ValueArray letters;
                          letters.reserve(c.letters().size());
                          for (const auto& letter : c.letters())
                              letters.emplace_back(std::static_pointer_cast<platform::Object>(letter));
                          return letters;
                      })
            .property("completeStringOfTextLetterCharacters",
                      [](const Component& c) { return MNTextObjectSharedParts::utf8FromUTF16(c.completeStringOfTextLetterCharacters()); })
            .registerClass();
    return info;
}

std::shared_ptr<Component> Component::createWithInput(const std::shared_ptr<Input>& input)
{
    auto made = std::make_shared<Component>();
    made->initWithInput(input);
    return made;
}

void Component::initWithInput(const std::shared_ptr<Input>& input)
{
    m_input = input;
    m_letters.clear();
}

std::shared_ptr<platform::Object> Component::copy() const
{
    // The copy has its own letters, each bound to it, but no input; the caller sets that, as the
    // input's own copy() does. A letter that cannot be copied is dropped, so the copy may be
    // shorter.
    auto made = std::make_shared<Component>();
    LetterList copies;
    copies.reserve(m_letters.size());
    for (const auto& letter : m_letters) {
        auto copied = platform::copyAs<BaseLetter>(letter);
        if (!copied)
            continue;
        copied->setComponent(made);
        copies.push_back(std::move(copied));
    }
    made->setLetters(copies);
    return made;
}

void Component::teardown()
{
    // The list is taken out first, so code reached from a letter's teardown sees an empty
    // component and cannot disturb this loop.
    LetterList letters = std::move(m_letters);
    m_letters.clear();
    m_input.reset();
    for (const auto& letter : letters)
        letter->teardown();
    platform::Object::teardown();
}

std::pair<std::size_t, std::size_t> Component::clampedRange(MNTypographyLetterRange range) const
{
    const auto count = static_cast<std::int64_t>(m_letters.size());
    // With 5 letters, location 3 and length 10 give 3 to 5, and location 9 gives the empty range 5
    // to 5. A length of zero or less is empty at the clamped location. Begin never exceeds the
    // count, which the second clamp needs for its bounds.
    const std::int64_t begin = std::clamp<std::int64_t>(range.location, 0, count);
    const std::int64_t end = range.length <= 0 ? begin : std::clamp<std::int64_t>(range.end(), begin, count);
    return {std::size_t(begin), std::size_t(end)};
}

void Component::setLetters(const LetterList& letters)
{
    platform::ChangeAnnouncement announce(this, "letters");
    // Takes the pointers as they are: old letters are not torn down and new ones are not bound to
    // this component. The list must hold no null, since other methods use each letter without a
    // check.
    m_letters = letters;
}

void Component::addLetter(const LetterPointer& letter)
{
    if (!letter)
        return;
    platform::ChangeAnnouncement announce(this, "letters");
    m_letters.push_back(letter);
}

void Component::addLetterAtIndex(const LetterPointer& letter, std::int64_t index)
{
    if (!letter)
        return;
    // An index below 0 inserts at the front and one past the end appends.
    const auto at = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(m_letters.size()));
    platform::ChangeAnnouncement announce(this, "letters");
    m_letters.insert(m_letters.begin() + at, letter);
}

void Component::removeLetter(const LetterPointer& letter)
{
    platform::ChangeAnnouncement announce(this, "letters");
    // Compares pointers, not identifiers, so an equal copy of a letter is not removed.
    std::erase(m_letters, letter);
}

void Component::removeLettersInRange(MNTypographyLetterRange range)
{
    // The removed letters are not torn down, unlike in removeAllLetters(), so a caller still
    // holding them can go on using them.
    const auto [begin, end] = clampedRange(range);
    platform::ChangeAnnouncement announce(this, "letters");
    m_letters.erase(m_letters.begin() + std::ptrdiff_t(begin), m_letters.begin() + std::ptrdiff_t(end));
}

void Component::removeAllLetters()
{
    platform::ChangeAnnouncement announce(this, "letters");
    // Letters are torn down while still in the list, so whoever shares one of them is left with a
    // torn-down letter.
    for (const auto& letter : m_letters)
        letter->teardown();
    m_letters.clear();
}

void Component::forceSetCompleteString(std::u16string_view string)
{
    removeAllLetters();
    auto self = std::static_pointer_cast<Component>(shared_from_this());
    // Makes one letter for each UTF-16 unit, and only the plain space becomes a separator: "A B"
    // gives text, separator, text, while a tab becomes a text letter. Each addLetter() announces
    // its own change.
    for (const char16_t unit : string) {
        if (unit == u' ')
            addLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter::createWithComponent(self));
        else
            addLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter::createWithComponentAndLetter(self, unit));
    }
}

bool Component::replaceLetterWithSameIdentifierWithLetter(const LetterPointer& letter)
{
    if (!letter)
        return false;
    for (auto& found : m_letters) {
        if (found->identifier() != letter->identifier())
            continue;
        // Carries the earliest original along: when A is replaced by B and B by C, C records A.
        // This must come before the assignment below, because found refers to the slot and would
        // then already be the new letter.
        letter->setOriginalLetterIfLetterHasBeenReplaced(found->originalLetterIfLetterHasBeenReplaced()
                                                             ? found->originalLetterIfLetterHasBeenReplaced()
                                                             : found);
        found = letter;
        return true;
    }
    return false;
}

void Component::trimWhitespaces()
{
    // Only the ends are trimmed: " A B " becomes "A B", with the inner separator kept.
    while (!m_letters.empty() && m_letters.front()->isSeparatorLetter())
        m_letters.erase(m_letters.begin());
    while (!m_letters.empty() && m_letters.back()->isSeparatorLetter())
        m_letters.pop_back();
}

void Component::convertToUppercase()
{
    for (const auto& letter : m_letters)
        letter->convertToUppercase();
}

void Component::convertToLowercase()
{
    for (const auto& letter : m_letters)
        letter->convertToLowercase();
}

Component::LetterList Component::lettersWithCharactersInSet(std::u16string_view characters) const
{
    LetterList found;
    for (const auto& letter : m_letters) {
        // The match may be made on a letter's text original, but the result holds the letter now
        // in the list. Repeated characters each give an entry, in list order.
        const auto* text = letter->textLetterOrTextOriginal();
        if (text && characters.find(text->letter()) != std::u16string_view::npos)
            found.push_back(letter);
    }
    return found;
}

std::u16string Component::stringOfTextLetterCharactersInRange(MNTypographyLetterRange range) const
{
    const auto [begin, end] = clampedRange(range);
    std::u16string string;
    string.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const auto& letter = m_letters[i];
        // A letter that is neither text nor separator adds nothing, so the string can be shorter
        // than the range and its positions need not match letter indexes.
        if (const auto* text = letter->asTextLetter())
            string.push_back(text->letter());
        else if (letter->isSeparatorLetter())
            string.push_back(u' ');
    }
    return string;
}

std::u16string Component::completeStringOfTextLetterCharacters() const
{
    return stringOfTextLetterCharactersInRange({0, static_cast<std::int64_t>(m_letters.size())});
}
