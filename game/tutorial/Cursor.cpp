/*
 * Places the pointer picture at the mouse position each frame and turns a press or a release into
 * one tween sequence, in which the ring's scale and the picture's tilt run side by side. Start
 * settles the on/off flag and the speed factor that Update then relies on.
 */
#include "game/tutorial/Cursor.h"

#include "engine/core/Input.h"
#include "game/core/GameConfig.h"

namespace twofold {

void Cursor::Start() {
    const Other& other = GameConfig::Get().Other;
    cursorInUse = other.enableTheCursor;
    animSpeed = other.cursorAnimCoef;
    if (cursorInUse) sequence = Tweens::Sequence();
    cursor->SetActive(cursorInUse);
    click->SetActive(cursorInUse);
}

void Cursor::Update() {
    if (!cursorInUse) return;
    Transform& picture = cursor->transform();
    picture.SetPosition(Input::mousePosition() + fixPosOnFinger);
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!down && !up) return;
    // A press and a release in one frame end with the release.
    const float ring = up ? 0.f : 1.5f;
    // With animSpeed 2 the ring takes 2 * 0.2 = 0.4 s to grow and 2 * 0.5 = 1 s to shrink.
    const float ringSeconds = animSpeed * (up ? kShrink : kGrow);
    const Vector3 tilt = up ? Vector3(0, 0, 0) : Vector3(0, 0, 20);
    // Left running, the old sequence would go on writing the same scale and rotation as the new
    // one.
    sequence.Kill();
    sequence = Tweens::Sequence();
    sequence.Append(Tweens::Scale(click->transform(), ring, ringSeconds).SetEase(Ease::OutQuad))
        .Join(Tweens::Rotate(picture, tilt, animSpeed * kGrow));
}

void Cursor::Reflect(TypeBuilder<Cursor>& t) {
    t.Field("cursor", &Cursor::cursor)
        .Field("click", &Cursor::click)
        .Field("fixPosOnFinger", &Cursor::fixPosOnFinger)
        .Field("cursorInUse", &Cursor::cursorInUse)
        .Field("animSpeed", &Cursor::animSpeed);
}

}  // namespace twofold
