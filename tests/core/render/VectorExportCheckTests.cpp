// The check before a vector export: objects without an outline, filters that only make
// pictures, such filters inside groups; messages, what each complaint selects, and their order.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/compositor/MNCompositor.h"

#include <gtest/gtest.h>

namespace {

// A filter that can only make pictures (as blurs and other pixel effects do).
class PictureOnlyFilter : public MNBaseFilter {
public:
    // The messages quote this text as it stands, so a change here also changes the whole sentences
    // expected in the tests below.
    std::string displayNameKey() const override { return "Pixel Blur"; }
    // Answers true for whatever list and object it is given, so the only way to silence this
    // filter in a test is to turn it off or take it out.
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                           const MNBaseObject&) const override
    {
        return true;
    }
};

// Builds an object that knows its canvas but is not on it yet: the caller still has to pass it to
// addObject or addSubObject, otherwise the check has nothing to find.
template <class T> std::shared_ptr<T> object(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto made = std::make_shared<T>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    made->setMaskTransform(platform::transformConcat(platform::transformMakeScale(20, 20), platform::transformMakeTranslation(5, 5)));
    return made;
}

// Returns the new filter so that a test can compare it with the one a complaint names. The filter
// goes to the end of the list, and the nested group test relies on that order.
std::shared_ptr<PictureOnlyFilter> addPictureFilter(const std::shared_ptr<MNBaseObject>& target, bool enabled = true)
{
    auto filter = std::make_shared<PictureOnlyFilter>();
    filter->initForCopyOrDecoder(false);
    filter->setEnabled(enabled);
    // This is a copy of the list, so the push_back alone changes nothing on the object; the filter
    // arrives with setFilters.
    auto filters = target->filterCollection()->filters();
    filters.push_back(filter);
    target->filterCollection()->setFilters(filters);
    return filter;
}

// The counterpart of addPictureFilter: a fill that can be drawn as a vector, added in the same
// copy, append and set back manner.
void addColourFill(const std::shared_ptr<MNBaseObject>& target)
{
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(1, 0, 0));
    auto filters = target->filterCollection()->filters();
    filters.push_back(fill);
    target->filterCollection()->setFilters(filters);
}

// One entry of the check's answer in typed form. The object is what the complaint is about and
// objectToSelect what the user should be led to; they differ for groups. The filter is null when
// the object itself is the reason, as with images.
struct Complaint {
    std::string message;
    std::shared_ptr<platform::Object> object;
    std::shared_ptr<platform::Object> objectToSelect;
    std::shared_ptr<platform::Object> filter;
};

// Makes a new compositor on each call, so a test can change the model and ask again without
// results left from the call before. The answer is held by value and its objects by shared
// pointers, which is why it can be read after the teardown.
std::vector<Complaint> complaintsOf(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 2);
    const platform::ValueArray found = compositor->generateComplaintsForVectorExportAndReturnObjectsAndReasonDescriptions();
    compositor->teardown();
    std::vector<Complaint> complaints;
    for (const auto& value : found) {
        const auto* dictionary = value.asDictionary();
        // ASSERT_TRUE needs a function returning void, so a bad entry is recorded as a failure
        // here and then skipped by hand.
        EXPECT_TRUE(dictionary);
        if (!dictionary)
            continue;
        Complaint complaint;
        // A missing key gives an empty value instead of a failure, because the filter entry is
        // optional.
        auto get = [&](const char* key) {
            auto at = dictionary->find(key);
            return at == dictionary->end() ? platform::Value() : at->second;
        };
        complaint.message = get("message").stringValue();
        complaint.object = get("object").asObject();
        complaint.objectToSelect = get("objectToSelect").asObject();
        complaint.filter = get("filter").asObject();
        // The filter is left out of this test since it may rightly be null. An incomplete
        // complaint is still added, so the counts the tests compare stay true to what the check
        // returned.
        EXPECT_TRUE(complaint.object && complaint.objectToSelect && !complaint.message.empty());
        complaints.push_back(std::move(complaint));
    }
    return complaints;
}

// Each test gets its own fixture and with it a new, empty document, so objects of one test cannot
// raise complaints in another.
class VectorExportCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        canvas = document->primaryObjectsContainer();
        canvas->setSize(platform::Size(100, 100));
    }
    void TearDown() override { document->teardown(); }
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
};

} // namespace

// Covers a filled shape directly on the canvas and one inside a group, so neither the fill nor the
// group around it may count as a reason.
TEST_F(VectorExportCheck, PlainShapesWithFillsStayVectors)
{
    auto rect = object<MNRectObject>(canvas);
    addColourFill(rect);
    canvas->addObject(rect);
    auto group = MNGroupObject::create(canvas);
    auto star = object<MNStarObject>(canvas);
    addColourFill(star);
    group->addSubObject(star);
    canvas->addObject(group);
    EXPECT_TRUE(complaintsOf(canvas).empty());
}

TEST_F(VectorExportCheck, AVisibleImageIsOneComplaintAboutItself)
{
    auto image = object<MNImageObject>(canvas);
    canvas->addObject(image);
    auto complaints = complaintsOf(canvas);
    ASSERT_EQ(complaints.size(), 1u);
    // With no filter involved, the object complained about and the one to select are the same.
    EXPECT_EQ(complaints[0].object, image);
    EXPECT_EQ(complaints[0].objectToSelect, image);
    EXPECT_FALSE(complaints[0].filter);
    EXPECT_EQ(complaints[0].message, image->displayName() + " has no outline and is exported as a picture.");
    image->setEnabled(false);
    EXPECT_TRUE(complaintsOf(canvas).empty()) << "hidden objects are not exported";
}

TEST_F(VectorExportCheck, ObjectsAreNamedByKindAndTheNameTheUserGave)
{
    auto star = object<MNStarObject>(canvas);
    auto filter = addPictureFilter(star);
    canvas->addObject(star);
    struct Case {
        std::optional<std::string> userName;
        std::string named;
    };
    // The rows share one star and one filter; each sets the name before asking, so none depends on
    // the row before. An empty name has to read like no name, without empty brackets.
    for (const Case& c : {Case{std::string("Logo"), "Star (Logo)"}, Case{std::nullopt, "Star"}, Case{std::string(), "Star"}}) {
        star->setUserName(c.userName);
        auto complaints = complaintsOf(canvas);
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_EQ(complaints[0].message, "The filter Pixel Blur of " + c.named + " makes a picture and is exported as one.");
        EXPECT_EQ(complaints[0].filter, filter);
    }
    // A filter turned off makes nothing.
    filter->setEnabled(false);
    EXPECT_TRUE(complaintsOf(canvas).empty());
}

// The shape is two groups deep, so the check must look through the inner group to blame the outer
// one, and still lead the user to the shape that carries the filter.
TEST_F(VectorExportCheck, AFilterInsideNestedGroupsIsReportedForTheShapeAndEachGroupAndSelectsTheShape)
{
    auto outer = MNGroupObject::create(canvas);
    outer->setUserName(std::string("Badge"));
    auto inner = MNGroupObject::create(canvas);
    auto shape = object<MNRectObject>(canvas);
    auto first = addPictureFilter(shape);
    auto second = addPictureFilter(shape);
    inner->addSubObject(shape);
    outer->addSubObject(inner);
    canvas->addObject(outer);

    const auto complaints = complaintsOf(canvas);
    // Two filters, each for the shape itself and for both groups: filter complaints first, in
    // style order, then the groups in the canvas's order (outer before inner).
    ASSERT_EQ(complaints.size(), 6u);
    // Pairs of the object complained about and the filter named. Both outer entries come before
    // the inner ones, so the order is by group first and by filter within it.
    const std::vector<std::pair<std::shared_ptr<platform::Object>, std::shared_ptr<platform::Object>>> expected = {
        {shape, first}, {shape, second}, {outer, first}, {outer, second}, {inner, first}, {inner, second}};
    for (std::size_t i = 0; i < complaints.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(complaints[i].object, expected[i].first);
        EXPECT_EQ(complaints[i].filter, expected[i].second);
        EXPECT_EQ(complaints[i].objectToSelect, shape);
    }
    // Index 2 is the outer group with the first filter. "Group" appears twice because the display
    // name itself begins with the kind.
    EXPECT_EQ(complaints[2].message, "The group Group (Badge) holds an object with the filter Pixel Blur, which is exported as a picture.");

    // One filter: three complaints, all selecting the shape.
    auto filters = shape->filterCollection()->filters();
    // Takes off the second filter, leaving one filter for the shape and two groups: 1 x 3
    // complaints.
    filters.pop_back();
    shape->filterCollection()->setFilters(filters);
    const auto fewer = complaintsOf(canvas);
    ASSERT_EQ(fewer.size(), 3u);
    for (const auto& complaint : fewer)
        EXPECT_EQ(complaint.objectToSelect, shape);
    // A hidden group says nothing of its own; the shape still does.
    outer->setEnabled(false);
    // What remains is the shape and the inner group. Turning off a group drops its own complaint
    // but not those of the objects inside it.
    EXPECT_EQ(complaintsOf(canvas).size(), 2u);
}

// The star is added first and yet reported second, so the order follows the kind of complaint and
// not the place on the canvas.
TEST_F(VectorExportCheck, ObjectsWithoutOutlineComeBeforeFilters)
{
    auto star = object<MNStarObject>(canvas);
    addPictureFilter(star);
    canvas->addObject(star);
    auto image = object<MNImageObject>(canvas);
    canvas->addObject(image);
    const auto complaints = complaintsOf(canvas);
    ASSERT_EQ(complaints.size(), 2u);
    EXPECT_EQ(complaints[0].object, image);
    EXPECT_EQ(complaints[1].object, star);
}
