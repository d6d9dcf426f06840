/*
 * Stacks the same blocks as PDF, keeping the image DPI block in the inherited member for the base
 * accessor.
 */
#include "app/sheets/ExportSheetJobConfigurationViewSVGView.h"

void ExportSheetJobConfigurationViewSVGView::nibDidLoad()
{
    m_imageDPIScalingSettings = makeImageDPIBlock();
    placeBlocks({makeObjectContainersBlockIfNeeded(), makeScalingBlock(std::nullopt), m_imageDPIScalingSettings,
                 makeBackgroundBlock(true), makeLabelsBlock()});
}
