/*
 * Checks what happens to objects when they are copied, pasted or moved to another canvas. Copying
 * turns a list of objects into archived data, which either goes through an in-memory clipboard or
 * is handed straight to the insert call. Pasting rebuilds the objects in the receiving canvas
 * under new identifiers and places them according to the view's mouse, its selection and the
 * previous paste. The remaining tests feed in unusable data, look at the identifier map by itself,
 * and migrate objects between two canvases.
 */
#include "DocumentTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/MemoryClipboard.h"

#include <gtest/gtest.h>

namespace {

using doctest::Rect;
using doctest::View;

// GoogleTest builds a new fixture for each test, so the canvas, the clipboard and the record of
// the last pasted object never carry over from one test to the next.
class CopyPaste : public ::testing::Test {
protected:
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    View view;
    platform::MemoryClipboard clipboard;

    void SetUp() override
    {
        Rect::classInfo();
        canvas->setSizeWithoutMovingObjects(platform::Size(1000, 800));
        view.layer->visible = platform::Rect(0, 0, 1000, 800);
    }
    // This covers the fixture's canvas alone; a test that creates a second canvas tears that one
    // down itself.
    void TearDown() override { canvas->teardown(); }
};

TEST_F(CopyPaste, TheClipboardCarriesObjectsUnderTheirMimeType)
{
    auto shape = Rect::make(canvas, platform::Rect(100, 100, 50, 50));
    canvas->addObject(shape);
    ASSERT_TRUE(MNObjectsContainer::copyObjectsToClipboard({shape}, clipboard));
    EXPECT_EQ(clipboard.mimeTypes(), std::vector<std::string>{"application/x-mondrel-objects"});
    EXPECT_EQ(clipboard.types(), std::vector<std::string>{"MNBaseObjects"});
    EXPECT_EQ(platform::Clipboard::mimeTypeForType(MNBaseObjectsPasteboardType), "application/x-mondrel-objects");

    // An empty selection copies nothing and leaves the clipboard as it was.
    const auto count = clipboard.changeCount();
    EXPECT_FALSE(MNObjectsContainer::copyObjectsToClipboard({}, clipboard));
    EXPECT_EQ(clipboard.changeCount(), count);
}

TEST_F(CopyPaste, PastingOneObjectTwiceCascades)
{
    auto source = Rect::make(canvas, platform::Rect(100, 500, 40, 40));
    canvas->addObject(source);
    ASSERT_TRUE(MNObjectsContainer::copyObjectsToClipboard({source}, clipboard));

    auto first = canvas->pasteObjectsFromClipboard(clipboard, &view);
    // Stops the test here on a null or empty result, because the next line dereferences the list
    // and takes its front.
    ASSERT_TRUE(first && first->size() == 1);
    auto one = std::dynamic_pointer_cast<Rect>(first->front());
    ASSERT_TRUE(one);
    EXPECT_NE(one->uniqueIdentifier(), source->uniqueIdentifier());
    // The source rect (100, 500, 40, 40) has its centre at (120, 520), and a paste shifts it by
    // (10, -10), which gives (130, 510).
    EXPECT_EQ(doctest::centre(one->rect), platform::Point(130, 510));
    EXPECT_EQ(canvas->lastPastedObjectUniqueIdentifier(), one->uniqueIdentifier());

    auto second = canvas->pasteObjectsFromClipboard(clipboard, &view);
    auto two = std::dynamic_pointer_cast<Rect>(second->front());
    // The second paste goes one step beyond the first, not back onto it: (130, 510) becomes (140,
    // 500), although the clipboard still holds the original position.
    EXPECT_EQ(doctest::centre(two->rect), platform::Point(140, 500));
    EXPECT_EQ(canvas->objects().size(), 3u);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(two->uniqueIdentifier()), two);
}

TEST_F(CopyPaste, PastingUnderThePointerCentresWithoutCascading)
{
    auto source = Rect::make(canvas, platform::Rect(100, 500, 40, 40));
    canvas->addObject(source);
    auto data = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({source});
    // With the pointer inside the visible area the copy is centred on it; the cascade would have
    // put it at (130, 510) instead.
    view.mouse = platform::Point(600, 300);
    auto pasted = canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, &view);
    auto shape = std::dynamic_pointer_cast<Rect>(pasted->front());
    EXPECT_EQ(doctest::centre(shape->rect), platform::Point(600, 300));
    EXPECT_EQ(canvas->lastPastedObjectUniqueIdentifier(), shape->uniqueIdentifier());
}

TEST_F(CopyPaste, SeveralObjectsLandNextToTheSelectionWithoutCentring)
{
    auto a = Rect::make(canvas, platform::Rect(10, 10, 10, 10));
    auto b = Rect::make(canvas, platform::Rect(30, 30, 10, 10));
    canvas->addObject(a);
    canvas->addObject(b);
    // A marker value: it must still be there after the paste, which shows that inserting several
    // objects leaves the remembered identifier alone.
    canvas->setLastPastedObjectUniqueIdentifier(std::string("before"));
    auto data = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({a, b});
    view.mouse = platform::Point(600, 300);
    view.selection = {a};
    auto pasted = canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, &view);
    ASSERT_TRUE(pasted && pasted->size() == 2);
    // The copy keeps the rect (10, 10, 10, 10) exactly, so neither the cascade step nor the
    // pointer at (600, 300) has moved it.
    EXPECT_EQ(std::dynamic_pointer_cast<Rect>((*pasted)[0])->rect, a->rect);
    EXPECT_EQ(canvas->lastPastedObjectUniqueIdentifier(), std::optional<std::string>("before"));
    EXPECT_EQ(canvas->objects().size(), 4u);
}

TEST_F(CopyPaste, AGroupTravelsWithItsSubObjectsAndEveryIdentifierIsNew)
{
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto inner = Rect::make(canvas, platform::Rect(0, 0, 5, 5));
    group->addSubObject(inner);
    // The inner object is listed twice in effect, once by itself and once through its group. It
    // must not arrive a second time as a root object.
    auto data = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({group, inner});
    ASSERT_TRUE(data);
    auto pasted = canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, &view);
    ASSERT_TRUE(pasted && pasted->size() == 1); // the group alone; its sub-object came inside it
    auto pastedGroup = std::dynamic_pointer_cast<MNGroupObject>(pasted->front());
    ASSERT_TRUE(pastedGroup && pastedGroup->subObjects().size() == 1);
    EXPECT_NE(pastedGroup->uniqueIdentifier(), group->uniqueIdentifier());
    EXPECT_NE(pastedGroup->subObjects()[0]->uniqueIdentifier(), inner->uniqueIdentifier());
    // The link back to the enclosing group must lead to the pasted group, not to the one that was
    // copied.
    EXPECT_EQ(pastedGroup->subObjects()[0]->enclosingGroupObject(), pastedGroup);
}

TEST_F(CopyPaste, LabelsFollowTheirIdentifierIntoTheDestination)
{
    auto label = canvas->availableLabels()[2];
    auto shape = Rect::make(canvas, platform::Rect(0, 0, 5, 5));
    canvas->addObject(shape);
    shape->setAssignedLabel(label);
    auto data = MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({shape});
    auto pasted = canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, &view);
    // Compares pointers: pasting into the same canvas finds the existing label object again and
    // does not make a copy of it.
    EXPECT_EQ(pasted->front()->assignedLabel(), label);

    auto other = MNObjectsContainer::create();
    // The insert also works without a view, so the null pointer here is valid input.
    auto elsewhere = other->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(data, nullptr);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->front()->assignedLabel(), nullptr); // that canvas has no label of that identifier
    other->teardown();
}

TEST_F(CopyPaste, InvalidBytesInsertNothing)
{
    // The inputs fail at different stages: no data, no bytes, a property list header followed by
    // rubbish, then well-formed archives whose content is a string, a canvas or an empty list.
    const std::vector<std::optional<platform::ValueData>> inputs = {
        std::nullopt,
        platform::ValueData{},
        platform::ValueData{'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3},
        *platform::KeyedArchiver::archivedData(platform::Value("text")),
        // A canvas is not a list of objects.
        *platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(MNObjectsContainer::create()))),
        *platform::KeyedArchiver::archivedData(platform::Value(platform::ValueArray{})),
    };
    for (const auto& input : inputs) {
        EXPECT_FALSE(canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(input, &view));
        EXPECT_TRUE(canvas->objects().empty());
    }
    // The source is never added to the canvas, so the canvas must still be empty at the end, and
    // the test tears the object down itself.
    auto source = Rect::make(canvas, platform::Rect(0, 0, 5, 5));
    auto good = *MNObjectsContainer::dataToWriteToPasteboardForCopyingObjects({source});
    // Tries lengths 0, 7, 14 and so on, staying below the full size, so each input is a real
    // prefix of a good archive.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        platform::ValueData truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(canvas->insertObjectsFromPasteboardFromDataWithDocumentCanvasView(truncated, &view));
    }
    EXPECT_TRUE(canvas->objects().empty());
    source->teardown();
}

TEST_F(CopyPaste, ReassigningIdentifiersMapsEveryDepth)
{
    auto group = MNGroupObject::create(nullptr);
    auto inner = Rect::make(nullptr);
    group->addSubObject(inner);
    // The identifiers are copied as strings first, because the call below changes the objects in
    // place and the old values are the keys of the map.
    const std::string groupId = group->uniqueIdentifier();
    const std::string innerId = inner->uniqueIdentifier();
    auto map = MNObjectsContainer::reassignUniqueIDForPasteOrDuplicateInObjects({group});
    // Two entries come from one listed object, since the walk goes into the group. The size is
    // checked before the lookups because operator[] would add a missing key.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[groupId], group->uniqueIdentifier());
    EXPECT_EQ(map[innerId], inner->uniqueIdentifier());
    EXPECT_NE(map[innerId], innerId);
}

} // namespace

TEST_F(CopyPaste, AnObjectMovedToAnotherCanvasArrivesAsACopyWithNewIdentifiersAndLeavesItsCanvas)
{
    auto other = MNObjectsContainer::create();
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto inner = Rect::make(canvas, platform::Rect(10, 10, 20, 20));
    group->addSubObject(inner);
    auto loose = Rect::make(canvas, platform::Rect(50, 50, 20, 20));
    canvas->addObject(loose);

    struct Case {
        const char* what;
        std::shared_ptr<MNBaseObject> object;
    };
    // The order matters: the member leaves its group before the group itself is moved. The cases
    // hold shared pointers, so the originals can still be examined after leaving their canvas.
    for (const auto& c : {Case{"a root object", loose}, Case{"a member of a group", inner}, Case{"a whole group", group}}) {
        SCOPED_TRACE(c.what);
        const std::string formerIdentifier = c.object->uniqueIdentifier();
        auto moved = other->migrateObjectFromDifferentContainer(c.object);
        ASSERT_TRUE(moved);
        EXPECT_NE(moved, c.object);
        EXPECT_NE(moved->uniqueIdentifier(), formerIdentifier);
        EXPECT_EQ(moved->objectsContainer(), other);
        // The copy is appended to the root list, even when the original was inside a group.
        EXPECT_EQ(other->objects().back(), moved);
        EXPECT_EQ(canvas->objectWithUniqueIdentifier(formerIdentifier), nullptr);
        EXPECT_EQ(c.object->objectsContainer(), nullptr);
    }
    EXPECT_TRUE(canvas->objects().empty());
    // Nothing to move, or nowhere to move from: nothing happens.
    EXPECT_EQ(other->migrateObjectFromDifferentContainer(nullptr), nullptr);
    // An object that already belongs to the receiving canvas is turned down, so the count stays at
    // three, one for each case above.
    EXPECT_EQ(other->migrateObjectFromDifferentContainer(other->objects().front()), nullptr);
    EXPECT_EQ(other->objects().size(), 3u);
    other->teardown();
}
