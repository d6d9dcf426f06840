#pragma once

// A reference to another object that is not changed here (an instance's original): its name,
// and a button that selects it on the canvas.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include "platform/foundation/ObserverToken.h"

class MNBaseObject;
class QLabel;
class QToolButton;

class ObjectRelationValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kHeight = 24;

    void initWithPropertyEditorViewAndValueDescription(PropertyEditorView* view,
                                                       const platform::ValueDictionary& description) override;
    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void teardown() override;
    std::string type() const override { return "ObjectRelation"; }
    std::int64_t requiredHeightForWidth(double) const override { return kHeight; }

    std::shared_ptr<MNBaseObject> baseObject() const;
    QLabel* objectNameLabel() const { return m_objectNameLabel; }
    QToolButton* revealButton() const { return m_revealButton; }
    // The full name shown (the label may elide it).
    const QString& objectName() const { return m_objectName; }
    // Asks the object's canvas view to select it.
    void revealButtonClicked();
    // The reveal image follows the general tint.
    void appearanceChanged();

private:
    void updateNameLabel();

    QLabel* m_objectNameLabel = nullptr;
    QToolButton* m_revealButton = nullptr;
    QString m_objectName;
    platform::ObserverToken m_appearanceObserver;
};
