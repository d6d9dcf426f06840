#pragma once

// What the colour-suggestions widget tests share: a small logo design on a canvas of its own
// (three reds, a blue, a grey), the generator over it, the grid inside a scroll area of a given
// width, and a delegate that counts the grid's clicks.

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

template <class T>
std::shared_ptr<T> placeShape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& frame,
                              const platform::Color& color)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(color);
    fill->setEnabled(true);
    object->filterCollection()->setFilters({fill});
    canvas->addObject(object);
    return object;
}

// A document with one 500 x 250 canvas holding a small logo: three red discs (the most used
// colour), a blue bar, a grey frame.
struct Design {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();

    explicit Design(platform::Size size = platform::Size(500, 250))
    {
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(size);
        canvas->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
        const double w = size.width, h = size.height;
        placeShape<MNRectObject>(canvas, platform::Rect(w * 0.05, h * 0.1, w * 0.9, h * 0.8), platform::Color::rgb(0.55, 0.55, 0.55));
        for (int i = 0; i < 3; ++i)
            placeShape<MNEllipseObject>(canvas, platform::Rect(w * (0.12 + 0.2 * i), h * 0.3, w * 0.16, h * 0.4),
                                        platform::Color::rgb(0.9, 0.12, 0.1));
        placeShape<MNRectObject>(canvas, platform::Rect(w * 0.72, h * 0.25, w * 0.16, h * 0.5), platform::Color::rgb(0.1, 0.25, 0.8));
    }
    ~Design() { document->teardown(); }
    Design(const Design&) = delete;
    Design& operator=(const Design&) = delete;
};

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
