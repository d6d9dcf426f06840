#pragma once

// Shows a widget handed over in the description ("EmbeddedView", a PropertyEditorEmbeddedView)
// over the editor's whole bounds, as tall as the widget needs; when the widget's host announces
// a size change, the property editor view lays out again and tells its host.

#include "app/inspector/BaseValueEditor.h"

#include <memory>

class PropertyEditorEmbeddedView;

class EmbeddedSubViewValueEditor : public BaseValueEditor {
public:
    void buildContent() override;
    // Kept across rebuilds (an entry with an identifier): the view is moved only when the new
    // description names another one.
    void updateWithNewValueDescription(const platform::ValueDictionary& description) override;
    void layoutContent() override;
    void teardown() override;
    std::string type() const override { return "EmbeddedView"; }
    std::int64_t requiredHeightForWidth(double width) const override;

    const std::shared_ptr<PropertyEditorEmbeddedView>& embeddedView() const { return m_embeddedView; }

private:
    void attachEmbeddedView();
    void detachEmbeddedView();

    std::shared_ptr<PropertyEditorEmbeddedView> m_embeddedView;
    std::shared_ptr<int> m_observationOwner;
};
