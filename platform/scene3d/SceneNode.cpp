/*
 * Keeps the scene tree and the values a renderer reads from it. Parents own their children through
 * shared pointers, while a child points back with a plain pointer that the tree operations must
 * keep correct. Setters store the final value at once and take a new revision; position and Euler
 * changes inside a timed transaction also record an implicit animation. The presentation functions
 * work out what is shown at a given time from those records, without altering the node.
 */
#include "platform/scene3d/SceneNode.h"

#include "platform/scene3d/SceneChange.h"
#include "platform/scene3d/SceneConventions.h"

#include <algorithm>

namespace platform::scene3d {

// Lists one entry per element that has a material, so a material used by two elements appears
// twice.
std::vector<std::shared_ptr<SceneMaterial>> SceneGeometry::materials() const
{
    std::vector<std::shared_ptr<SceneMaterial>> list;
    for (const auto& element : elements)
        if (element.material)
            list.push_back(element.material);
    return list;
}

std::shared_ptr<SceneMaterial> SceneGeometry::materialNamed(const std::string& name) const
{
    for (const auto& element : elements)
        if (element.material && element.material->name() == name)
            return element.material;
    return nullptr;
}

BoundingBox SceneGeometry::boundingBox() const
{
    BoundingBox box;
    for (const auto& p : positions)
        box.add(p);
    return box;
}

// Moves only the geometry's own revision; nodes holding this geometry keep theirs.
void SceneGeometry::verticesChanged()
{
    m_revision = nextSceneGraphGeneration();
}

SceneNode::SceneNode(std::string name) : m_name(std::move(name))
{
    changed();
}

SceneNode::~SceneNode()
{
    // A child held elsewhere would otherwise keep a pointer to a destroyed parent.
    for (const auto& child : m_children)
        child->m_parent = nullptr;
}

// Ancestors are not touched: moving a child leaves its parent's revision as it was.
void SceneNode::changed()
{
    m_revision = nextSceneGraphGeneration();
}

void SceneNode::setName(std::string name)
{
    m_name = std::move(name);
    changed();
}

void SceneNode::setPosition(const Vec3& position)
{
    // Setting the current target again leaves a running animation to finish undisturbed.
    if (position == m_position)
        return;
    const double duration = SceneTransaction::currentAnimationDuration();
    if (duration > 0) {
        const double now = sceneClockNow();
        // The start is the position on screen now, so a change in mid-flight continues without a
        // jump. It must be read before the old animation and m_position are overwritten.
        m_positionAnimation = ImplicitAnimation{presentationPosition(now), position, now, duration};
    } else {
        // An animation still running would go on hiding the new position from
        // presentationPosition().
        m_positionAnimation.reset();
    }
    m_position = position;
    changed();
}

void SceneNode::setEulerAngles(const Vec3& euler)
{
    if (euler == m_euler)
        return;
    const double duration = SceneTransaction::currentAnimationDuration();
    if (duration > 0) {
        const double now = sceneClockNow();
        m_eulerAnimation = ImplicitAnimation{presentationEulerAngles(now), euler, now, duration};
    } else {
        m_eulerAnimation.reset();
    }
    m_euler = euler;
    changed();
}

// Unlike position and Euler angles, scale takes effect at once even inside a timed transaction.
void SceneNode::setScale(const Vec3& scale)
{
    m_scale = scale;
    changed();
}

void SceneNode::setHidden(bool hidden)
{
    m_hidden = hidden;
    changed();
}

void SceneNode::setCastsShadow(bool casts)
{
    m_castsShadow = casts;
    changed();
}

// A finished animation is ignored rather than removed; m_position already holds its target, so the
// handover shows no step.
Vec3 SceneNode::presentationPosition(double time) const
{
    return m_positionAnimation && !m_positionAnimation->isFinishedAt(time) ? m_positionAnimation->valueAt(time)
                                                                           : m_position;
}

Vec3 SceneNode::presentationEulerAngles(double time) const
{
    return m_eulerAnimation && !m_eulerAnimation->isFinishedAt(time) ? m_eulerAnimation->valueAt(time) : m_euler;
}

Vec3 SceneNode::presentationScale(double time) const
{
    // The first unfinished "scale" animation in key order wins and others are ignored. Its value
    // multiplies the node's own scale: {2, 2, 2} at a value of 1.5 shows {3, 3, 3}.
    for (const auto& [key, animation] : m_animations)
        if (animation.keyPath == "scale" && !animation.isFinishedAt(time)) {
            const double s = animation.valueAt(time);
            return {m_scale.x * s, m_scale.y * s, m_scale.z * s};
        }
    return m_scale;
}

bool SceneNode::hasRunningAnimations(double time) const
{
    if ((m_positionAnimation && !m_positionAnimation->isFinishedAt(time)) ||
        (m_eulerAnimation && !m_eulerAnimation->isFinishedAt(time)))
        return true;
    for (const auto& [key, animation] : m_animations)
        if (!animation.isFinishedAt(time))
            return true;
    return false;
}

void SceneNode::addChildNode(const std::shared_ptr<SceneNode>& child)
{
    if (!child || child.get() == this)
        return;
    auto keep = child;
    // Detaching first keeps a node under one parent only. Adding a node that is already a child
    // here moves it to the end of the list.
    child->removeFromParentNode();
    child->m_parent = this;
    m_children.push_back(child);
    changed();
}

void SceneNode::removeFromParentNode()
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }),
                   siblings.end());
    m_parent->changed();
    m_parent = nullptr;
    changed();
}

std::shared_ptr<SceneNode> SceneNode::childNodeWithName(const std::string& name, bool recursively) const
{
    // Direct children are all compared before any subtree is searched, so a direct child wins over
    // a deeper node of the same name under an earlier sibling.
    for (const auto& child : m_children)
        if (child->name() == name)
            return child;
    if (recursively)
        for (const auto& child : m_children)
            if (auto found = child->childNodeWithName(name, true))
                return found;
    return nullptr;
}

// Visits a node before its descendants. The callback must not add or remove children in a list
// being walked, as that invalidates the loop's iterators.
void SceneNode::enumerateDescendants(const std::function<void(SceneNode&)>& visit) const
{
    for (const auto& child : m_children) {
        visit(*child);
        child->enumerateDescendants(visit);
    }
}

void SceneNode::setGeometry(std::shared_ptr<SceneGeometry> geometry)
{
    m_geometry = std::move(geometry);
    changed();
}

void SceneNode::setLight(std::optional<SceneLight> light)
{
    m_light = std::move(light);
    changed();
}

void SceneNode::setCamera(std::optional<SceneCamera> camera)
{
    m_camera = std::move(camera);
    changed();
}

// Scales, then rotates, then moves, using the stored transform and not the animated one. With
// scale 2, no rotation and position {1, 0, 0}, the point {1, 1, 1} becomes {3, 2, 2}.
Vec3 SceneNode::convertToParent(const Vec3& p) const
{
    const Vec3 scaled{p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z};
    return conventions::quaternionFromEuler(m_euler).rotate(scaled) + m_position;
}

BoundingBox SceneNode::boundingBox() const
{
    BoundingBox box;
    if (m_geometry)
        box.add(m_geometry->boundingBox());
    for (const auto& child : m_children) {
        const BoundingBox childBox = child->boundingBox();
        if (childBox.isEmpty())
            continue;
        // A turned box is no longer axis-aligned, so all eight corners are converted and boxed
        // again. The result encloses the child but can be larger than a tight fit: a cube from -1
        // to 1 turned 45 degrees around y reaches about 1.41 in x and z. Hidden children count
        // too.
        for (const Vec3& corner : childBox.corners())
            box.add(child->convertToParent(corner));
    }
    return box;
}

void SceneNode::addAnimation(KeyframeAnimation animation, const std::string& key)
{
    // Playback starts when the animation is added; a begin time set by the caller is overwritten.
    animation.beginTime = sceneClockNow();
    m_animations[key] = std::move(animation);
    changed();
}

// The pointer leads into the node's own map and dangles after removeAllAnimations().
const KeyframeAnimation* SceneNode::animationForKey(const std::string& key) const
{
    auto found = m_animations.find(key);
    return found == m_animations.end() ? nullptr : &found->second;
}

// Implicit animations go as well, so a node in motion shows its target position and angles at
// once.
void SceneNode::removeAllAnimations()
{
    m_animations.clear();
    m_positionAnimation.reset();
    m_eulerAnimation.reset();
    changed();
}

// The copy has no parent and no animations: a node cloned in motion yields one standing at the
// target. As geometry is shared, editing its vertices shows in both.
std::shared_ptr<SceneNode> SceneNode::clone() const
{
    auto made = std::make_shared<SceneNode>(m_name);
    made->m_position = m_position;
    made->m_euler = m_euler;
    made->m_scale = m_scale;
    made->m_hidden = m_hidden;
    made->m_castsShadow = m_castsShadow;
    made->m_geometry = m_geometry;
    made->m_light = m_light;
    made->m_camera = m_camera;
    for (const auto& child : m_children)
        made->addChildNode(child->clone());
    return made;
}

} // namespace platform::scene3d
