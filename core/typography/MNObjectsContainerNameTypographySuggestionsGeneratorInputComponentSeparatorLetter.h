#pragma once

// A space between words of a typography input: it advances the pen by `widthFactor` times the
// width of one space of the font the layout uses.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter
    : public MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter>
    createWithComponent(const std::shared_ptr<Component>& component);

    void initWithComponent(const std::shared_ptr<Component>& component) override;
    bool isSeparatorLetter() const override { return true; }

    double widthFactor() const { return m_widthFactor; }
    void setWidthFactor(double factor) { m_widthFactor = factor; }

protected:
    LetterPointer newLetterOfSameClass() const override;
    void copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const override;

private:
    double m_widthFactor = 1.0;
};
