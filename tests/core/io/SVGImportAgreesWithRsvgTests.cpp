// Small drawings that follow SVG's own rules (the black default fill, the style over the
// attribute, stroke widths under transforms, lengths with units, strokes centred on outlines,
// stops without colour), imported and drawn by our PNG export beside the same file drawn by an
// independent renderer, rsvg-convert, into the rectangle where the import placed it.

#include "ExportTestSupport.h"
#include "SVGImportTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/io/MNPNGExportControllerJob.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace exporttest;

namespace {

struct Agreement {
    double meanDifference = 0;
    double farShare = 0; // pixels more than 64 apart in a channel
    // How much darker than white each picture is in all, a measure of painted area and width
    // that anti-aliasing does not change.
    double inkOurs = 0, inkTheirs = 0;
};

// The drawing's view box is 200 x 150 with a light background over all of it, so the import
// fits it to 300 x 225 on a 400 x 301 canvas.
std::string drawing(const std::string& body, const std::string& defs = "")
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='150' viewBox='0 0 200 150'>" + defs +
           "<rect x='0' y='0' width='200' height='150' fill='#f4f4f4'/>" + body + "</svg>";
}

Agreement compareWithRsvg(const std::string& text, const std::string& name, TemporaryFolder& folder)
{
    Agreement result;
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    // 301 high: the fitted drawing (225 high) then starts on a whole pixel, as rsvg's picture does.
    canvas->setSize(platform::Size(400, 301));
    auto importer = MNSVGImporter::importerWithDataAndObjectsContainer(svgimporttest::bytesOf(text), canvas);
    EXPECT_FALSE(importer->import()) << name;
    importer->teardown();
    EXPECT_EQ(canvas->objects().size(), 1u) << name;
    if (canvas->objects().empty())
        return result;
    const platform::Rect placed = canvas->objects()[0]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    EXPECT_NEAR(placed.size.width, 300, 1e-6) << name;

    auto png = MNPNGExportControllerJob::create();
    EXPECT_FALSE(exportJob(document, png).error) << name;
    const std::string oursPath = folder.file(name + "-ours.png");
    fs::copy_file(png->temporaryURLToSaveExecuteWithDocumentResultTo(), oursPath, fs::copy_options::overwrite_existing);
    document->teardown();

    const std::string svgPath = folder.file(name + ".svg");
    writeBytes(svgPath, text);
    const std::string rsvgPath = folder.file(name + "-rsvg-alone.png");
    const int status = std::system(("rsvg-convert -w 300 -h 225 -b white -o " + quoted(rsvgPath) + " " + quoted(svgPath)).c_str());
    EXPECT_EQ(status, 0) << "rsvg-convert is part of the set-up (scripts/packages.txt)";
    const platform::Image ours = HVImageHelper::createImageRefFromFile(oursPath);
    const platform::Image alone = HVImageHelper::createImageRefFromFile(rsvgPath);
    if (ours.isNull() || alone.isNull() || alone.width() != 300) {
        ADD_FAILURE() << name << ": a picture is missing";
        return result;
    }
    if (const char* pictures = std::getenv("MONDREL_EXPORT_PICTURES")) {
        fs::create_directories(pictures);
        fs::copy_file(oursPath, fs::path(pictures) / ("svg-agree-" + name + "-ours.png"), fs::copy_options::overwrite_existing);
        fs::copy_file(rsvgPath, fs::path(pictures) / ("svg-agree-" + name + "-rsvg.png"), fs::copy_options::overwrite_existing);
    }
    // The canvas's y runs up, the picture's down.
    const int left = int(std::lround(placed.origin.x));
    const int top = int(std::lround(301 - placed.origin.y - placed.size.height));
    long long total = 0, far = 0, pixels = 0, inkOurs = 0, inkTheirs = 0;
    for (int y = 1; y < 224; ++y)
        for (int x = 1; x < 299; ++x) {
            const Pixel p = pixelAt(ours, left + x, top + y);
            const Pixel q = pixelAt(alone, x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            total += d;
            far += d > 64;
            inkOurs += 765 - (p.r + p.g + p.b);
            inkTheirs += 765 - (q.r + q.g + q.b);
            ++pixels;
        }
    result.meanDifference = double(total) / double(pixels);
    result.farShare = double(far) / double(pixels);
    result.inkOurs = double(inkOurs) / double(pixels);
    result.inkTheirs = double(inkTheirs) / double(pixels);
    return result;
}

} // namespace

TEST(SVGImportAgreesWithRsvg, SmallDrawingsLookAsAnotherRendererDrawsThem)
{
    struct Case {
        const char* name;
        std::string svg;
    };
    const std::vector<Case> cases = {
        {"stroke-only-path", drawing("<path d='M40 30 L160 30 L160 120 L40 120 Z' stroke='#d02020' stroke-width='6'/>")},
        {"path-with-nothing", drawing("<path d='M40 30 L160 30 L100 120 Z'/>")},
        {"style-over-attribute", drawing("<rect x='40' y='30' width='120' height='90' fill='white' style='fill:blue'/>")},
        {"stroke-under-scale",
         drawing("<g transform='scale(0.1)'><rect x='400' y='300' width='1200' height='900' fill='none' stroke='#208020' "
                 "stroke-width='20'/></g>")},
        {"height-in-millimetres", drawing("<rect x='40' y='20' width='50' height='20mm' fill='#2040c0'/>")},
        {"stroke-width-in-points",
         drawing("<rect x='40' y='30' width='120' height='90' fill='none' style='stroke:#202020;stroke-width:1pt'/>")},
        {"centred-stroke", drawing("<rect x='50' y='40' width='100' height='70' fill='#f0c000' stroke='#102060' "
                                   "stroke-width='16'/>")},
        {"group-without-fill", drawing("<g fill='none' stroke='#c02080' stroke-width='4'><path d='M40 30 L160 120 L40 120 Z'/></g>")},
        {"hidden-by-style", drawing("<rect x='40' y='30' width='120' height='90' fill='#202020' style='display:none'/>")},
        {"stop-without-colour",
         drawing("<rect x='20' y='20' width='160' height='110' fill='url(#g)'/>",
                 "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='#ffffff'/>"
                 "<stop offset='1'/></linearGradient></defs>")},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        const Agreement agreement = compareWithRsvg(c.svg, c.name, folder);
        // Edges differ by their anti-aliasing and corners by their joins (our rings round them);
        // rectangles and ellipses drawn as outlines only still draw their line inside their
        // frame, half a line from where SVG centres it.
        EXPECT_LT(agreement.meanDifference, 6.5) << c.name;
        EXPECT_LT(agreement.farShare, 0.04) << c.name;
        // As much paint in all: the same areas filled, the same widths stroked.
        EXPECT_NEAR(agreement.inkOurs, agreement.inkTheirs, 0.04 * agreement.inkTheirs) << c.name;
    }
}

