// After every paste the canvas drops labels it does not list from all its objects. That walk
// is skipped when no label can have gone invalid since the last one; these cases each make a
// label invalid in another way and check the paste still clears exactly the invalid ones.

#include "DocumentTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"

#include <gtest/gtest.h>

#include <functional>

using doctest::Rect;

namespace {

struct Fixture {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNGroupObject> group = MNGroupObject::create(canvas);
    std::shared_ptr<Rect> loose = Rect::make(canvas);
    std::shared_ptr<Rect> inner = Rect::make(canvas);
    std::shared_ptr<MNLabel> foreign = MNLabel::create("Elsewhere", platform::Color::rgb(0, 0, 1, 1));

    Fixture()
    {
        Rect::classInfo();
        canvas->addStandardLabelsIfNoneAvailable();
        group->addSubObject(inner);
        canvas->addObjects({loose, group});
        canvas->availableLabels()[0]->assignLabelToObject(loose);
        canvas->availableLabels()[1]->assignLabelToObject(inner);
        paste(); // the first paste after set-up validates everything
    }
    void paste()
    {
        auto data = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({Rect::make(canvas)});
        ASSERT_TRUE(canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, nullptr));
    }
    std::shared_ptr<MNLabel> expected(const std::shared_ptr<MNBaseObject>& object) const
    {
        const auto& labels = canvas->availableLabels();
        const auto& label = object->assignedLabel();
        return std::find(labels.begin(), labels.end(), label) != labels.end() ? label : nullptr;
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> change;
};

TEST(LabelValidation, APasteClearsExactlyTheLabelsTheCanvasDoesNotList)
{
    const Case cases[] = {
        {"nothing changed since the last paste", [](Fixture&) {}},
        {"a label the canvas does not list, set on an object of the tree",
         [](Fixture& f) { f.foreign->assignLabelToObject(f.inner); }},
        {"the canvas's labels replaced without the one in use",
         [](Fixture& f) {
             auto labels = f.canvas->availableLabels();
             labels.erase(labels.begin());
             f.canvas->setAvailableLabels(labels);
             f.foreign->assignLabelToObject(f.loose);
         }},
        {"a foreign label set on an object outside the tree that then joins it",
         [](Fixture& f) {
             auto outside = Rect::make(f.canvas);
             f.foreign->assignLabelToObject(outside);
             f.group->addSubObject(outside);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.change(f);
        f.paste();
        for (const auto& object : f.canvas->allObjectsIncludingSubObjects())
            EXPECT_EQ(object->assignedLabel(), f.expected(object));
        EXPECT_TRUE(f.expected(f.loose) == nullptr || f.loose->assignedLabel());
        f.canvas->teardown();
    }
}

} // namespace
