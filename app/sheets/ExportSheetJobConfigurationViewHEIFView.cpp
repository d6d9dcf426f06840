/*
 * Creates both slider blocks before stacking, because makeSliderBlock also hands back each slider
 * through its last argument.
 */
#include "app/sheets/ExportSheetJobConfigurationViewHEIFView.h"

void ExportSheetJobConfigurationViewHEIFView::nibDidLoad()
{
    // At 100 positions per unit, 0 to 1 spans 100 steps.
    m_compressionSettings = makeSliderBlock("_ExportSheet_Compression", "compression", 0, 1, &m_compressionSlider);
    m_antiAliasingSettings = makeSliderBlock("_ExportSheet_AntiAliasing", "antiAliasingFactor", 0, 4, &m_antiAliasingSlider);
    placeBlocks({makeObjectContainersBlockIfNeeded(), makeScalingBlock(std::nullopt), m_compressionSettings,
                 m_antiAliasingSettings, makeBackgroundBlock(true), makeLabelsBlock()});
}
