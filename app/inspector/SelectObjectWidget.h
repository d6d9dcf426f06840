#pragma once

// The floating object chooser: the layers tree of a document restricted to the objects that
// may be picked (with the canvases and groups on the way to them), always expanded, without
// row buttons and without reordering. A click on an object or group row picks it and commits.
//
// The tree itself is the layers panel's chooser variant, which lives a floor above; it makes
// itself known here through setLayersViewFactory when the panels register.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <functional>
#include <memory>
#include <unordered_set>

class MNBaseObject;
class MNDocument;
namespace platform {
class Object;
}

class SelectObjectWidget : public BaseFloatingWidget {
public:
    using ObjectSet = std::unordered_set<std::shared_ptr<platform::Object>>;
    // Makes the tree inside the content view; the widget it serves is given.
    using LayersViewFactory = std::function<QWidget*(SelectObjectWidget& widget, QWidget* parent)>;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 360;

    SelectObjectWidget();
    ~SelectObjectWidget() override;
    void initWithObjectsToSelectInDocument(const ObjectSet& objectsToSelect, const std::shared_ptr<MNDocument>& document);

    static void setLayersViewFactory(LayersViewFactory factory);
    static bool hasLayersViewFactory();

    const ObjectSet& objectsToSelect() const { return m_objectsToSelect; }
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    const std::shared_ptr<MNBaseObject>& selectedObject() const { return m_selectedObject; }
    void setSelectedObject(const std::shared_ptr<MNBaseObject>& object) { m_selectedObject = object; }
    QWidget* layersContentContainerView() const { return m_layersContentContainerView; }

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "SelectObjectWidget"; }
    void widgetDidClose() override;

private:
    std::shared_ptr<MNDocument> m_document;
    ObjectSet m_objectsToSelect;
    std::shared_ptr<MNBaseObject> m_selectedObject;
    QWidget* m_layersContentContainerView = nullptr;
};
