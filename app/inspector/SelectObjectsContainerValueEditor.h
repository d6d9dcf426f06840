#pragma once

// A canvas of the document, chosen in the floating canvas chooser: the canvas's title above a
// Select button. Every click in the chooser writes the chosen canvas (none for the "None"
// item) to the edited object only.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <memory>

class MNDocument;
class MNObjectsContainer;
class QLabel;
class QPushButton;
class SelectObjectsContainerWidget;

class SelectObjectsContainerValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kHeight = 48;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "SelectObjectsContainer"; }
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }

    std::shared_ptr<MNDocument> document() const;
    std::shared_ptr<MNObjectsContainer> objectsContainer() const;
    QLabel* objectNameLabel() const { return m_objectNameLabel; }
    QPushButton* selectButton() const { return m_selectButton; }
    const QString& objectName() const { return m_objectName; }
    // Opens the chooser attached to the Select button; the chooser it opened.
    std::shared_ptr<SelectObjectsContainerWidget> selectButtonClicked();
    void selectObjectsContainerWidgetDidChange(SelectObjectsContainerWidget& widget);

private:
    void updateNameLabel();

    QLabel* m_objectNameLabel = nullptr;
    QPushButton* m_selectButton = nullptr;
    QString m_objectName;
};
