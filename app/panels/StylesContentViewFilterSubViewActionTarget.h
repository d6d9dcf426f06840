#pragma once

// What the buttons a filter row puts among its editors name as their target: a small model
// object whose class registers exactly the row's actions, so a button editor can run nothing
// else, and which forwards each to the row while the row lives.

#include "platform/foundation/Object.h"

#include <QPointer>

#include <memory>

class StylesContentViewFilterSubView;

class StylesContentViewFilterSubViewActionTarget : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<StylesContentViewFilterSubViewActionTarget> create(StylesContentViewFilterSubView* row);

    StylesContentViewFilterSubView* row() const { return m_row; }
    void teardown() override;

private:
    QPointer<StylesContentViewFilterSubView> m_row;
};
