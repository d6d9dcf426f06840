#pragma once

class ColorSuggestionsSheetSuggestionsCollectionView;
class ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView;

// Who hears about clicks on the tiles of the suggestions grid: a click on a tile (refine it), a
// click on its create-document button (open it as a new document).
class ColorSuggestionsSheetSuggestionsCollectionViewDelegate {
public:
    virtual ~ColorSuggestionsSheetSuggestionsCollectionViewDelegate() = default;
    virtual void suggestionsCollectionViewDidClickOnSuggestionView(ColorSuggestionsSheetSuggestionsCollectionView& view,
                                                                   ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView& tile) = 0;
    virtual void suggestionsCollectionViewWantsNewDocumentForSuggestionView(
        ColorSuggestionsSheetSuggestionsCollectionView& view, ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView& tile) = 0;
};
