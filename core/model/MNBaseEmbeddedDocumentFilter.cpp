/*
 * Registers the embedded-document filter as a subclass of MNBaseFilter with secure coding; the
 * class description is built once, on the first call of classInfo().
 */
#include "core/model/MNBaseEmbeddedDocumentFilter.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNBaseEmbeddedDocumentFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseEmbeddedDocumentFilter>("MNBaseEmbeddedDocumentFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseEmbeddedDocumentFilter)
