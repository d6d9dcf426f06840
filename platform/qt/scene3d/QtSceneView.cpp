/*
 * Draws a retained scene graph through Qt Quick 3D inside a QQuickWidget by keeping Qt objects
 * that mirror nodes, models, lights and materials. A 16 ms timer, the setters and snapshot() all
 * end in one synchronize() pass, which does nothing unless the graph's generation moved or an
 * animation was running. A pass updates the environment, walks the nodes, which pulls in geometry
 * and materials, removes mirrors nothing reached, and places the camera last. Mirrors remember the
 * revision they last copied, so unchanged parts cost a comparison. Scene lengths are in metres and
 * are scaled by 100 for the renderer, by the scene root for nodes and by hand for the camera.
 */
#include "platform/qt/scene3d/QtSceneView.h"

#include "platform/qt/scene3d/QtSceneEffects.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/scene3d/SceneChange.h"
#include "platform/scene3d/SceneConventions.h"

#include <QByteArray>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVector3D>
#include <QVector4D>
#include <QtQuick3D/QQuick3DGeometry>
#include <QtQuick3D/QQuick3DObject>
#include <QtQuick3D/QQuick3DTextureData>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace platform::scene3d {

namespace {

// Qt Quick 3D's defaults (shadow bias and range, camera clipping) suit scenes in centimetres;
// the showroom's scenes are in metres.
constexpr double kRendererUnitsPerMeter = 100.0;

// The constructor looks these objects up by objectName, so the names here and there must match.
// The camera is a sibling of sceneRoot, not a child, so it does not inherit the scale of 100 and
// syncCamera() has to apply it. The backdrop comes before the View3D and so lies behind it; it
// shows through when the background mode is Transparent.
const char* kRootQml = R"(
import QtQuick
import QtQuick3D
Item {
    Image { objectName: "backdrop"; anchors.fill: parent; fillMode: Image.PreserveAspectCrop; visible: source != "" }
    View3D {
        objectName: "view"
        anchors.fill: parent
        environment: SceneEnvironment {
            objectName: "environment"
            backgroundMode: SceneEnvironment.Color
            clearColor: "white"
            antialiasingMode: SceneEnvironment.MSAA
            antialiasingQuality: SceneEnvironment.High
        }
        Node { objectName: "sceneRoot"; scale: Qt.vector3d(100, 100, 100) }
        PerspectiveCamera { objectName: "camera"; clipNear: 1; clipFar: 10000 }
    }
}
)";

// A mesh element as Qt Quick 3D draws it: positions, normals and two texture-coordinate sets
// interleaved, 32-bit indices.
class ElementGeometry : public QQuick3DGeometry {
public:
    // Every element gets the geometry's whole vertex list and only its own indices, so indices can
    // be used as they are without renumbering. The bounds therefore cover the whole geometry too,
    // not just the triangles of this element.
    void load(const SceneGeometry& g, const GeometryElement& element)
    {
        // Three floats for position, three for the normal and two for each texture-coordinate set:
        // 40 bytes a vertex, with the parts at byte offsets 0, 12, 24 and 32. The attribute
        // offsets below must follow the order of `values`.
        constexpr int floatsPerVertex = 10;
        QByteArray vertices(int(g.positions.size() * floatsPerVertex * sizeof(float)), Qt::Uninitialized);
        float* v = reinterpret_cast<float*>(vertices.data());
        QVector3D low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            const Vec3& p = g.positions[i];
            // Attribute lists may be shorter than the positions: a missing normal points up, a
            // missing first coordinate is (0, 0), and a missing second set repeats the first, so a
            // material reading channel 1 still finds usable coordinates.
            const Vec3 n = i < g.normals.size() ? g.normals[i] : Vec3{0, 1, 0};
            const auto t0 = i < g.uv0.size() ? g.uv0[i] : std::array<float, 2>{0, 0};
            const auto t1 = i < g.uv1.size() ? g.uv1[i] : t0;
            const float values[floatsPerVertex] = {float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z),
                                                   t0[0],      t0[1],      t1[0],      t1[1]};
            std::copy(values, values + floatsPerVertex, v + i * floatsPerVertex);
            const QVector3D q(float(p.x), float(p.y), float(p.z));
            low = QVector3D(std::min(low.x(), q.x()), std::min(low.y(), q.y()), std::min(low.z(), q.z()));
            high = QVector3D(std::max(high.x(), q.x()), std::max(high.y(), q.y()), std::max(high.z(), q.z()));
        }
        QByteArray indices(reinterpret_cast<const char*>(element.indices.data()),
                           int(element.indices.size() * sizeof(std::uint32_t)));
        // Drops the attributes and data of an earlier load; without it a second load would add the
        // same attributes again.
        clear();
        setStride(floatsPerVertex * sizeof(float));
        setPrimitiveType(PrimitiveType::Triangles);
        addAttribute(Attribute::PositionSemantic, 0, Attribute::F32Type);
        addAttribute(Attribute::NormalSemantic, 3 * sizeof(float), Attribute::F32Type);
        addAttribute(Attribute::TexCoord0Semantic, 6 * sizeof(float), Attribute::F32Type);
        addAttribute(Attribute::TexCoord1Semantic, 8 * sizeof(float), Attribute::F32Type);
        addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
        setVertexData(vertices);
        setIndexData(indices);
        setBounds(low, high);
        update();
    }
};

// Sets an enumeration property by the name of its value (the numbers are Qt's to change).
void setEnum(QObject* object, const char* property, const char* key)
{
    // An object without the property is left alone silently, while a property without the named
    // value gives a warning and keeps its present value.
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0)
        return;
    const QMetaEnum enumeration = meta->property(index).enumerator();
    bool ok = false;
    const int value = enumeration.keyToValue(key, &ok);
    if (ok)
        object->setProperty(property, value);
    else
        qWarning("3-D view: %s has no value %s", property, key);
}

QColor qcolor(const Color& c)
{
    return QColor::fromRgbF(float(c.red()), float(c.green()), float(c.blue()), float(c.alpha()));
}

// Straight RGBA bytes, top row first, of a premultiplied BGRA picture.
QByteArray straightRGBA(const Image& image)
{
    // Rows are read through bytesPerRow(), as they may be padded, and written tightly packed,
    // which is the layout the texture data expects for its width and height.
    const Image bgra = image.convertedToBGRA();
    QByteArray bytes(bgra.width() * bgra.height() * 4, Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    for (int y = 0; y < bgra.height(); ++y) {
        const std::uint8_t* row = bgra.data() + std::size_t(y) * bgra.bytesPerRow();
        for (int x = 0; x < bgra.width(); ++x) {
            const std::uint8_t* p = row + x * 4;
            const int a = p[3];
            // Divides by alpha with rounding: a channel of 64 at alpha 128 gives (64 * 255 + 64) /
            // 128 = 128. Alpha 0 has no colour to recover and gives 0. The cap is for channels
            // larger than their alpha: 130 at alpha 128 would give 259, which would wrap in a
            // byte.
            const auto unpremultiply = [a](int c) { return a ? std::uint8_t(std::min(255, (c * 255 + a / 2) / a)) : 0; };
            out[0] = unpremultiply(p[2]);
            out[1] = unpremultiply(p[1]);
            out[2] = unpremultiply(p[0]);
            out[3] = std::uint8_t(a);
            out += 4;
        }
    }
    return bytes;
}

// The Qt side of one scene material, shared by all models that use it. `source` keeps the material
// alive, so the address used as the map key cannot pass to another material while the mirror
// exists.
struct MaterialMirror {
    std::shared_ptr<SceneMaterial> source;
    QObject* object = nullptr;
    bool custom = false;
    std::string shaderFile;
    std::uint64_t revision = 0;
    std::vector<QObject*> owned; // textures and texture data made for it
    std::map<std::string, const void*> imageKeys; // which pixels a texture holds
};

// The Qt side of one scene node. `models`, `geometries` and `assignedMaterials` run parallel to
// the geometry's elements and must be filled and cleared together. `parent` is the Qt object of
// the parent node, kept to notice a move, and `seen` marks whether the current pass reached the
// node.
struct NodeMirror {
    std::shared_ptr<SceneNode> source;
    QObject* object = nullptr;
    QObject* parent = nullptr;
    std::uint64_t revision = 0;
    std::shared_ptr<SceneGeometry> geometry;
    std::uint64_t geometryRevision = 0;
    std::vector<QObject*> models;
    std::vector<ElementGeometry*> geometries;
    std::vector<QObject*> assignedMaterials;
    QObject* light = nullptr;
    bool seen = false;
};

} // namespace

// The raw QObject pointers do not own anything: the objects belong to Qt parents and go with them
// or through destroy(). The shared pointers hold the scene side alive.
struct QtSceneView::Private {
    QQuickWidget* widget = nullptr;
    // Becomes null when the widget's Qt parent deletes it first, which the raw pointer beside it
    // cannot show.
    QPointer<QQuickWidget> guard;
    QObject* root = nullptr;
    QObject* view = nullptr;
    QObject* environment = nullptr;
    QObject* sceneRoot = nullptr;
    QObject* camera = nullptr;
    QObject* backdrop = nullptr;
    QObject* probeTexture = nullptr;
    // Compiled QML by type name plus body, so the text of a "Model" is parsed once however many
    // models are made.
    std::map<std::string, std::unique_ptr<QQmlComponent>> components;
    std::unordered_map<const SceneNode*, NodeMirror> nodes;
    std::unordered_map<const SceneMaterial*, MaterialMirror> materials;
    std::shared_ptr<Scene> scene;
    std::shared_ptr<SceneNode> pointOfView;
    AntialiasingMode antialiasing = AntialiasingMode::Multisampling4X;
    std::function<void()> frameHandler;
    // The graph generation the Qt objects were last brought up to. Setting it to 0 is how the
    // setters ask for a full pass when the graph itself has not changed.
    std::uint64_t syncedGeneration = 0;
    std::uint64_t sceneRevision = 0;
    // Set during a pass when a node or the camera's chain has running animations. It lets the next
    // pass through although the generation stands still.
    bool animating = false;
    QTimer timer;
    QTemporaryDir shaderFolder;
    std::unique_ptr<QtSceneEffects> effects;

    // Makes a QML object of `type`, with `body` as its declarations, or returns null after a
    // warning. A 3-D object without a given parent is owned by the scene root but gets no parent
    // item, which suits textures and materials: they are resources that others refer to, not
    // things placed in the scene.
    QObject* make(const std::string& type, QObject* parent3d, const std::string& body = {})
    {
        auto& component = components[type + body];
        if (!component) {
            component = std::make_unique<QQmlComponent>(widget->engine());
            const QByteArray text = QByteArray("import QtQuick\nimport QtQuick3D\n") + type.c_str() + " {\n" + body.c_str() + "\n}\n";
            component->setData(text, QUrl());
        }
        QObject* made = component->create();
        if (!made) {
            qWarning("3-D view: cannot make %s: %s", type.c_str(), qPrintable(component->errorString()));
            return nullptr;
        }
        // Without this the QML engine's garbage collector could take an object that C++ still
        // points to.
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        if (auto* child = qobject_cast<QQuick3DObject*>(made)) {
            made->setParent(parent3d ? parent3d : sceneRoot);
            child->setParentItem(qobject_cast<QQuick3DObject*>(parent3d));
        }
        return made;
    }

    // Accepts null. Deletion waits for the event loop, so objects that still refer to this one can
    // be given a replacement within the same pass, and a new object cannot get the old one's
    // address before the pointers have been compared.
    static void destroy(QObject* object)
    {
        if (!object)
            return;
        // Hidden first: the view may draw again before the object is deleted.
        if (object->metaObject()->indexOfProperty("visible") >= 0)
            object->setProperty("visible", false);
        if (auto* item = qobject_cast<QQuick3DObject*>(object))
            item->setParentItem(nullptr);
        object->deleteLater();
    }

    // ---- Materials
    QObject* textureFor(MaterialMirror& mirror, const std::string& slot, const MaterialContents& contents)
    {
        // An image file takes precedence over pixels in memory; with neither, the texture stays
        // empty. The texture is a child of the material's object and its pixel data a child of the
        // texture, so both go when the material does. It is also listed in `owned`, so that an
        // update which keeps the material can drop it alone.
        QObject* texture = make("Texture", nullptr);
        if (!texture)
            return nullptr;
        texture->setParent(mirror.object);
        mirror.owned.push_back(texture);
        if (!contents.imageFile.empty()) {
            texture->setProperty("source", QUrl::fromLocalFile(QString::fromStdString(contents.imageFile)));
        } else if (!contents.image.isNull()) {
            auto* data = new QQuick3DTextureData();
            data->setParent(texture);
            data->setSize(QSize(contents.image.width(), contents.image.height()));
            data->setFormat(QQuick3DTextureData::RGBA8);
            data->setTextureData(straightRGBA(contents.image));
            data->setHasTransparency(true);
            texture->setProperty("textureData", QVariant::fromValue(data));
        }
        texture->setProperty("indexUV", contents.mappingChannel);
        mirror.imageKeys[slot] = contents.image.data();
        return texture;
    }

    // Writes the material's shader to a file named by the hash of its full text and returns the
    // path. Equal text gives the same file, written once, and changed text gives a new path, which
    // is how syncMaterial() notices that the shader changed. The mapping channels are part of the
    // text, so changing one counts as a new shader as well.
    std::string shaderFileFor(const SceneMaterial& material)
    {
        // The property coordinates the text names, bound to the channel each property reads.
        std::string text;
        for (int type = 0; type < 4; ++type) {
            const auto t = MaterialPropertyType(type);
            text += "#define " + conventions::texcoordName(t) + " " +
                    conventions::rendererTexcoordName(material.property(t).mappingChannel) + "\n";
        }
        text += material.surfaceShader();
        const QByteArray bytes = QByteArray::fromStdString(text);
        const QString name = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) + ".frag";
        const QString path = shaderFolder.filePath(name);
        if (!QFile::exists(path)) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        return path.toStdString();
    }

    // syncMaterial() sets shader inputs by name, so the names here are the ones a shader can be
    // given. An image needs a TextureInput declared under its name, as `texture_logo` is; an image
    // input under a name with no such object is skipped.
    static const char* customMaterialBody()
    {
        return R"(
    shadingMode: CustomMaterial.Shaded
    property color baseColor: "white"
    property real roughnessValue: 0.5
    property real metalnessValue: 0
    property TextureInput texture_logo: TextureInput { enabled: true }
    property vector4d aspectRatios: Qt.vector4d(1, 1, 1, 1)
    property real logoScale: 1
    property vector3d logoOffset: Qt.vector3d(0, 0, 0))";
    }

    // Returns the up-to-date mirror of a material, making it at first use. Its `object` is null if
    // Qt could not make it. Several models may ask for the same material in one pass; the first
    // call does the work and the others leave at the revision check.
    MaterialMirror& syncMaterial(const std::shared_ptr<SceneMaterial>& material)
    {
        MaterialMirror& mirror = materials[material.get()];
        const bool wantsCustom = !material->surfaceShader().empty();
        if (mirror.object && mirror.revision == material->revision() && mirror.source == material)
            return mirror;
        const std::string shaderFile = wantsCustom ? shaderFileFor(*material) : std::string();
        // A plain and a custom material are different QML types, and another shader means another
        // file, so these cases need a new object. Otherwise the object stays and just its
        // properties are written again, which leaves the models' material lists valid.
        if (!mirror.object || mirror.custom != wantsCustom || mirror.shaderFile != shaderFile || mirror.source != material) {
            destroy(mirror.object);
            mirror = MaterialMirror{};
            mirror.source = material;
            mirror.custom = wantsCustom;
            mirror.shaderFile = shaderFile;
            mirror.object = wantsCustom ? make("CustomMaterial", nullptr, customMaterialBody()) : make("PrincipledMaterial", nullptr);
            if (!mirror.object)
                return mirror;
            mirror.object->setParent(sceneRoot);
            if (wantsCustom)
                mirror.object->setProperty("fragmentShader", QUrl::fromLocalFile(QString::fromStdString(shaderFile)));
        }
        // The textures of the previous revision. They are deleted later, by which time the
        // properties below refer to the new ones.
        for (QObject* owned : mirror.owned)
            owned->deleteLater();
        mirror.owned.clear();
        mirror.revision = material->revision();

        const MaterialContents& diffuse = material->diffuse();
        // Without a colour the base is white, which leaves a texture unchanged, since the renderer
        // multiplies the two. A multiply colour tints channel by channel: red 0.8 with multiply
        // 0.5 gives 0.4.
        Color base = diffuse.color.value_or(Color::white());
        if (const auto& multiply = material->property(MaterialPropertyType::Multiply).color)
            base = Color::rgb(base.red() * multiply->red(), base.green() * multiply->green(), base.blue() * multiply->blue(),
                              base.alpha() * multiply->alpha());
        QObject* m = mirror.object;
        if (!wantsCustom) {
            m->setProperty("baseColor", qcolor(base));
            // Null is written on purpose when there is no picture, so that a material which lost
            // its image does not keep the old map. The emission below goes back to zero for the
            // same reason.
            m->setProperty("baseColorMap", QVariant::fromValue(
                                                (!diffuse.imageFile.empty() || !diffuse.image.isNull())
                                                    ? qobject_cast<QQuick3DObject*>(textureFor(mirror, "diffuse", diffuse))
                                                    : static_cast<QQuick3DObject*>(nullptr)));
            m->setProperty("roughness", material->roughness());
            m->setProperty("metalness", material->metalness());
            const auto& emission = material->property(MaterialPropertyType::Emission).color;
            m->setProperty("emissiveFactor", emission ? QVector3D(float(emission->red()), float(emission->green()),
                                                                  float(emission->blue()))
                                                      : QVector3D(0, 0, 0));
            return mirror;
        }
        m->setProperty("baseColor", qcolor(base));
        m->setProperty("roughnessValue", material->roughness());
        m->setProperty("metalnessValue", material->metalness());
        for (const auto& [name, input] : material->shaderInputs()) {
            const QByteArray key = QByteArray::fromStdString(name);
            if (const double* number = std::get_if<double>(&input)) {
                m->setProperty(key, *number);
            } else if (const Vec3* v3 = std::get_if<Vec3>(&input)) {
                m->setProperty(key, QVector3D(float(v3->x), float(v3->y), float(v3->z)));
            } else if (const Vec4* v4 = std::get_if<Vec4>(&input)) {
                m->setProperty(key, QVector4D(float(v4->x), float(v4->y), float(v4->z), float(v4->w)));
            } else if (const Image* image = std::get_if<Image>(&input)) {
                // The property holds a TextureInput object, and the texture goes into that object
                // rather than replacing it.
                QObject* textureInput = m->property(key).value<QObject*>();
                if (textureInput) {
                    MaterialContents contents;
                    contents.image = *image;
                    QObject* texture = textureFor(mirror, name, contents);
                    textureInput->setProperty("texture", QVariant::fromValue(qobject_cast<QQuick3DObject*>(texture)));
                }
            }
        }
        return mirror;
    }

    // ---- Nodes
    void syncNode(const std::shared_ptr<SceneNode>& node, QObject* parent, double now)
    {
        // This reference stays valid while the recursion below adds children to the map: an
        // unordered_map may rehash but does not move its elements. A container that moves them
        // would break this.
        NodeMirror& mirror = nodes[node.get()];
        mirror.seen = true;
        if (!mirror.object || mirror.source != node || mirror.parent != parent) {
            // Keeping the objects avoids uploading the meshes again. It also takes the node out of
            // its old parent before the sweep in synchronize() may delete that parent together
            // with its children.
            if (mirror.object && mirror.source == node) {
                // Moved to another parent: keep the Qt objects, change their parent.
                mirror.object->setParent(parent);
                qobject_cast<QQuick3DObject*>(mirror.object)->setParentItem(qobject_cast<QQuick3DObject*>(parent));
            } else {
                destroyNode(mirror);
                mirror = NodeMirror{};
                mirror.seen = true;
                mirror.source = node;
                mirror.object = make("Node", parent);
            }
            mirror.parent = parent;
            // Makes the revision differ from that of a node whose revision is not 0, so visibility
            // and light are written to the object again.
            mirror.revision = 0;
        }
        QObject* q = mirror.object;
        if (!q)
            return;
        // The transform is written on every pass, outside the revision check, because an animation
        // changes the presented values over time. The rotation goes from Euler angles to a
        // quaternion, which Qt takes with the scalar first.
        const Vec3 p = node->presentationPosition(now);
        const Quaternion r = conventions::quaternionFromEuler(node->presentationEulerAngles(now));
        const Vec3 s = node->presentationScale(now);
        q->setProperty("position", QVector3D(float(p.x), float(p.y), float(p.z)));
        q->setProperty("rotation", QQuaternion(float(r.w), float(r.x), float(r.y), float(r.z)));
        q->setProperty("scale", QVector3D(float(s.x), float(s.y), float(s.z)));
        // After an animation ends one more pass still runs, since the flag was set by the pass
        // before. That pass writes the final values and leaves the flag clear, after which idle
        // passes stop early.
        if (node->hasRunningAnimations(now))
            animating = true;

        if (mirror.revision != node->revision()) {
            mirror.revision = node->revision();
            q->setProperty("visible", !node->isHidden());
            syncLight(mirror, *node);
        }
        // Also outside the node's revision check, as geometry and materials carry revisions of
        // their own.
        syncModels(mirror, *node);
        for (const auto& child : node->childNodes())
            syncNode(child, q, now);
    }

    void syncModels(NodeMirror& mirror, const SceneNode& node)
    {
        // The models are rebuilt when the node has another geometry, when the geometry's revision
        // moved, or when its number of elements differs. The last test keeps the loop below in
        // step, since it uses a model's index to look up its element.
        const auto& geometry = node.geometry();
        if (geometry != mirror.geometry || (geometry && geometry->revision() != mirror.geometryRevision) ||
            (geometry && geometry->elements.size() != mirror.models.size())) {
            for (QObject* model : mirror.models)
                destroy(model);
            for (auto* g : mirror.geometries)
                g->deleteLater();
            mirror.models.clear();
            mirror.geometries.clear();
            mirror.assignedMaterials.clear();
            mirror.geometry = geometry;
            mirror.geometryRevision = geometry ? geometry->revision() : 0;
            if (geometry)
                for (const auto& element : geometry->elements) {
                    QObject* model = make("Model", mirror.object);
                    auto* g = new ElementGeometry();
                    g->setParent(model);
                    g->load(*geometry, element);
                    // Passed as the base class pointer, which is the type the property is declared
                    // with.
                    model->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(g)));
                    mirror.models.push_back(model);
                    mirror.geometries.push_back(g);
                    mirror.assignedMaterials.push_back(nullptr);
                }
        }
        if (!geometry)
            return;
        // Runs even when the geometry is unchanged, because an element can get another material or
        // its material can be rebuilt. Comparing object pointers catches both and leaves the list
        // alone when nothing differs.
        for (std::size_t i = 0; i < mirror.models.size(); ++i) {
            QObject* model = mirror.models[i];
            model->setProperty("castsShadows", node.castsShadow());
            model->setProperty("receivesShadows", true);
            const auto& material = geometry->elements[i].material;
            QObject* wanted = material ? syncMaterial(material).object : nullptr;
            if (wanted != mirror.assignedMaterials[i]) {
                QQmlListReference list(model, "materials");
                list.clear();
                if (wanted)
                    list.append(wanted);
                mirror.assignedMaterials[i] = wanted;
            }
        }
    }

    void syncLight(NodeMirror& mirror, const SceneNode& node)
    {
        // The light is made afresh whenever the node's revision changes, as its type may have
        // changed. Settings not written below are thus at Qt's defaults, not left over from an
        // earlier light.
        destroy(mirror.light);
        mirror.light = nullptr;
        if (!node.light())
            return;
        const SceneLight& light = *node.light();
        // Ambient falls through to a directional light here and is turned into a purely ambient
        // one below.
        const char* type = light.type == LightType::Spot ? "SpotLight"
                           : light.type == LightType::Omni ? "PointLight"
                                                           : "DirectionalLight";
        QObject* l = make(type, mirror.object);
        if (!l)
            return;
        const double brightness = conventions::rendererBrightness(light.intensity);
        if (light.type == LightType::Ambient) {
            // Qt Quick 3D has no ambient light: a black light that adds only its ambient term
            // (a light of brightness 0 is left out altogether).
            l->setProperty("brightness", 1.0);
            l->setProperty("color", QColor(Qt::black));
            // The brightness is worked into the colour, since the light's own brightness is fixed
            // at 1, and each channel stops at 1: 0.8 at brightness 0.5 gives 0.4, at brightness 2
            // it gives 1 instead of 1.6.
            const Color c = light.color;
            l->setProperty("ambientColor", QColor::fromRgbF(float(std::min(1.0, c.red() * brightness)),
                                                            float(std::min(1.0, c.green() * brightness)),
                                                            float(std::min(1.0, c.blue() * brightness))));
        } else {
            l->setProperty("brightness", brightness);
            l->setProperty("color", qcolor(light.color));
            l->setProperty("castsShadow", light.castsShadow);
            // The filter width is twice the shadow radius, kept between 1 and 20: a radius of 3
            // gives 6, 0.2 gives 1 and 15 gives 20. It stays at Qt's default when the shadow has
            // no map size or no sample count.
            if (light.castsShadow) {
                setEnum(l, "shadowMapQuality", "ShadowMapQualityVeryHigh");
                l->setProperty("shadowFactor", 60.0);
                // A fine shadow asks for more samples: Qt's filter widens with the radius.
                if (light.shadowMapSize > 0 && light.shadowSampleCount > 0)
                    l->setProperty("shadowFilter", std::clamp(light.shadowRadius * 2.0, 1.0, 20.0));
            }
            if (light.type == LightType::Spot) {
                l->setProperty("coneAngle", light.spotOuterAngle);
                l->setProperty("innerConeAngle", light.spotInnerAngle);
            }
        }
        mirror.light = l;
    }

    // Queues the Qt objects for deletion but leaves the pointers in the mirror, so the caller must
    // reset or erase it straight afterwards. The models and the light are also children of the
    // node's object; Qt discards a queued deletion if the parent takes the child first.
    void destroyNode(NodeMirror& mirror)
    {
        for (QObject* model : mirror.models)
            destroy(model);
        destroy(mirror.light);
        destroy(mirror.object);
    }

    void syncEnvironment()
    {
        if (!scene) {
            setEnum(environment, "backgroundMode", "Color");
            environment->setProperty("clearColor", QColor(Qt::white));
            return;
        }
        // Background and lighting belong to the scene, not to a node, so they are written again
        // just when the scene's own revision moves.
        if (scene->revision() == sceneRevision)
            return;
        sceneRevision = scene->revision();
        const SceneBackground& background = scene->background();
        const std::string& probe = scene->lightingEnvironmentFile();
        if (!probe.empty()) {
            // One texture serves every probe; a new file changes its source.
            if (!probeTexture) {
                probeTexture = make("Texture", nullptr);
                probeTexture->setParent(environment);
            }
            probeTexture->setProperty("source", QUrl::fromLocalFile(QString::fromStdString(probe)));
            environment->setProperty("lightProbe", QVariant::fromValue(qobject_cast<QQuick3DObject*>(probeTexture)));
            environment->setProperty("probeExposure", conventions::rendererProbeExposure(scene->lightingEnvironmentIntensity()));
        } else {
            environment->setProperty("lightProbe", QVariant::fromValue(static_cast<QQuick3DObject*>(nullptr)));
        }
        // A background picture that is also the light probe is drawn as a sky box, which turns
        // with the camera. Any other picture file becomes the flat backdrop, and the view must
        // then be transparent for it to be seen. The other two cases empty the backdrop's source,
        // which hides it.
        if (!background.imageFile.empty() && background.imageFile == probe) {
            setEnum(environment, "backgroundMode", "SkyBox");
            backdrop->setProperty("source", QUrl());
        } else if (!background.imageFile.empty()) {
            setEnum(environment, "backgroundMode", "Transparent");
            backdrop->setProperty("source", QUrl::fromLocalFile(QString::fromStdString(background.imageFile)));
        } else {
            setEnum(environment, "backgroundMode", "Color");
            environment->setProperty("clearColor", qcolor(background.color.value_or(Color::white())));
            backdrop->setProperty("source", QUrl());
        }
    }

    void syncCamera(double now)
    {
        // Without a point of view the camera stays where it was, and default effects replace those
        // of the previous camera.
        if (!pointOfView) {
            if (effects)
                effects->apply(SceneCameraEffects{}, 60, kRendererUnitsPerMeter);
            return;
        }
        // The camera sits in the view's own coordinates: the point of view's world transform.
        Vec3 position;
        Quaternion rotation;
        // Goes from the node up through its ancestors, applying scale, then rotation, then
        // translation at each step. A camera at (0, 0, 2) in an unrotated parent at (1, 0, 0) with
        // scale 2 becomes (0, 0, 4), then (1, 0, 4), and (100, 0, 400) in renderer units. Scale
        // moves the position but does not enter the rotation.
        for (const SceneNode* n = pointOfView.get(); n; n = n->parent()) {
            const Quaternion r = conventions::quaternionFromEuler(n->presentationEulerAngles(now));
            const Vec3 s = n->presentationScale(now);
            position = r.rotate({position.x * s.x, position.y * s.y, position.z * s.z}) + n->presentationPosition(now);
            rotation = r * rotation;
            // Asked here as well as in syncNode(), because the point of view need not be part of
            // the drawn scene.
            if (n->hasRunningAnimations(now))
                animating = true;
        }
        position = position * kRendererUnitsPerMeter;
        camera->setProperty("position", QVector3D(float(position.x), float(position.y), float(position.z)));
        camera->setProperty("rotation", QQuaternion(float(rotation.w), float(rotation.x), float(rotation.y), float(rotation.z)));
        const SceneCamera settings = pointOfView->camera().value_or(SceneCamera{});
        camera->setProperty("fieldOfView", settings.fieldOfView);
        // Keeps the clip range valid: near is at least 0.01 units, and far lies at least a metre
        // beyond the camera's near distance. With zNear 0.1 and zFar 0.5 the far plane is at 110
        // units, from 1.1 m.
        camera->setProperty("clipNear", std::max(0.01, settings.zNear * kRendererUnitsPerMeter));
        camera->setProperty("clipFar", std::max(settings.zFar, settings.zNear + 1) * kRendererUnitsPerMeter);
        if (effects)
            effects->apply(settings.effects, settings.fieldOfView, kRendererUnitsPerMeter);
    }

    void synchronize()
    {
        if (!root)
            return;
        const double now = sceneClockNow();
        // Read before the work and stored after it, so a change made to the graph during the pass
        // leaves the two different and brings another pass.
        const std::uint64_t generation = sceneGraphGeneration();
        if (generation == syncedGeneration && !animating)
            return;
        animating = false;
        for (auto& [key, mirror] : nodes)
            mirror.seen = false;
        syncEnvironment();
        if (scene)
            for (const auto& child : scene->rootNode()->childNodes())
                syncNode(child, sceneRoot, now);
        // Must follow the walk, which marks the nodes still in the scene and moves those with a
        // new parent. With no scene set nothing is marked, and all mirrors go.
        for (auto it = nodes.begin(); it != nodes.end();) {
            if (!it->second.seen) {
                destroyNode(it->second);
                it = nodes.erase(it);
            } else {
                ++it;
            }
        }
        // Materials no node uses any more.
        std::unordered_set<const SceneMaterial*> used;
        for (const auto& [key, mirror] : nodes)
            if (mirror.geometry)
                for (const auto& element : mirror.geometry->elements)
                    used.insert(element.material.get());
        for (auto it = materials.begin(); it != materials.end();) {
            if (!used.count(it->first)) {
                destroy(it->second.object);
                it = materials.erase(it);
            } else {
                ++it;
            }
        }
        syncCamera(now);
        syncedGeneration = generation;
    }
};

QtSceneView::QtSceneView(QWidget* parent) : d(std::make_unique<Private>())
{
    d->widget = new QQuickWidget(parent);
    d->guard = d->widget;
    d->widget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    d->widget->setClearColor(Qt::white);
    QQmlComponent component(d->widget->engine());
    component.setData(kRootQml, QUrl());
    QObject* made = component.create();
    // On failure the root stays null and the timer is not started: hasDevice() is false, passes
    // return at once and snapshots are empty.
    if (!made) {
        qWarning("3-D view: %s", qPrintable(component.errorString()));
        return;
    }
    auto* item = qobject_cast<QQuickItem*>(made);
    item->setParent(d->widget->quickWindow()->contentItem());
    item->setParentItem(d->widget->quickWindow()->contentItem());
    // The item is put into the widget's window by hand rather than loaded as its root object, so
    // it has to follow the window's size itself. Naming the item as context ends the connection
    // when the item is deleted.
    QObject::connect(d->widget->quickWindow(), &QQuickWindow::widthChanged, item, [item](int w) { item->setWidth(w); });
    QObject::connect(d->widget->quickWindow(), &QQuickWindow::heightChanged, item, [item](int h) { item->setHeight(h); });
    d->root = made;
    d->view = made->findChild<QObject*>("view");
    d->environment = made->findChild<QObject*>("environment");
    d->sceneRoot = made->findChild<QObject*>("sceneRoot");
    d->camera = made->findChild<QObject*>("camera");
    d->backdrop = made->findChild<QObject*>("backdrop");
    d->effects = std::make_unique<QtSceneEffects>(d->widget->engine(), d->environment, d->shaderFolder.path());
    // Replaces the scale written in the QML text, so the constant decides.
    d->sceneRoot->setProperty("scale", QVector3D(float(kRendererUnitsPerMeter), float(kRendererUnitsPerMeter),
                                                  float(kRendererUnitsPerMeter)));
    // The queued connection takes the call out of the rendering of the frame. The handler is
    // copied when it is posted to the main queue, so replacing it meanwhile does not affect a call
    // already waiting.
    QObject::connect(d->widget->quickWindow(), &QQuickWindow::afterFrameEnd, d->widget, [this] {
        if (d->frameHandler)
            DispatchQueue::main().async([handler = d->frameHandler] { handler(); });
    }, Qt::QueuedConnection);
    d->timer.setInterval(16);
    QObject::connect(&d->timer, &QTimer::timeout, [this] { synchronize(); });
    d->timer.start();
}

// Effects and compiled components were made with the widget's engine and must go before the widget
// takes the engine with it. A widget with a parent is left for that parent to delete; the guard is
// tested first because the parent may have done so already.
QtSceneView::~QtSceneView()
{
    d->timer.stop();
    d->effects.reset();
    d->components.clear();
    if (d->guard && !d->widget->parent())
        delete d->widget;
}

QWidget* QtSceneView::widget() const
{
    return d->widget;
}

bool QtSceneView::hasDevice() const
{
    return d->root != nullptr;
}

std::shared_ptr<Scene> QtSceneView::scene() const
{
    return d->scene;
}

// Both counters are cleared because two scenes can have the same revision number: without that the
// new scene's background and lighting could be taken for already written. Null is accepted and
// empties the view.
void QtSceneView::setScene(std::shared_ptr<Scene> scene)
{
    d->scene = std::move(scene);
    d->sceneRevision = 0;
    d->syncedGeneration = 0;
    synchronize();
}

std::shared_ptr<SceneNode> QtSceneView::pointOfView() const
{
    return d->pointOfView;
}

void QtSceneView::setPointOfView(std::shared_ptr<SceneNode> node)
{
    d->pointOfView = std::move(node);
    // Choosing another node changes nothing in the graph, so the generation alone would not bring
    // a pass.
    d->syncedGeneration = 0;
    synchronize();
}

AntialiasingMode QtSceneView::antialiasingMode() const
{
    return d->antialiasing;
}

void QtSceneView::setAntialiasingMode(AntialiasingMode mode)
{
    // Remembered even when there is no environment to write to, so the getter returns what was
    // set.
    d->antialiasing = mode;
    if (!d->environment)
        return;
    // Multisampling: medium quality is 2 samples, high 4.
    setEnum(d->environment, "antialiasingMode", mode == AntialiasingMode::None ? "NoAA" : "MSAA");
    setEnum(d->environment, "antialiasingQuality", mode == AntialiasingMode::Multisampling2X ? "Medium" : "High");
}

Size QtSceneView::frameSize() const
{
    return Size(d->widget->width(), d->widget->height());
}

double QtSceneView::backingScaleFactor() const
{
    return d->widget->devicePixelRatioF();
}

// The node is not looked at. The completion is posted to the main queue rather than called from
// here.
void QtSceneView::prepareNode(const std::shared_ptr<SceneNode>&, std::function<void()> completion)
{
    // Qt Quick 3D uploads meshes and textures with the frame that first draws them.
    if (completion)
        DispatchQueue::main().async(std::move(completion));
}

// Draws the scene at a size in pixels by resizing the widget for a moment. Gives an empty image
// without a scene, without a view, or when nothing could be grabbed.
Image QtSceneView::snapshot(Size pixelSize)
{
    if (!hasDevice() || !d->scene)
        return Image();
    const double scale = backingScaleFactor();
    // Widget sizes are in logical units: 800 x 600 pixels at a scale factor of 2 need a widget of
    // 400 x 300.
    const QSize wanted(int(std::lround(pixelSize.width / scale)), int(std::lround(pixelSize.height / scale)));
    const QSize previous = d->widget->size();
    if (wanted != previous)
        d->widget->resize(wanted);
    // Only what changed since the last frame (setting every node again would draw twice).
    synchronize();
    // Grabbing draws the frame itself, so the pass above must already have run. The old size is
    // restored before the result is checked, so a failed grab does not leave the widget resized.
    QImage grabbed = d->widget->grabFramebuffer();
    if (wanted != previous)
        d->widget->resize(previous);
    if (grabbed.isNull())
        return Image();
    // Rounding to logical units can miss the requested size: 801 pixels at factor 2 become 401
    // units and so 802 pixels, which are scaled back to 801.
    if (grabbed.size() != QSize(int(pixelSize.width), int(pixelSize.height)))
        grabbed = grabbed.scaled(int(pixelSize.width), int(pixelSize.height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // On little-endian machines this format lies in memory as blue, green, red, alpha, the order
    // the image is created from. Rows are copied one at a time so that the result is tightly
    // packed whatever the length of Qt's scan lines.
    const QImage argb = grabbed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<std::uint8_t> bytes(std::size_t(argb.width()) * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(bytes.data() + std::size_t(y) * argb.width() * 4, argb.constScanLine(y), std::size_t(argb.width()) * 4);
    return Image::createBGRAFromBytes(bytes.data(), argb.width(), argb.height());
}

void QtSceneView::setFrameRenderedHandler(std::function<void()> handler)
{
    // The function is looked up when a frame ends, so a new one takes effect from the next frame
    // and an empty one turns the calls off.
    d->frameHandler = std::move(handler);
}

void QtSceneView::synchronize()
{
    d->synchronize();
}

std::vector<std::string> QtSceneView::activePostEffects() const
{
    std::vector<std::string> names;
    if (d->effects)
        for (const QString& name : d->effects->activeEffectNames())
            names.push_back(name.toStdString());
    return names;
}

double QtSceneView::ambientOcclusionStrength() const
{
    // Read back from the environment object, so it is the value in force there and not a stored
    // setting. It is 0 when the view could not be built.
    return d->environment ? d->environment->property("aoStrength").toDouble() : 0.0;
}

} // namespace platform::scene3d
