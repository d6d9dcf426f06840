/*
 * Computes frames and heights for the object-tools panels as plain functions that keep no state
 * between calls. One private pass breaks the tool buttons into rows, and both the button frames
 * and the required height are read from it, so the two agree on where rows break. panelFrames
 * takes the heights of both rows and splits the rest between the property editor and the panel's
 * own views. The gradient functions map a step position to a marker and a pointer back to a
 * position.
 */
#include "app/panels/EditObjectToolsModeLayout.h"

#include <algorithm>
#include <cmath>

namespace EditObjectToolsModeLayout {

namespace {

// Rows of indices into the button list, in flow order. A button starts a new row when it would
// run past the row's right limit; a row never starts empty, so a button wider than the whole
// row gets a row of its own instead of leaving a blank one above it.
struct Flow {
    std::vector<std::vector<std::size_t>> rows;
    std::vector<platform::Point> origins;
};

// The right limit is rowWidth less both insets, while x starts at the left inset: a 260 wide row
// with insets of 12 breaks past 236, so its buttons share 224.
Flow flow(const std::vector<platform::Size>& sizes, double rowWidth, const Insets& in)
{
    Flow result;
    result.origins.resize(sizes.size());
    double x = in.left;
    double y = in.top;
    std::vector<std::size_t> row;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double w = sizes[i].width;
        const double h = sizes[i].height;
        if (x + w > rowWidth - (in.left + in.right) && !row.empty()) {
            result.rows.push_back(std::move(row));
            // A moved-from vector has unspecified contents, so it is cleared before it is filled
            // again.
            row.clear();
            // The step down takes the height of the button that opens the new row; 50 high buttons
            // put the rows at 12, 70 and 128.
            y = std::trunc(y + kToolRowSpacing + h);
            x = in.left;
        }
        result.origins[i] = platform::Point(x, y);
        row.push_back(i);
        x += w;
    }
    if (!row.empty())
        result.rows.push_back(std::move(row));
    return result;
}

} // namespace

double toolButtonWidthForLabelWidth(double labelWidth)
{
    return std::max(labelWidth, 32.0) + 12;
}

std::vector<platform::Rect> toolButtonFrames(const std::vector<platform::Size>& sizes, double rowWidth, const Insets& in)
{
    const Flow f = flow(sizes, rowWidth, in);
    std::vector<platform::Rect> frames(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i)
        frames[i] = platform::Rect(f.origins[i], sizes[i]);
    for (const auto& row : f.rows) {
        std::int64_t maxRight = 0;
        for (std::size_t i : row)
            maxRight = std::max<std::int64_t>(maxRight, std::int64_t(frames[i].origin.x + frames[i].size.width));
        // The left inset cancels out, so a row is centred on rowWidth / 2. Three 60 wide buttons
        // in 260 end at 192: used is 90, the shift 118 - 90 = 28, and the row spans 40 to 220. A
        // button wider than the row gets a negative shift and sticks out on both sides.
        const std::int64_t used = (maxRight - std::int64_t(in.left)) / 2;
        const double shift = std::trunc((rowWidth - 2 * in.left) / 2 - double(used));
        for (std::size_t i : row)
            frames[i].origin.x += shift;
    }
    return frames;
}

double toolsRowRequiredHeight(const std::vector<platform::Size>& sizes, double rowWidth, const Insets& in)
{
    const Flow f = flow(sizes, rowWidth, in);
    double tallest = 0;
    for (const auto& s : sizes)
        tallest = std::max(tallest, s.height);
    // The last row's top plus the tallest button, as the flow placed it.
    const double lastTop = sizes.empty() ? in.top : f.origins[f.rows.back().front()].y;
    return lastTop + tallest + in.bottom;
}

std::vector<platform::Rect> toolActionButtonFrames(std::size_t count, double rowWidth, const Insets& in)
{
    std::vector<platform::Rect> frames;
    frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        frames.emplace_back(in.left, in.top + double(i) * kToolActionButtonPitch, rowWidth - (in.left + in.right),
                            kToolActionButtonHeight);
    return frames;
}

double toolActionsRowRequiredHeight(std::size_t count, const Insets& in)
{
    // The pitch counts the gap of 4 after the last button too: three buttons need 84 + 24 = 108,
    // though the last one ends at 92.
    return double(count) * kToolActionButtonPitch + in.top + in.bottom;
}

PanelFrames panelFrames(const PanelInput& input)
{
    const platform::Rect& b = input.bounds;
    PanelFrames frames;
    const double ht = input.toolsRowHeight.value_or(0);
    const double ha = input.actionsRowHeight.value_or(0);
    if (input.toolsRowHeight)
        frames.toolsRow = platform::Rect(b.origin.x, b.origin.y, b.size.width, ht);
    if (input.actionsRowHeight)
        frames.actionsRow = platform::Rect(b.origin.x, b.origin.y + b.size.height - ha, b.size.width, ha);
    double top = ht;
    double bottom = ha;
    if (input.hasPropertyEditor) {
        const std::int64_t a = std::int64_t(b.size.height - (ht + ha));
        std::int64_t h = a;
        // Without own space the editor takes the full height between the rows. With it, the editor
        // gets what it asks for up to half, but no less than the minimum: of 360, a request for
        // 250 is cut to 180, and a minimum of 200 lifts it again.
        if (input.needsOwnCustomSpace) {
            const std::int64_t minimum = input.minimumEditorHeight ? input.minimumEditorHeight(a) : 0;
            h = std::max(std::min(input.editorRequiredHeight, a / 2), minimum);
        }
        h = std::max<std::int64_t>(h, 0);
        const double y = (!input.needsOwnCustomSpace || input.editorAboveOwnSpace)
                             ? b.origin.y + ht
                             : b.origin.y + b.size.height - (ha + double(h));
        frames.propertyEditor = platform::Rect(b.origin.x, y, b.size.width, double(h));
        if (!input.needsOwnCustomSpace)
            top = std::trunc(b.size.height - ha);
        else if (input.editorAboveOwnSpace)
            top += double(h);
        else
            bottom += double(h);
    }
    // When the panel has no own space, top was moved down to the action row, which leaves the
    // content views no height.
    frames.contentViews =
        platform::Rect(b.origin.x, b.origin.y + top, b.size.width, std::max(0.0, b.size.height - (bottom + top)));
    return frames;
}

platform::Rect rectForGradient(const platform::Rect& bounds)
{
    return platform::Rect(bounds.origin.x + 16, bounds.origin.y + 36, bounds.size.width - 32, 32);
}

platform::Rect rectForStep(const platform::Rect& bar, float position)
{
    // NaN is caught first because clamp would pass it through.
    const float p = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
    return platform::Rect(bar.origin.x - 8 + double(p) * bar.size.width, bar.origin.y - 26, 16, 16);
}

float positionForPointerX(double pointerX, const platform::Rect& bar, bool snappingDisabled)
{
    float p = float((pointerX - bar.origin.x) / bar.size.width);
    // Written as a negated test so that NaN, from 0 / 0 on a bar without width, also becomes 0.
    if (!(p >= 0.0f))
        p = 0.0f;
    if (p > 1.0f)
        p = 1.0f;
    if (!snappingDisabled) {
        // The targets lie more than 0.05 apart, so a pulled value is not pulled on to the next
        // one: 0.27 becomes 0.25 and stays there, 0.28 is left alone.
        for (float snap : {0.0f, 0.25f, 0.3333f, 0.5f, 0.6666f, 0.75f, 1.0f})
            if (std::fabs(p - snap) <= 0.025f)
                p = snap;
    }
    return p;
}

ListBlock listBlock(const platform::Rect& area, platform::Size headlineSize, platform::Size buttonSize)
{
    const double x = area.origin.x, y = area.origin.y, w = area.size.width;
    const double h = headlineSize.height;
    // The 8 is the two gaps of 4. An area too low for headline and button gives the table no
    // height, and the button then runs past the area's end.
    const double t = std::max(0.0, area.size.height - 8 - h - buttonSize.height);
    ListBlock block;
    block.headline = platform::Rect(x, y, w, h);
    block.table = platform::Rect(x, y + h + 4, w, t);
    block.removeButton = platform::Rect(x + w - buttonSize.width, y + h + 4 + t + 4, buttonSize.width, buttonSize.height);
    return block;
}

std::pair<platform::Rect, std::optional<platform::Rect>> geometryListAreas(const platform::Rect& bounds, bool pointListShown)
{
    const platform::Rect i(bounds.origin.x + 12, bounds.origin.y + 12, std::max(0.0, bounds.size.width - 24),
                           std::max(0.0, bounds.size.height - 24));
    if (!pointListShown)
        return {i, std::nullopt};
    // An inner height of 400 gives 176 below and 212 above, with 12 between them.
    const double s = std::round(0.47 * i.size.height - 12);
    const double g = i.size.height - 12 - s;
    return {platform::Rect(i.origin.x, i.origin.y, i.size.width, g),
            platform::Rect(i.origin.x, i.origin.y + i.size.height - s, i.size.width, s)};
}

} // namespace EditObjectToolsModeLayout
