/*
 * Pairs an input letter with an optional font, both set by the factory and released again by
 * teardown.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "platform/foundation/ClassBuilder.h"

using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

const platform::ClassInfo& Information::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Information>("MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation",
                                            platform::Object::classInfo())
            .property("letter", &Information::letter)
            .registerClass();
    return info;
}

// The initializer takes the letter alone, so the font is stored separately afterwards. An empty
// optional is accepted and means that no font is recorded.
std::shared_ptr<Information> Information::createWithLetterAndPlatformFont(const LetterPointer& letter,
                                                                          const std::optional<platform::Font>& font)
{
    auto made = std::make_shared<Information>();
    made->initWithLetter(letter);
    made->m_platformFont = font;
    return made;
}

// Releases this object's share of the letter and empties the font before the base class finishes;
// other holders of the letter keep it.
void Information::teardown()
{
    m_letter.reset();
    m_platformFont.reset();
    platform::Object::teardown();
}
