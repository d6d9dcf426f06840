#pragma once

// The text letters panel (tools mode 5): a table with one row per letter of the text, above
// the property editor that shows the selected letter's own transform. The table and the
// canvas select the same letter: a row chosen in the table picks its letter on the canvas, and
// a letter picked on the canvas selects its row. Typing on the canvas reloads the table.
//
// Several rows may be selected; the canvas then picks the letter of the table's selected row
// (the one chosen last) and the table keeps the rows the user chose.

#include "app/panels/BaseEditObjectToolsModeContainerContentView.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class MNTextContainer;
class MNTextContainerLetter;
class QLabel;
class QTableWidget;

// One row of the table: the letter's outline tinted like text, and its description.
class EditTextContainerObjectToolsModeContentViewLetterCell : public QWidget {
public:
    static constexpr const char* kIdentifier = "EditTextContainerObjectToolsModeContentViewLetterCell";
    static constexpr int kPreviewWidth = 70;
    static constexpr int kPreviewHeight = 34;
    static constexpr int kLabelInset = 78;

    explicit EditTextContainerObjectToolsModeContentViewLetterCell(QWidget* parent = nullptr);
    ~EditTextContainerObjectToolsModeContentViewLetterCell() override;

    const std::shared_ptr<MNTextContainerLetter>& observedLetter() const { return m_observedLetter; }
    void setObjectValue(const std::shared_ptr<MNTextContainerLetter>& letter);
    void updatePreviewImage();
    void updateTintColor();
    QLabel* previewImageView() const { return m_previewImageView; }
    QLabel* nameTextField() const { return m_nameTextField; }
    // Whether the letter gave an outline to show.
    bool hasPreviewImage() const { return m_hasPreviewImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutSubviews();
    void stopObserving();

    QLabel* m_previewImageView = nullptr;
    QLabel* m_nameTextField = nullptr;
    std::shared_ptr<MNTextContainerLetter> m_observedLetter;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_observation;
    QImage m_previewMask;
    bool m_hasPreviewImage = false;
};

class EditTextContainerObjectToolsModeContentView : public BaseEditObjectToolsModeContainerContentView {
public:
    static constexpr const char* kClassName = "EditTextContainerObjectToolsModeContentView";
    static constexpr int kRowHeight = 50;

    explicit EditTextContainerObjectToolsModeContentView(ContainerView& containerView);
    ~EditTextContainerObjectToolsModeContentView() override;

    const std::shared_ptr<MNTextContainer>& textContainer() const { return m_textContainer; }
    QTableWidget* lettersTableView() const { return m_lettersTableView; }
    // The cell of a row, or null.
    EditTextContainerObjectToolsModeContentViewLetterCell* cellAtRow(int row) const;

    std::string displayName() const override;
    QSizeF minimumSize() const override { return QSizeF(300, 350); }
    bool needsOwnCustomSpaceForContentViews() const override { return true; }
    bool propertiesEditViewShouldBePlacedAboveOwnCustomSpaceForContentViews() const override { return false; }

    void teardown() override;
    void createSubviews() override;
    void frameDidChange() override;

    void reloadLettersTableView();
    void updateLettersTableViewSelection();
    void tableViewSelectionDidChange();
    // The row the canvas follows: the one chosen last while it is still selected, -1 for none.
    int selectedRow() const;

private:
    std::shared_ptr<MNTextContainer> m_textContainer;
    QTableWidget* m_lettersTableView = nullptr;
    std::shared_ptr<int> m_containerObservationOwner;
    std::vector<platform::ObservationToken> m_containerObservations;
    // Set while the table hands its selection to the canvas, whose answer must not shrink the
    // rows the user chose to one.
    bool m_isPassingSelectionToCanvas = false;
    bool m_isUpdatingTableSelection = false;
    bool m_panelTornDown = false;
};
