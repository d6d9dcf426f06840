#pragma once

// glTF 2.0 files for the showroom's models and scenes: the subset our pack writer produces.
// Reading: ".gltf" (JSON with base64 data buffers or buffer files beside it) and ".glb"; nodes
// with names, translation, rotation and scale; triangle meshes with positions, normals and two
// texture-coordinate sets; materials with names, base colour, metalness, roughness and a PNG
// base-colour texture beside the file. Anything else is ignored. A file is outside input: more
// than 2 million vertices, accessors or views outside their buffers, indices past the vertices,
// node cycles or textures above 8192 pixels are refused with an error naming the fault.
// Writing: a node tree into one ".gltf" with an embedded buffer.

#include "platform/foundation/Error.h"
#include "platform/scene3d/SceneNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::scene3d {

inline constexpr std::size_t kMaximumGltfVertices = 2'000'000;
inline constexpr int kMaximumGltfTextureSide = 8192;

class Gltf {
public:
    // A new node (named after the file) holding the default scene's top-level nodes in order.
    static Result<std::shared_ptr<SceneNode>> readFile(const std::string& path);
    // The same from bytes; `folder` is where texture and buffer files are looked for (empty:
    // nowhere). `binary` picks the ".glb" container.
    static Result<std::shared_ptr<SceneNode>> readData(const std::vector<std::uint8_t>& bytes, bool binary,
                                                      const std::string& folder);
    // The node's children (not the node itself) as the scene's top-level nodes.
    static Result<void> writeFile(const std::string& path, const SceneNode& root);
    static std::string jsonText(const SceneNode& root);
};

} // namespace platform::scene3d
