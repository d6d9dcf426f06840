#pragma once

// What the colour-suggestions widget tests share: the logo design (ColorDesignTestSupport.h),
// the grid inside a scroll area of a given width, and a delegate that counts the grid's clicks.

#include "tests/app/color/ColorDesignTestSupport.h"
#include "tests/app/color/ColorTestSupport.h"

#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewDelegate.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"
#include "platform/foundation/UndoManager.h"

#include <QScrollArea>

#include <memory>
#include <vector>

namespace suggestionstest {

using Generator = MNObjectsContainerColorDesignSuggestionGenerator;
using Grid = ColorSuggestionsSheetSuggestionsCollectionView;
using Tile = ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView;

using colordesigntest::Design;
using colordesigntest::placeShape;

class CountingGridDelegate : public ColorSuggestionsSheetSuggestionsCollectionViewDelegate {
public:
    void suggestionsCollectionViewDidClickOnSuggestionView(Grid&, Tile& tile) override { clicked.push_back(&tile); }
    void suggestionsCollectionViewWantsNewDocumentForSuggestionView(Grid&, Tile& tile) override { documents.push_back(&tile); }
    std::vector<Tile*> clicked;
    std::vector<Tile*> documents;
};

// The grid as the sheet holds it: the content of a scroll area whose viewport is `width` wide.
struct GridInScrollArea {
    QScrollArea area;
    Grid* grid = new Grid;

    explicit GridInScrollArea(int width, int height = 700)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidget(grid);
        area.resize(width, height);
        area.show();
        colortest::pump();
    }
};

} // namespace suggestionstest
