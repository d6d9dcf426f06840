#pragma once

class QStyle;

// The style of the window's toolbar: the application's own, except that the toolbar's bevel (a
// gradient with a line along each long edge) is drawn in bands (see PanelBandedPainting), so the
// lines the full width of the window are blended on the painting thread. One instance serves
// every window; it lives as long as the application.
QStyle* mainWindowToolbarStyle();
