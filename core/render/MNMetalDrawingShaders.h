#pragma once

// The function bodies of the accelerated drawing context, registered under the names the
// context looks up. Set-up code calls registerInDefaultLibrary() before the first lookup (the
// accelerated context does so when it is made); registering again replaces nothing.

namespace platform::gpu {
class Library;
}

class MNMetalDrawingShaders
{
public:
    static void registerInDefaultLibrary();
    static void registerInLibrary(platform::gpu::Library& library);

private:
    static void registerPathFunctions(platform::gpu::Library& library);
    static void registerImageFunctions(platform::gpu::Library& library);
    static void registerBlendLayerFunctions(platform::gpu::Library& library);
    static void registerFreeformGradientFunctions(platform::gpu::Library& library);
};
