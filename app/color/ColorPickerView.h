#pragma once

// The application's colour picker. It edits one colour property through that property's colour
// handle, which points into the canvas's palette. Two sections, chosen with a segmented control
// at the top: the fixed colour section (the colour chooser and, when the palette may be shown,
// two swatch strips: the colours used on the canvas and the user's colours) and the colours
// list (the palette's user colours and canvas colours in a table, with a second chooser that
// edits the selected palette colour itself, for every property that uses it). Over either
// section the alternate colour palettes can slide in. The picker also starts the screen pipette
// and the colour dialog, and keeps the Touch Bar strip's colour (no Touch Bar shows it here).
//
// Every change is bracketed: will begin, did change, did end. They group the changes for undo
// (by default all changes while the picker is open are one step "Color Picker View", closed by
// stop; with shouldCloseUndoGroupImmediatlyAfterColorDidEndToChange each gesture is one) and are
// reported to the delegate. Edits through the handle never recolour other properties sharing the
// palette colour: the property gets an equal or a new palette colour. While the picker runs
// (start ... stop) the palette keeps colours the user passes through.
//
// Frames are y-up, with a header band of 48 points at the top.

#include "app/color/ColorPickerAlternateColorSuggestionsViewDelegate.h"
#include "app/color/ColorPickerDelegate.h"
#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ColorPickerAlternateColorSuggestionsView;
class ColorPickerColorChooserView;
class ColorPickerColorCollectionView;
class ColorPickerScreenPixelPickerController;
class ColorPickerViewColorsTableView;
class ColorPickerViewColorsTableViewCellView;
class ColorPickerViewTouchBarView;
class MNColor;
class MNColorHandle;
class MNColorsContainer;
class QAbstractButton;
class QButtonGroup;
class QParallelAnimationGroup;
class QScrollArea;

namespace platform {
class UndoManager;
}

class ColorPickerView : public QWidget, public ColorPickerAlternateColorSuggestionsViewDelegate {
public:
    static constexpr const char* kUndoLabel = "Color Picker View";
    static constexpr int kHeaderHeight = 48;
    // The room the two swatch strips take under the chooser.
    static constexpr int kStripsReserve = 130;
    // The height the floating widget adds for the colours list.
    static constexpr int kColorsListExtraHeight = 200;
    // The Touch Bar item's identifier.
    static constexpr const char* kTouchBarItemIdentifier = "ColorPicker";

    explicit ColorPickerView(QWidget* parent = nullptr);
    ~ColorPickerView() override;

    // The handle and palette cannot change later; a picker for another property is a new one.
    void initWithFrameAndColorHandleAndColorsContainerAndDelegate(const QRect& frame,
                                                                  const std::shared_ptr<MNColorHandle>& colorHandle,
                                                                  const std::shared_ptr<MNColorsContainer>& colorsContainer,
                                                                  const std::shared_ptr<ColorPickerDelegate>& delegate = nullptr);
    // The chooser's best height for the width, plus the strips' reserve when they may be shown.
    static std::int64_t requiredFrameHeightForWidthAndColorHandleAndShouldShowColorsFromCanvasIfPossible(
        std::int64_t width, const std::shared_ptr<MNColorHandle>& colorHandle, bool shouldShowColorsFromCanvasIfPossible);

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    std::shared_ptr<ColorPickerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ColorPickerDelegate>& delegate) { m_delegate = delegate; }
    void setShouldCloseUndoGroupImmediatlyAfterColorDidEndToChange(bool yes) { m_closeImmediately = yes; }
    bool shouldCloseUndoGroupImmediatlyAfterColorDidEndToChange() const { return m_closeImmediately; }
    // For adjusting a palette colour itself: the fixed section writes into the colour without the
    // handle, so every property showing it follows.
    void setWritesDirectlyToColor(bool directly) { m_writesDirectlyToColor = directly; }
    bool writesDirectlyToColor() const { return m_writesDirectlyToColor; }

    void start();
    void stop();
    bool isStarted() const { return m_started; }
    bool hasOpenUndoGroup() const { return m_undoGroupBegan; }
    // Whether the picker itself is writing a colour now.
    bool isChangingColor() const { return m_changingColor > 0; }

    // Whether the palette may be shown: a palette, and the delegate does not say no. The colours
    // list also needs the edited colour to be one of the palette's own.
    bool listFlag() const;
    bool showsColorsList() const;
    int selectedSection() const { return m_selectedSection; }
    void selectSection(int section);
    // Told after every change of the selected section.
    void setSelectedSectionDidChangeAction(std::function<void(int)> action) { m_selectedSectionDidChange = std::move(action); }

    // The change bracket.
    void colorWillBeginToChange();
    void colorDidChange();
    void colorDidEndToChange();

    // Undo and redo in the palette's undo manager, refused while a group is open.
    bool validateUndo() const;
    bool validateRedo() const;
    bool undo();
    bool redo();

    // --- Sources of change
    void startPickingColorFromColorChooserView(ColorPickerColorChooserView* chooser);
    void colorPickerScreenPixelPickerControllerDidPickColorWithRAndGAndB(ColorPickerScreenPixelPickerController& controller,
                                                                         float r, float g, float b);
    // The colour dialog, modal; live changes written through the handle.
    void startPickingColorWithApplePicker();
    void autogeneratedColorsCollectionViewDidSelectColor(const std::shared_ptr<MNColor>& color);
    void userDefinedColorsCollectionViewDidSelectColor(const std::shared_ptr<MNColor>& color);

    // --- Colours list
    std::shared_ptr<MNColor> colorForRow(int row) const;
    int rowForColor(const std::shared_ptr<MNColor>& color) const;
    int numberOfRowsInTableView() const;
    bool tableViewIsGroupRow(int row) const;
    int tableViewHeightOfRow(int row) const;
    // The row a proposed selection ends on: the proposal, another row, or none (refused).
    std::optional<int> tableViewSelectionIndexesForProposedSelection(int proposedRow) const;
    void tableViewSelectionDidChange();
    void reloadColorsTableViewAndScrollSelectionToVisible(bool scroll);
    void checkIfSelectionNeedsUpdatingAndScrollSelectionToVisible(bool scroll);
    void colorsTableViewDoubleClicked(int row);
    void addUserDefinedColor();
    const std::vector<std::shared_ptr<MNColor>>& autogeneratedColors() const { return m_autogeneratedColors; }
    const std::vector<std::shared_ptr<MNColor>>& userCreatedColors() const { return m_userCreatedColors; }

    // --- Alternate colour palettes
    void showAlternateColorSuggestionsFromColorPickerColorChooserView(ColorPickerColorChooserView* chooser);
    void colorPickerAlternateColorSuggestionsViewWantsToClose(ColorPickerAlternateColorSuggestionsView& view) override;
    void colorPickerAlternateColorSuggestionsViewDidSelectColor(ColorPickerAlternateColorSuggestionsView& view,
                                                                const std::shared_ptr<MNColor>& color) override;
    ColorPickerAlternateColorSuggestionsView* currentAlternateColorSuggestionsView() const;
    // Whether a slide of the page is running.
    bool isSliding() const;

    // --- Touch Bar (logic only)
    struct TouchBar {
        std::vector<std::string> defaultItemIdentifiers;
    };
    TouchBar makeTouchBar();
    // The item's view for the identifier (made once, owned by the picker); none for others.
    ColorPickerViewTouchBarView* touchBarMakeItemForIdentifier(const std::string& identifier);
    void updateTouchBarColor();
    void touchBarChangedColor();

    // --- Subviews, for the window and its tests
    QWidget* outerContainerView() const { return m_outerContainerView; }
    QWidget* segmentedControl() const { return m_segmentedControl; }
    QAbstractButton* segmentButton(int section) const;
    QWidget* containerView() const { return m_containerView; }
    QWidget* fixedColorView() const { return m_fixedColorView; }
    ColorPickerColorChooserView* colorChooserView() const { return m_colorChooserView; }
    ColorPickerColorCollectionView* autogeneratedColorsCollectionView() const { return m_autogeneratedColorsCollectionView; }
    ColorPickerColorCollectionView* userCreatedCollectionView() const { return m_userCreatedCollectionView; }
    QWidget* colorListView() const { return m_colorListView; }
    ColorPickerViewColorsTableView* colorsTableView() const { return m_colorsTableView; }
    ColorPickerColorChooserView* colorChooserViewInColorList() const { return m_colorChooserViewInColorList; }
    ColorPickerViewColorsTableViewCellView* cellViewForRow(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class PipetteDelegate;
    friend class ColorPickerViewColorsTableView;

    // The cell widget of a row (header, add button or colour).
    QWidget* makeCellForRow(int row, QWidget* parent);
    std::shared_ptr<platform::UndoManager> undoManager() const;
    void openUndoGroup();
    void closeUndoGroup();
    void buildSubviews();
    void buildColorsListSection();
    void layoutSubviews();
    void segmentedControlDidChange(int segment);
    void colorChooserChanged(ColorPickerColorChooserView* chooser);
    void colorChooserDidEndToChange();
    void colorChooserInColorsListBeginToChange();
    void colorChooserInColorsListChanged(ColorPickerColorChooserView* chooser);
    void colorChooserInColorsListDidEndToChange();
    void colorHandleColorDidChange();
    void colorsContainerColorsDidChange();
    void showColorOfRowInListChooser(const std::shared_ptr<MNColor>& color);
    bool colorsListIsShown() const;
    void updateAlternateColorSuggestionsButtons();
    void writeThroughHandle(double r, double g, double b, double a);
    void writeDirectly(double r, double g, double b, double a);
    void writeFromFixedSection(double r, double g, double b, double a);
    void swatchWasChosen(const std::shared_ptr<MNColor>& color);
    void finishSlide();
    bool animatesGUI() const;
    platform::Rect bounds() const { return platform::Rect(0, 0, width(), height()); }

    std::shared_ptr<MNColorHandle> m_colorHandle;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    QWidget* m_outerContainerView = nullptr;
    QWidget* m_segmentedControl = nullptr;
    QButtonGroup* m_segments = nullptr;
    QWidget* m_containerView = nullptr;
    bool m_undoGroupBegan = false;
    bool m_closeImmediately = false;
    std::weak_ptr<ColorPickerDelegate> m_delegate;
    QWidget* m_fixedColorView = nullptr;
    ColorPickerColorChooserView* m_colorChooserView = nullptr;
    ColorPickerColorCollectionView* m_autogeneratedColorsCollectionView = nullptr;
    ColorPickerColorCollectionView* m_userCreatedCollectionView = nullptr;
    QWidget* m_colorListView = nullptr;
    ColorPickerViewColorsTableView* m_colorsTableView = nullptr;
    bool m_tableViewIsReloading = false;
    bool m_isFirstCheckSelectionInColorsTableView = false;
    ColorPickerColorChooserView* m_colorChooserViewInColorList = nullptr;
    std::vector<std::shared_ptr<MNColor>> m_autogeneratedColors;
    std::vector<std::shared_ptr<MNColor>> m_userCreatedColors;
    QPointer<ColorPickerAlternateColorSuggestionsView> m_currentAlternateColorSuggestionsView;
    QPointer<ColorPickerAlternateColorSuggestionsView> m_closingAlternateColorSuggestionsView;
    QPointer<QParallelAnimationGroup> m_slide;
    ColorPickerViewTouchBarView* m_touchBarItemView = nullptr;

    int m_selectedSection = 0;
    std::function<void(int)> m_selectedSectionDidChange;
    std::shared_ptr<PipetteDelegate> m_pipetteDelegate;
    std::shared_ptr<int> m_observationOwner;
    platform::ObservationToken m_colorObservation;
    platform::ObservationToken m_colorsObservation;
    bool m_writesDirectlyToColor = false;
    bool m_listFlag = false;
    bool m_showsColorsList = false;
    bool m_started = false;
    int m_changingColor = 0;
};
