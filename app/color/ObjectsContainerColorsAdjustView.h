#pragma once

// The colours of a canvas as a grid of swatches under a title and a sort pop-up (by usage, hue,
// saturation or lightness, remembered in the user defaults). Hovering one swatch highlights the
// objects that use its colour on the canvas; a click opens a colour picker whose edits change
// that palette colour and so every object using it, undoably in the document; a second click
// closes it. The list may be limited to the colours some objects use. A burst of palette
// changes rebuilds it once, 0.01 s after the last.
//
// Hosts: the inspector (the active canvas while nothing is edited) and the presets lab (its
// preview). They size it with requiredHeightForWidthWithMaximumHeight and hear each rebuild
// through the delegate. Frames follow the list's y-up layout.

#include "core/modelbase/MNObjectCollections.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ColorPickerWidget;
class MNColor;
class MNColorsContainer;
class MNDocumentCanvasView;
class MNObjectsContainer;
class ObjectsContainerColorsAdjustView;
class ObjectsContainerColorsAdjustViewDelegate;

// One swatch: the colour indicator of a palette colour; its tool tip is the colour's name.
class ObjectsContainerColorsAdjustViewColorView : public QWidget {
public:
    ObjectsContainerColorsAdjustViewColorView(QWidget* parent = nullptr);
    ~ObjectsContainerColorsAdjustViewColorView() override;

    void initWithFrameAndColorAndObjectsContainerColorsAdjustView(const QRect& frame, const std::shared_ptr<MNColor>& color,
                                                                  ObjectsContainerColorsAdjustView* list);
    const std::shared_ptr<MNColor>& color() const { return m_color; }
    void setColor(const std::shared_ptr<MNColor>& color);
    // The picker this swatch opened, while open.
    std::shared_ptr<ColorPickerWidget> colorPickerWidget() const { return m_colorPickerWidget.lock(); }
    // Swatches take the first click only in floating panels.
    bool acceptsFirstMouse() const;
    void openColorPicker();
    // The list lets go of the swatch (a rebuild); it hears nothing more from it.
    void detachFromList();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Listener;
    void observeColor();

    std::shared_ptr<MNColor> m_color;
    QPointer<ObjectsContainerColorsAdjustView> m_objectsContainerColorsAdjustView;
    std::shared_ptr<Listener> m_listener;
    std::shared_ptr<int> m_observationOwner;
    std::weak_ptr<ColorPickerWidget> m_colorPickerWidget;
    bool m_hovered = false;
};

class ObjectsContainerColorsAdjustView : public QWidget {
public:
    using ColorView = ObjectsContainerColorsAdjustViewColorView;

    // The sort orders: the pop-up's tags, in menu order 0, 1, 3, 2.
    enum Sorting : std::int64_t { ByUsage = 0, ByHue = 1, ByLightness = 2, BySaturation = 3 };
    static constexpr const char* kSortingDefaultsKey = "ObjectsContainerColorsAdjustViewSorting";
    static constexpr int kRowHeight = 40;
    static constexpr double kRebuildDelay = 0.01;

    explicit ObjectsContainerColorsAdjustView(QWidget* parent = nullptr);
    ~ObjectsContainerColorsAdjustView() override;

    // Whether the canvas's palette has a colour to show.
    static bool canShowObjectsContainerColorsAdjustViewInObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    void initWithFrameAndObjectsContainerAndDocumentCanvasView(const QRect& frame,
                                                               const std::shared_ptr<MNObjectsContainer>& container,
                                                               const std::shared_ptr<MNDocumentCanvasView>& view);
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    std::shared_ptr<MNDocumentCanvasView> documentCanvasView() const { return m_documentCanvasView.lock(); }
    ObjectsContainerColorsAdjustViewDelegate* delegate() const { return m_delegate; }
    // Not owned; cleared before it goes.
    void setDelegate(ObjectsContainerColorsAdjustViewDelegate* delegate) { m_delegate = delegate; }
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    bool drawsTopSeparator() const { return m_drawsTopSeparator; }
    void setDrawsTopSeparator(bool draws);
    bool drawsBottomSeparator() const { return m_drawsBottomSeparator; }
    void setDrawsBottomSeparator(bool draws);

    // The pop-up's selected tag (-1 when none is selected).
    std::int64_t sorting() const;
    void setSorting(std::int64_t sorting);
    const std::optional<MNBaseObjectList>& onlyShowColorsReferencingObjects() const { return m_onlyShowColorsReferencingObjects; }
    // Nothing happens for an equal value (both none, or the same set).
    void setOnlyShowColorsReferencingObjects(const std::optional<MNBaseObjectList>& objects);

    std::int64_t requiredHeightForWidthWithMaximumHeight(std::int64_t width, std::int64_t maximumHeight) const;
    static std::int64_t requiredHeightForColorCountAndWidthWithMaximumHeight(std::size_t count, std::int64_t width,
                                                                             std::int64_t maximumHeight);
    // Columns for a width: about one per 40 points, and one however narrow.
    static std::int64_t columnsForWidth(double width);

    // The host calls these when it shows the list and before it removes it.
    void willBecomeVisible() {}
    void willBeRemoved();

    void rebuild();
    void align();
    void updateHighlightedObjects();
    void addCurrentlyHoveredColorView(ColorView* view);
    void removeCurrentlyHoveredColorView(ColorView* view);
    void sortingPopupDidChange();

    // --- For hosts and tests
    const std::vector<ColorView*>& colorViews() const { return m_colorViews; }
    const std::vector<ColorView*>& currentlyHoveredColorViews() const { return m_currentlyHoveredColorViews; }
    // The colours of the swatches, in display order.
    std::vector<std::shared_ptr<MNColor>> shownColors() const;
    // The frame of swatch i in the list's Qt coordinates.
    QRect swatchRectAtIndex(std::size_t index) const;
    QComboBox* sortingPopupButton() const { return m_sortingPopupButton; }
    int rebuildCount() const { return m_rebuilds; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void scheduleRebuild();
    void removeColorViews();
    void closeColorPickers();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    std::weak_ptr<MNDocumentCanvasView> m_documentCanvasView;
    std::optional<MNBaseObjectList> m_onlyShowColorsReferencingObjects;
    std::vector<ColorView*> m_colorViews;
    std::vector<ColorView*> m_currentlyHoveredColorViews;
    QPointer<QComboBox> m_sortingPopupButton;
    ObjectsContainerColorsAdjustViewDelegate* m_delegate = nullptr;
    std::string m_title;
    bool m_drawsTopSeparator = false;
    bool m_drawsBottomSeparator = false;
    std::shared_ptr<int> m_observationOwner;
    int m_rebuilds = 0;
};
