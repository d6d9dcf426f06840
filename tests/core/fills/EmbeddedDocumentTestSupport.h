#pragma once

// Designs for the embedded-document fill and border tests: small documents whose first canvas
// holds a few coloured shapes, and the shipped templates' folder pointed elsewhere for a test.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/presets/MNObjectTemplatesManager.h"

#include <memory>
#include <string>

namespace embeddedtest {

// A shape of class T on the canvas over `frame`, filled with one colour.
template <class T>
std::shared_ptr<T> placeColoured(const std::shared_ptr<MNObjectsContainer>& container, const platform::Rect& frame,
                                 const platform::Color& color)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    object->setMaskTransform(
        platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(color);
    filltest::Canvas::addFilter(object, fill);
    container->addObject(object);
    return object;
}

// A document whose first canvas (w x h) is covered by one rectangle of the colour.
inline std::shared_ptr<MNDocument> solidDesign(platform::Size size, const platform::Color& color)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize(size);
    placeColoured<MNRectObject>(canvas, platform::Rect(0, 0, size.width, size.height), color);
    return document;
}

// Points the shipped fill-and-border templates at another folder while it lives.
class TemplatesFolder {
public:
    explicit TemplatesFolder(const std::string& folder)
    {
        MNObjectTemplatesManager::sharedObjectsTemplatesManager().setBundledTemplatesFolderForType(
            MNObjectTemplatesManager::kFillAndBorderObjectTemplates, folder);
    }
    ~TemplatesFolder()
    {
        MNObjectTemplatesManager::sharedObjectsTemplatesManager().setBundledTemplatesFolderForType(
            MNObjectTemplatesManager::kFillAndBorderObjectTemplates, "");
    }
    TemplatesFolder(const TemplatesFolder&) = delete;
    TemplatesFolder& operator=(const TemplatesFolder&) = delete;
};

} // namespace embeddedtest
