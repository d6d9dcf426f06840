/*
 * Turns glTF 2.0 models, as JSON text or a binary container, into a tree of scene nodes, and
 * writes such a tree back as one JSON text with its data embedded. Reading goes from the container
 * to the JSON document, then to the buffers' bytes, and last to Reader, which makes the materials
 * before it walks the nodes and builds their meshes. Helpers note a problem and return an empty
 * result, and the outer calls turn that into an Error. Writing collects bytes and JSON lists in a
 * Writer, and the buffer is encoded after the last node has been added.
 */
#include "platform/scene3d/Gltf.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FileSystem.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace platform::scene3d {

namespace {

using json = nlohmann::json;

constexpr const char* kDomain = "MondrelGltf";

// The text is set into the middle of a sentence, so pass a phrase with no capital and no full
// stop. Callers can return the Error straight from a function whose type is Result.
Error fault(const std::string& what)
{
    return Error{kDomain, 1, "The model file cannot be read: " + what + ".", {}};
}

// Entry i holds the bytes of the document's buffer i, cut to its declared byteLength, so bounds
// checks against a vector's size are checks against the declared length.
struct Buffers {
    std::vector<std::vector<std::uint8_t>> data;
};

// Builds the number from little-endian bytes whatever the machine's own order or the pointer's
// alignment: 10 02 00 00 in hex gives 0x210, which is 528. The caller must have checked that four
// bytes are there.
std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A file name beside the model: no folders, no way up.
bool isPlainFileName(const std::string& name)
{
    // Both kinds of slash are refused on every platform, so "maps/wood.png" fails while "wood.png"
    // passes. Dots within a longer name are allowed.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// Builds the nodes for one parsed document. The object is meant for a single call of read(), since
// the materials, the vertex total and the problem text gather in its members.
class Reader {
public:
    // The document is kept by reference and must outlive the Reader, while the buffers are taken
    // over. An empty folder means that textures beside the model cannot be used.
    Reader(const json& document, Buffers buffers, std::string folder)
        : m_doc(document), m_buffers(std::move(buffers)), m_folder(std::move(folder))
    {
    }

    Result<std::shared_ptr<SceneNode>> read()
    {
        // The JSON library throws when a value has the wrong type or a list is too short. The code
        // below leans on that for many malformed values, and the catch at the end turns them into
        // an ordinary error.
        try {
            // Materials come first because readMesh checks a part's material number against the
            // finished list and copies from it.
            if (auto problem = readMaterials(); !problem.empty())
                return fault(problem);
            auto root = SceneNode::create("glTF");
            // value() returns a copy, not a reference into the document. Binding it to a const
            // reference keeps that copy alive for the whole walk, during which readNode refers to
            // it.
            const json& nodes = m_doc.value("nodes", json::array());
            if (!nodes.is_array())
                return fault("the node list is not a list");
            std::vector<int> top;
            if (m_doc.contains("scenes") && m_doc["scenes"].is_array() && !m_doc["scenes"].empty()) {
                // A negative scene number turns into a huge unsigned one here, so the single
                // comparison below refuses it too.
                std::size_t which = m_doc.value("scene", 0);
                if (which >= m_doc["scenes"].size())
                    return fault("the default scene does not exist");
                for (const auto& n : m_doc["scenes"][which].value("nodes", json::array()))
                    top.push_back(n.get<int>());
            } else {
                // No scene: every node nobody names as a child.
                std::set<int> children;
                // With nodes 0, 1 and 2 where node 0 lists 2 as a child, the set is {2} and the
                // top nodes are 0 and 1. If every node is somebody's child, the list is empty and
                // the root comes back without children.
                for (const auto& node : nodes)
                    for (const auto& c : node.value("children", json::array()))
                        children.insert(c.get<int>());
                for (int i = 0; i < int(nodes.size()); ++i)
                    if (!children.count(i))
                        top.push_back(i);
            }
            // Holds the nodes between the top and the one being read, not all nodes read so far.
            // It is empty again after each top node that succeeds.
            std::set<int> path;
            for (int index : top) {
                auto made = readNode(nodes, index, path);
                // readNode returns null on failure and has left the reason in m_problem by then.
                if (!made)
                    return fault(m_problem);
                root->addChildNode(made);
            }
            return root;
        } catch (const std::exception& e) {
            return fault(std::string("malformed JSON values (") + e.what() + ")");
        }
    }

private:
    // Returns an empty string on success and the problem otherwise. Materials are appended in file
    // order, so that a material's number in the file is its index in m_materials.
    std::string readMaterials()
    {
        for (const auto& m : m_doc.value("materials", json::array())) {
            auto material = SceneMaterial::create(m.value("name", std::string()));
            const json pbr = m.value("pbrMetallicRoughness", json::object());
            if (pbr.contains("baseColorFactor")) {
                const auto& c = pbr["baseColorFactor"];
                if (!c.is_array() || c.size() != 4)
                    return "a base colour is not four numbers";
                material->setDiffuseColor(Color::rgb(c[0].get<double>(), c[1].get<double>(), c[2].get<double>(),
                                                     c[3].get<double>()));
            }
            material->setMetalness(pbr.value("metallicFactor", 0.0));
            material->setRoughness(pbr.value("roughnessFactor", 0.5));
            if (pbr.contains("baseColorTexture")) {
                // A missing index becomes -1, which textureFile refuses as a texture that does not
                // exist.
                const int texture = pbr["baseColorTexture"].value("index", -1);
                const int channel = pbr["baseColorTexture"].value("texCoord", 0);
                std::string file;
                if (auto problem = textureFile(texture, file); !problem.empty())
                    return problem;
                MaterialContents contents;
                contents.imageFile = file;
                // readMesh reads two sets of texture coordinates, so a channel other than 1 falls
                // back to the first set.
                contents.mappingChannel = channel == 1 ? 1 : 0;
                material->setProperty(MaterialPropertyType::Diffuse, contents);
            }
            m_materials.push_back(material);
        }
        return {};
    }

    std::string textureFile(int texture, std::string& file)
    {
        // Follows two steps of indirection, from the texture to its source picture and from there
        // to the uri. The result is empty on success. The path in file is set before the picture
        // is opened, so use it only when no problem is returned.
        const json& textures = m_doc.value("textures", json::array());
        const json& images = m_doc.value("images", json::array());
        if (texture < 0 || texture >= int(textures.size()))
            return "a material names a texture that does not exist";
        const int image = textures[std::size_t(texture)].value("source", -1);
        if (image < 0 || image >= int(images.size()))
            return "a texture names a picture that does not exist";
        const std::string uri = images[std::size_t(image)].value("uri", std::string());
        // An embedded picture has no uri, and a data uri contains a slash, so both are refused
        // here along with paths into other folders.
        if (!isPlainFileName(uri) || m_folder.empty())
            return "a texture is not a file beside the model";
        file = FileSystem::appendingPathComponent(m_folder, uri);
        // Only the PNG header is needed to know the size: signature, IHDR length and type, width, height.
        std::uint8_t head[24] = {};
        // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type at offset 12, then
        // the width at 16 and the height at 20. A missing or shorter file fails in the same read.
        std::ifstream in(file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0)
            return "a texture is not a PNG picture";
        // PNG stores its numbers with the highest byte first, the reverse of what readU32 expects:
        // 00 00 04 00 in hex is 1024.
        const auto be32 = [&](std::size_t at) {
            const std::uint8_t* p = head + at;
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        };
        if (be32(16) > std::uint32_t(kMaximumGltfTextureSide) || be32(20) > std::uint32_t(kMaximumGltfTextureSide))
            return "a texture is larger than 8192 pixels";
        return {};
    }

    // The bytes of an accessor's elements: checks the view and the buffer hold them.
    bool accessorData(int index, const char* type, std::vector<double>& out, std::size_t& count, int& components)
    {
        // On success out holds count times components numbers, one element after another, with any
        // stride removed. Every refusal goes through fail(), so the caller can simply give up when
        // this returns false.
        const json& accessors = m_doc.value("accessors", json::array());
        if (index < 0 || index >= int(accessors.size()))
            return fail("an accessor does not exist");
        const json& a = accessors[std::size_t(index)];
        count = a.value("count", std::size_t(0));
        const std::string t = a.value("type", std::string());
        // Matrix types and unknown names give 0 and are refused just below. Passing a null type
        // would accept any of the four shapes listed here.
        components = t == "SCALAR" ? 1 : t == "VEC2" ? 2 : t == "VEC3" ? 3 : t == "VEC4" ? 4 : 0;
        if (!components || (type && t != type))
            return fail("an accessor has an unexpected type");
        const int componentType = a.value("componentType", 0);
        const int size = componentType == 5126 || componentType == 5125 ? 4 : componentType == 5123 || componentType == 5122 ? 2
                       : componentType == 5121 || componentType == 5120                                           ? 1
                                                                                                                  : 0;
        if (!size)
            return fail("an accessor has an unknown component type");
        // This limits how much memory one accessor can ask for before out is resized. The bound is
        // three times the vertex limit because index lists also come through here, with three
        // entries to a triangle.
        if (count > kMaximumGltfVertices * 3)
            return fail("an accessor has too many elements");
        const json& views = m_doc.value("bufferViews", json::array());
        const int viewIndex = a.value("bufferView", -1);
        if (viewIndex < 0 || viewIndex >= int(views.size()))
            return fail("an accessor has no buffer view");
        const json& v = views[std::size_t(viewIndex)];
        const int bufferIndex = v.value("buffer", -1);
        if (bufferIndex < 0 || bufferIndex >= int(m_buffers.data.size()))
            return fail("a buffer view names a buffer that does not exist");
        const auto& buffer = m_buffers.data[std::size_t(bufferIndex)];
        const std::uint64_t viewOffset = v.value("byteOffset", std::uint64_t(0));
        const std::uint64_t viewLength = v.value("byteLength", std::uint64_t(0));
        // The offset is compared first, so the subtraction cannot wrap below zero. Adding offset
        // and length instead could overflow and let a bad view pass.
        if (viewOffset > buffer.size() || viewLength > buffer.size() - viewOffset)
            return fail("a buffer view lies outside its buffer");
        const std::uint64_t elementSize = std::uint64_t(size) * std::uint64_t(components);
        // Without a stride the elements are tightly packed, 12 bytes apart for a VEC3 of floats. A
        // larger stride lets several attributes be interleaved in one view.
        const std::uint64_t stride = v.value("byteStride", elementSize);
        if (stride < elementSize)
            return fail("a buffer view's stride is smaller than its elements");
        const std::uint64_t offset = a.value("byteOffset", std::uint64_t(0));
        if (count && (offset > viewLength || (count - 1) * stride + elementSize > viewLength - offset))
            return fail("an accessor lies outside its buffer view");
        out.resize(count * std::size_t(components));
        const std::uint8_t* base = buffer.data() + viewOffset + offset;
        for (std::size_t i = 0; i < count; ++i) {
            // With a stride of 32, element 2 starts 64 bytes after the base, and its third float
            // lies 8 bytes further on, at 72.
            const std::uint8_t* p = base + i * stride;
            for (int c = 0; c < components; ++c) {
                const std::uint8_t* q = p + std::size_t(c) * std::size_t(size);
                // A double holds every 32-bit integer exactly, so large indices pass through this
                // common form without rounding.
                double value = 0;
                switch (componentType) {
                case 5126: {
                    float f;
                    // The bytes are copied instead of read through a float pointer because q need
                    // not be aligned for a float.
                    std::memcpy(&f, q, 4);
                    // Infinities and NaN become 0, so they do not reach the positions, normals or
                    // texture coordinates.
                    value = std::isfinite(f) ? f : 0.0;
                    break;
                }
                case 5125: value = readU32(q); break;
                case 5123: value = std::uint16_t(q[0] | q[1] << 8); break;
                // The two bytes are joined as an unsigned number first and then given their sign:
                // FF FF in hex is 65535 and becomes -1.
                case 5122: value = std::int16_t(std::uint16_t(q[0] | q[1] << 8)); break;
                case 5121: value = q[0]; break;
                case 5120: value = std::int8_t(q[0]); break;
                }
                out[i * std::size_t(components) + std::size_t(c)] = value;
            }
        }
        return true;
    }

    // Always returns false, so a check in a bool function can record its reason and leave in one
    // statement. Functions that return pointers call it and then return null.
    bool fail(std::string problem)
    {
        m_problem = std::move(problem);
        return false;
    }

    std::shared_ptr<SceneGeometry> readMesh(int index)
    {
        // Runs anew for each node that names the mesh, so two such nodes get separate geometry,
        // and the vertices count twice towards the model's limit.
        const json& meshes = m_doc.value("meshes", json::array());
        if (index < 0 || index >= int(meshes.size())) {
            fail("a node names a mesh that does not exist");
            return nullptr;
        }
        auto geometry = std::make_shared<SceneGeometry>();
        // Every mesh gets its own material objects (shared by its parts), so that renaming or
        // tinting one node's materials never reaches another node made from the same file.
        std::map<int, std::shared_ptr<SceneMaterial>> meshMaterials;
        // Maps the accessor numbers of position, normal and the two texture sets, with -1 for an
        // absent one, to the first vertex and the vertex count already stored for them.
        std::map<std::array<int, 4>, std::pair<std::size_t, std::size_t>> sharedVertices;
        for (const auto& primitive : meshes[std::size_t(index)].value("primitives", json::array())) {
            // A part without a mode counts as triangles. Parts with points, lines or strips are
            // passed over without an error, so a mesh can end up with no elements.
            if (primitive.value("mode", 4) != 4)
                continue; // only triangles
            const json attributes = primitive.value("attributes", json::object());
            if (!attributes.contains("POSITION")) {
                fail("a mesh part has no positions");
                return nullptr;
            }
            // Parts that share their vertex accessors share the vertices.
            const auto attribute = [&](const char* name) { return attributes.contains(name) ? attributes[name].get<int>() : -1; };
            const std::array<int, 4> key{attribute("POSITION"), attribute("NORMAL"), attribute("TEXCOORD_0"),
                                         attribute("TEXCOORD_1")};
            // All parts append to the same vertex arrays, so this is the place where the new
            // part's vertices begin and the amount by which its indices must be shifted.
            std::size_t first = geometry->positions.size();
            std::size_t count = 0;
            // Two parts with the key {0, 1, 2, -1} use one stored range. The second adds no
            // vertices, is not counted again and brings only its own indices.
            if (auto shared = sharedVertices.find(key); shared != sharedVertices.end()) {
                first = shared->second.first;
                count = shared->second.second;
            } else {
            std::vector<double> values;
            int components = 0;
            if (!accessorData(attributes["POSITION"].get<int>(), "VEC3", values, count, components))
                return nullptr;
            // The total runs over all meshes of the model and is checked before this part's
            // positions are appended.
            m_vertices += count;
            if (m_vertices > kMaximumGltfVertices) {
                fail("the model has more than 2 million vertices");
                return nullptr;
            }
            for (std::size_t i = 0; i < count; ++i)
                geometry->positions.push_back({values[i * 3], values[i * 3 + 1], values[i * 3 + 2]});
            // An absent attribute counts as success and stores nothing, and the gap is filled
            // further down. One that is present must have as many elements as the positions, as
            // the arrays are matched by index.
            const auto readSet = [&](const char* name, int wanted, auto&& store) {
                if (!attributes.contains(name))
                    return true;
                std::vector<double> set;
                std::size_t setCount = 0;
                int setComponents = 0;
                if (!accessorData(attributes[name].get<int>(), wanted == 3 ? "VEC3" : "VEC2", set, setCount, setComponents))
                    return false;
                if (setCount != count)
                    return fail(std::string("a mesh part's ") + name + " count differs from its positions");
                for (std::size_t i = 0; i < count; ++i)
                    store(set.data() + i * std::size_t(wanted));
                return true;
            };
            // Lines the three arrays up with the start of this part before anything is appended,
            // so that entry i in each of them belongs to position i.
            geometry->normals.resize(first);
            geometry->uv0.resize(first);
            geometry->uv1.resize(first);
            if (!readSet("NORMAL", 3, [&](const double* v) { geometry->normals.push_back({v[0], v[1], v[2]}); }) ||
                !readSet("TEXCOORD_0", 2, [&](const double* v) { geometry->uv0.push_back({float(v[0]), float(v[1])}); }) ||
                !readSet("TEXCOORD_1", 2, [&](const double* v) { geometry->uv1.push_back({float(v[0]), float(v[1])}); }))
                return nullptr;
            // A part without normals gets ones that point up, and missing texture coordinates
            // become 0. The padding also keeps the arrays equal in length for the next part.
            geometry->normals.resize(geometry->positions.size(), Vec3{0, 1, 0});
            geometry->uv0.resize(geometry->positions.size(), {0, 0});
            geometry->uv1.resize(geometry->positions.size(), {0, 0});
            // Recorded once every attribute has been read, so a later part finds a complete range.
            sharedVertices[key] = {first, count};
            }
            GeometryElement element;
            if (primitive.contains("indices")) {
                std::vector<double> indices;
                std::size_t indexCount = 0;
                int indexComponents = 0;
                if (!accessorData(primitive["indices"].get<int>(), "SCALAR", indices, indexCount, indexComponents))
                    return nullptr;
                for (double v : indices) {
                    // Indices in the file count from the start of their own part, so they are
                    // checked against its count before the shift. With 24 vertices starting at
                    // 100, index 23 becomes 123 and index 24 is refused. The test for negatives
                    // matters for the signed component types.
                    if (v < 0 || v >= double(count)) {
                        fail("a mesh part's index lies past its vertices");
                        return nullptr;
                    }
                    element.indices.push_back(std::uint32_t(first + std::size_t(v)));
                }
            } else {
                // Without an index list the vertices are taken in order, three to a triangle.
                for (std::size_t i = 0; i < count; ++i)
                    element.indices.push_back(std::uint32_t(first + i));
            }
            // Integer division drops an incomplete last triangle: 8 indices become 8 / 3 * 3 = 6.
            element.indices.resize(element.indices.size() / 3 * 3);
            const int material = primitive.value("material", -1);
            // A missing material gives -1, which passes this test and leads to a fresh default
            // material below.
            if (material >= int(m_materials.size())) {
                fail("a mesh part names a material that does not exist");
                return nullptr;
            }
            if (material >= 0) {
                // The lookup inserts a null pointer the first time a material is met in this mesh.
                // The copy is made then, and later parts with the same number receive the same
                // object.
                auto& copy = meshMaterials[material];
                if (!copy)
                    copy = m_materials[std::size_t(material)]->copy();
                element.material = copy;
            } else {
                element.material = SceneMaterial::create();
            }
            geometry->elements.push_back(std::move(element));
        }
        // Called once the vertex arrays and elements have been filled, after the last part.
        geometry->verticesChanged();
        return geometry;
    }

    std::shared_ptr<SceneNode> readNode(const json& nodes, int index, std::set<int>& path)
    {
        if (index < 0 || index >= int(nodes.size())) {
            fail("a node does not exist");
            return nullptr;
        }
        // A node may not appear beneath itself: if 2 has child 5 and 5 has child 2, the path is
        // {2, 5} when 2 comes up again. The size limit keeps the recursion from growing too deep
        // and reports the same problem.
        if (path.count(index) || path.size() > 256) {
            fail("the nodes form a cycle");
            return nullptr;
        }
        path.insert(index);
        const json& n = nodes[std::size_t(index)];
        auto node = SceneNode::create(n.value("name", std::string()));
        if (n.contains("translation")) {
            const auto& t = n["translation"];
            // at() throws when the list has fewer than three numbers, and read() turns that into
            // an error. The same holds for the rotation and the scale.
            node->setPosition({t.at(0).get<double>(), t.at(1).get<double>(), t.at(2).get<double>()});
        }
        if (n.contains("rotation")) {
            // The file stores a quaternion as x, y, z, w, while the one built here takes w first,
            // hence the order 3, 0, 1, 2.
            const auto& r = n["rotation"];
            node->setEulerAngles(eulerFromQuaternion(
                {r.at(3).get<double>(), r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>()}));
        }
        if (n.contains("scale")) {
            const auto& s = n["scale"];
            node->setScale({s.at(0).get<double>(), s.at(1).get<double>(), s.at(2).get<double>()});
        }
        if (n.contains("mesh")) {
            auto geometry = readMesh(n["mesh"].get<int>());
            if (!geometry)
                return nullptr;
            node->setGeometry(geometry);
        }
        for (const auto& c : n.value("children", json::array())) {
            auto child = readNode(nodes, c.get<int>(), path);
            if (!child)
                return nullptr;
            node->addChildNode(child);
        }
        // Taken off again on the way up, so another branch may name the same node and gets its own
        // copy. Without this, that reuse would be taken for a cycle.
        path.erase(index);
        return node;
    }

    // The layer's Euler angles (R = Ry * Rx * Rz) of a unit quaternion.
    static Vec3 eulerFromQuaternion(const Quaternion& q)
    {
        // For this order of rotations the matrix entry in row 1, column 2 is minus the sine of the
        // pitch. A quarter turn about y, with w and y both 0.7071, gives a pitch of 0, a yaw of
        // atan2(1, 0), about 1.5708 radians, and a roll of 0.
        const double m12 = 2 * (q.y * q.z - q.w * q.x);
        // Rounding can push the sine slightly past 1, where asin would return NaN, so it is
        // clamped first.
        const double pitch = std::asin(std::clamp(-m12, -1.0, 1.0));
        const double yaw = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        const double roll = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
        return {pitch, yaw, roll};
    }

    const json& m_doc;
    Buffers m_buffers;
    std::string m_folder;
    std::vector<std::shared_ptr<SceneMaterial>> m_materials;
    // Vertices stored so far for the whole model, not for the current mesh.
    std::size_t m_vertices = 0;
    // Holds the reason given to the latest fail(). The initial text stands in case a step fails
    // without giving one.
    std::string m_problem = "the file is malformed";
};

// Loads the buffers in file order, from the binary chunk, an embedded data uri or a file beside
// the model. Wrong JSON types throw here, and readData catches them.
Result<Buffers> loadBuffers(const json& doc, const std::vector<std::uint8_t>* binaryChunk, const std::string& folder)
{
    Buffers buffers;
    const json& list = doc.value("buffers", json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& b = list[i];
        const std::uint64_t length = b.value("byteLength", std::uint64_t(0));
        std::vector<std::uint8_t> bytes;
        if (!b.contains("uri")) {
            // Only the first buffer may go without a uri, and then it needs the container's binary
            // chunk. The pointer is null when there was no such chunk, which differs from an empty
            // one.
            if (!binaryChunk || i != 0)
                return fault("a buffer has no data");
            bytes = *binaryChunk;
        } else {
            const std::string uri = b["uri"].get<std::string>();
            const std::string prefix = "data:application/octet-stream;base64,";
            const std::string prefix2 = "data:application/gltf-buffer;base64,";
            if (uri.rfind(prefix, 0) == 0 || uri.rfind(prefix2, 0) == 0) {
                // Neither prefix has a comma before its end, so the encoded data starts just after
                // the first comma.
                auto decoded = base64DecodedBytes(std::string_view(uri).substr(uri.find(',') + 1));
                if (!decoded)
                    return fault("a buffer's data is not Base64");
                bytes = std::move(*decoded);
            } else if (isPlainFileName(uri) && !folder.empty()) {
                auto read = FileSystem::readFile(FileSystem::appendingPathComponent(folder, uri), std::uint64_t(1) << 30);
                if (!read)
                    return fault("a buffer file cannot be read");
                bytes = std::move(*read);
            } else {
                return fault("a buffer is neither data nor a file beside the model");
            }
        }
        // Extra bytes are allowed, since a binary chunk may be padded: 101 declared bytes in a
        // chunk of 104 are cut to 101. A shorter source is refused, because resizing would fill
        // the gap with zeros.
        if (bytes.size() < length)
            return fault("a buffer is shorter than it says");
        bytes.resize(length);
        buffers.data.push_back(std::move(bytes));
    }
    return buffers;
}

} // namespace

Result<std::shared_ptr<SceneNode>> Gltf::readData(const std::vector<std::uint8_t>& bytes, bool binary,
                                                  const std::string& folder)
{
    json doc;
    std::vector<std::uint8_t> chunk;
    bool hasChunk = false;
    if (binary) {
        // The smallest size allowed is the 12-byte file header plus the 8-byte header of a first
        // chunk.
        if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0)
            return fault("it is not a binary glTF file");
        const std::uint32_t total = readU32(bytes.data() + 8);
        // From here on the header's total is the limit, so bytes after it are ignored. A total too
        // small for a chunk skips the loop and ends as a missing JSON chunk.
        if (total > bytes.size())
            return fault("the file is shorter than its header says");
        std::size_t at = 12;
        bool hasJson = false;
        while (at + 8 <= total) {
            const std::uint32_t length = readU32(bytes.data() + at);
            const std::uint32_t type = readU32(bytes.data() + at + 4);
            at += 8;
            // The loop condition has made sure that at is no greater than total after the step of
            // 8, so the subtraction cannot wrap.
            if (length > total - at)
                return fault("a chunk lies outside the file");
            // The first chunk of each of the two kinds is used. Repeated ones and other types are
            // stepped over.
            if (type == 0x4E4F534A && !hasJson) {
                // With exceptions turned off, bad JSON gives a discarded value, which the check
                // after both branches reports.
                doc = json::parse(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length), nullptr,
                                  false);
                hasJson = true;
            } else if (type == 0x004E4942 && !hasChunk) {
                chunk.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
                hasChunk = true;
            }
            at += length;
        }
        if (!hasJson)
            return fault("the file has no JSON chunk");
    } else {
        doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    }
    if (doc.is_discarded() || !doc.is_object())
        return fault("the JSON is malformed");
    try {
        auto buffers = loadBuffers(doc, hasChunk ? &chunk : nullptr, folder);
        if (!buffers)
            return buffers.error();
        // The document is a local that lives until the return, as the Reader's reference needs.
        // The resulting nodes do not depend on the Reader.
        Reader reader(doc, std::move(*buffers), folder);
        return reader.read();
    } catch (const std::exception& e) {
        return fault(std::string("malformed JSON values (") + e.what() + ")");
    }
}

Result<std::shared_ptr<SceneNode>> Gltf::readFile(const std::string& path)
{
    auto bytes = FileSystem::readFile(path, std::uint64_t(1) << 30);
    if (!bytes)
        return bytes.error();
    // The last four characters of the path decide. Any other ending is parsed as JSON text.
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    // The model's own folder is where its buffer files and textures are looked for.
    auto read = readData(*bytes, binary, FileSystem::deletingLastPathComponent(path));
    // Replaces the root's general name with the file's name. Names inside the model stay as they
    // are.
    if (read)
        read.value()->setName(FileSystem::lastPathComponent(path));
    return read;
}

namespace {

// Gathers the JSON lists and one common byte buffer. The add methods return the index of what they
// appended, which is how later entries refer to it, so order matters: view, accessor, mesh, node.
struct Writer {
    json doc = json::object();
    std::vector<std::uint8_t> buffer;
    std::vector<std::shared_ptr<SceneMaterial>> materials;

    int addView(const void* bytes, std::size_t length, int target)
    {
        // Views start at a multiple of 4, as the 4-byte floats and indices need: a buffer of 10
        // bytes would be padded to 12 first.
        while (buffer.size() % 4)
            buffer.push_back(0);
        const std::size_t offset = buffer.size();
        buffer.insert(buffer.end(), static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}});
        return int(doc["bufferViews"].size()) - 1;
    }
    int addAccessor(int view, int componentType, std::size_t count, const char* type, json extra = json::object())
    {
        json a = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
        // Adds optional keys such as the bounds of the positions, and would overwrite a key of the
        // same name.
        a.update(extra);
        doc["accessors"].push_back(a);
        return int(doc["accessors"].size()) - 1;
    }
    int materialIndex(const std::shared_ptr<SceneMaterial>& material)
    {
        // Materials are matched by object, not by value: parts that share one object share an
        // entry, while two equal but separate materials are written twice.
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i] == material)
                return int(i);
        materials.push_back(material);
        // A diffuse property without a plain colour is written as opaque white.
        const Color c = material->diffuse().color.value_or(Color::white());
        doc["materials"].push_back({{"name", material->name()},
                                    {"pbrMetallicRoughness",
                                     {{"baseColorFactor", {c.red(), c.green(), c.blue(), c.alpha()}},
                                      {"metallicFactor", material->metalness()},
                                      {"roughnessFactor", material->roughness()}}}});
        return int(materials.size()) - 1;
    }
    int addMesh(const SceneGeometry& g)
    {
        std::vector<float> positions, normals, uv0, uv1;
        BoundingBox box = g.boundingBox();
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            positions.insert(positions.end(), {float(g.positions[i].x), float(g.positions[i].y), float(g.positions[i].z)});
            // Gaps are filled so that each attribute has as many entries as the positions, which
            // the reader requires. A missing second texture set repeats the first.
            const Vec3 n = i < g.normals.size() ? g.normals[i] : Vec3{0, 1, 0};
            normals.insert(normals.end(), {float(n.x), float(n.y), float(n.z)});
            const auto t0 = i < g.uv0.size() ? g.uv0[i] : std::array<float, 2>{0, 0};
            const auto t1 = i < g.uv1.size() ? g.uv1[i] : t0;
            uv0.insert(uv0.end(), {t0[0], t0[1]});
            uv1.insert(uv1.end(), {t1[0], t1[1]});
        }
        const std::size_t count = g.positions.size();
        // glTF requires bounds for positions. They are narrowed to float like the positions
        // themselves, so that both are rounded the same way.
        json minMax = {{"min", {float(box.min.x), float(box.min.y), float(box.min.z)}},
                       {"max", {float(box.max.x), float(box.max.y), float(box.max.z)}}};
        const int p = addAccessor(addView(positions.data(), positions.size() * 4, 34962), 5126, count, "VEC3", minMax);
        const int n = addAccessor(addView(normals.data(), normals.size() * 4, 34962), 5126, count, "VEC3");
        const int t0 = addAccessor(addView(uv0.data(), uv0.size() * 4, 34962), 5126, count, "VEC2");
        const int t1 = addAccessor(addView(uv1.data(), uv1.size() * 4, 34962), 5126, count, "VEC2");
        json primitives = json::array();
        for (const auto& element : g.elements) {
            const int i = addAccessor(addView(element.indices.data(), element.indices.size() * 4, 34963), 5125,
                                      element.indices.size(), "SCALAR");
            // Every part names the same four vertex accessors and brings its own indices. On
            // reading, that gives the parts equal keys, so the vertices are stored once again and
            // not once per part.
            json primitive = {{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t0}, {"TEXCOORD_1", t1}}},
                              {"indices", i},
                              {"mode", 4}};
            if (element.material)
                primitive["material"] = materialIndex(element.material);
            primitives.push_back(primitive);
        }
        doc["meshes"].push_back({{"primitives", primitives}});
        return int(doc["meshes"].size()) - 1;
    }
    int addNode(const SceneNode& node)
    {
        json n = {{"name", node.name()}};
        const Vec3& t = node.position();
        // A transform at its default is left out. The reader sets just those that are present, so
        // the node keeps the default when read back.
        if (!(t == Vec3{}))
            n["translation"] = {t.x, t.y, t.z};
        if (!(node.eulerAngles() == Vec3{})) {
            const Quaternion q = conventions::quaternionFromEuler(node.eulerAngles());
            // Written as x, y, z, w, the order the reader takes apart again.
            n["rotation"] = {q.x, q.y, q.z, q.w};
        }
        const Vec3& s = node.scale();
        if (!(s == Vec3{1, 1, 1}))
            n["scale"] = {s.x, s.y, s.z};
        if (node.geometry())
            n["mesh"] = addMesh(*node.geometry());
        // The node is appended before its children so that its index is fixed first. If A has
        // children B and D, and B has child C, the order is A 0, B 1, C 2, D 3, and A lists 1 and
        // 3.
        doc["nodes"].push_back(n);
        const int index = int(doc["nodes"].size()) - 1;
        for (const auto& child : node.childNodes())
            doc["nodes"][std::size_t(index)]["children"].push_back(addNode(*child));
        return index;
    }
};

} // namespace

std::string Gltf::jsonText(const SceneNode& root)
{
    Writer writer;
    writer.doc["asset"] = {{"version", "2.0"}, {"generator", "Mondrel"}};
    writer.doc["nodes"] = json::array();
    json top = json::array();
    // The root itself is not written, just what lies below it. The reader makes a root of its own,
    // so writing and reading again adds no extra level.
    for (const auto& child : root.childNodes())
        top.push_back(writer.addNode(*child));
    writer.doc["scene"] = 0;
    writer.doc["scenes"] = json::array({json{{"nodes", top}}});
    // This must come after the last addNode, since the length and the Base64 text are taken from
    // the finished buffer. The prefix is one that loadBuffers accepts.
    writer.doc["buffers"] = json::array({json{{"byteLength", writer.buffer.size()},
                                              {"uri", "data:application/octet-stream;base64," +
                                                          base64EncodedString(writer.buffer)}}});
    return writer.doc.dump();
}

Result<void> Gltf::writeFile(const std::string& path, const SceneNode& root)
{
    // The whole text is built in memory before the file is written. The geometry is embedded in
    // it, so no separate buffer file is needed.
    const std::string text = jsonText(root);
    return FileSystem::writeFile(path, text.data(), text.size());
}

} // namespace platform::scene3d
