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
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace tf {

// One point of a trail.
struct TrailPoint {
    Vector3 position{0, 0, 0};  // world space
    float age = 0;              // seconds since it was dropped
};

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
};

}  // namespace tf
