#pragma once

// The geometry of the object-tools panels, free of widgets so it can be checked number by
// number: the flow of tool buttons into centred rows, the stack of action buttons, how the panel
// shares its height between the tools row, the property editor, its own views and the action
// row, and where the gradient steps bar puts its markers. Rectangles are top-down (y grows
// downwards) like the rows themselves.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace EditObjectToolsModeLayout {

struct Insets {
    double left = 12;
    double right = 12;
    double top = 12;
    double bottom = 12;
};

// --- Tools row
constexpr double kToolButtonHeight = 50;
constexpr double kToolRowSpacing = 8;
// A tool button is as wide as its label (at least 32) plus 12.
double toolButtonWidthForLabelWidth(double labelWidth);
// The buttons' frames in list order, each keeping its own size; a button that does not fit the
// current row starts the next one, and every row is centred.
std::vector<platform::Rect> toolButtonFrames(const std::vector<platform::Size>& sizes, double rowWidth,
                                             const Insets& insets = {});
double toolsRowRequiredHeight(const std::vector<platform::Size>& sizes, double rowWidth, const Insets& insets = {});

// --- Tool-actions row: full-width buttons 24 high, 28 apart.
constexpr double kToolActionButtonHeight = 24;
constexpr double kToolActionButtonPitch = 28;
std::vector<platform::Rect> toolActionButtonFrames(std::size_t count, double rowWidth, const Insets& insets = {});
double toolActionsRowRequiredHeight(std::size_t count, const Insets& insets = {});

// --- The panel
struct PanelInput {
    platform::Rect bounds;                 // the panel's subview area
    std::optional<double> toolsRowHeight;  // none: no tools row
    std::optional<double> actionsRowHeight;
    bool hasPropertyEditor = false;
    bool needsOwnCustomSpace = false;
    bool editorAboveOwnSpace = true;
    std::int64_t editorRequiredHeight = 0; // for the bounds' width
    // Given the height between the rows, the least the editor gets with own space.
    std::function<std::int64_t(std::int64_t)> minimumEditorHeight;
};
struct PanelFrames {
    platform::Rect toolsRow;
    platform::Rect actionsRow;
    std::optional<platform::Rect> propertyEditor;
    platform::Rect contentViews; // what is left for the panel's own views
};
PanelFrames panelFrames(const PanelInput& input);

// --- Gradient steps bar
platform::Rect rectForGradient(const platform::Rect& bounds);
// A position outside 0...1 (or not a number, as a document may hold) is drawn clamped.
platform::Rect rectForStep(const platform::Rect& bar, float position);
// The step position under the pointer: clamped to 0...1, and without the snapping modifier
// pulled to 0, 1/4, 1/3, 1/2, 2/3, 3/4 or 1 when within 0.025.
float positionForPointerX(double pointerX, const platform::Rect& bar, bool snappingDisabled);

// --- Lists with a headline, a table and a remove button (freeform gradient, make symmetrical)
struct ListBlock {
    platform::Rect headline;
    platform::Rect table;
    platform::Rect removeButton;
};
// One block filling `area`: headline, 4, table, 4, button (right-aligned).
ListBlock listBlock(const platform::Rect& area, platform::Size headlineSize, platform::Size buttonSize);
// The geometry list's upper and (when the point list shows) lower areas inside the bounds.
std::pair<platform::Rect, std::optional<platform::Rect>> geometryListAreas(const platform::Rect& bounds,
                                                                            bool pointListShown);

} // namespace EditObjectToolsModeLayout
