#pragma once

// The row of one filter: its category icon (or a warning sign when the filter cannot work on
// the object), its name, remove and enable buttons, the reason it cannot work in red, and the
// filter's parameter editors. Entries of the filter's descriptions that stand for buttons of the
// row (placeholders, tools-mode buttons) and at most one filter-specific button (edit shaded
// material, choose clipart, convert to path) become buttons acting on the row.
//
// Every action a button of the row can run is named in a table in this code: the names written
// in a description never choose the code a click calls.

#include "app/panels/StylesContentViewBaseSubView.h"
#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNFilterCollection;
class StylesContentViewFilterSubViewActionTarget;
class StylesContentViewModelObserver;

class StylesContentViewFilterSubView : public StylesContentViewBaseSubView {
public:
    // The names of the row's actions, as buttons name them.
    static constexpr const char* kEnterSingleObjectModeAction = "enterSingleObjectMode:";
    static constexpr const char* kEditEmbeddedDocumentAction = "editEmbeddedDocument";
    static constexpr const char* kSelectEmbeddedDocumentTemplateAction = "selectEmbeddedDocumentTemplate:";
    static constexpr const char* kEditShadedMaterialAction = "editShadedMaterial";
    static constexpr const char* kEditGeneratedPatternClipartAction = "editGeneratedPatternClipart";
    static constexpr const char* kConvertFilterToPathAction = "convertFilterToPath";

    StylesContentViewFilterSubView(QWidget* parent, StylesContentView* stylesContentView,
                                   const std::shared_ptr<MNBaseFilter>& filter);
    ~StylesContentViewFilterSubView() override;
    void initWithFrameWithStylesContentViewAndFilter(const QRect& frame);
    void teardown() override;

    const std::shared_ptr<MNBaseFilter>& filter() const { return m_filter; }
    const std::shared_ptr<MNFilterCollection>& delegateFilterCollection() const { return m_delegateFilterCollection; }
    StylesContentViewBaseSubViewTitleButton* deleteTitleButton() const { return m_deleteTitleButton; }
    StylesContentViewBaseSubViewTitleButton* enableTitleButton() const { return m_enableTitleButton; }

    // --- Hooks of the base
    std::shared_ptr<platform::Object> objectForCompare() const override;
    std::string title() const override;
    QImage icon() const override;
    std::optional<std::string> invalidWarningString() const override;
    std::vector<StylesContentViewBaseSubViewTitleButton*> titleButtons() override;

    // --- Model
    void filterCollectionHasAddedUsedObject();
    void filterCollectionHasRemovedUsedObject();
    // The editors for the filter's current descriptions, with the row's buttons in place.
    void updatePropertyView();
    // The list updatePropertyView hands the editors.
    platform::ValueArray finalPropertyEditDictionaries() const;
    void deleteFilter();
    void toggleEnabled();

    // --- Descriptions (StylesContentViewFilterSubView_ReplacePlaceholderEditors.cpp)
    platform::ValueArray prepareSingleObjectToolsModeEditorsWithObjectSpecificValueEditorsInDictionariesForObject(
        const platform::ValueArray& descriptions) const;
    platform::ValueArray replacePlaceholderEditorsWithObjectSpecificValueEditorsInDictionariesForFilter(
        const platform::ValueArray& descriptions) const;
    // At most one button entry for the filter (first match of the table wins).
    platform::ValueArray filterSpecificPropertiesForFilter() const;

    // --- Actions (StylesContentViewFilterSubView_FilterSpecificActions.cpp)
    void enterSingleObjectMode(const platform::Value& sender);
    void editGeneratedPatternClipart();
    void editShadedMaterial();
    void convertFilterToPath();
    void editEmbeddedDocument();
    void selectEmbeddedDocumentTemplate(const platform::Value& sender);
    // The object the row's filter is shown for (the panel's representative object), if any.
    std::shared_ptr<MNBaseObject> representativeObject() const;

    // The object that buttons of the row name as their target.
    const std::shared_ptr<StylesContentViewFilterSubViewActionTarget>& actionTarget() const { return m_actionTarget; }

private:
    platform::Value buttonEntry(const std::string& title, const std::string& action) const;
    void filterKeyDidChange(const std::string& key);
    bool generatedPatternAcceptsClipartPath() const;

    std::shared_ptr<MNBaseFilter> m_filter;
    std::shared_ptr<MNFilterCollection> m_delegateFilterCollection;
    StylesContentViewBaseSubViewTitleButton* m_deleteTitleButton = nullptr;
    StylesContentViewBaseSubViewTitleButton* m_enableTitleButton = nullptr;
    std::shared_ptr<StylesContentViewModelObserver> m_modelObserver;
    std::shared_ptr<StylesContentViewFilterSubViewActionTarget> m_actionTarget;
    std::vector<platform::ObservationToken> m_filterObservations;
};
