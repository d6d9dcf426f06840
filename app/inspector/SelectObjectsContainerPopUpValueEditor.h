#pragma once

// A canvas of the document, chosen from a pop-up: "None", then every canvas by its title. The
// chosen item gets its thumbnail at once, the others just before the menu opens; a canvas
// that renders to nothing keeps trying each time the menu opens. The choice is written to the
// edited object only.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <memory>
#include <vector>

class MNDocument;
class MNObjectsContainer;
class PropertyEditorViewPopUpButton;

class SelectObjectsContainerPopUpValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 40;
    // Thumbnails are rendered at most this many points square and shown at half that size.
    static constexpr double kThumbnailSize = 34;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "SelectObjectsContainerPopup"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    std::shared_ptr<MNDocument> document() const;
    PropertyEditorViewPopUpButton* popUpButton() const { return m_popUpButton; }
    // The canvas of each item (none for the none item and the separator).
    const std::vector<std::shared_ptr<MNObjectsContainer>>& itemObjectsContainers() const { return m_items; }
    bool itemHasThumbnail(int index) const;
    void popupWillOpen();
    void popUpChanged();

private:
    void giveThumbnailToItem(int index);

    PropertyEditorViewPopUpButton* m_popUpButton = nullptr;
    std::vector<std::shared_ptr<MNObjectsContainer>> m_items;
    std::vector<bool> m_hasThumbnail;
};
