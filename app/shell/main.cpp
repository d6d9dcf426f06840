#include "core/MondrelCoreInfo.h"

#include <cstdio>

// The windowed application comes with the shell and main-window work; until then the program
// reports what it is so that scripts/run has something real to start.
int main()
{
    std::printf("Mondrel %s\n", mondrelCoreVersionString().c_str());
    std::printf("The application window is not built yet; run scripts/test to exercise the core.\n");
    return 0;
}
