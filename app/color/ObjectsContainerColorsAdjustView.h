#pragma once

// Minimal form until the colour-design work lands: the colours of a canvas for adjusting, one
// swatch per palette colour in rows below a title, optionally only the colours the given
// objects use. A click on a swatch opens the colour picker on that colour; a change there
// recolours every property that shows the colour.

#include "core/modelbase/MNObjectCollections.h"

#include "platform/foundation/KeyValueObserving.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ColorPickerWidget;
class MNColor;
class MNDocumentCanvasView;
class MNObjectsContainer;
class ObjectsContainerColorsAdjustViewDelegate;

class ObjectsContainerColorsAdjustView : public QWidget {
public:
    static constexpr int kTitleHeight = 28;
    static constexpr int kRowHeight = 40;

    explicit ObjectsContainerColorsAdjustView(QWidget* parent = nullptr);
    ~ObjectsContainerColorsAdjustView() override;

    // Whether the canvas has any colour to show.
    static bool canShowObjectsContainerColorsAdjustViewInObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    void initWithFrameAndObjectsContainerAndDocumentCanvasView(const QRect& frame,
                                                               const std::shared_ptr<MNObjectsContainer>& container,
                                                               const std::shared_ptr<MNDocumentCanvasView>& view);
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    // Not owned; cleared before it goes.
    void setDelegate(ObjectsContainerColorsAdjustViewDelegate* delegate) { m_delegate = delegate; }
    void setDrawsTopSeparator(bool draws);
    void setTitle(const std::string& title);
    const std::string& title() const { return m_title; }
    // Start and stop following the canvas's colours.
    void willBecomeVisible();
    void willBeRemoved();
    // Limits the swatches to the colours these objects use (none: all); rebuilds on a change.
    void setOnlyShowColorsReferencingObjects(const std::optional<MNBaseObjectList>& objects);

    // 28 + 40 per row of ⌊(width − 4) × 0.025⌋ swatches, less 40 at a time while above the
    // maximum (whole points).
    std::int64_t requiredHeightForWidthWithMaximumHeight(std::int64_t width, std::int64_t maximumHeight) const;
    static std::int64_t requiredHeightForColorCountAndWidthWithMaximumHeight(std::size_t count, std::int64_t width,
                                                                             std::int64_t maximumHeight);

    // The colours shown, in palette order.
    const std::vector<std::shared_ptr<MNColor>>& shownColors() const { return m_shownColors; }
    // The swatch rectangle of the colour at the index (widget coordinates).
    QRect swatchRectAtIndex(std::size_t index) const;
    // Opens the picker on the colour at the index, attached to its swatch.
    std::shared_ptr<ColorPickerWidget> openColorPickerForColorAtIndex(std::size_t index);
    int rebuildCount() const { return m_rebuilds; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class ChooserOnly;

    void rebuild();
    static std::int64_t swatchesPerRowForWidth(std::int64_t width);

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::weak_ptr<MNDocumentCanvasView> m_documentCanvasView;
    ObjectsContainerColorsAdjustViewDelegate* m_delegate = nullptr;
    bool m_drawsTopSeparator = false;
    std::string m_title;
    std::optional<MNBaseObjectList> m_onlyShowColorsReferencingObjects;
    std::vector<std::shared_ptr<MNColor>> m_shownColors;
    std::shared_ptr<int> m_observation;
    std::shared_ptr<ColorPickerWidget> m_colorPickerWidget;
    std::shared_ptr<ChooserOnly> m_colorPickerDelegate;
    int m_rebuilds = 0;
};
