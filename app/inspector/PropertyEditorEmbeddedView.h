#pragma once

// Carries a widget inside a property description ("EmbeddedView"), since descriptions hold
// values and objects, not widgets. The host that owns the widget announces size changes through
// it: the embedded-view editor observes "combinedRequiredSizeForCompleteContentOfContentViews"
// (relayout at once) and its "Animated" form.

#include "platform/foundation/Object.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class PropertyEditorEmbeddedView : public platform::Object {
public:
    using HeightForWidth = std::function<double(double width)>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<PropertyEditorEmbeddedView> create(QWidget* view, HeightForWidth heightForWidth = {});

    QWidget* view() const { return m_view; }
    // The height the view needs at a width: the given function's answer (a panel container
    // answers with its combined content), else the view's current height.
    double requiredHeightForWidth(double width) const;

    // How often each size announcement was made; the observed keys.
    std::int64_t combinedRequiredSizeForCompleteContentOfContentViews() const { return m_sizeChanges; }
    std::int64_t combinedRequiredSizeForCompleteContentOfContentViewsAnimated() const { return m_animatedSizeChanges; }
    // The host's view needs another height.
    void contentSizeDidChangeAnimated(bool animated);

private:
    QPointer<QWidget> m_view;
    HeightForWidth m_heightForWidth;
    std::int64_t m_sizeChanges = 0;
    std::int64_t m_animatedSizeChanges = 0;
};
