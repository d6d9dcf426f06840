/*
 * Keeps the image DPI block in the inherited member and, unlike EPS, asks for a background that
 * supports transparency.
 */
#include "app/sheets/ExportSheetJobConfigurationViewPDFView.h"

void ExportSheetJobConfigurationViewPDFView::nibDidLoad()
{
    m_imageDPIScalingSettings = makeImageDPIBlock();
    placeBlocks({makeObjectContainersBlockIfNeeded(), makeScalingBlock(std::nullopt), m_imageDPIScalingSettings,
                 makeBackgroundBlock(true), makeLabelsBlock()});
}
