/*
 * Builds the shared recorder on the first call and returns it thereafter.
 */
#include "app/shell/QuillonNewsletter.h"

QuillonNewsletter& QuillonNewsletter::shared()
{
    static QuillonNewsletter newsletter;
    return newsletter;
}
