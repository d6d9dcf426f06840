// Writes the sample documents the start-up window offers into the folder given as the only
// argument (resources/app/SamplesMondrel in the source tree).

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "platform/foundation/FileSystem.h"

#include <cstdio>
#include <string>

namespace {

// The mask transform scales by w and h and then moves by x and y: 60, 60, 300, 220 takes the point
// (1, 1) to (360, 280). The object is initialised with its canvas before it gets a transform, and
// it is added last.
template <class T>
void add(const std::shared_ptr<MNObjectsContainer>& canvas, double x, double y, double w, double h)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(w, 0, 0, h, x, y));
    canvas->addObject(object);
}

bool write(const std::string& folder, const std::string& name, platform::Size size, platform::Color background,
           void (*fill)(const std::shared_ptr<MNObjectsContainer>&))
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(size);
    canvas->setBackgroundColor(background);
    fill(canvas);
    // The outcome is kept until after teardown, so a document that could not be written is torn
    // down like any other.
    const bool written = bool(MNDocument::writeDocumentToPath(document, platform::FileSystem::appendingPathComponent(folder, name)));
    document->teardown();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    (void)platform::FileSystem::createDirectories(folder);
    bool ok = true;
    // &= calls write whatever ok holds by now, so one failed sample does not keep the later ones
    // from being written, yet it still makes the exit status 1.
    ok &= write(folder, "Sample 1 Shapes.mondrel", platform::Size(800, 600), platform::Color::rgb(0.96, 0.94, 0.89),
                [](const std::shared_ptr<MNObjectsContainer>& canvas) {
                    add<MNRectObject>(canvas, 60, 60, 300, 220);
                    add<MNEllipseObject>(canvas, 420, 80, 280, 280);
                    add<MNStarObject>(canvas, 200, 320, 240, 240);
                });
    ok &= write(folder, "Sample 2 Poster.mondrel", platform::Size(600, 840), platform::Color::rgb(0.16, 0.22, 0.36),
                [](const std::shared_ptr<MNObjectsContainer>& canvas) {
                    // The circles run diagonally: the last one, i = 3, spans (390, 550) to (550,
                    // 710), inside the 600 by 840 canvas and 10 past the edge of the bar at 700.
                    for (int i = 0; i < 4; ++i)
                        add<MNEllipseObject>(canvas, 60 + i * 110, 100 + i * 150, 160, 160);
                    add<MNRectObject>(canvas, 80, 700, 440, 80);
                });
    ok &= write(folder, "Sample 10 Stars.mondrel", platform::Size(1024, 512), platform::Color::rgb(0.98, 0.85, 0.4),
                [](const std::shared_ptr<MNObjectsContainer>& canvas) {
                    // A step of 195 leaves 25 between stars 170 wide, and the last one ends at 990
                    // of 1024. The second coordinate alternates between 150 and 230.
                    for (int i = 0; i < 5; ++i)
                        add<MNStarObject>(canvas, 40 + i * 195, 150 + (i % 2) * 80, 170, 170);
                });
    return ok ? 0 : 1;
}
