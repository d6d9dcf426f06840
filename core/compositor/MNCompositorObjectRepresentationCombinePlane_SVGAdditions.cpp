#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"

_xmlNode* MNCompositorObjectRepresentationCombinePlane::svgXMLNodePlaneAndReturnSVGDefsNodes(std::vector<_xmlNode*>&)
{
    return svgXMLNodeForPlaneDrawnIntoImage();
}
