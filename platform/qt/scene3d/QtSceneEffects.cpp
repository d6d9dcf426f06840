/*
 * Turns camera settings into properties and post-processing effects of a Qt Quick 3D scene
 * environment. Ambient occlusion is set directly on the environment, while depth of field, bloom
 * and vignette are QML Effect objects made when first wanted: the shader text is written to a
 * folder, and QML text naming that file is compiled. Later calls to apply update the kept objects
 * and rebuild the environment's effects list only when the set of wanted names changes. The
 * destructor takes the effects off that list before deleting them.
 */
#include "platform/qt/scene3d/QtSceneEffects.h"

#include "platform/scene3d/SceneConventions.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QUrl>
#include <QMetaObject>
#include <QtQuick3D/QQuick3DObject>

#include <algorithm>
#include <cmath>

namespace platform::scene3d {

namespace {

// Depth of field, gathered in one pass: each pixel averages the samples of a golden-angle
// spiral over its circle of confusion, and a sample counts only as far as its own blur reaches
// this pixel, so a sharp object does not smear over the blurred ones behind it.
const char* kDepthOfFieldShader = R"(
void MAIN()
{
    vec2 nf = CAMERA_PROPERTIES;
    float aspect = OUTPUT_SIZE.y / max(OUTPUT_SIZE.x, 1.0);
    float d0 = texture(DEPTH_TEXTURE, INPUT_UV).r;
    float z0 = nf.x * nf.y / max(nf.y - d0 * (nf.y - nf.x), 1e-6);
    float coc0 = min(cocFactor * max(abs(z0 - focusDistance) - focusBand, 0.0) / max(z0, 1e-4), maxBlur);
    vec4 sum = texture(INPUT, INPUT_UV);
    float weights = 1.0;
    int count = int(clamp(sampleCount, 1.0, 64.0));
    for (int i = 1; i < 64; ++i) {
        if (i >= count)
            break;
        float r = sqrt(float(i) / float(count));
        float a = float(i) * 2.39996323;
        vec2 offset = vec2(cos(a) * aspect, sin(a)) * r * coc0;
        vec2 uv = INPUT_UV + offset;
        float d = texture(DEPTH_TEXTURE, uv).r;
        float z = nf.x * nf.y / max(nf.y - d * (nf.y - nf.x), 1e-6);
        float coc = min(cocFactor * max(abs(z - focusDistance) - focusBand, 0.0) / max(z, 1e-4), maxBlur);
        // Behind the pixel, a sample blurs over it anyway; in front, only as far as it reaches.
        float reach = z > z0 ? coc0 : coc;
        float w = clamp(reach * OUTPUT_SIZE.y - r * coc0 * OUTPUT_SIZE.y + 1.0, 0.0, 1.0);
        sum += texture(INPUT, uv) * w;
        weights += w;
    }
    FRAGCOLOR = sum / weights;
}
)";

// Bloom: the light above the threshold, at half size, blurred across and down, added back.
const char* kBloomBrightShader = R"(
void MAIN()
{
    vec4 c = texture(INPUT, INPUT_UV);
    float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    float over = max(l - bloomThreshold, 0.0);
    FRAGCOLOR = vec4(c.rgb * (over / max(l, 1e-4)), 1.0);
}
)";

// One shader serves both directions, chosen by blurDirection. The centre weight plus twice the
// other four comes to 1 (0.227 + 2 x 0.3865), so the blur spreads light without adding or losing
// any. Offsets count in texels of the input: a blurStep of 2 reaches 4 x 2 = 8 texels to either
// side.
const char* kBloomBlurShader = R"(
void MAIN()
{
    vec2 texel = 1.0 / vec2(textureSize(INPUT, 0));
    vec2 stepUV = blurDirection * texel * blurStep;
    float weights[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540540, 0.0162162);
    vec4 sum = texture(INPUT, INPUT_UV) * weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(INPUT, INPUT_UV + stepUV * float(i)) * weights[i];
        sum += texture(INPUT, INPUT_UV - stepUV * float(i)) * weights[i];
    }
    FRAGCOLOR = sum;
}
)";

// INPUT is the full-size picture and bloomTexture the blurred half-size buffer. The picture's own
// alpha is kept, so the glow does not make a transparent background opaque.
const char* kBloomCombineShader = R"(
void MAIN()
{
    vec4 c = texture(INPUT, INPUT_UV);
    vec4 b = texture(bloomTexture, INPUT_UV);
    FRAGCOLOR = vec4(c.rgb + b.rgb * bloomIntensity, c.a);
}
)";

// Vignette: the picture darkens towards its corners. (The effects module's vignette fades the
// picture's alpha with it, so the widget's own background shows through at the corners.)
const char* kVignetteShader = R"(
void MAIN()
{
    vec4 c = texture(INPUT, INPUT_UV);
    float r = length(INPUT_UV - vec2(0.5)) / 0.70710678;
    float t = clamp((r - vignetteInner) / max(1.0 - vignetteInner, 1e-4), 0.0, 1.0);
    FRAGCOLOR = vec4(c.rgb * (1.0 - vignetteIntensity * t * t), c.a);
}
)";

// Returns a file URL, the form in which the QML text names its shader. A file of the same name is
// overwritten.
QString writeShader(const QString& folder, const QString& name, const char* text)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

// engine and environment are borrowed and not deleted here. A null effect pointer means not made
// so far, so apply tries again when it is next wanted. active holds the names last put in the
// environment's list, in list order.
struct QtSceneEffects::Private {
    QQmlEngine* engine = nullptr;
    QObject* environment = nullptr;
    QString folder;
    QObject* depthOfField = nullptr;
    QObject* bloom = nullptr;
    QObject* vignette = nullptr;
    QStringList active;

    // The QML text comes from memory with an empty base URL, so a relative shader name would have
    // nothing to resolve against. Errors are logged and give null, and apply then leaves that
    // effect out.
    QObject* makeEffect(const QByteArray& text)
    {
        QQmlComponent component(engine);
        component.setData(text, QUrl());
        QObject* made = component.create();
        if (!made) {
            qWarning("3-D view: cannot make an effect: %s", qPrintable(component.errorString()));
            return nullptr;
        }
        // The pointer is kept on the C++ side, so the engine's garbage collector must not take the
        // object.
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        made->setParent(environment);
        return made;
    }

    // The property names must match both the uniforms used in the shader and the names set in
    // apply. With the default cocFactor of 0 the blur radius is 0, so the picture stays as it is
    // until real values arrive.
    QObject* makeDepthOfField()
    {
        const QString shader = writeShader(folder, "depthoffield.frag", kDepthOfFieldShader);
        return makeEffect(QByteArray("import QtQuick\nimport QtQuick3D\nEffect {\n"
                                     "    property real cocFactor: 0\n"
                                     "    property real focusDistance: 1\n"
                                     "    property real focusBand: 0\n"
                                     "    property real maxBlur: 0.02\n"
                                     "    property real sampleCount: 25\n"
                                     "    passes: [ Pass { shaders: [ Shader { stage: Shader.Fragment; shader: \"") +
                          shader.toUtf8() + "\" } ] } ]\n}\n");
    }

    // Four passes share two buffers: the bright parts go to brightBuffer, are blurred across into
    // acrossBuffer, then down into brightBuffer again, and are added to the picture. The second
    // buffer is needed because a pass cannot read the buffer it writes. For a 1920 x 1080 picture
    // each buffer is 960 x 540.
    QObject* makeBloom()
    {
        const QByteArray bright = writeShader(folder, "bloombright.frag", kBloomBrightShader).toUtf8();
        const QByteArray blur = writeShader(folder, "bloomblur.frag", kBloomBlurShader).toUtf8();
        const QByteArray combine = writeShader(folder, "bloomcombine.frag", kBloomCombineShader).toUtf8();
        // Half floats keep light brighter than 1, which an 8-bit format would clip before the
        // blur. Clamping stops taps beyond the border from wrapping round to the opposite edge.
        const QByteArray buffer = "        format: Buffer.RGBA16F\n"
                                  "        textureFilterOperation: Buffer.Linear\n"
                                  "        textureCoordOperation: Buffer.ClampToEdge\n"
                                  "        sizeMultiplier: 0.5\n";
        // A BufferInput without a sampler replaces INPUT for its pass; the one in the last pass
        // binds brightBuffer to bloomTexture instead, whose empty Texture is only a placeholder.
        return makeEffect(
            "import QtQuick\nimport QtQuick3D\nEffect {\n"
            "    property real bloomThreshold: 1\n"
            "    property real bloomIntensity: 0\n"
            "    property real blurStep: 1\n"
            "    property vector2d blurDirection: Qt.vector2d(1, 0)\n"
            "    readonly property TextureInput bloomTexture: TextureInput { texture: Texture {} }\n"
            // Left to the effect's own teardown, the input would be told of its texture's end
            // after the scene it belongs to has gone (a crash in the view's destructor).
            "    function releaseInputs() { bloomTexture.texture = null }\n"
            "    Buffer { id: brightBuffer; name: \"brightBuffer\"\n" + buffer + "    }\n"
            "    Buffer { id: acrossBuffer; name: \"acrossBuffer\"\n" + buffer + "    }\n"
            "    passes: [\n"
            "        Pass { shaders: [ Shader { stage: Shader.Fragment; shader: \"" + bright + "\" } ]\n               output: brightBuffer\n        },\n"
            "        Pass { shaders: [ Shader { stage: Shader.Fragment; shader: \"" + blur + "\" } ]\n"
            "               commands: [ SetUniformValue { target: \"blurDirection\"; value: Qt.vector2d(1, 0) },\n"
            "                           BufferInput { buffer: brightBuffer } ]\n               output: acrossBuffer\n        },\n"
            "        Pass { shaders: [ Shader { stage: Shader.Fragment; shader: \"" + blur + "\" } ]\n"
            "               commands: [ SetUniformValue { target: \"blurDirection\"; value: Qt.vector2d(0, 1) },\n"
            "                           BufferInput { buffer: acrossBuffer } ]\n               output: brightBuffer\n        },\n"
            "        Pass { shaders: [ Shader { stage: Shader.Fragment; shader: \"" + combine + "\" } ]\n"
            "               commands: [ BufferInput { sampler: \"bloomTexture\"; buffer: brightBuffer } ] }\n"
            "    ]\n}\n");
    }

    // vignetteInner is where the darkening starts, as a share of the distance from centre to
    // corner. With 0.5 and an intensity of 0.8, a pixel at 0.75 has t = 0.5 and keeps 1 - 0.8 x
    // 0.25 = 0.8 of its light, and a corner keeps 0.2.
    QObject* makeVignette()
    {
        const QString shader = writeShader(folder, "vignette.frag", kVignetteShader);
        return makeEffect(QByteArray("import QtQuick\nimport QtQuick3D\nEffect {\n"
                                     "    property real vignetteInner: 1\n"
                                     "    property real vignetteIntensity: 0\n"
                                     "    passes: [ Pass { shaders: [ Shader { stage: Shader.Fragment; shader: \"") +
                          shader.toUtf8() + "\" } ] } ]\n}\n");
    }
};

QtSceneEffects::QtSceneEffects(QQmlEngine* engine, QObject* environment, const QString& shaderFolder)
    : d(std::make_unique<Private>())
{
    d->engine = engine;
    d->environment = environment;
    d->folder = shaderFolder;
}

QtSceneEffects::~QtSceneEffects()
{
    // Out of the list first, so that no frame draws them, then gone while the view and its
    // scene still exist (the view's destructor runs this before it deletes its widget).
    if (d->environment && !d->active.isEmpty()) {
        QQmlListReference list(d->environment, "effects");
        if (list.isValid())
            list.clear();
    }
    // Called by name, because the function exists only in the QML text. It has to run before the
    // delete below.
    if (d->bloom)
        QMetaObject::invokeMethod(d->bloom, "releaseInputs");
    // Effects that were not made are null, which delete ignores. A deleted object also leaves its
    // parent's child list, so the environment does not delete it again.
    delete d->bloom;
    delete d->depthOfField;
    delete d->vignette;
}

// Effects are gathered in a fixed order: depth of field, bloom, vignette. Each works on the output
// of the one before, so the vignette darkens the glow as well.
void QtSceneEffects::apply(const SceneCameraEffects& fx, double fieldOfView, double metersToRendererUnits)
{
    if (!d->environment)
        return;
    const auto ao = conventions::rendererAmbientOcclusion(
        fx.screenSpaceAmbientOcclusionIntensity, fx.screenSpaceAmbientOcclusionRadius, fx.screenSpaceAmbientOcclusionBias,
        fx.screenSpaceAmbientOcclusionDepthThreshold, fx.screenSpaceAmbientOcclusionNormalThreshold);
    // Set even when 0, since that switches off occlusion left on by an earlier call. The other
    // values matter only while it is on.
    d->environment->setProperty("aoStrength", ao.strength);
    if (ao.strength > 0) {
        d->environment->setProperty("aoDistance", ao.distance);
        d->environment->setProperty("aoSoftness", ao.softness);
        d->environment->setProperty("aoBias", ao.bias);
    }

    QStringList wanted;
    QList<QObject*> effects;
    // An effect is kept once made, even while unwanted, so switching it on again needs no new
    // compile.
    if (fx.wantsDepthOfField) {
        if (!d->depthOfField)
            d->depthOfField = d->makeDepthOfField();
        if (QObject* e = d->depthOfField) {
            e->setProperty("cocFactor", conventions::rendererCircleOfConfusionFactor(fieldOfView, fx.focusDistance, fx.fStop));
            // The shader compares this with depths in renderer units. At 2 metres and 100 units a
            // metre the focus lies at 200 and the band below is 40, so depths from 160 to 240 stay
            // sharp. A negative distance counts as 0.
            e->setProperty("focusDistance", std::max(fx.focusDistance, 0.0) * metersToRendererUnits);
            // The object in focus keeps its own depth sharp: a band of a fifth of the focus
            // distance either side (a model seen close up is deep compared with the distance).
            e->setProperty("focusBand", std::max(fx.focusDistance, 0.0) * metersToRendererUnits * 0.2);
            e->setProperty("maxBlur", conventions::kRendererMaximumBlurFraction);
            // The shader's loop stops at 64 samples. A count of 1 reads only the pixel itself and
            // so leaves it unblurred.
            e->setProperty("sampleCount", double(std::clamp(fx.focalBlurSampleCount, 1, 64)));
            wanted << "depthOfField";
            effects << e;
        }
    }
    if (fx.bloomIntensity > 0) {
        if (!d->bloom)
            d->bloom = d->makeBloom();
        if (QObject* e = d->bloom) {
            e->setProperty("bloomThreshold", fx.bloomThreshold);
            // For blurStep, a radius of 16 gives 2: four taps then reach 8 half-size texels, or 16
            // pixels of the full picture. Radii below 2 or above 256 stay at the limits.
            e->setProperty("bloomIntensity", fx.bloomIntensity);
            // Nine taps a pass over about two deviations of a blur of that many points, at half size.
            e->setProperty("blurStep", std::clamp(fx.bloomBlurRadius / 8.0, 0.25, 32.0));
            wanted << "bloom";
            effects << e;
        }
    }
    if (fx.vignettingPower > 0) {
        if (!d->vignette)
            d->vignette = d->makeVignette();
        if (QObject* e = d->vignette) {
            const auto v = conventions::rendererVignette(fx.vignettingPower, fx.vignettingIntensity);
            e->setProperty("vignetteInner", v.inner);
            e->setProperty("vignetteIntensity", v.intensity);
            wanted << "vignette";
            effects << e;
        }
    }
    // Effects already in the list have received their new property values above, so an unchanged
    // set needs no rebuild.
    if (wanted == d->active)
        return;
    QQmlListReference list(d->environment, "effects");
    if (!list.isValid())
        return;
    // Clearing only detaches the objects; those still wanted are appended again.
    list.clear();
    for (QObject* e : effects)
        list.append(e);
    // Recorded only once the list has changed, so a call that found no valid list is tried again
    // next time.
    d->active = wanted;
}

// An effect that could not be made is absent here, even when the settings ask for it.
QStringList QtSceneEffects::activeEffectNames() const
{
    return d->active;
}

} // namespace platform::scene3d
