#pragma once

// The camera's post effects on a Qt Quick 3D view: ambient occlusion through the scene
// environment; depth of field, bloom and the vignette as effect passes with shaders of ours (the
// effects module's bloom and depth of field abort the process when their scene is destroyed,
// and its vignette fades the picture's alpha, letting the widget's background through). Effects are made the first time they are switched on and stay
// until the view goes; the environment's list holds only those that are on.

#include "platform/scene3d/SceneNode.h"

#include <QString>

#include <memory>

class QObject;
class QQmlEngine;

namespace platform::scene3d {

class QtSceneEffects {
public:
    // `shaderFolder` is where the shader files are written (it must outlive this object).
    QtSceneEffects(QQmlEngine* engine, QObject* environment, const QString& shaderFolder);
    ~QtSceneEffects();
    QtSceneEffects(const QtSceneEffects&) = delete;
    QtSceneEffects& operator=(const QtSceneEffects&) = delete;

    // `metersToRendererUnits` scales depths (the view draws in its own units).
    void apply(const SceneCameraEffects& effects, double fieldOfView, double metersToRendererUnits);
    // The names of the effects in the environment's list, in order ("depthOfField", "bloom",
    // "vignette").
    QStringList activeEffectNames() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::scene3d
