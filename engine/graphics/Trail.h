#pragma once
// Trail: a fading ribbon left behind a moving object.
//
// While emitting, the trail drops a point at its object's world position whenever the object has
// moved at least minVertexDistance from the last point; each point lives `time` seconds. The
// points sit in a ring of `capacity` slots made when the trail is enabled: when it is full the
// oldest point gives way, and nothing is allocated while the trail runs. GraphicsSystem advances
// every enabled trail in the Animate phase with scaled time.
//
// The renderer draws from the oldest point to the newest and on to the object's current position,
// `width` wide, coloured from startColor (at the object) to endColor (at the oldest point's age of
// `time`). Enabling the trail starts it empty; Clear() empties it (after a jump, say).
//
// Two looks on top of the plain ribbon: bands (stripes side by side across its width, one colour
// each, a rainbow; they take their opacity from the ribbon's fade) and marks (a star on every
// markEvery-th point dropped, shrinking and fading with the point's age; they stay on their point).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

// One point of a trail.
struct TrailPoint {
    Vector3 position{0, 0, 0};  // world space
    float age = 0;              // seconds since it was dropped
    uint32_t serial = 0;        // how many points the trail dropped before this one
};

enum class TrailMarks { None, Stars };

class Trail : public Behaviour {
    TF_OBJECT(Trail, Behaviour)
public:
    // ---- Layout fields ----
    float time = 0.5f;                  // seconds a point lives
    float width = 0.1f;                 // world units across
    Color startColor = Color::White();  // at the object
    Color endColor{1, 1, 1, 0};         // where points expire
    float minVertexDistance = 0.1f;     // world units between dropped points
    int capacity = 64;                  // points kept at most
    bool emitting = true;               // drop new points (old ones still age away when off)
    std::vector<Color> bands;           // stripes across the ribbon, left to right; none: one colour
    TrailMarks marks = TrailMarks::None;
    int markEvery = 4;       // a mark on every this many points dropped
    float markSize = 0.35f;  // world size of a mark at the object
    Color markColor = Color::White();

    // ---- Control ----
    void Clear();             // drops every point; the next step starts afresh where the object is
    void Simulate(float dt);  // ages points and drops a new one if due (GraphicsSystem calls it)

    // ---- Reading ----
    int pointCount() const { return count_; }
    const TrailPoint& PointAt(int index) const;  // 0 = oldest; throws IndexOutOfRange outside
    Color ColorAt(float age) const;              // the ribbon colour for a point of this age

    std::string Validate() const;  // "" when time, width, spacing and capacity make sense

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Trail>& t);

private:
    void EnsureRing();
    std::vector<TrailPoint> ring_;
    int first_ = 0;  // slot of the oldest point
    int count_ = 0;
    Vector3 lastDrop_{0, 0, 0};  // where the newest point was dropped, even once it expired
    bool dropped_ = false;       // lastDrop_ holds a position
    uint32_t serial_ = 0;        // the next point's serial
};

}  // namespace tf

template <>
struct tf::EnumInfo<tf::TrailMarks> {
    static std::vector<std::pair<std::string, int>> Entries() { return {{"None", 0}, {"Stars", 1}}; }
};
