// Feeds bytes to the readers of point text, text boxes and their text containers, then uses
// what was read the way the canvas and the compositor do: the layout again, the mask path and
// rectangle, the letter outlines, and the align-letters settings the text object keeps.
// Seeds: tests/fixtures/text/seeds, written by the text tests (TextObjectTests.cpp says how).
//
//   build-fuzz/fuzz/fuzz_text_archive -max_total_time=600 corpus/

#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNTextBoxObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
void useContainer(MNTextContainer& container)
{
    container.update();
    (void)container.createPathForAllLetters();
    (void)container.frameForTransformedLetters();
    for (const auto& letter : container.letters()) {
        (void)letter->transformedLetterBoxWithAdditionalTransform(std::nullopt);
        (void)letter->transformedLetterBoundingBox();
    }
}

template <class T> void useObject(T& object)
{
    const platform::Rect local = object.untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    if (auto mask = object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(local.size,
                                                                                             std::nullopt))
        (void)mask->createPathRefWithStrockedElementsAsPath();
    if (object.textContainer())
        useContainer(*object.textContainer());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        bytes, {"MNTextObject", "MNTextBoxObject", "MNTextContainer"});
    if (!read)
        return 0;
    if (auto text = read->objectAs<MNTextObject>()) {
        useObject(*text);
        // Stored align-letters settings decode or give a fresh mode; either way they place.
        auto mode = text->textObjectAlignLettersToObjectSingleObjectsToolsMode();
        mode->setObjectToAlignTo(text->textContainer());
        mode->setOutlineToAlignTo(
            MNPathDescriptor::create(platform::Path::fromEllipseInRect(platform::Rect(0, 0, 200, 120))));
        mode->applyToLetters();
        mode->teardown();
        text->teardown();
    } else if (auto box = read->objectAs<MNTextBoxObject>()) {
        useObject(*box);
        (void)box->transformForHandles();
        box->teardown();
    } else if (auto container = read->objectAs<MNTextContainer>()) {
        useContainer(*container);
        container->teardown();
    }
    return 0;
}
