// The colour border: its defaults and class answers, the same coverage on the vector and the
// raster route, one private colour fill per ring across passes, palette changes, the handle
// with undo, suggestions, copies and archives (also older and broken ones), and PDF output.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/model/MNFilterClass.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNExternalCoreGraphicsContextDrawingContext.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/imageio/PdfDocument.h"

using namespace filltest;

namespace {

// Builds canvases in memory, puts colour borders on shapes and pictures, and checks both the
// planes a compositor makes for them and the pixels that come out. A test that inspects planes
// builds a compositor, runs a synchronous rebuild, finds the planes that belong to its border and
// tears the compositor down at the end. Undo, suggestion and catalogue tests need no rendering and
// work on the canvas's container, palette and undo manager. Pixels are compared as blue, green,
// red, alpha, so red sits at index 2. The helper here makes a pure red border, which lets red be
// measured apart from black and blue content.
std::shared_ptr<MNColorBorderFilter> redBorder(std::int32_t type, float radius, float opacity = 1)
{
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    border->setType(type);
    border->setRadius(radius);
    border->setOpacity(opacity);
    border->setColor(platform::Color::rgb(1, 0, 0, 1));
    return border;
}

// Returns a plane only when the border owns exactly one plane and that plane is a path. A missing
// representation, no plane, several planes or a bitmap plane all give null, so a non-null result
// proves by itself that the ring stayed a vector.
std::shared_ptr<PathPlane> ringOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                                  const platform::Object& border)
{
    auto representation = representationOf(compositor, object);
    auto planes = representation ? planesOfFilter(*representation, border) : std::vector<std::shared_ptr<Plane>>{};
    return planes.size() == 1 ? std::dynamic_pointer_cast<PathPlane>(planes.front()) : nullptr;
}

// Red coverage of a region, in pixels (red over a clear canvas).
double redCoverage(const platform::Image& image, int x0, int x1)
{
    // A pixel of full red counts as 1 and one with a red byte of 128 as about 0.5, so soft edges
    // add their share. The column x1 is not counted, so two neighbouring ranges can meet at the
    // same x without counting a column twice.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            sum += bgraAt(image, x, y)[2] / 255.0;
    return sum;
}

} // namespace

// The colour components are compared exactly. That works because 0.75, 0 and 1 have exact binary
// forms, so storing them in single or double precision gives the same number.
TEST(ColorBorder, ANewBorderIsDarkRedAndAnswersAsABorderOfTheCatalogue)
{
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    ASSERT_TRUE(border->colorHandle());
    const auto& color = border->colorHandle()->color();
    EXPECT_EQ(color->r(), 0.75);
    EXPECT_EQ(color->g(), 0.0);
    EXPECT_EQ(color->b(), 0.0);
    EXPECT_EQ(color->a(), 1.0);
    EXPECT_EQ(border->renderedColor(), platform::Color::rgb(0.75, 0, 0, 1));
    EXPECT_TRUE(border->hasOpacitySetting());
    EXPECT_EQ(border->displayNameKey(), "_ColorBorder");
    EXPECT_EQ(border->displayName(), "Color Border");
    // The catalogue's row: principal category 1, type 3, placement 5, no category.
    EXPECT_EQ(border->principalCategory(), 1);
    EXPECT_EQ(border->filterType(), 3);
    EXPECT_EQ(border->defaultFilterPlacement(), 5);
    EXPECT_EQ(border->categoryNameKey(), "No Category");
    // Registered by name, as documents and the catalogue find it.
    const platform::ClassInfo* info = platform::ClassRegistry::shared().classNamed("MNColorBorderFilter");
    // Stops the test here if the name is not registered, since the next two lines dereference the
    // class entry.
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->supportsSecureCoding());
    EXPECT_TRUE(std::dynamic_pointer_cast<MNColorBorderFilter>(info->create()));
}

// The canvas is two halves of 100 by 100, with a 50 by 50 object in the middle of each. The same
// border is put on both, so a difference in red between the halves can only come from the vector
// and raster routes treating it differently.
TEST(ColorBorder, HalfOpaqueRingsCoverTheSameOnShapesAndPictures)
{
    Canvas canvas({200, 100});
    auto rect = canvas.place<MNRectObject>({25, 25, 50, 50});
    rect->setEdgeMode(MNRectObject::EdgeModeNone);
    auto picture = canvas.placeImage({125, 25, 50, 50}, solidImage(8, 8, {255, 0, 0, 255}));
    for (std::int32_t type : {0, 1, 2}) {
        // Empties both styles before the next type is tried. Without this the border of the
        // previous pass would still be drawn, and its red would be added to the sums.
        rect->filterCollection()->flushFilters();
        picture->filterCollection()->flushFilters();
        auto onRect = redBorder(type, 6, 0.5f);
        auto onPicture = redBorder(type, 6, 0.5f);
        Canvas::addFilter(rect, onRect);
        Canvas::addFilter(picture, onPicture);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // The ring on the shape has to be asked for after the rebuild, since that pass makes the
        // representations and their planes. The pointer is null if the shape took the raster
        // route, and the assertion then ends the test before the opacity is read.
        auto vector = ringOf(*compositor, rect, *onRect);
        ASSERT_TRUE(vector) << "a shape keeps a vector ring";
        EXPECT_EQ(vector->opacity(), 0.5);
        // The picture's planes are fetched directly and not through ringOf, which would answer
        // null for the bitmap plane expected here.
        auto raster = planesOfFilter(*representationOf(*compositor, picture), *onPicture);
        ASSERT_EQ(raster.size(), 1u);
        EXPECT_TRUE(std::dynamic_pointer_cast<BitmapPlane>(raster[0])) << "a picture takes the raster ring";
        EXPECT_EQ(raster[0]->opacity(), 0.5);
        compositor->teardown();

        // The rect is black, the picture blue: red comes from the ring alone.
        const platform::Image drawn = canvas.render(0, 1);
        const double left = redCoverage(drawn, 0, 100);
        const double right = redCoverage(drawn, 100, 200);
        // A floor that catches an empty or far too thin ring. For scale: a ring 6 wide lying just
        // inside a 50 by 50 square covers 50 * 50 - 38 * 38 = 1056 pixels, and half opacity brings
        // its red sum to 528.
        EXPECT_GT(left, 300) << type;
        EXPECT_NEAR(right / left, 1.0, 0.03) << "type " << type << ": " << left << " against " << right;
        // The left edge of the shape is at x = 25, so 22 lies 3 pixels outside it and 28 lies 3
        // inside. The types place the ring differently, and taking the larger red value finds it
        // on whichever side it is. Half opacity gives 0.5 * 255, or about 128.
        EXPECT_NEAR(std::max(bgraAt(drawn, 22, 50)[2], bgraAt(drawn, 28, 50)[2]), 128, 3) << "half red";
    }
}

// Follows one plane and one paint object through several rebuilds. Comparing pointers, not just
// colours, is what shows that changing the border reuses them instead of making new ones.
TEST(ColorBorder, OneColourFillPaintsTheRingAcrossPassesAndPaletteChangesRepaint)
{
    Canvas canvas({120, 120});
    auto rect = canvas.place<MNRectObject>({30, 30, 60, 60});
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = ringOf(*compositor, rect, *border);
    ASSERT_TRUE(plane);
    ASSERT_EQ(plane->pathDrawModifiers().size(), 1u);
    // This pointer is kept for the whole test and compared again after the radius changes. The
    // cast copy below gives access to the colour of that same object.
    const auto paint = plane->pathDrawModifiers().front();
    auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(paint);
    ASSERT_TRUE(fill);
    EXPECT_FALSE(fill->filterCollection()) << "a private paint, in no style";
    EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(0.75, 0, 0, 1));

    // The radius and the inner radius are changed in separate passes, so that each change goes
    // through a rebuild of its own before plane and paint are compared with the first ones.
    border->setRadius(5);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    border->setInnerRadius(1);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(ringOf(*compositor, rect, *border), plane);
    ASSERT_EQ(plane->pathDrawModifiers().size(), 1u);
    EXPECT_EQ(plane->pathDrawModifiers().front(), paint);

    // The palette colour behind the handle turns blue: the ring follows.
    const auto before = rect->contentIsDirtyMagicNumber();
    // Edits the colour object that the handle points to and leaves the handle itself in place. The
    // shape's dirty number has to move all the same, or the next rebuild would have no sign that
    // the ring is out of date.
    border->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0, 0, 1, 1, border->colorHandle());
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), before);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // This is the fill taken from the first pass, not one fetched again, so blue here means that
    // the existing paint was updated by the rebuild above.
    EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(0, 0, 1, 1));
    // The rebuild argument is false, so the image shows the representations made by the pass
    // above. The sample at x = 27 lies 3 pixels outside the shape's left edge at 30, within the
    // ring of radius 5, and blue comes first in its bytes.
    auto image = compositor->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
        std::nullopt, platform::Rect(0, 0, 0, 0), false, std::nullopt, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(near(bgraAt(image->createCGImageRef(), 27, 60), {255, 0, 0, 255}, 3));
    compositor->teardown();
}

// Goes through the ways a border's colour handle can be replaced or duplicated: a swap with undo
// and redo, a copy, and an archive. Undo and redo must bring back the very same handle objects,
// while a copy must get one of its own.
TEST(ColorBorder, TheHandleSwapsWithUndoAndCopiesAndArchivesKeepEverything)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
    EXPECT_EQ(border->colorHandle()->colorsContainer(), canvas.container->colorsContainer()) << "joins the palette";
    const auto original = border->colorHandle();
    auto green = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, platform::Color::rgb(0, 1, 0, 1));
    // Green stays in use elsewhere, so that the palette keeps it across the undo.
    auto keep = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
    keep->setColor(green->color());
    // Forgets the steps recorded while the scene was set up, so that the single undo below
    // reverses the handle swap and nothing earlier. The group around the swap makes whatever it
    // records one step.
    canvas.undo->removeAllActions();
    const auto dirty = rect->contentIsDirtyMagicNumber();
    canvas.undo->beginUndoGrouping();
    border->setColorHandle(green);
    canvas.undo->endUndoGrouping();
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), dirty);
    EXPECT_EQ(border->renderedColor(), platform::Color::rgb(0, 1, 0, 1));
    canvas.undo->undo();
    EXPECT_EQ(border->colorHandle(), original);
    EXPECT_EQ(border->renderedColor(), platform::Color::rgb(0.75, 0, 0, 1));
    canvas.undo->redo();
    EXPECT_EQ(border->colorHandle(), green);

    // Gives the border a set of values for the key by key comparisons with the copy and the
    // archived border below. The colour is still green at this point, because the redo came last.
    border->setType(0);
    border->setRadius(4.5f);
    border->setInnerRadius(1.5f);
    border->setOpacity(0.7f);
    auto copy = platform::copyAs<MNColorBorderFilter>(border);
    ASSERT_TRUE(copy);
    for (const auto* key : {"type", "radius", "innerRadius", "opacity", "enabled"})
        EXPECT_EQ(copy->valueForKey(key), border->valueForKey(key)) << key;
    // The handles must be different objects with equal colours. A shared handle would let the
    // white set on the copy two lines below turn the original white too.
    EXPECT_NE(copy->colorHandle(), border->colorHandle());
    EXPECT_EQ(copy->renderedColor(), border->renderedColor());
    copy->setColor(platform::Color::rgb(1, 1, 1, 1));
    EXPECT_EQ(border->renderedColor(), platform::Color::rgb(0, 1, 0, 1)) << "copies are independent";

    auto read = archive_test::roundTrip(border);
    ASSERT_TRUE(read);
    for (const auto* key : {"type", "radius", "innerRadius", "opacity", "enabled"})
        EXPECT_EQ(read->valueForKey(key), border->valueForKey(key)) << key;
    EXPECT_EQ(read->renderedColor(), platform::Color::rgb(0, 1, 0, 1));

    // An older file's platform colour under "color" is read; a handle without colour gives the
    // new border's colour.
    auto older = archive_test::readRoot<MNColorBorderFilter>(archive_test::archiveWithKeys<MNColorBorderFilter>(
        [](platform::KeyedArchiver& coder) { coder.encodeObject(platform::Value(platform::Color::rgb(0, 0, 1, 1)), "color"); }));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->renderedColor(), platform::Color::rgb(0, 0, 1, 1));
    auto broken = archive_test::readRoot<MNColorBorderFilter>(archive_test::archiveWithKeys<MNColorBorderFilter>(
        [](platform::KeyedArchiver& coder) {
            // The handle is made without a container and without a colour, so the archive does
            // hold an object under the key but no colour can be read from it. The cast to the base
            // class is needed to wrap it in a value.
            coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                               "color");
        }));
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->renderedColor(), platform::Color::rgb(0.75, 0, 0, 1));
    // No border holds this handle, so the test tears it down itself, and only now, after undo and
    // redo have needed green to stay in the palette.
    keep->teardown();
}

// The border that is asked stands outside the canvas, so its own dark red is not in the palette,
// and the first query can expect an empty list.
TEST(ColorBorder, SuggestionsTakeTheMostUsedPaletteColours)
{
    Canvas canvas;
    const auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
    EXPECT_TRUE(border->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 5).empty())
        << "an empty palette";
    std::vector<std::shared_ptr<MNColorHandle>> keep;
    // Puts a colour in the palette with a given number of users. The extra handles take the colour
    // object of the first one, so they raise its use count. The loop starts at 1 because the first
    // handle already counts as a user.
    const auto use = [&](platform::Color color, int handles) {
        auto first = MNColorHandle::createWithColor(canvas.container->colorsContainer(), nullptr, color);
        keep.push_back(first);
        for (int i = 1; i < handles; ++i) {
            auto more = MNColorHandle::create(canvas.container->colorsContainer(), nullptr);
            more->setColor(first->color());
            keep.push_back(more);
        }
    };
    // The colours are added in an order that differs from their use: blue 1, red 3, green 2. With
    // a maximum of 2 the answer must be red, then green, and blue is cut off. A list in order of
    // insertion would start with blue and fail.
    use(platform::Color::rgb(0, 0, 1, 1), 1);
    use(platform::Color::rgb(1, 0, 0, 1), 3);
    use(platform::Color::rgb(0, 1, 0, 1), 2);
    const auto two = border->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<MNColorBorderFilter>(two[0])->renderedColor(), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(std::static_pointer_cast<MNColorBorderFilter>(two[1])->renderedColor(), platform::Color::rgb(0, 1, 0, 1));
    EXPECT_EQ(std::static_pointer_cast<MNColorBorderFilter>(two[0])->opacity(), 1.0f);
    for (const auto& handle : keep)
        handle->teardown();
}

// The shape spans 30 to 70 and the border of type 2 has radius 8, so the ring runs outwards from
// 30 to 22 on the left. The pixel positions further down rest on these numbers.
TEST(ColorBorder, PDFOutputKeepsTheRingAsVectors)
{
    Canvas canvas({100, 100});
    auto rect = canvas.place<MNRectObject>({30, 30, 40, 40});
    Canvas::addFilter(rect, redBorder(2, 8));
    auto pdf = platform::GraphicsContext::createPDF(platform::Rect(0, 0, 100, 100));
    auto provider = MNDrawingContextProvider::create();
    auto context = provider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(pdf.get(), 100, 100, 1);
    // The begin and end calls belong to the external context class, so the general context is cast
    // first. The provider got only a bare pointer to the PDF, which this scope owns and has to
    // keep alive while the context draws.
    auto* external = dynamic_cast<MNExternalCoreGraphicsContextDrawingContext*>(context.get());
    ASSERT_TRUE(external);
    auto compositor = canvas.compositor();
    external->beginDrawingToExternalCGContext();
    // No rebuild has run on this compositor yet, so the flag after the rectangle is true and the
    // call builds the representations itself. The later true marks the target as a vector context.
    compositor
        ->drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
            std::nullopt, platform::Rect(0, 0, 100, 100), true, std::nullopt, *context, true, 1);
    external->endDrawingToExternalCGContext();
    // The page has to be closed before its bytes are read, since a PDF is complete only once its
    // closing tables are written.
    pdf->close();
    context->teardown();
    compositor->teardown();
    const auto bytes = pdf->outputData();
    // Built from a range, so that zero bytes inside the PDF do not cut the text short as they
    // would with a C string. PDF marks an embedded picture with the entry searched for below.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("/Subtype /Image"), std::string::npos) << "no picture in the page";
    auto document = platform::PdfDocument::createWithData(bytes);
    ASSERT_TRUE(document);
    // A page of 100 points drawn at 4 pixels a point: the ring stays sharp.
    const platform::Image page = (*document)->renderFirstPage(400, 400, 400, 400).convertedToBGRA();
    // Pixel 4 * 26 = 104 is point 26, the middle of the ring between 22 and 30.
    EXPECT_TRUE(near(bgraAt(page, 4 * 26, 200), {0, 0, 255, 255}, 3));
    // Pixel 104 - 20 = 84 is point 21, one point beyond the outer edge at 22. The check below
    // rejects only strong red with little green, so white paper, which has full green, passes.
    const auto outside = bgraAt(page, 4 * 26 - 20, 200);
    EXPECT_FALSE(outside[2] > 200 && outside[1] < 50) << "no red beyond the ring";
    // The edge between 22.5 and 22.5 + 1/4 point: one pixel of the page's four per point.
    EXPECT_TRUE(near(bgraAt(page, 91, 200), {0, 0, 255, 255}, 3));
}

// Checks the list of filter classes in three views: whole, narrowed to given objects, and grouped
// by principal category. It then makes a border from a catalogue entry and puts it to use in a
// style.
TEST(BorderCatalogue, TheCatalogueOffersBothBordersForShapesAndPicturesButNotForBackgrounds)
{
    const auto named = [](const MNBaseFilter::FilterClassList& classes) {
        std::vector<std::string> names;
        for (const auto& filterClass : classes)
            names.push_back(filterClass.name());
        return names;
    };
    const auto all = named(MNBaseFilter::catalogueFilterClasses());
    for (const char* name : {"MNColorBorderFilter", "MNGradientBorderFilter"})
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;

    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto picture = canvas.placeImage({60, 10, 40, 40}, solidImage(4, 4, {0, 0, 255, 255}));
    const auto forShapes = named(MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{rect, picture}));
    EXPECT_NE(std::find(forShapes.begin(), forShapes.end(), "MNColorBorderFilter"), forShapes.end());
    EXPECT_NE(std::find(forShapes.begin(), forShapes.end(), "MNGradientBorderFilter"), forShapes.end());
    const auto forBackground =
        named(MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{MNBackgroundObject::create(canvas.container)}));
    // Finding the end of the list means the name is absent. The expectation is the reverse of
    // those above, where the end would be the failure.
    EXPECT_EQ(std::find(forBackground.begin(), forBackground.end(), "MNColorBorderFilter"), forBackground.end());

    // Borders group under the principal category of borders.
    const auto grouped = MNBaseFilter::groupedFilterClassesByPrincipalCategory(MNBaseFilter::catalogueFilterClasses());
    // Both assertions guard the code after them: looking up category 1 needs the group to exist,
    // and taking the first two names would run past the end of a shorter list.
    ASSERT_TRUE(grouped.count(1));
    // The colour and the gradient border first, then the other borders.
    const auto borders = named(grouped.at(1));
    ASSERT_GE(borders.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(borders.begin(), borders.begin() + 2),
              (std::vector<std::string>{"MNColorBorderFilter", "MNGradientBorderFilter"}));
    for (const auto& filterClass : grouped.at(1))
        EXPECT_EQ(filterClass->principalCategory(), 1) << filterClass.name();
    // A border made through the catalogue's handle goes into a style after the fill.
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    auto border = MNFilterClass::named("MNColorBorderFilter").newFilter();
    ASSERT_TRUE(std::dynamic_pointer_cast<MNColorBorderFilter>(border));
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
    // The fill went in first and the border has to end up last. This agrees with the default
    // placements the two classes report, 4 for the colour fill and 5 for the border.
    EXPECT_EQ(rect->filterCollection()->filters().back(), border);
    EXPECT_TRUE(border->enabled());
}
