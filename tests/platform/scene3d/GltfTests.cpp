// The pack's glTF files: a model made in code comes back with its names, transforms, meshes and
// materials; bad files (too many vertices, data outside buffers, indices past vertices, node
// cycles, large textures, broken JSON or containers) are refused with a message and no crash.

#include "platform/foundation/Base64.h"
#include "platform/foundation/FileSystem.h"
#include "platform/scene3d/Gltf.h"
#include "platform/scene3d/SceneMeshes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>

using namespace platform::scene3d;
using json = nlohmann::json;

namespace {

// Builds a new but equal tree on each call: root holds Body, which has the geometry and the
// transform, and Body holds the bare node Handle. Tests can therefore compare a model they read
// with a second call's result.
std::shared_ptr<SceneNode> sampleTree()
{
    auto root = SceneNode::create("root");
    auto body = SceneNode::create("Body");
    auto geometry = std::make_shared<SceneGeometry>();
    auto paint = SceneMaterial::create("Paint");
    paint->setDiffuseColor(platform::Color::rgb(0.25, 0.5, 0.75));
    // The lathe is added before the box, so Paint belongs to the first element. The texture test
    // relies on this order when it edits materials[0] and then looks up Paint.
    SceneMeshes::addLathe(*geometry, {{0, 0}, {1, 0}, {1, 1}}, 12, paint);
    SceneMeshes::addBox(*geometry, {0.5, 0.5, 0.5}, SceneMaterial::create("Label"));
    body->setGeometry(geometry);
    body->setPosition({1, 2, 3});
    // glTF stores rotation as a quaternion. Three different small angles show a swapped axis or
    // turning order and still come back as the same triple.
    body->setEulerAngles({0.1, 0.2, 0.3});
    body->setScale({2, 2, 2});
    auto handle = SceneNode::create("Handle");
    body->addChildNode(handle);
    root->addChildNode(body);
    return root;
}

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Each call parses a fresh document, so one case's edits cannot reach the next.
json sampleJson()
{
    return json::parse(Gltf::jsonText(*sampleTree()));
}

// Returns the reader's message, or an empty string if the document was accepted. Callers search
// for a phrase, so a wrongly accepted document fails their check as well.
std::string problem(const json& document)
{
    auto read = Gltf::readData(bytesOf(document.dump()), false, {});
    return read ? std::string() : read.error().localizedDescription;
}

} // namespace

TEST(Gltf, AModelMadeInCodeComesBackWithItsNodesMeshesAndMaterials)
{
    const auto folder = std::filesystem::temp_directory_path() / "gltf-round-trip";
    // The folder name is fixed, and an existing folder from an earlier run is no error here.
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Sample.gltf").string();
    ASSERT_TRUE(Gltf::writeFile(path, *sampleTree()));
    auto read = Gltf::readFile(path);
    ASSERT_TRUE(read) << read.error().description();
    const auto& root = read.value();
    // The root that is read takes the file's name, not the "root" of the written tree, and Body
    // hangs directly below it.
    EXPECT_EQ(root->name(), "Sample.gltf");
    ASSERT_EQ(root->childNodes().size(), 1u);
    const auto body = root->childNodes().front();
    EXPECT_EQ(body->name(), "Body");
    EXPECT_NEAR(body->position().y, 2, 1e-6);
    // The tolerance leaves room for rounding on the way through the quaternion.
    EXPECT_NEAR(body->eulerAngles().x, 0.1, 1e-6);
    EXPECT_NEAR(body->eulerAngles().y, 0.2, 1e-6);
    EXPECT_NEAR(body->eulerAngles().z, 0.3, 1e-6);
    EXPECT_NEAR(body->scale().z, 2, 1e-6);
    ASSERT_TRUE(body->childNodeWithName("Handle"));
    // This copies the shared pointer, so the geometry outlives the temporary tree it came from.
    const auto original = sampleTree()->childNodes().front()->geometry();
    const auto& geometry = body->geometry();
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->positions.size(), original->positions.size());
    ASSERT_EQ(geometry->elements.size(), 2u);
    // Triangles must keep their order and vertex numbers, not just their count.
    EXPECT_EQ(geometry->elements[0].indices, original->elements[0].indices);
    ASSERT_TRUE(geometry->materialNamed("Paint"));
    EXPECT_NEAR(geometry->materialNamed("Paint")->diffuse().color->blue(), 0.75, 1e-6);
    EXPECT_TRUE(geometry->materialNamed("Label"));
    // Checks that the second set of texture coordinates is written too, at one sample vertex.
    EXPECT_FLOAT_EQ(geometry->uv1[5][0], original->uv1[5][0]);
    std::filesystem::remove_all(folder);
}

TEST(Gltf, BadFilesAreRefusedWithTheirFault)
{
    struct Case {
        const char* name;
        // Damages one aspect of a valid document, so that the expected message can be tied to that
        // fault.
        std::function<void(json&)> spoil;
        const char* expected;
    };
    // The cycle case makes node 0 a child of node 1, which already lies below node 0.
    const std::vector<Case> cases = {
        {"accessor past its view", [](json& d) { d["accessors"][0]["count"] = 100000; }, "outside its buffer view"},
        {"view past its buffer", [](json& d) { d["bufferViews"][0]["byteLength"] = 1 << 30; }, "outside its buffer"},
        {"index past the vertices",
         [](json& d) {
             // The first index accessor reads the position floats as indices.
             d["accessors"][4]["bufferView"] = 0;
             // Ten values stay inside the position data, so the range check on the view passes and
             // the index check must act. The bits of 1.0f read as a 32-bit integer are 1065353216,
             // far past the last vertex.
             d["accessors"][4]["count"] = 10;
         },
         "index lies past"},
        {"node cycle", [](json& d) { d["nodes"][1]["children"] = json::array({0}); }, "cycle"},
        {"missing mesh", [](json& d) { d["nodes"][0]["mesh"] = 7; }, "mesh that does not exist"},
        {"too many vertices",
         [](json& d) {
             // One vertex above the limit. At 12 bytes each that is 2'000'001 x 12 = 24'000'012
             // bytes, so the view, the buffer and its data all grow to match; otherwise a bounds
             // error would come first.
             d["accessors"][0]["count"] = 2'000'001;
             d["bufferViews"][0]["byteStride"] = 12;
             d["bufferViews"][0]["byteLength"] = 24'000'012;
             d["buffers"][0]["byteLength"] = 24'000'012;
             d["buffers"][0]["uri"] = "data:application/octet-stream;base64," +
                                      platform::base64EncodedString(std::vector<std::uint8_t>(24'000'012, 0));
         },
         "2 million vertices"},
        {"texture file outside the folder",
         [](json& d) {
             // The image is reached from the material through a texture, so all three entries are
             // needed for the path to matter.
             d["images"] = json::array({json{{"uri", "../secret.png"}}});
             d["textures"] = json::array({json{{"source", 0}}});
             d["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
         },
         "not a file beside the model"},
        {"buffer file outside the folder", [](json& d) { d["buffers"][0]["uri"] = "/etc/passwd"; }, "neither data nor a file"},
        {"short buffer", [](json& d) { d["buffers"][0]["byteLength"] = 1 << 28; }, "shorter than it says"},
        {"wrong type", [](json& d) { d["nodes"][0]["name"] = 5; }, "malformed"},
    };
    for (const auto& c : cases) {
        json document = sampleJson();
        c.spoil(document);
        const std::string message = problem(document);
        // Looks for a phrase only, which leaves the rest of the wording free.
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_NE(Gltf::readData(bytesOf("{ not json"), false, {}).error().localizedDescription.find("malformed"),
              std::string::npos);
    EXPECT_FALSE(Gltf::readData(bytesOf("glTF\x02\0\0\0\xff\xff\0\0"), true, {}));
    EXPECT_FALSE(Gltf::readFile("/nonexistent/Model.glb"));
}

TEST(Gltf, TexturesAboveTheLimitAreRefusedAndPNGsWithinItKept)
{
    const auto folder = std::filesystem::temp_directory_path() / "gltf-textures";
    std::filesystem::create_directories(folder);
    // Writes just the first 24 bytes of a PNG: the signature, the header chunk's length and type,
    // then width and height. There are no pixels, so acceptance here can depend on no more than
    // the header.
    const auto writeHeader = [&](const char* name, std::uint32_t width, std::uint32_t height) {
        std::uint8_t header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (int i = 0; i < 4; ++i) {
            // PNG numbers are big-endian, highest byte first: 8193 is 0x2001 and becomes 00 00 20
            // 01.
            header[16 + i] = std::uint8_t(width >> (24 - 8 * i));
            header[20 + i] = std::uint8_t(height >> (24 - 8 * i));
        }
        ASSERT_TRUE(platform::FileSystem::writeFile((folder / name).string(), header, sizeof header));
    };
    writeHeader("small.png", 512, 512);
    // One pixel above 8192 in width alone, so a single side over the limit is enough to refuse the
    // file.
    writeHeader("huge.png", 8193, 16);
    for (const auto& [file, accepted] : {std::pair{"small.png", true}, std::pair{"huge.png", false}}) {
        json document = sampleJson();
        document["images"] = json::array({json{{"uri", file}}});
        document["textures"] = json::array({json{{"source", 0}}});
        // texCoord 1 picks the second coordinate set, which comes back as mapping channel 1.
        document["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}, {"texCoord", 1}};
        // The image address is relative, so the reader is given the folder to look in.
        auto read = Gltf::readData(bytesOf(document.dump()), false, folder.string());
        EXPECT_EQ(bool(read), accepted) << file;
        if (read) {
            auto material = read.value()->childNodes().front()->geometry()->materialNamed("Paint");
            EXPECT_EQ(material->diffuse().imageFile, (folder / file).string());
            EXPECT_EQ(material->diffuse().mappingChannel, 1);
        } else {
            // The message must state the limit itself.
            EXPECT_NE(read.error().localizedDescription.find("8192"), std::string::npos);
        }
    }
    std::filesystem::remove_all(folder);
}
