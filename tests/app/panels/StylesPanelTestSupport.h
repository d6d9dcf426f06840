#pragma once

// What the styles panel tests share: a small filter with chosen answers (category, validity and
// reason, name, whether it may move, extra descriptions) and two parameters with undo, a
// document with rectangles seen through a canvas view, the panel in a container as a window
// hosts it (or embedded in a small inspector-like host), and real pointer input.

#include "app/inspector/BaseValueEditor.h"
#include "app/panels/StylesContentView.h"
#include "core/filters/MNBaseFilter.h"
#include "core/helpers/HelperLog.h"
#include "platform/foundation/RuntimeDiagnostics.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseValueEditor;
class ButtonValueEditor;
class ContainerView;
class QComboBox;
class MNDocument;
class MNDocumentCanvasView;
class MNDocumentCanvasViewDelegate;
class MNFilterCollection;
class MNObjectsContainer;
class MNRectObject;
class QLabel;
class StylesContentViewBaseSubView;
class StylesContentViewFilterSubView;

namespace stylestest {

class PanelTestFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // A filter of the category named by `name` (shown as its title), enabled.
    static std::shared_ptr<PanelTestFilter> make(const std::string& name, std::int32_t category = 2);

    std::int32_t principalCategory() const override { return category; }
    std::string displayNameKey() const override { return name; }
    bool isValidForObjectReasonString(const MNBaseObject&, std::string* reason) const override;
    bool isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(const FilterList& previous, const FilterList&,
                                                                          const std::shared_ptr<MNBaseObject>&) const override
    {
        return !mustStayAtTheBottom || previous.empty();
    }
    bool filterCanBeConvertedToPathObjectWithPlanesFromCompositor() const override { return convertible; }
    platform::ValueArray propertyEditDictionaries() const override;

    double radius() const { return m_radius; }
    void setRadius(double radius);
    platform::Point offset() const { return m_offset; }
    void setOffset(platform::Point offset);
    // Tells observers that the descriptions changed.
    void announceDescriptionsChanged();

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    std::string name;
    std::int32_t category = 2;
    bool valid = true;
    std::optional<std::string> reason;
    bool mustStayAtTheBottom = false;
    bool convertible = false;
    // None: the radius and offset editors; an empty list: no editors at all.
    std::optional<platform::ValueArray> descriptions;
    platform::ValueArray extraDescriptions;

private:
    double m_radius = 4;
    platform::Point m_offset{3, -3};
};

// Forwards the canvas view's selection changes to a panel, as the document window does.
std::shared_ptr<MNDocumentCanvasViewDelegate> makeSelectionForwarder(std::function<void()> changed);

// The panel as a small inspector hosts it: a title, then a container with the embedded panel,
// which the host keeps as high as the panel's complete content.
class InspectorLikeHost : public QWidget {
public:
    InspectorLikeHost(const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                      QWidget* parent = nullptr);
    ~InspectorLikeHost() override;
    StylesContentView* panel() const;
    ContainerView* container() const { return m_container; }
    int resizes() const { return m_resizes; }
    void fitToContent();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_title = nullptr;
    ContainerView* m_container = nullptr;
    int m_resizes = 0;
};

class StylesPanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The scrolling panel (or the embedded one inside an inspector-like host).
    void showPanel(bool embedded = false, int width = 320, int height = 700);
    StylesContentView* panel() const { return m_panel; }
    // A rectangle on the canvas with a private style holding the filters.
    std::shared_ptr<MNRectObject> addRectangle(const std::vector<std::shared_ptr<MNBaseFilter>>& filters = {});
    void select(const std::vector<std::shared_ptr<MNRectObject>>& objects);
    // Ends the run-loop pass: deferred rebuilds run and the pass's undo group closes.
    void endPass();
    // Lets Qt run (animations) for a while.
    static void wait(int milliseconds);
    // Lets Qt run until `done` answers true, or ten seconds pass on a busy machine; answers the
    // last answer. An animation ends when its timer says so, not after a fixed wait.
    static bool waitUntil(const std::function<bool()>& done);
    void setAnimations(bool on);

    std::vector<StylesContentViewFilterSubView*> rows() const;
    std::vector<std::string> rowTitles() const;
    StylesContentViewFilterSubView* rowFor(const std::shared_ptr<MNBaseFilter>& filter) const;
    std::optional<std::string> placeholder() const;

    // Real pointer input in a row's coordinates.
    void press(QWidget* widget, QPoint at);
    void dragTo(QWidget* widget, QPoint at);
    void release(QWidget* widget, QPoint at);
    void hover(QWidget* widget, QPoint at);
    void leave(QWidget* widget);

    void click(QWidget* widget);
    void typeInto(QWidget* field, const QString& text);
    // Opens the pop-up's list and clicks the item, as a person chooses it.
    void chooseFromPopUp(QComboBox* popUp, int index);
    // The first editor of the class for the key in the row's editors (groups included).
    template <class T>
    T* editorIn(StylesContentViewBaseSubView* row, const std::string& key = {}) const;
    std::vector<BaseValueEditor*> editorsIn(StylesContentViewBaseSubView* row) const;
    // The button editors of a row by title.
    ButtonValueEditor* buttonIn(StylesContentViewBaseSubView* row, const std::string& title) const;
    std::vector<std::string> buttonTitlesIn(StylesContentViewBaseSubView* row) const;

    static QImage bundleImage(const char* name);
    static std::string coreText(const char* key);

    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<MNDocumentCanvasView> canvasView;
    std::unique_ptr<QWidget> window;
    ContainerView* container = nullptr;
    InspectorLikeHost* host = nullptr;
    // Alerts are answered from this list (then with their last button) and recorded.
    std::deque<int> alertAnswers;
    std::vector<std::string> logs;
    std::vector<std::string> runtimeProblems;
    int beeps = 0;

private:
    StylesContentView* m_panel = nullptr;
    std::shared_ptr<MNDocumentCanvasViewDelegate> m_forwarder;
    HelperLog::Sink m_previousSink;
    platform::RuntimeDiagnosticHandler m_previousDiagnostics;
    std::function<void()> m_previousBeep;
};

template <class T>
T* StylesPanelTest::editorIn(StylesContentViewBaseSubView* row, const std::string& key) const
{
    for (BaseValueEditor* editor : editorsIn(row))
        if (auto* typed = dynamic_cast<T*>(editor))
            if (key.empty() || typed->valueTargetKey() == key)
                return typed;
    return nullptr;
}

} // namespace stylestest
