#pragma once

// The floating list of what on a canvas will not stay vectors in PDF, EPS and SVG: one row per
// complaint of the compositor's vector check (objects without an outline, filters that make
// pictures, such filters inside groups). Choosing a row reveals the object the complaint points
// at (for a group complaint, the object inside the group that carries the filter). With
// nothing to complain about, a message says that everything stays vectors.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include "platform/foundation/Value.h"

#include <QLabel>
#include <QPointer>
#include <QTableWidget>

#include <functional>
#include <memory>

class MNBaseObject;
class MNObjectsContainer;

class VectorExportComplaintsWidget : public BaseFloatingWidget {
public:
    using RevealAction = std::function<void(const std::shared_ptr<MNBaseObject>&)>;

    // The canvas to check, and what choosing a row does (none: rows are listed but not chosen).
    void initWithObjectsContainerAndActionToRevealObject(const std::shared_ptr<MNObjectsContainer>& container,
                                                         RevealAction reveal);
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    // Sends the reveal action with the object (or nothing).
    void revealObject(const std::shared_ptr<MNBaseObject>& object) const;

    // The complaints shown (dictionaries of the vector check), once the widget has been built.
    const platform::ValueArray& complaints() const { return m_complaints; }
    QTableWidget* complaintsTableView() const { return m_complaintsTableView; }
    QLabel* everythingIsVectorMessageTextField() const { return m_everythingIsVectorMessageTextField; }

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "VectorExportComplaintsWidget"; }
    // Checks the canvas and fills the list.
    void nibDidLoad() override;

private:
    void selectionDidChange();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    RevealAction m_reveal;
    platform::ValueArray m_complaints;
    QPointer<QWidget> m_complaintsTableViewScrollView;
    QPointer<QTableWidget> m_complaintsTableView;
    QPointer<QLabel> m_everythingIsVectorMessageTextField;
};
