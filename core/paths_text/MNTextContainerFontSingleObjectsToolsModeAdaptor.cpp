/*
 * Ties a text container to the font tools mode by holding it strongly and passing requests for the
 * objects container on to it.
 */
#include "core/paths_text/MNTextContainerFontSingleObjectsToolsModeAdaptor.h"

#include "core/paths_text/MNTextContainer.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNTextContainerFontSingleObjectsToolsModeAdaptor::classInfo()
{
    // The function-local static registers the class on the first call, and later calls return the
    // same object.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNTextContainerFontSingleObjectsToolsModeAdaptor>(
            "MNTextContainerFontSingleObjectsToolsModeAdaptor", platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextContainerFontSingleObjectsToolsModeAdaptor)

std::shared_ptr<MNTextContainerFontSingleObjectsToolsModeAdaptor>
MNTextContainerFontSingleObjectsToolsModeAdaptor::create(const std::shared_ptr<MNTextContainer>& container)
{
    auto adaptor = std::make_shared<MNTextContainerFontSingleObjectsToolsModeAdaptor>();
    adaptor->initWithTextContainer(container);
    return adaptor;
}

std::shared_ptr<MNObjectsContainer> MNTextContainerFontSingleObjectsToolsModeAdaptor::objectsContainer() const
{
    // An adaptor that was never given a container, or was given null, answers null here instead of
    // dereferencing it.
    auto container = textContainer();
    return container ? container->objectsContainer() : nullptr;
}
