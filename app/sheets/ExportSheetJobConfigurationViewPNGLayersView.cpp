/*
 * Binds the anti-aliasing slider to additionalContentScaleFactor, not antiAliasingFactor, so its
 * range starts at 1 instead of 0.
 */
#include "app/sheets/ExportSheetJobConfigurationViewPNGLayersView.h"

void ExportSheetJobConfigurationViewPNGLayersView::nibDidLoad()
{
    m_antiAliasingSettings = makeSliderBlock("_ExportSheet_AntiAliasing", "additionalContentScaleFactor", 1, 4, &m_antiAliasingSlider);
    placeBlocks({makeObjectContainersBlockIfNeeded(), makeScalingBlock(std::nullopt), m_antiAliasingSettings,
                 makeBackgroundBlock(true), makeLabelsBlock()});
}
