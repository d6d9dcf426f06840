/*
 * Hands a drawable to its handler at most once.
 */
#include "platform/gpu/Drawable.h"

namespace platform::gpu {

void Drawable::present()
{
    if (presented_)
        return;
    // Set before the call, so a re-entrant present() returns at once.
    presented_ = true;
    if (onPresent_)
        onPresent_(*this);
}

} // namespace platform::gpu
