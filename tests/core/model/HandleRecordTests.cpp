// Handles: the record's defaults, the view's registry by provider and identifier, and the
// base object's answers as a handle provider.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

#include <gtest/gtest.h>

namespace {

// The overrides answer with null, false, an empty list, a default point or 1, so what the tests
// see of handles comes from the inherited registry and not from this class.
class RegistryView : public MNDocumentCanvasView {
public:
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>&) const override
    {
        return nullptr;
    }
    bool isInFocusMode() const override { return false; }
    MNBaseObjectList rootLevelObjectsForFocusMode() const override { return {}; }
    MNBaseObjectList selectedObjects() const override { return {}; }
    platform::Point currentMousePositionOutsideOfEventStream() const override { return {}; }
    double zoomFactor() const override { return 1; }
};

} // namespace

TEST(HandleRecord, DefaultsAfterCreation)
{
    // Made directly, without a view, so the values below are the record's own and not ones set
    // while a view registers it.
    auto handle = std::make_shared<MNDocumentCanvasViewHandle>();
    EXPECT_FALSE(handle->canBeSelected());
    EXPECT_TRUE(handle->canHideDuringDrag());
    EXPECT_TRUE(handle->supportsSnapping());
    EXPECT_TRUE(handle->supportsAxisAlignedDrag());
    EXPECT_FLOAT_EQ(handle->scaling(), 1.0f);
    EXPECT_FLOAT_EQ(handle->priority(), 0.5f);
    EXPECT_FLOAT_EQ(handle->rotation(), 0.0f);
    EXPECT_EQ(handle->type(), 0);
    EXPECT_FALSE(handle->isSelected());
}

TEST(HandleRecord, ViewKeepsOneHandlePerProviderAndIdentifier)
{
    auto container = MNObjectsContainer::create();
    auto first = MNBaseObject::create(container);
    auto second = MNBaseObject::create(container);
    RegistryView view;

    auto handle = view.handleForIdentifierForObject("Rotate", first);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->identifier(), "Rotate");
    // The cast gives both sides the provider type, since a base class part can lie at another
    // address than the object itself.
    EXPECT_EQ(handle->object().get(), static_cast<MNDocumentCanvasViewHandleProvider*>(first.get()));
    EXPECT_EQ(handle->canvas(), &view);
    // Values that differ from the defaults (type 0), so a freshly made record could not pass the
    // persistence checks below.
    handle->setType(6);
    handle->setPosition({3, 4});

    // Fields set on a handle persist: the next request gives the same record.
    auto again = view.handleForIdentifierForObject("Rotate", first);
    EXPECT_EQ(again, handle);
    EXPECT_EQ(again->type(), 6);
    EXPECT_EQ(again->position(), platform::Point(3, 4));

    // Another provider with the same identifier gets its own handle.
    auto other = view.handleForIdentifierForObject("Rotate", second);
    EXPECT_NE(other, handle);
    // One handle for each provider: the repeated request for the first one added none.
    EXPECT_EQ(view.currentHandles().size(), 2u);
    // The find call answers null for an identifier that was not requested, where
    // handleForIdentifierForObject makes a handle.
    EXPECT_EQ(view.findHandleForIdentifierForObject("Missing", first), nullptr);
}

TEST(HandleRecord, BaseObjectAsProvider)
{
    auto container = MNObjectsContainer::create();
    auto object = MNBaseObject::create(container);
    RegistryView view;

    EXPECT_TRUE(object->handlesForCanvas(view).empty());
    EXPECT_EQ(object->objectsContainerToAssociateHandlesWith(), container);

    // Starts true, so the false below proves that the call wrote to it.
    bool evenOutside = true;
    EXPECT_TRUE(object->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(view, &evenOutside));
    EXPECT_FALSE(evenOutside);
    object->setLocked(true);
    EXPECT_FALSE(object->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(view, &evenOutside));
    object->setLocked(false);

    auto handle = view.handleForIdentifierForObject("Any", object);
    // Taken before the move and compared only for inequality: the test pins that the move as a
    // whole changes the number, not by how much or in which of the two calls.
    const auto magic = object->contentIsDirtyMagicNumber();
    object->willBeginMovingHandle(handle);
    EXPECT_TRUE(object->isCurrentlyMovingHandle());
    object->didFinishMovingHandle(handle);
    EXPECT_FALSE(object->isCurrentlyMovingHandle());
    EXPECT_NE(object->contentIsDirtyMagicNumber(), magic);
}
