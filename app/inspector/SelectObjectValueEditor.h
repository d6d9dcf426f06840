#pragma once

// Another object of the document, chosen in the floating object chooser: the object's name
// above a Choose button. The pick is written to the edited object only.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <memory>

class MNBaseObject;
class MNDocument;
class QLabel;
class QPushButton;
class SelectObjectWidget;

class SelectObjectValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kHeight = 48;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "SelectObject"; }
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }

    std::shared_ptr<MNDocument> document() const;
    std::shared_ptr<MNBaseObject> object() const;
    QLabel* objectNameLabel() const { return m_objectNameLabel; }
    QPushButton* selectButton() const { return m_selectButton; }
    const QString& objectName() const { return m_objectName; }
    // Opens the chooser attached to the Choose button; the chooser it opened.
    std::shared_ptr<SelectObjectWidget> selectButtonClicked();
    void selectObjectWidgetDidCommit(SelectObjectWidget& widget);

private:
    void updateNameLabel();

    QLabel* m_objectNameLabel = nullptr;
    QPushButton* m_selectButton = nullptr;
    QString m_objectName;
};
