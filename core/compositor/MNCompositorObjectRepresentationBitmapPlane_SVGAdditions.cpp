#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"

#include "core/render/MNImageDescriptor.h"
#include "core/compositor/MNSVGXMLNodeHelper.h"

#include <fmt/format.h>

_xmlNode* MNCompositorObjectRepresentationBitmapPlane::svgXMLNodePlaneAndReturnSVGDefsNodes(std::vector<_xmlNode*>&)
{
    platform::Size pixels;
    const auto address = svgPNGDataAddressForImageDescriptor(m_imageDescriptor, &pixels);
    const double scale = m_contentsScale;
    if (!address || !(scale > 0))
        return nullptr;
    const platform::Rect& r = rect();
    const platform::AffineTransform& t = m_imageTransform;
    _xmlNode* node = MNSVGXMLNodeHelper::newElement("image");
    MNSVGXMLNodeHelper::setAttribute(node, "opacity", fmt::format("{:f}", opacity()));
    MNSVGXMLNodeHelper::setAttribute(node, "xlink:href", *address);
    MNSVGXMLNodeHelper::setAttribute(node, "width", fmt::format("{}", std::int64_t(pixels.width)));
    MNSVGXMLNodeHelper::setAttribute(node, "height", fmt::format("{}", std::int64_t(pixels.height)));
    // The pixels (y down) flipped into the plane's point space (y up), then placed by the image
    // transform and the plane's origin.
    MNSVGXMLNodeHelper::setAttribute(
        node, "transform",
        fmt::format("translate({:f},{:f}) matrix({:f} {:f} {:f} {:f} {:f} {:f}) scale({:f},{:f}) translate(0,{})", r.origin.x,
                    r.origin.y, t.a, t.b, t.c, t.d, t.tx, t.ty, 1.0 / scale, -1.0 / scale, -std::int64_t(pixels.height)));
    addBlendModePropertiesToNode(node);
    return node;
}
