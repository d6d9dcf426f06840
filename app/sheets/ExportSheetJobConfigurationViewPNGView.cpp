/*
 * Gives the scaling block the job key "dpi", where formats without a resolution setting pass
 * nullopt, and adds one slider.
 */
#include "app/sheets/ExportSheetJobConfigurationViewPNGView.h"

void ExportSheetJobConfigurationViewPNGView::nibDidLoad()
{
    m_antiAliasingSettings = makeSliderBlock("_ExportSheet_AntiAliasing", "antiAliasingFactor", 0, 4, &m_antiAliasingSlider);
    placeBlocks({makeObjectContainersBlockIfNeeded(), makeScalingBlock("dpi"), m_antiAliasingSettings,
                 makeBackgroundBlock(true), makeLabelsBlock()});
}
