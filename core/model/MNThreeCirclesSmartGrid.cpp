/*
 * Builds snapping guides from the canvas's centre lines, diagonals and three concentric circles,
 * and makes their sizes and colours editable, copyable and archivable. The three size members
 * drive everything: setters and decoding fill them, and the geometry, copy and encoding steps read
 * them. Lines and colours are handled by inherited helpers. The same key strings tie together
 * registration, sliders and archive, so a renamed key has to change in all of them.
 */
#include "core/model/MNThreeCirclesSmartGrid.h"

#include "core/model/MNSmartGridGeometry.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

using namespace MNSmartGridGeometry;

const platform::ClassInfo& MNThreeCirclesSmartGrid::classInfo()
{
    using G = MNThreeCirclesSmartGrid;
    // A function-local static, so the builder chain runs on the first call and later calls return
    // the same info. The colour accessors go through adapters because a colour may be absent,
    // which key-value coding sees as null.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNThreeCirclesSmartGrid", MNBaseSmartGrid::classInfo())
            .supportsSecureCoding()
            .property("relativeCenterCircleSize1", &G::relativeCenterCircleSize1, &G::setRelativeCenterCircleSize1)
            .property("relativeCenterCircleSize2", &G::relativeCenterCircleSize2, &G::setRelativeCenterCircleSize2)
            .property("relativeCenterCircleSize3", &G::relativeCenterCircleSize3, &G::setRelativeCenterCircleSize3)
            .property("circleColor", colorGetter(&G::circleColor), colorSetter(&G::setCircleColor))
            .property("linesColor", colorGetter(&G::linesColor), colorSetter(&G::setLinesColor))
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNThreeCirclesSmartGrid)

std::string MNThreeCirclesSmartGrid::title()
{
    return localized("_MNThreeCirclesSmartGrid_Title");
}

void MNThreeCirclesSmartGrid::setRelativeCenterCircleSize1(float size)
{
    changeSetting(m_relativeCenterCircleSize1, size);
}

void MNThreeCirclesSmartGrid::setRelativeCenterCircleSize2(float size)
{
    changeSetting(m_relativeCenterCircleSize2, size);
}

void MNThreeCirclesSmartGrid::setRelativeCenterCircleSize3(float size)
{
    changeSetting(m_relativeCenterCircleSize3, size);
}

MNBaseSmartGrid::GeometryList MNThreeCirclesSmartGrid::snappingGeometryForObjectsContainerSize(platform::Size size) const
{
    // Lines come first and the circles follow in a fixed order, so a walk over the list meets the
    // lines before the circles.
    GeometryList geometry = centerLinesForSize(size);
    geometry.push_back(centerCircle("Circle1", size, m_relativeCenterCircleSize1));
    geometry.push_back(centerCircle("Circle2", size, m_relativeCenterCircleSize2));
    geometry.push_back(centerCircle("Circle3", size, m_relativeCenterCircleSize3));
    return geometry;
}

platform::ValueArray MNThreeCirclesSmartGrid::propertyEditorDictionaries() const
{
    platform::ValueArray descriptions = MNBaseSmartGrid::propertyEditorDictionaries();
    // At 1 the circle reaches the nearer canvas edges, at 0 it shrinks to the centre point. Each
    // value key has to match a property name registered in classInfo().
    descriptions.push_back(slider("relativeCenterCircleSize1", 0, 1, "_CircleSize1"));
    descriptions.push_back(slider("relativeCenterCircleSize2", 0, 1, "_CircleSize2"));
    descriptions.push_back(slider("relativeCenterCircleSize3", 0, 1, "_CircleSize3"));
    appendColorEditors(descriptions);
    return descriptions;
}

std::shared_ptr<platform::Object> MNThreeCirclesSmartGrid::copy() const
{
    // The setters run on the new grid, so this one stays untouched. A further size member would
    // need a line here as well as in encoding and decoding, or copies would fall back to its
    // default.
    auto grid = emptyCopy<MNThreeCirclesSmartGrid>();
    grid->setRelativeCenterCircleSize1(m_relativeCenterCircleSize1);
    grid->setRelativeCenterCircleSize2(m_relativeCenterCircleSize2);
    grid->setRelativeCenterCircleSize3(m_relativeCenterCircleSize3);
    copyColorsTo(*grid);
    return grid;
}

void MNThreeCirclesSmartGrid::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseSmartGrid::encodeWithCoder(coder);
    coder.encodeFloat(m_relativeCenterCircleSize1, "relativeCenterCircleSize1");
    coder.encodeFloat(m_relativeCenterCircleSize2, "relativeCenterCircleSize2");
    coder.encodeFloat(m_relativeCenterCircleSize3, "relativeCenterCircleSize3");
    encodeColors(coder);
}

void MNThreeCirclesSmartGrid::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseSmartGrid::initWithCoder(coder);
    // Written straight to the member, bypassing the setter and its changeSetting() call. An
    // infinite or NaN number becomes 0, while a finite one is kept as read, even outside the
    // slider's range: 1.5 stays 1.5.
    m_relativeCenterCircleSize1 = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize1"));
    m_relativeCenterCircleSize2 = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize2"));
    m_relativeCenterCircleSize3 = clampedRelativeSize(coder.decodeFloat("relativeCenterCircleSize3"));
    decodeColors(coder);
}
