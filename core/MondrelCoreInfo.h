#pragma once

#include <string>

// Identity of the core library, for the about box and diagnostics.
std::string mondrelCoreVersionString();
