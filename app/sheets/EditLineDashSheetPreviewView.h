#pragma once

// The line dash sheet's preview: a thick black line across a checkerboard under a light veil,
// dashed as the sheet's dash says, solid without one.

#include <QWidget>

#include <memory>

class MNLineDashDescriptor;

class EditLineDashSheetPreviewView : public QWidget {
public:
    static constexpr double kLineWidth = 10;

    explicit EditLineDashSheetPreviewView(QWidget* parent = nullptr);
    ~EditLineDashSheetPreviewView() override;

    // Keeps its own copy (none for no dash) and redraws.
    void setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor);
    const std::shared_ptr<MNLineDashDescriptor>& lineDashDescriptor() const { return m_lineDashDescriptor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<MNLineDashDescriptor> m_lineDashDescriptor;
};
