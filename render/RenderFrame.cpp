/*
 * Builds the frame's flat lists of plain records and works out the camera's axes and matrices.
 * Data of varying length goes into shared buffers, such as names in strings and points in
 * trailPoints, and a record stores the buffer's size as its offset just before its own data is
 * appended. Offsets stay right when a buffer grows, but they tie records to their buffer, so both
 * must be cleared together. World UI works the same way: BeginWorldItem and EndWorldItem bracket
 * the commands that an item owns.
 */
#include "render/RenderFrame.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tf {

// ---- CameraDesc -----------------------------------------------------------------------------------

void CameraDesc::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    position = eye;
    glm::vec3 f = target - eye;
    if (glm::dot(f, f) < 1e-12f) return;  // nowhere to look: keep the old rotation
    f = glm::normalize(f);
    // up x forward gives right in this +Z-forward world: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    // Swapping the operands would point right to the left.
    glm::vec3 r = glm::cross(up, f);
    // With up along the line of sight the product vanishes and could not be normalised. World +Z
    // stands in for up, so with the default up the top of the picture points to +Z whether the
    // view is straight up or straight down.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up or down
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    // The columns are where local X, Y and Z end up. In this order they form a proper rotation
    // (determinant +1), which quat_cast needs.
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

glm::vec3 CameraDesc::Forward() const { return rotation * glm::vec3(0, 0, 1); }
glm::vec3 CameraDesc::Right() const { return rotation * glm::vec3(1, 0, 0); }
glm::vec3 CameraDesc::Up() const { return rotation * glm::vec3(0, 1, 0); }

glm::mat4 CameraDesc::ViewMatrix() const {
    // Eye space looks down -Z, so forward maps to -Z; with +X right and +Y up in a +Z-forward world
    // this is a mirror, which the renderer answers by treating clockwise faces as front faces.
    const glm::vec3 r = Right(), u = Up(), f = Forward();
    // glm indexes [column][row], so each line below fills one row. The third row is minus forward,
    // hence the plus sign in its translation: from position (0, 3, -6) without rotation, the point
    // (0, 3, 4) gets z = -4 - 6 = -10, ten units ahead.
    glm::mat4 v(1);
    v[0][0] = r.x, v[1][0] = r.y, v[2][0] = r.z;
    v[0][1] = u.x, v[1][1] = u.y, v[2][1] = u.z;
    v[0][2] = -f.x, v[1][2] = -f.y, v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, position);
    v[3][1] = -glm::dot(u, position);
    v[3][2] = glm::dot(f, position);
    return v;
}

glm::mat4 CameraDesc::ProjectionMatrix() const {
    // A viewport without height would divide by zero, so it counts as square; 540 x 960 gives
    // 0.5625.
    const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
    return glm::perspective(glm::radians(fovY), aspect, nearPlane, farPlane);
}

glm::mat4 CameraDesc::ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

// ---- UiDrawList -----------------------------------------------------------------------------------

void UiDrawList::Clear() {
    commands.clear();
    strings.clear();
}

void UiDrawList::Rect(glm::vec2 pos, glm::vec2 size, const glm::vec4& colour, const RectStyle& style) {
    UiCommand& c = commands.emplace_back();
    c.kind = UiKind::Rect;
    c.pos = pos;
    c.size = size;
    c.colour = colour;
    c.colourTop = style.gradientTop.r < 0 ? colour : style.gradientTop;
    c.outlineColour = style.outlineColour;
    c.outlineWidth = style.outlineWidth;
    c.radius = style.radius;
    c.softness = style.softness;
    c.rotation = style.rotation;
    c.radial = style.radial;
}

void UiDrawList::Circle(glm::vec2 centre, float radius, const glm::vec4& colour, const glm::vec4& outlineColour,
                        float outlineWidth) {
    UiCommand& c = commands.emplace_back();
    c.kind = UiKind::Circle;
    c.pos = centre;
    c.size = glm::vec2(radius * 2);
    c.colour = colour;
    c.colourTop = colour;
    c.outlineColour = outlineColour;
    c.outlineWidth = outlineWidth;
    c.radius = radius;
}

void UiDrawList::Sprite(std::string_view name, glm::vec2 pos, glm::vec2 size, const glm::vec4& colour,
                        float rotationDegrees, const RadialFill& radial) {
    UiCommand& c = commands.emplace_back();
    c.kind = UiKind::Sprite;
    c.pos = pos;
    c.size = size;
    c.colour = colour;
    c.colourTop = colour;
    c.rotation = rotationDegrees;
    c.radial = radial;
    // The offset must be read before the append: in an empty list "coin" gets offset 0 and a
    // following "hand" gets offset 4. The characters are copied, so the caller's view may end
    // after the call.
    c.textOffset = uint32_t(strings.size());
    c.textLength = uint32_t(name.size());
    strings.append(name);
}

void UiDrawList::Text(std::string_view text, glm::vec2 pos, glm::vec2 size, float fontSize, const glm::vec4& colour,
                      const TextStyle& style) {
    UiCommand& c = commands.emplace_back();
    c.kind = UiKind::Text;
    c.pos = pos;
    c.size = size;
    c.colour = colour;
    c.colourTop = colour;
    c.fontSize = fontSize;
    c.alignX = style.alignX;
    c.alignY = style.alignY;
    c.outlineColour = style.outlineColour;
    c.outlineWidth = style.outlineWidth;
    c.shadowColour = style.shadowColour;
    c.shadowOffset = style.shadowOffset;
    c.fit = style.fit;
    c.keepInside = style.keepInside;
    c.textOffset = uint32_t(strings.size());
    c.textLength = uint32_t(text.size());
    strings.append(text);
}

void UiDrawList::PushClip(glm::vec2 pos, glm::vec2 size) {
    UiCommand& c = commands.emplace_back();
    c.kind = UiKind::PushClip;
    c.pos = pos;
    c.size = size;
}

void UiDrawList::PopClip() { commands.emplace_back().kind = UiKind::PopClip; }

// ---- RenderFrame ----------------------------------------------------------------------------------

void RenderFrame::Clear() {
    meshes.clear();
    shadows.clear();
    lights.clear();
    particles.clear();
    trails.clear();
    trailPoints.clear();
    trailBands.clear();
    worldUi.Clear();
    worldItems.clear();
    ui.Clear();
}

MeshInstance& RenderFrame::AddMesh(MeshKind mesh, const glm::mat4& model, const glm::vec4& colour, uint32_t flags) {
    // The returned reference points into the vector, so it holds only until another mesh is added
    // or the list is cleared.
    MeshInstance& m = meshes.emplace_back();
    m.mesh = mesh;
    m.model = model;
    m.colour = colour;
    m.flags = flags;
    return m;
}

void RenderFrame::AddTrail(const glm::vec3* points, uint32_t count, float width, const glm::vec4& head,
                           const glm::vec4& tail) {
    TrailRibbon& t = trails.emplace_back();
    // The points must not come from trailPoints itself, since the insert may move that storage.
    // The band fields keep their zeros, which means one colour across the width.
    t.firstPoint = uint32_t(trailPoints.size());
    t.pointCount = count;
    t.width = width;
    t.headColour = head;
    t.tailColour = tail;
    trailPoints.insert(trailPoints.end(), points, points + count);
}

void RenderFrame::BeginWorldItem(const glm::vec3& anchor, float worldPerPixel, bool occludable) {
    WorldUiItem& item = worldItems.emplace_back();
    item.position = anchor;
    item.worldPerPixel = worldPerPixel;
    // The count stays 0 until EndWorldItem, so an item left open owns no commands.
    item.firstCommand = uint32_t(worldUi.commands.size());
    item.occludable = occludable;
}

void RenderFrame::EndWorldItem() {
    if (worldItems.empty()) return;
    WorldUiItem& item = worldItems.back();
    // This closes the latest item, so items cannot nest. Begun at 12 commands and ended at 15, it
    // owns 3.
    item.commandCount = uint32_t(worldUi.commands.size()) - item.firstCommand;
}

}  // namespace tf
