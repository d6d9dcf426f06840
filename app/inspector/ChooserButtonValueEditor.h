#pragma once

// The shape the object and canvas choosers share: the chosen thing's name above a button that
// opens a floating chooser. Subclasses name the button, the chosen thing and what a click does.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include <string>

class QLabel;
class QPushButton;

class ChooserButtonValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kHeight = 48;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }

    QLabel* objectNameLabel() const { return m_objectNameLabel; }
    QPushButton* selectButton() const { return m_selectButton; }
    const QString& objectName() const { return m_objectName; }

protected:
    // The localisation key of the button's title, and the text naming the current value.
    virtual std::string selectButtonTitleKey() const = 0;
    virtual std::string nameOfCurrentValue() const = 0;
    virtual void selectButtonWasClicked() = 0;
    static std::string coreString(const std::string& key);

private:
    void updateNameLabel();

    QLabel* m_objectNameLabel = nullptr;
    QPushButton* m_selectButton = nullptr;
    QString m_objectName;
};
