#include "core/paths_text/MNTextContainerFontSingleObjectsToolsModeAdaptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNTextContainerFontSingleObjectsToolsModeAdaptor::classInfo()
{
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
