// How every drawing reaches the target: shadow first, then the shape with the blend mode,
// confined to the shape and to the image clips.

#include "platform/graphics/GraphicsContextImpl.h"
#include "platform/graphics/ShadowBlur.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

cairo_fill_rule_t cairoRule(FillRule rule)
{
    return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// The global alpha is multiplied into the colour here: a colour alpha of 0.5 under a global alpha
// of 0.5 gives a pattern alpha of 0.25. A DrawSource built on this pattern must therefore not
// carry the global alpha again, or it would count twice. The conversion to generic RGB comes first
// because cairo takes red, green and blue.
PatternRef solid(const Color& color, double alpha)
{
    const Color c = color.toGenericRGB();
    return adoptPattern(cairo_pattern_create_rgba(c.components[0], c.components[1], c.components[2],
                                                  c.components[3] * alpha));
}

} // namespace

void GraphicsContext::Impl::addPath(cairo_t* c, const Path& path)
{
    appendPathToCairo(c, path);
}

// Appends to whatever path `c` already holds and neither clears nor draws it, so callers start
// with cairo_new_path. The current point is tracked here because the conversion of quadratic
// pieces needs their start.
void appendPathToCairo(cairo_t* c, const Path& path)
{
    Point current;
    Point subpathStart;
    bool hasCurrent = false;
    for (const PathElement& e : path.elements()) {
        switch (e.type) {
        case PathElementType::Move:
            cairo_move_to(c, e.points[0].x, e.points[0].y);
            current = subpathStart = e.points[0];
            hasCurrent = true;
            break;
        case PathElementType::Line:
            if (!hasCurrent) {
                cairo_move_to(c, e.points[0].x, e.points[0].y);
            } else {
                cairo_line_to(c, e.points[0].x, e.points[0].y);
            }
            current = e.points[0];
            hasCurrent = true;
            break;
        case PathElementType::Quad: {
            // A curve with no starting point has no defined shape, so it shrinks to a move to its
            // end point and later elements continue from there. The cubic case does the same.
            if (!hasCurrent) {
                cairo_move_to(c, e.points[1].x, e.points[1].y);
                current = subpathStart = e.points[1];
                hasCurrent = true;
                break;
            }
            const Point q = e.points[0];
            const Point end = e.points[1];
            // Raises the quadratic to the same curve in cubic form: each cubic control point lies
            // two thirds of the way from an end to the quadratic control point. With x running
            // from 0 over control 3 to 6, the cubic controls are 0 + 2/3 * 3 = 2 and 6 - 2/3 * 3 =
            // 4.
            cairo_curve_to(c, current.x + 2.0 / 3.0 * (q.x - current.x), current.y + 2.0 / 3.0 * (q.y - current.y),
                           end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y), end.x, end.y);
            current = end;
            break;
        }
        case PathElementType::Cubic:
            if (!hasCurrent) {
                cairo_move_to(c, e.points[2].x, e.points[2].y);
                current = subpathStart = e.points[2];
                hasCurrent = true;
                break;
            }
            cairo_curve_to(c, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            current = e.points[2];
            break;
        case PathElementType::Close:
            if (hasCurrent) {
                cairo_close_path(c);
                // A line after a close begins at the closed subpath's start (cairo does the same).
                current = subpathStart;
            }
            break;
        }
    }
}

// Reads the current graphics state but writes to `c`, which is the shadow's own cairo context when
// drawShadow calls drawPrimitive. The width and dashes are in user space, so the matrix of `c`
// must be that of the drawing.
void GraphicsContext::Impl::applyStrokeSettings(cairo_t* c)
{
    const GState& s = state();
    cairo_set_line_width(c, s.stroke.width);
    cairo_set_line_cap(c, s.stroke.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : s.stroke.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(c, s.stroke.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                           : s.stroke.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
    // The ratio of miter length to line width is never below 1, so smaller limits are raised to 1.
    cairo_set_miter_limit(c, std::max(1.0, s.stroke.miterLimit));
    // A count of zero turns dashing off, which also clears dashes left in `c` by an earlier
    // drawing.
    cairo_set_dash(c, s.dashes.empty() ? nullptr : s.dashes.data(), static_cast<int>(s.dashes.size()), s.dashPhase);
}

// A colour comes back with the global alpha folded in; a tiled pattern does not, so its alpha has
// to travel in DrawSource::alpha. The pattern object is shared with the graphics state and its
// matrix is rewritten for the current transform, so call this after the last transform change
// before the drawing.
PatternRef GraphicsContext::Impl::fillSource()
{
    const GState& s = state();
    if (!s.fillPattern) {
        return solid(s.fillColor, s.alpha);
    }
    // The tile is placed in base space whatever the current transform is.
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    cairo_matrix_t deviceToBase = base;
    cairo_matrix_invert(&deviceToBase);
    cairo_matrix_t userToBase;
    // cairo_matrix_multiply applies its second argument first and its third one after it, so the
    // chain reads user to device, device to base, then base to tile. Cairo wants pattern matrices
    // in this direction, from user space to the pattern.
    cairo_matrix_multiply(&userToBase, &userToDevice, &deviceToBase);
    cairo_matrix_t userToTile;
    cairo_matrix_multiply(&userToTile, &userToBase, &s.fillPatternMatrix);
    cairo_pattern_set_matrix(s.fillPattern.get(), &userToTile);
    return s.fillPattern;
}

PatternRef GraphicsContext::Impl::strokeSource() { return solid(state().strokeColor, state().alpha); }

// Draws one shape on `c`, either the context itself or the shadow's coverage buffer, whose matrix
// must be the one the shape and the source pattern were made for. Image clips are not applied
// here; draw handles them around this call. Clip, operator and source are put back on return, but
// the current path is lost.
void GraphicsContext::Impl::drawPrimitive(cairo_t* c, const DrawShape& shape, const DrawSource& source,
                                          cairo_operator_t op, bool unbounded)
{
    cairo_save(c);
    // cairo_save does not cover the path, so leftovers from an earlier call would otherwise join
    // this shape.
    cairo_new_path(c);
    cairo_set_antialias(c, state().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    applyStrokeSettings(c);
    const double alpha = source.alpha;
    if (!unbounded) {
        cairo_set_operator(c, op);
        switch (shape.kind) {
        case DrawShape::Fill:
            addPath(c, *shape.path);
            cairo_set_fill_rule(c, cairoRule(shape.rule));
            cairo_set_source(c, source.pattern);
            if (alpha >= 1) {
                cairo_fill(c);
            } else {
                // cairo_fill takes no alpha, so the shape becomes a clip and the source is painted
                // through it with the alpha.
                cairo_clip(c);
                cairo_paint_with_alpha(c, alpha);
            }
            break;
        case DrawShape::Stroke:
            addPath(c, *shape.path);
            if (alpha >= 1) {
                cairo_set_source(c, source.pattern);
                cairo_stroke(c);
            } else {
                // Cairo cannot clip to a stroke, so a translucent one is first drawn opaquely into
                // a group, and the group is then painted once with the alpha.
                cairo_push_group(c);
                cairo_set_operator(c, CAIRO_OPERATOR_OVER);
                cairo_set_source(c, source.pattern);
                cairo_stroke(c);
                // Popping the group also restores the state saved by the push, so the operator is
                // `op` again for the paint that follows, not the OVER used inside.
                cairo_pop_group_to_source(c);
                cairo_paint_with_alpha(c, alpha);
            }
            break;
        case DrawShape::RectArea:
            cairo_rectangle(c, shape.rect.origin.x, shape.rect.origin.y, shape.rect.size.width, shape.rect.size.height);
            cairo_clip(c);
            cairo_set_source(c, source.pattern);
            cairo_paint_with_alpha(c, alpha);
            break;
        case DrawShape::Paint:
            cairo_set_source(c, source.pattern);
            cairo_paint_with_alpha(c, alpha);
            break;
        }
        cairo_restore(c);
        return;
    }
    // Modes that would change the destination outside the shape: clip to the shape, then paint
    // the source (with its alpha already applied) over the whole clip.
    switch (shape.kind) {
    case DrawShape::Fill:
        addPath(c, *shape.path);
        cairo_set_fill_rule(c, cairoRule(shape.rule));
        cairo_clip(c);
        break;
    // A clip takes only a filled area, so the stroke is turned into its outline. Dashing must come
    // before stroking: dashes run along the path itself, not along its outline. The winding rule
    // keeps areas where the outline overlaps itself filled, where even-odd would punch holes in
    // them.
    case DrawShape::Stroke: {
        const GState& s = state();
        Path dashed = s.dashes.empty() ? *shape.path : shape.path->copyByDashing(s.dashPhase, s.dashes);
        Path outline = dashed.copyByStroking(s.stroke);
        addPath(c, outline);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
        cairo_clip(c);
        break;
    }
    case DrawShape::RectArea:
        cairo_rectangle(c, shape.rect.origin.x, shape.rect.origin.y, shape.rect.size.width, shape.rect.size.height);
        cairo_clip(c);
        break;
    case DrawShape::Paint:
        break;
    }
    // The alpha goes into the source's own pixels first, so that the final paint with `op` is a
    // plain one, limited by the clip alone.
    if (alpha < 1) {
        cairo_push_group(c);
        cairo_set_operator(c, CAIRO_OPERATOR_OVER);
        cairo_set_source(c, source.pattern);
        cairo_paint_with_alpha(c, alpha);
        cairo_pop_group_to_source(c);
    } else {
        cairo_set_source(c, source.pattern);
    }
    cairo_set_operator(c, op);
    cairo_paint(c);
    cairo_restore(c);
}

// Needs at least one mask. A single mask is returned as it is; several are multiplied into one
// alpha group, so coverages of 0.5 and 0.4 at a pixel give 0.2. Either way the result maps device
// space to mask pixels, which is why the identity matrix is set before the group is pushed.
PatternRef GraphicsContext::Impl::combinedMask()
{
    const std::vector<MaskClip>& masks = state().masks;
    if (masks.size() == 1) {
        return masks.front().pattern;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_mask(cr, masks.front().pattern.get());
    // IN scales the coverage gathered so far by the next mask. OVER would add coverage and show
    // areas that one of the masks hides.
    cairo_set_operator(cr, CAIRO_OPERATOR_IN);
    for (std::size_t i = 1; i < masks.size(); ++i) {
        cairo_mask(cr, masks[i].pattern.get());
    }
    PatternRef group = adoptPattern(cairo_pop_group(cr));
    cairo_restore(cr);
    return group;
}

// Expects a source that already has the shape and its alpha applied, and state with at least one
// mask. Clips set on the cairo context still apply as well.
void GraphicsContext::Impl::compositeThroughMasks(cairo_pattern_t* source, cairo_operator_t op)
{
    PatternRef mask = combinedMask();
    cairo_save(cr);
    // The source keeps the user space it was made in; the masks live in device space.
    cairo_set_source(cr, source);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_mask(cr, mask.get());
    cairo_restore(cr);
}

// Draws the shape's coverage into an A8 buffer just large enough for its visible part, blurs it,
// and paints the shadow colour through it at the offset. The blend mode is not consulted. The
// source's alpha shapes the coverage, so a translucent drawing casts a fainter shadow.
void GraphicsContext::Impl::drawShadow(const DrawShape& shape, const DrawSource& source)
{
    const ShadowState& sh = state().shadow;
    const double sigma = ShadowBlur::sigmaForBlur(sh.blur);
    // The blur spreads coverage beyond the shape, so the buffer gets this border on every side;
    // without it the soft edge would be cut off.
    const int margin = ShadowBlur::marginForSigma(sigma) + 1;
    // Device extents of the shape.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_save(cr);
    cairo_new_path(cr);
    applyStrokeSettings(cr);
    switch (shape.kind) {
    case DrawShape::Fill:
        addPath(cr, *shape.path);
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
        break;
    case DrawShape::Stroke:
        addPath(cr, *shape.path);
        cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
        break;
    case DrawShape::RectArea:
        cairo_rectangle(cr, shape.rect.origin.x, shape.rect.origin.y, shape.rect.size.width, shape.rect.size.height);
        cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
        break;
    case DrawShape::Paint:
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        break;
    }
    cairo_new_path(cr);
    // The extents are in user space. Under a rotation their box turns too, so all four corners are
    // mapped and the smallest and largest device values taken; two corners would not be enough.
    double cx[4] = {x1, x2, x1, x2};
    double cy[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &cx[i], &cy[i]);
    }
    cairo_restore(cr);
    double minX = std::min({cx[0], cx[1], cx[2], cx[3]}), maxX = std::max({cx[0], cx[1], cx[2], cx[3]});
    double minY = std::min({cy[0], cy[1], cy[2], cy[3]}), maxY = std::max({cy[0], cy[1], cy[2], cy[3]});
    // Shadows are visible only inside the clip: limit the work to it.
    double cx1, cy1, cx2, cy2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    cairo_restore(cr);
    // Device y grows downwards; offsets are y-up.
    const double dx = sh.offset.width;
    const double dy = -sh.offset.height;
    // A pixel at x casts its shadow at x + dx, so the clip is moved back by the offset before it
    // limits the shape. With a clip of 0 to 100, dx 10, margin 5 and a shape from 50 to 200, the
    // buffer runs from 50 - 5 = 45 to 90 + 5 = 95. The margin is added after limiting because
    // coverage just outside the clip still blurs into it.
    minX = std::max(minX, cx1 - dx) - margin;
    minY = std::max(minY, cy1 - dy) - margin;
    maxX = std::min(maxX, cx2 - dx) + margin;
    maxY = std::min(maxY, cy2 - dy) + margin;
    // Written with negations so that NaN extents also leave here. A shape whose shadow lies well
    // outside the clip ends up with its maximum below its minimum. Oversized shadows are left out
    // and the shape itself is still drawn.
    if (!(maxX > minX) || !(maxY > minY) || maxX - minX > 32768 || maxY - minY > 32768) {
        return;
    }
    const int ox = static_cast<int>(std::floor(minX));
    const int oy = static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX)) - ox;
    const int h = static_cast<int>(std::ceil(maxY)) - oy;
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (cairo_surface_status(a8) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(a8);
        return;
    }
    // Puts device pixel (ox, oy) at the buffer's first pixel, so the shape can be drawn with the
    // context's unchanged matrix.
    cairo_surface_set_device_offset(a8, -ox, -oy);
    cairo_t* c2 = cairo_create(a8);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_set_matrix(c2, &m);
    drawPrimitive(c2, shape, source, CAIRO_OPERATOR_OVER, false);
    cairo_destroy(c2);
    // The blur works on the bytes directly: pending drawing must be flushed before it, and cairo
    // told of the change after it.
    cairo_surface_flush(a8);
    ShadowBlur::blurAlpha(cairo_image_surface_get_data(a8), w, h, static_cast<std::size_t>(cairo_image_surface_get_stride(a8)),
                          sigma);
    cairo_surface_mark_dirty(a8);
    // The offset has served the drawing and must be cleared, since the position is given
    // explicitly below. With ox 45 and dx 10, the buffer's left edge lands at device x 55.
    cairo_surface_set_device_offset(a8, 0, 0);

    // The shadow: its colour through the blurred coverage, shifted by the offset.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_push_group(cr);
    const Color& col = sh.color;
    cairo_set_source_rgba(cr, col.components[0], col.components[1], col.components[2], col.components[3]);
    cairo_mask_surface(cr, a8, ox + dx, oy + dy);
    PatternRef shadow = adoptPattern(cairo_pop_group(cr));
    if (state().masks.empty()) {
        cairo_set_source(cr, shadow.get());
        cairo_paint(cr);
    } else {
        compositeThroughMasks(shadow.get(), CAIRO_OPERATOR_OVER);
    }
    cairo_restore(cr);
    cairo_surface_destroy(a8);
}

namespace {

// The tolerance absorbs rounding from matrix arithmetic: 12.0000004 counts as whole, 12.01 does
// not.
bool isWhole(double v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

// Whole device pixels moved without turning or scaling.
bool isWholePixelShift(const cairo_matrix_t& m)
{
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && isWhole(m.x0) && isWhole(m.y0);
}

} // namespace

// Call only with exactly one image mask set, since the first is the only one used. False means
// that nothing was drawn and the caller must take the way through the group.
bool GraphicsContext::Impl::drawImageAreaStraightThroughMask(const DrawShape& shape, const DrawSource& source,
                                                             cairo_operator_t op)
{
    // The group a masked drawing otherwise goes through holds exactly the image's pixels when
    // the area covers whole device pixels and the image lands on them unscaled: compositing
    // the image itself through the mask then gives the same bytes, without a picture-sized
    // group to clear, fill and read again.
    if (shape.kind != DrawShape::RectArea || op != CAIRO_OPERATOR_OVER || !(source.alpha >= 1) ||
        cairo_pattern_get_type(source.pattern) != CAIRO_PATTERN_TYPE_SURFACE)
        return false;
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    if (userToDevice.xy != 0 || userToDevice.yx != 0)
        return false;
    double x1 = shape.rect.origin.x, y1 = shape.rect.origin.y;
    double x2 = x1 + shape.rect.size.width, y2 = y1 + shape.rect.size.height;
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    if (!isWhole(x1) || !isWhole(y1) || !isWhole(x2) || !isWhole(y2))
        return false;
    cairo_matrix_t userToPattern;
    cairo_pattern_get_matrix(source.pattern, &userToPattern);
    cairo_matrix_t deviceToUser = userToDevice;
    if (cairo_matrix_invert(&deviceToUser) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_matrix_t deviceToPattern;
    // Device to user, then user to image. In a flipped space the user matrix and the image's
    // matrix both turn y over; the two cancel, and an unscaled image comes out as a pure shift.
    cairo_matrix_multiply(&deviceToPattern, &deviceToUser, &userToPattern);
    if (!isWholePixelShift(deviceToPattern))
        return false;
    // A flip can make the second corner the smaller one, hence min and max. Rounding comes before
    // the cast because 11.9999999 would otherwise be cut to 11. If the rows cannot be used, the
    // single-threaded drawing below takes over.
    if (fillLoop && drawImageAreaThroughMaskInRows(deviceToPattern, source.pattern, int(std::round(std::min(x1, x2))),
                                                   int(std::round(std::min(y1, y2))), int(std::round(std::max(x1, x2))),
                                                   int(std::round(std::max(y1, y2)))))
        return true;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, shape.rect.origin.x, shape.rect.origin.y, shape.rect.size.width, shape.rect.size.height);
    cairo_clip(cr);
    // The source is set before the identity matrix because cairo fixes a source to the user space
    // in force at that moment, while the mask is in device space.
    cairo_set_source(cr, source.pattern);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_mask(cr, state().masks.front().pattern.get());
    cairo_restore(cr);
    return true;
}

// The common end of drawings: gathered fills first, then the shadow, then the shape, directly or
// through the image clips. A null pattern, a zero or NaN alpha, or a context without a cairo
// context draws nothing.
void GraphicsContext::Impl::draw(const DrawShape& shape, const DrawSource& source)
{
    if (!usable() || source.pattern == nullptr || !(source.alpha > 0)) {
        return;
    }
    // Gathered fills were asked for earlier, so they must be on the bitmap before this drawing
    // covers or blends with them.
    drawGatheredFills();
    const GState& s = state();
    const cairo_operator_t op = cairoOperatorForBlendMode(s.blendMode);
    const bool unbounded = blendModeIsUnbounded(s.blendMode);
    // The shadow goes first so that the shape lies on top of it.
    if (s.shadow.on) {
        drawShadow(shape, source);
    }
    if (s.masks.empty()) {
        drawPrimitive(cr, shape, source, op, unbounded);
        return;
    }
    if (s.masks.size() == 1 && drawImageAreaStraightThroughMask(shape, source, op))
        return;
    // Through image clips: the drawing's own result (source within the shape) is composited
    // with the blend mode through the combined coverage of the masks.
    cairo_push_group(cr);
    // Inside the fresh group the shape is drawn with plain OVER and its alpha. The blend mode must
    // wait for the composite below, where the real destination is present; using it here would
    // blend with an empty group.
    drawPrimitive(cr, shape, source, CAIRO_OPERATOR_OVER, false);
    PatternRef group = adoptPattern(cairo_pop_group(cr));
    compositeThroughMasks(group.get(), op);
}

} // namespace platform
