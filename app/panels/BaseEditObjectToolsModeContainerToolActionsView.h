/*
 * Declares the row widget, which reaches the mode object only through its panel and owns its
 * buttons as Qt children.
 */
#pragma once

// The tool-actions row at the bottom of an object-tools panel: one full-width push button per
// action dictionary of the mode object, 28 points apart. A rebuild keeps the buttons whose
// dictionaries are unchanged.

#include "platform/foundation/Value.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class BaseEditObjectToolsModeContainerContentView;
class BaseEditObjectToolsModeContainerToolActionsViewButton;
class MNDocumentCanvasView;

class BaseEditObjectToolsModeContainerToolActionsView : public QWidget {
public:
    BaseEditObjectToolsModeContainerToolActionsView(const QRect& frame,
                                                    BaseEditObjectToolsModeContainerContentView& contentView,
                                                    QWidget* parent);
    ~BaseEditObjectToolsModeContainerToolActionsView() override;
    // Lets go of the panel and the canvas; the buttons stay until a rebuild or the row's
    // destruction.
    void teardown();

    const std::vector<BaseEditObjectToolsModeContainerToolActionsViewButton*>& toolActionButtons() const
    {
        return m_toolActionButtons;
    }
    BaseEditObjectToolsModeContainerToolActionsViewButton* findButtonForToolAction(const platform::ValueDictionary& action) const;
    void rebuild();
    void alignViews();
    std::int64_t requiredHeightForWidth(double width) const;

    // Plain fields that trigger nothing when set: call alignViews() after changing one, and ask
    // for the required height again.
    std::int64_t leftContentInset = 12;
    std::int64_t rightContentInset = 12;
    std::int64_t topContentInset = 12;
    std::int64_t bottomContentInset = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Becomes null by itself if the panel is destroyed first, which rebuild() checks for.
    QPointer<BaseEditObjectToolsModeContainerContentView> m_contentView;
    std::shared_ptr<MNDocumentCanvasView> m_documentCanvasView;
    // In layout order, top to bottom. The pointers do not own, so a button has to leave the list
    // before it is deleted.
    std::vector<BaseEditObjectToolsModeContainerToolActionsViewButton*> m_toolActionButtons;
};
