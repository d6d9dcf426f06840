/*
 * Keeps the image DPI block in the inherited member, so the base accessor can return it after
 * loading.
 */
#include "app/sheets/ExportSheetJobConfigurationViewEPSView.h"

void ExportSheetJobConfigurationViewEPSView::nibDidLoad()
{
    m_imageDPIScalingSettings = makeImageDPIBlock();
    placeBlocks({makeObjectContainersBlockIfNeeded(), makeScalingBlock(std::nullopt), m_imageDPIScalingSettings,
                 makeBackgroundBlock(false), makeLabelsBlock()});
}
