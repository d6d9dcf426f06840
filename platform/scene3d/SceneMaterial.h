#pragma once

// A material of the scene layer: a name, four properties (diffuse, ambient, emission, multiply)
// whose contents are a colour or a picture (a file or pixels) with the texture-coordinate
// channel they read, and an optional surface shader with its named inputs. The shader text is
// the renderer's own fragment language; the property coordinates appear in it under the names
// of SceneConventions.h and the renderer binds them to the property's channel.

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/scene3d/SceneConventions.h"
#include "platform/scene3d/SceneMath.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace platform::scene3d {

struct MaterialContents {
    std::optional<Color> color;
    std::string imageFile; // absolute path
    Image image;           // pixels (premultiplied BGRA)
    int mappingChannel = 0;
    bool isEmpty() const { return !color && imageFile.empty() && image.isNull(); }
    friend bool operator==(const MaterialContents& a, const MaterialContents& b)
    {
        return a.color == b.color && a.imageFile == b.imageFile && a.image.data() == b.image.data() &&
               a.mappingChannel == b.mappingChannel;
    }
};

// A shader input: a number, a vector or a texture.
using ShaderInput = std::variant<double, Vec3, Vec4, Image>;

class SceneMaterial {
public:
    explicit SceneMaterial(std::string name = {});
    static std::shared_ptr<SceneMaterial> create(std::string name = {})
    {
        return std::make_shared<SceneMaterial>(std::move(name));
    }
    std::shared_ptr<SceneMaterial> copy() const;

    const std::string& name() const { return m_name; }
    void setName(std::string name);

    const MaterialContents& property(MaterialPropertyType type) const { return m_properties[int(type)]; }
    void setProperty(MaterialPropertyType type, MaterialContents contents);
    // Shorthands for the common cases.
    const MaterialContents& diffuse() const { return property(MaterialPropertyType::Diffuse); }
    void setDiffuseColor(const Color& color);
    void setMappingChannel(MaterialPropertyType type, int channel);

    double roughness() const { return m_roughness; }
    void setRoughness(double roughness);
    double metalness() const { return m_metalness; }
    void setMetalness(double metalness);

    // The surface shader; empty means the material's ordinary shading.
    const std::string& surfaceShader() const { return m_surfaceShader; }
    void setSurfaceShader(std::string text);
    const std::map<std::string, ShaderInput>& shaderInputs() const { return m_shaderInputs; }
    void setShaderInput(const std::string& name, ShaderInput value);
    void removeShaderInput(const std::string& name);
    const ShaderInput* shaderInput(const std::string& name) const;

    std::uint64_t revision() const { return m_revision; }

private:
    void changed();

    std::string m_name;
    MaterialContents m_properties[4];
    double m_roughness = 0.5;
    double m_metalness = 0.0;
    std::string m_surfaceShader;
    std::map<std::string, ShaderInput> m_shaderInputs;
    std::uint64_t m_revision = 0;
};

} // namespace platform::scene3d
