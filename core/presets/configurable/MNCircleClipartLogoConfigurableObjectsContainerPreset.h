#pragma once

// The circle logo: a clipart inside a ring of text. The logo text is the preset's own keyed
// property `text`, read once from the document's "Text" when the file has been read, and written
// into both "Text" and "SubText" at every regeneration (after the standard editors' values), so
// the two always show the same words. Its clipart slot reshapes "Clipart" and then "SubClipart".
// Points: the standard editors' ("Background", "Logo"), then "Text" and "Clipart" at their
// objects' centres.

#include "core/presets/configurable/MNBaseFileConfigurableObjectsContainerPreset.h"

class MNCircleClipartLogoConfigurableObjectsContainerPreset final : public MNBaseFileConfigurableObjectsContainerPreset {
public:
    static constexpr const char* kTextPointIdentifier = "Text";
    static constexpr const char* kClipartPointIdentifier = "Clipart";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static const MNConfigurablePresetTable& table();
    const MNConfigurablePresetTable* presetTable() const override { return &table(); }

    const std::string& text() const { return m_text; }
    // Announced, so the change report regenerates the document.
    void setText(std::string text);

    PointOfInterestList pointsOfInterest() override;
    platform::ValueArray propertyEditDictionariesForPointOfInterest(const PointOfInterestPointer& point) override;

protected:
    void objectsContainerHasBeenLoadedFromFile() override;
    void generateObjectsInDocument(const std::shared_ptr<MNDocument>& document) override;

private:
    std::string m_text;
};
