#pragma once

// Small coloured designs for the colour windows' tests: a shape filled with one colour, the
// fill colours of a canvas's objects as text, and a logo of three colours (three red discs, the
// most used colour, a blue bar, a grey frame) on a canvas of its own document.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/UndoManager.h"

#include <memory>
#include <string>
#include <vector>

namespace colordesigntest {

// A shape of class T over `frame` (canvas points, y up), filled with one colour, on the canvas.
template <class T>
std::shared_ptr<T> placeShape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& frame,
                              const platform::Color& color)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(color);
    fill->setEnabled(true);
    object->filterCollection()->setFilters({fill});
    canvas->addObject(object);
    return object;
}

// The colour of each top-level object's first colour handle ("-" for none), as its hash.
inline std::vector<std::string> fillColorsOf(const MNObjectsContainer& canvas)
{
    std::vector<std::string> colors;
    for (const auto& object : canvas.objects()) {
        std::string text = "-";
        for (const auto& handle : object->collectAllUsedColorHandles())
            if (handle && handle->color()) {
                text = handle->color()->colorHash();
                break;
            }
        colors.push_back(text);
    }
    return colors;
}

// The logo on `canvas`, scaled to its size: the grey frame first, then the three red discs, then
// the blue bar.
inline void drawLogo(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    const double w = canvas->width(), h = canvas->height();
    placeShape<MNRectObject>(canvas, platform::Rect(w * 0.05, h * 0.1, w * 0.9, h * 0.8), platform::Color::rgb(0.55, 0.55, 0.55));
    for (int i = 0; i < 3; ++i)
        placeShape<MNEllipseObject>(canvas, platform::Rect(w * (0.12 + 0.2 * i), h * 0.3, w * 0.16, h * 0.4),
                                    platform::Color::rgb(0.9, 0.12, 0.1));
    placeShape<MNRectObject>(canvas, platform::Rect(w * 0.72, h * 0.25, w * 0.16, h * 0.5), platform::Color::rgb(0.1, 0.25, 0.8));
}

// A document with one 500 x 250 canvas (or another size) holding the logo, with undo.
struct Design {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();

    explicit Design(platform::Size size = platform::Size(500, 250))
    {
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(size);
        canvas->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
        drawLogo(canvas);
    }
    ~Design() { document->teardown(); }
    Design(const Design&) = delete;
    Design& operator=(const Design&) = delete;
};

} // namespace colordesigntest
