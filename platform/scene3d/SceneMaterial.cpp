/*
 * Keeps a material's contents, surface values and shader inputs, and takes a new revision whenever
 * a setter records a change. The colour and channel setters edit a copy of the current contents
 * and pass it through setProperty, so the revision moves once per call.
 */
#include "platform/scene3d/SceneMaterial.h"

#include "platform/scene3d/SceneChange.h"

namespace platform::scene3d {

SceneMaterial::SceneMaterial(std::string name) : m_name(std::move(name))
{
    // A new material is white, as materials are until a file or a user colours them.
    m_properties[int(MaterialPropertyType::Diffuse)].color = Color::white();
    changed();
}

std::shared_ptr<SceneMaterial> SceneMaterial::copy() const
{
    auto made = std::make_shared<SceneMaterial>(*this);
    // The member-wise copy carries the source's revision too; a new number tells the two apart.
    made->changed();
    return made;
}

void SceneMaterial::changed()
{
    m_revision = nextSceneGraphGeneration();
}

void SceneMaterial::setName(std::string name)
{
    if (name != m_name) {
        m_name = std::move(name);
        changed();
    }
}

void SceneMaterial::setProperty(MaterialPropertyType type, MaterialContents contents)
{
    // The enum's value is the slot index, so its numbering must stay in step with the array. Equal
    // contents still take a new revision.
    m_properties[int(type)] = std::move(contents);
    changed();
}

void SceneMaterial::setDiffuseColor(const Color& color)
{
    MaterialContents contents = diffuse();
    contents.color = color;
    // Both picture sources go, leaving the plain colour, while the mapping channel survives from
    // the copy.
    contents.imageFile.clear();
    contents.image = Image();
    setProperty(MaterialPropertyType::Diffuse, std::move(contents));
}

void SceneMaterial::setMappingChannel(MaterialPropertyType type, int channel)
{
    MaterialContents contents = property(type);
    contents.mappingChannel = channel;
    setProperty(type, std::move(contents));
}

void SceneMaterial::setRoughness(double roughness)
{
    m_roughness = roughness;
    changed();
}

void SceneMaterial::setMetalness(double metalness)
{
    m_metalness = metalness;
    changed();
}

void SceneMaterial::setSurfaceShader(std::string text)
{
    if (text != m_surfaceShader) {
        m_surfaceShader = std::move(text);
        changed();
    }
}

void SceneMaterial::setShaderInput(const std::string& name, ShaderInput value)
{
    m_shaderInputs[name] = std::move(value);
    changed();
}

void SceneMaterial::removeShaderInput(const std::string& name)
{
    // Removing an absent name erases nothing and keeps the revision.
    if (m_shaderInputs.erase(name))
        changed();
}

const ShaderInput* SceneMaterial::shaderInput(const std::string& name) const
{
    auto found = m_shaderInputs.find(name);
    // The pointer refers to the entry inside the map, so it must not be used after that input is
    // removed; null means no such name.
    return found == m_shaderInputs.end() ? nullptr : &found->second;
}

} // namespace platform::scene3d
