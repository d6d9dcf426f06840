// A document opened and saved again without an edit comes out byte for byte the same, for
// every kind of object, and every object keeps the change date it was saved with: reading is
// no edit. Point text and text boxes once stamped a new date while they were read (their
// decoders mark the content dirty, and a box's relayout does too). What reading derives (the
// layout, the letters, the content number) is still rebuilt, and an edit after reading still
// stamps a new date.

#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Every object kind the process can make, whatever library registered it.
std::vector<std::string> objectKinds()
{
    auto& registry = platform::ClassRegistry::shared();
    std::vector<std::string> kinds;
    for (const auto& name : registry.classNames()) {
        const platform::ClassInfo* info = registry.classNamed(name);
        if (info && !info->isAbstract() && registry.isSubclass(name, "MNBaseObject"))
            kinds.push_back(name);
    }
    return kinds;
}

void giveText(MNBaseObject& object)
{
    if (auto* text = dynamic_cast<MNTextObject*>(&object))
        text->textContainer()->setTextUTF8("Mondrel");
    else if (auto* box = dynamic_cast<MNTextBoxObject*>(&object)) {
        // A box narrower than its text wraps it: its width is what the box gives back on reading.
        box->setMaskTransform(platform::AffineTransform{180, 0, 0, 120, 40, 30});
        box->textContainer()->setTextUTF8("Two lines\nof text");
    }
}

std::shared_ptr<MNBaseObject> makeObject(const std::string& kind, const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto object = std::dynamic_pointer_cast<MNBaseObject>(platform::ClassRegistry::shared().createObject(kind));
    if (!object)
        return nullptr;
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    giveText(*object);
    return object;
}

// One object of the kind loose on a canvas of a size other than the default, one inside a group.
std::shared_ptr<MNDocument> documentHolding(const std::string& kind)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSizeWithoutMovingObjects(platform::Size(640, 480));
    if (auto loose = makeObject(kind, canvas))
        canvas->addObject(loose);
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    if (auto grouped = makeObject(kind, canvas))
        group->addSubObject(grouped);
    return document;
}

std::map<std::string, double> changeDates(const MNDocument& document)
{
    std::map<std::string, double> dates;
    for (const auto& object : document.primaryObjectsContainer()->allObjectsIncludingSubObjects())
        dates[object->uniqueIdentifier()] = object->changeDate().timeIntervalSinceReferenceDate();
    return dates;
}

std::shared_ptr<MNDocument> read(const platform::ValueData& bytes)
{
    auto read = MNDocument::readDocumentWithData(bytes);
    EXPECT_TRUE(read) << read.error().description();
    return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
}

// Saves the document, reads it back and saves it again: the dates and every byte must be kept.
void expectUneditedResaveKeepsEverything(const std::shared_ptr<MNDocument>& made)
{
    const auto dates = changeDates(*made);
    const auto saved = MNDocument::archiveDocument(made);
    made->teardown();
    ASSERT_TRUE(saved);

    auto document = read(*saved);
    ASSERT_TRUE(document);
    EXPECT_EQ(changeDates(*document), dates);
    const auto again = MNDocument::archiveDocument(document);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), saved->size());
    const auto mismatch = std::mismatch(again->begin(), again->end(), saved->begin(), saved->end());
    EXPECT_TRUE(mismatch.first == again->end()) << "first differing byte at " << (mismatch.first - again->begin());
    document->teardown();
}

class UneditedResave : public ::testing::TestWithParam<std::string> {};

TEST_P(UneditedResave, KeepsEveryByteAndEveryChangeDate)
{
    auto made = documentHolding(GetParam());
    ASSERT_EQ(made->primaryObjectsContainer()->allObjectsIncludingSubObjects().size(), 3u);
    expectUneditedResaveKeepsEverything(made);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UneditedResave, ::testing::ValuesIn(objectKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(UneditedResaveKinds, TheTableHoldsTheKindsOfEveryLibrary)
{
    const auto kinds = objectKinds();
    for (const char* kind : {"MNGroupObject", "MNRectObject", "MNTextObject", "MNTextBoxObject", "MNImageObject",
                             "MNLenseFlareObject", "MNPathObject", "MNInstanceObject", "MNEmbeddedDocumentObject"})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

template <class Kind> std::shared_ptr<Kind> placed(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto object = std::make_shared<Kind>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(object);
    return object;
}

// The kinds whose reading does more once they hold something: an instance finds its source, an
// image its pixels, a path its points, an embedded document its own canvas and objects.
TEST(UneditedResaveKinds, ObjectsWithContentKeepEveryByteAndEveryChangeDate)
{
    auto made = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = made->primaryObjectsContainer();
    auto source = placed<MNRectObject>(canvas);
    ASSERT_TRUE(placed<MNInstanceObject>(canvas)->setRootObjectOfInstance(source));
    const std::vector<std::uint8_t> pixels(40 * 30 * 4, 200);
    placed<MNImageObject>(canvas)->setImageRef(platform::Image::createBGRAFromBytes(pixels.data(), 40, 30));
    MNPathObject::ElementList elements;
    for (const platform::Point point : {platform::Point(0, 0), platform::Point(10, 0), platform::Point(10, 10)}) {
        auto element = MNPathObjectPathElement::create(nullptr);
        element->setRelativePosition(point);
        elements.push_back(element);
    }
    placed<MNPathObject>(canvas)->setPathElements(elements);
    auto inner = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    placed<MNRectObject>(inner->primaryObjectsContainer());
    placed<MNTextObject>(inner->primaryObjectsContainer())->textContainer()->setTextUTF8("inside");
    placed<MNEmbeddedDocumentObject>(canvas)->setEmbeddedDocument(inner);
    expectUneditedResaveKeepsEverything(made);
}

// Reading keeps the date but still lays the text out again; an edit afterwards is an edit.
template <class Kind> class TextReadThenEdited : public ::testing::Test {};
using TextKinds = ::testing::Types<MNTextObject, MNTextBoxObject>;
TYPED_TEST_SUITE(TextReadThenEdited, TextKinds);

TYPED_TEST(TextReadThenEdited, KeepsItsDateUntilAnEditStampsANewOne)
{
    auto made = documentHolding(TypeParam::classInfo().name());
    auto original = std::dynamic_pointer_cast<TypeParam>(made->primaryObjectsContainer()->objects().front());
    ASSERT_TRUE(original);
    const std::string identifier = original->uniqueIdentifier();
    const double savedDate = original->changeDate().timeIntervalSinceReferenceDate();
    const std::size_t letters = original->textContainer()->letters().size();
    const float width = original->textContainer()->maximumWidth();
    ASSERT_GT(letters, 0u);
    const auto saved = MNDocument::archiveDocument(made);
    made->teardown();
    ASSERT_TRUE(saved);

    auto document = read(*saved);
    ASSERT_TRUE(document);
    auto text = std::dynamic_pointer_cast<TypeParam>(document->primaryObjectsContainer()->objectWithUniqueIdentifier(identifier));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->changeDate().timeIntervalSinceReferenceDate(), savedDate);
    // What reading derives is there: the letters, the wrapping width, a content number for the
    // renderers to draw again by.
    EXPECT_EQ(text->textContainer()->letters().size(), letters);
    EXPECT_EQ(text->textContainer()->maximumWidth(), width);
    EXPECT_NE(text->contentIsDirtyMagicNumber(), MNBaseObject::kInitialMagicNumber);

    const auto numberBeforeEdit = text->contentIsDirtyMagicNumber();
    text->textContainer()->setTextUTF8("Edited");
    EXPECT_GT(text->changeDate().timeIntervalSinceReferenceDate(), savedDate);
    EXPECT_NE(text->contentIsDirtyMagicNumber(), numberBeforeEdit);

    const double afterTextEdit = text->changeDate().timeIntervalSinceReferenceDate();
    const auto numberBeforeJoin = text->contentIsDirtyMagicNumber();
    text->setLineJoin(text->lineJoin() == 0 ? 2 : 0);
    EXPECT_GE(text->changeDate().timeIntervalSinceReferenceDate(), afterTextEdit);
    EXPECT_NE(text->contentIsDirtyMagicNumber(), numberBeforeJoin);

    const auto edited = MNDocument::archiveDocument(document);
    ASSERT_TRUE(edited);
    EXPECT_NE(*edited, *saved);
    document->teardown();
}

} // namespace
