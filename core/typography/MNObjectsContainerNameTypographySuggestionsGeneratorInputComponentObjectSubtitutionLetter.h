#pragma once

// A letter drawn as a canvas object (a clipart shape, a stencilled or specially styled glyph),
// with the space it takes before and after itself on the line and the height of its rectangle's
// bottom edge above the text baseline. (The class name is spelled "Subtitution".)

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter
    : public MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new letter of the component standing for the object (owned by the letter from now on).
    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter>
    createWithComponentAndSubstituteObject(const std::shared_ptr<Component>& component,
                                           const std::shared_ptr<MNBaseObject>& object);

    void teardown() override;
    bool isObjectSubstitutionLetter() const override { return true; }
    // The substitute object itself: callers copy it before they place it.
    std::shared_ptr<MNBaseObject> objectToUseAsSubstitutionWithAdditionalLetterInformation(
        const std::shared_ptr<AdditionalLetterInformation>& information) const override;

    const std::shared_ptr<MNBaseObject>& substituteObject() const { return m_substituteObject; }
    void setSubstituteObject(const std::shared_ptr<MNBaseObject>& object) { m_substituteObject = object; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin) { m_leftMargin = margin; }
    double rightMargin() const { return m_rightMargin; }
    void setRightMargin(double margin) { m_rightMargin = margin; }
    double yBaselineTranslation() const { return m_yBaselineTranslation; }
    void setYBaselineTranslation(double translation) { m_yBaselineTranslation = translation; }

protected:
    LetterPointer newLetterOfSameClass() const override;
    // The copy takes a copy of the substitute object.
    void copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const override;

private:
    std::shared_ptr<MNBaseObject> m_substituteObject;
    double m_leftMargin = 0;
    double m_rightMargin = 0;
    double m_yBaselineTranslation = 0;
};
