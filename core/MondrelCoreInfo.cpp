/*
 * Returns the core version as a fixed string built into the library.
 */
#include "core/MondrelCoreInfo.h"

std::string mondrelCoreVersionString()
{
    return "0.1.0";
}
