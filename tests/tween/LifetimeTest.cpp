// Killing, completing, pausing, stale handles, destroyed targets and bad input.
#include <gtest/gtest.h>

#include <functional>

#include "TweenFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace tf {
namespace {

// Ends tweens by routes other than plain playback and checks what the handle reports, what value
// was last written and which callbacks ran. The tests share one rhythm: build the tweens, call
// Tick() once so they start with no time passed, call Play() to move time on, then compare.
// Record() callbacks append their names to the fixture's calls list, so comparing that list checks
// order as well as count, and some tests clear it midway to look only at what follows. The
// parameterized part at the end feeds invalid arguments through the same rhythm and also counts
// log lines.
class Holder : public Behaviour {
    TF_OBJECT(Holder, Behaviour)
public:
    float value = 0;
};

class LifetimeTest : public TweenFixture {};

TEST_F(LifetimeTest, KillStopsATweenAtOnce) {
    Transform& t = NewTransform();
    Tween tw = Tweens::LocalMove(t, {10, 0, 0}, 1.f)
                   .SetEase(Ease::Linear)
                   .OnUpdate(Record("update"))
                   .OnComplete(Record("done"));
    Tick();
    Play(0.5f);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    // The first half second has already recorded updates. Dropping them makes the empty check
    // below speak only for the time after the kill.
    calls.clear();
    // Read after the kill and compared exactly, so even one late write to the position would fail
    // the test.
    float x = t.localPosition().x;
    Play(1.f);
    EXPECT_EQ(t.localPosition().x, x);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifetimeTest, CompleteAndKillWithCompleteJumpToTheEndWithEveryCallback) {
    float x = 0, y = 0, z = 0;
    int steps = 0;
    // This tween is completed before any Tick(), so Kill(true) has to run all three loops itself.
    // That is why steps is 3 while x ends at 1.
    Tween looped = Linear(x, 1, 1.f).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete(Record("x done"));
    Tween endless = Linear(y, 1, 1.f).SetLoops(-1).OnComplete(Record("y done"));
    looped.Kill(true);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(steps, 3);
    Tick();
    // Puts the endless tween halfway through its third loop, at y = 0.5, so that Complete() has a
    // visible distance to jump.
    Play(2.5f);
    endless.Complete();  // an endless loop completes the loop it is in
    EXPECT_EQ(y, 1.f);
    // Never played yet: starts, runs its whole timeline in order, finishes.
    Sequence seq = Tweens::Sequence()
                       .AppendCallback(Record("seq a"))
                       .Append(Linear(z, 2, 1.f).OnStart(Record("z start")))
                       .AppendCallback(Record("seq b"))
                       .OnComplete(Record("seq done"));
    seq.Complete();
    EXPECT_EQ(z, 2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"x done", "y done", "seq a", "z start", "seq b", "seq done"}));
    // The explicit Tween(seq) gives the braced list a single element type.
    for (Tween tw : {looped, endless, Tween(seq)}) EXPECT_FALSE(tw.IsActive());
}

TEST_F(LifetimeTest, AKillFromInsideACallbackTakesEffectAtOnce) {
    // With small frames the kills and the events after them fall in different ticks. With a
    // one-second frame they share one tick, so a kill must also be obeyed between two events of
    // the same step.
    for (float dt : {kFrame, 1.f}) {
        SCOPED_TRACE(dt);
        // Raises the cap on frame time, so that the one-second frame arrives whole.
        Time::maximumDeltaTime = 100;
        calls.clear();
        float x = 0, y = 0, nested = 0, b = 0;
        int steps = 0;
        // Its own step callback kills a looping tween: no more loops, no completion.
        Tween self = Linear(x, 1, 0.25f).SetLoops(3);
        // The callback needs a copy of the handle, so it is attached after self exists. The kill
        // comes at the end of the first loop, which leaves x at 1 instead of back at the start of
        // a second loop.
        self.OnStepComplete([&steps, self] { ++steps, self.Kill(); }).OnComplete(Record("self done"));
        // A callback kills its sequence: nothing after it at the same instant runs.
        Sequence seq = Tweens::Sequence();
        // y reaches 1 at 0.25 s and the kill sits at that same instant. If the sequence went on,
        // the second tween would start there and pull y towards 5.
        seq.Append(Linear(y, 1, 0.25f))
            .AppendCallback([seq] { seq.Kill(); })
            .AppendCallback(Record("after kill"))
            .Append(Linear(y, 5, 0.25f).OnStart(Record("late start")))
            .OnComplete(Record("seq done"));
        // A callback kills a tween of its own sequence ahead of it; the sequence goes on.
        Tween victim = Linear(nested, 1, 0.25f).OnStart(Record("victim start"));
        // The kill comes at time 0 and the victim would start at 0.1 s, so neither its start
        // callback nor a write to nested may happen.
        Sequence other = Tweens::Sequence();
        other.AppendCallback([victim] { victim.Kill(); })
            .AppendInterval(0.1f)
            .Append(victim)
            .OnComplete(Record("other done"));
        // A tween killed by an earlier tween's callback in the same frame does not move in it.
        Tween later;
        // Made before the tween it kills, so it is updated first in each frame. It captures later
        // by reference because the handle is assigned only on the next line.
        Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 0.5f).OnComplete([&later] { later.Kill(); });
        later = Linear(b, 1, 1.f);
        Tick();
        Play(1.f, dt);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(x, 1.f);
        EXPECT_FALSE(self.IsActive());
        EXPECT_EQ(y, 1.f);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(nested, 0.f);
        EXPECT_EQ(calls, std::vector<std::string>{"other done"});
        EXPECT_FALSE(later.IsActive());
        // With small frames b moves in the frames before 0.5 s but not in the one that reaches it,
        // so it stays below 0.5. With the single long frame the kill comes before b has moved at
        // all.
        EXPECT_LT(b, dt < 0.5f ? 0.5f : 1e-6f);
        // Remaining tweens would hold references to locals of this pass, which go out of scope
        // here.
        Tweens::KillAll();
    }
}

TEST_F(LifetimeTest, CompletingFromItsOwnCallbacksFinishesOnce) {
    float x = 0;
    int completes = 0;
    // Declared before it is assigned so that the callbacks can capture it by reference and find
    // the finished handle when they run.
    Tween tw;
    tw = Linear(x, 1, 0.5f)
             .OnUpdate([&] {
                 // Completes the tween from inside its own update. The calls in OnComplete then
                 // re-enter a completion already under way, and the count of 1 shows that none of
                 // them runs it again.
                 if (x > 0.5f) tw.Complete();
             })
             .OnComplete([&] {
                 ++completes;
                 tw.Complete();
                 tw.Kill(true);
             });
    Tick();
    Play(1.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(x, 1.f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(LifetimeTest, AStaleHandleNeverReachesTheTweenInItsSlot) {
    float x = 0, y = 0;
    Tween old = Linear(x, 1, 0.1f);
    Tick();
    Play(0.2f);
    ASSERT_FALSE(old.IsActive());
    Tween fresh = Linear(y, 1, 0.5f).OnComplete(Record("fresh done"));
    // An assertion, because the calls on the old handle prove nothing unless both handles name the
    // same slot.
    ASSERT_EQ(fresh.id().slot, old.id().slot);  // the slot was recycled
    old.Kill();
    old.Complete();
    old.Pause();
    // If these reached the new tween, the delay would hold y back, the ease would bend it, and
    // "old done" would be recorded.
    old.SetEase(Ease::InBack).SetLoops(5).SetDelay(3).OnComplete(Record("old done"));
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.Duration(), 0.f);
    Tween{}.Kill();  // a handle to nothing
    Tick();
    Play(0.25f);
    // 0.25 s of a linear 0.5 s tween gives 0.5, so the pause and the settings made through the old
    // handle changed nothing.
    EXPECT_NEAR(y, 0.5f, 1e-3f);
    Play(0.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"fresh done"});
    // A handle outliving its world's tween system.
    Tween orphan;
    {
        // The inner scope destroys this world and its tween system while the handle lives on.
        // Calls made through it afterwards must have no effect.
        World other;
        InstallTweenSystems(other);
        orphan = Linear(x, 5, 1.f);
        EXPECT_TRUE(orphan.IsActive());
    }
    orphan.Kill();
    orphan.SetEase(Ease::Linear);
    EXPECT_FALSE(orphan.IsActive());
}

TEST_F(LifetimeTest, ADestroyedTargetKillsItsTweensInThatFrameWithoutCallbacks) {
    GameObject* mover = world().CreateObject("Mover");
    GameObject* holderObject = world().CreateObject("Holder");
    GameObject* alone = world().CreateObject("Alone");
    Holder* holder = holderObject->AddComponent<Holder>();
    Holder* lone = alone->AddComponent<Holder>();
    Tween move = Tweens::LocalMove(mover->transform(), {5, 0, 0}, 1.f)
                     .OnUpdate(Record("move update"))
                     .OnComplete(Record("move done"));
    // The lambdas hold a raw pointer and tell the system nothing about it. SetTarget() ties the
    // tween to the component, so it is dropped before a getter or setter can use a dead object.
    Tween value = Tweens::To([holder] { return holder->value; }, [holder](float v) { holder->value = v; }, 1.f, 1.f)
                      .SetTarget(holder)
                      .OnComplete(Record("value done"));
    Tween component = Tweens::To([lone] { return lone->value; }, [lone](float v) { lone->value = v; }, 1.f, 1.f)
                          .SetTarget(lone)
                          .OnComplete(Record("component done"));
    // Inside a sequence: that child stops, the sequence goes on.
    Transform& stays = NewTransform("Stays");
    GameObject* goes = world().CreateObject("Goes");
    // Both children start together at 0. Destroying the target of one must leave the other running
    // to its full second.
    Sequence seq = Tweens::Sequence()
                       .Append(Tweens::Scale(goes->transform(), 2.f, 1.f).OnComplete(Record("goes done")))
                       .Join(Tweens::Scale(stays, 3.f, 1.f))
                       .OnComplete(Record("seq done"));
    Tick();
    Play(0.5f);
    world().Destroy(mover);
    world().Destroy(holderObject);
    world().Destroy(goes);
    world().Destroy(lone);  // the component alone
    Tick();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_TRUE(seq.IsActive());
    // Removes the "move update" entries of the first half second, so the final list shows only
    // what ran after the objects were destroyed.
    calls.clear();
    Play(1.f);
    // The tween's full second has passed by now, so being inactive could also mean it finished.
    // The missing "component done" below shows that it was killed.
    EXPECT_FALSE(component.IsActive());
    EXPECT_EQ(calls, std::vector<std::string>{"seq done"});
    EXPECT_FLOAT_EQ(stays.localScale().x, 3.f);
}

// Makes a tween of another object's transform in one of its steps; the tween's callbacks reach
// into this behaviour, so they must never run once it is freed.
class Maker : public Behaviour {
    TF_OBJECT(Maker, Behaviour)
public:
    enum class Step { Start, Routine, TweenCallback };
    Step step = Step::Start;
    Transform* other = nullptr;
    int* calls = nullptr;    // outlives the behaviour: counts the callbacks that ran
    std::vector<int> marks;  // freed with the behaviour
    Tween made;

    void Start() override {
        if (step == Step::Start) Make();
        else if (step == Step::Routine) StartCoroutine(Later());
        // Made outside any step of its own, in the callback of a tween this behaviour made.
        else Tweens::Scale(transform(), 2.f, 0.1f).OnComplete([this] { Make(); });
    }
    Routine Later() {
        co_await NextFrame();
        Make();
    }
    void Make() {
        made = Tweens::LocalMove(*other, {3, 0, 0}, 1.f)
                   .OnUpdate([this] { ++*calls, marks.push_back(1); })
                   .OnComplete([this] { ++*calls, marks.push_back(2); });
    }
};

struct MakerCase {
    Maker::Step step;
    bool componentAlone;  // the behaviour destroyed alone, not its object
};

class TweenMakerTest : public LifetimeTest, public ::testing::WithParamInterface<MakerCase> {};

TEST_P(TweenMakerTest, ATweenDiesWithTheBehaviourWhoseStepMadeItToo) {
    GameObject* mover = world().CreateObject("Mover");  // outlives the maker
    Maker* maker = world().CreateObject("Maker")->AddComponent<Maker>();
    int ran = 0;
    maker->step = GetParam().step;
    maker->other = &mover->transform();
    maker->calls = &ran;
    RunFrames(12);  // Start, the routine's next frame, the first tween's end
    ASSERT_TRUE(maker->made.IsActive());
    Tween made = maker->made;
    ASSERT_GT(ran, 0);
    if (GetParam().componentAlone) world().Destroy(maker);
    else world().Destroy(&maker->gameObject());
    Tick();
    EXPECT_FALSE(made.IsActive());
    ran = 0;
    Play(1.5f);
    EXPECT_EQ(ran, 0) << "a callback ran into the freed behaviour";
    EXPECT_LT(mover->transform().localPosition().x, 3.f) << "the tween went on moving its target";
}

INSTANTIATE_TEST_SUITE_P(Steps, TweenMakerTest,
                         ::testing::Values(MakerCase{Maker::Step::Start, false}, MakerCase{Maker::Step::Start, true},
                                           MakerCase{Maker::Step::Routine, false},
                                           MakerCase{Maker::Step::TweenCallback, false},
                                           MakerCase{Maker::Step::TweenCallback, true}));

TEST_F(LifetimeTest, ATweenMadeOutsideAnyStepOrByALiveMakerPlaysToItsEnd) {
    GameObject* mover = world().CreateObject("Mover");
    Maker* maker = world().CreateObject("Maker")->AddComponent<Maker>();
    int ran = 0;
    maker->other = &mover->transform();
    maker->calls = &ran;
    Transform& loose = NewTransform("Loose");
    Tweens::LocalMove(loose, {1, 0, 0}, 1.f).OnComplete(Record("loose done"));
    Play(1.5f);
    EXPECT_FLOAT_EQ(mover->transform().localPosition().x, 3.f);
    ASSERT_FALSE(maker->marks.empty());
    EXPECT_EQ(maker->marks.back(), 2) << "the live maker's tween completed";
    EXPECT_EQ(calls, std::vector<std::string>{"loose done"});
}

TEST_F(LifetimeTest, AnObjectFreedAtOnceMidFrameIsNeverTouched) {
    GameObject* pending = world().CreatePending("Pending", nullptr, false);
    Tween tw = Tweens::LocalMove(pending->transform(), {1, 0, 0}, 1.f).OnComplete(Record("done"));
    Tick();
    world().Discard(pending);  // freed now, not at the end of a frame
    // The tween is already running when its target is freed, so this tick has to notice the loss
    // before it writes a position.
    Tick();
    EXPECT_FALSE(tw.IsActive());
    Play(1.f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifetimeTest, KillByTargetReachesIntoSequences) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    float counter = 0;
    Tweens::Scale(a, 2.f, 1.f);
    Sequence seq = Tweens::Sequence().Append(Tweens::LocalMove(a, {1, 0, 0}, 1.f)).Join(Tweens::Scale(b, 2.f, 1.f));
    // A getter and setter tween has no target of its own. SetTarget(&a) is what lets the kill by
    // target find it.
    seq.Join(Tweens::To([&] { return counter; }, [&](float v) { counter = v; }, 10.f, 1.f).SetTarget(&a));
    Tween onB = Tweens::LocalMove(b, {3, 0, 0}, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    Tick();
    Play(0.5f);
    Vector3 posA = a.localPosition(), scaleA = a.localScale();
    float counted = counter;
    // Three tweens belong to a: the free scale, the move inside the sequence and the counter.
    EXPECT_EQ(Tweens::Kill(&a), 3);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    // Brings the total to 1.1 s, past the end of the one-second tweens, so anything left alive on
    // a would have moved.
    Play(0.6f);
    EXPECT_EQ(a.localPosition(), posA);
    EXPECT_EQ(a.localScale(), scaleA);
    EXPECT_EQ(counter, counted);
    EXPECT_FLOAT_EQ(b.localScale().x, 2.f);  // the rest of the sequence played on
    EXPECT_FALSE(onB.IsActive());
    // Kill with complete: the tween jumps to its end.
    Tweens::LocalMove(b, {7, 0, 0}, 1.f).OnComplete(Record("b done"));
    // The earlier tweens on b have finished, so only the new one counts. It has not been ticked
    // yet, and still jumps to its end and calls back.
    EXPECT_EQ(Tweens::Kill(&b, true), 1);
    EXPECT_EQ(b.localPosition().x, 7.f);
    EXPECT_EQ(calls, std::vector<std::string>{"b done"});
}

TEST_F(LifetimeTest, PausePlayAndRealTime) {
    float scaled = 0, real = 0;
    Tween a = Linear(scaled, 1, 1.f);
    // Runs on real time. It sees all three quarter seconds, pause and stopped clock included, and
    // so stands at 0.75 while the other is still at 0.25.
    Linear(real, 1, 1.f).SetUpdate(true);
    Tick();
    Play(0.25f);
    a.Pause();
    EXPECT_TRUE(a.IsActive());
    EXPECT_FALSE(a.IsPlaying());
    Play(0.25f);
    EXPECT_NEAR(scaled, 0.25f, 1e-3f);
    a.Play();
    EXPECT_TRUE(a.IsPlaying());
    Time::timeScale = 0;  // game time stops; real time goes on
    Play(0.25f);
    EXPECT_NEAR(scaled, 0.25f, 1e-3f);
    EXPECT_NEAR(real, 0.75f, 1e-3f);
    Time::timeScale = 1;
    Play(0.25f);
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
}

TEST_F(LifetimeTest, AZeroLengthTweenFinishesInItsFirstStep) {
    float x = 0;
    Linear(x, 4, 0.f).OnStart(Record("start")).OnComplete(Record("done"));
    Tick();
    EXPECT_EQ(x, 4.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "done"}));
}

// One row of the table. A row states both the warning and the end state, because bad input is
// expected to be replaced by something usable, not to cancel the tween.
struct BadInput {
    const char* name;
    std::function<Tween(Transform&, float&)> make;
    const char* logged;  // part of the one warning
    Vector3 position;    // where the transform ends
    float value;         // where the float ends
};

class BadInputTest : public LifetimeTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputTest, IsHandledAndLoggedOnce) {
    const BadInput& c = GetParam();
    Transform& t = NewTransform();
    float x = 0;
    int done = 0;
    // The same mistake is made twice: both tweens must complete, but the warning may appear only
    // once.
    for (int k = 0; k < 2; ++k) {
        Tween tw = c.make(t, x);
        tw.OnComplete([&] { ++done; });
        Tick();
        // Longer than the longest duration in the table, so each case has time to finish.
        Play(2.f);
        EXPECT_FALSE(tw.IsActive());
    }
    EXPECT_EQ(done, 2) << "the tween still completes";
    int lines = 0;
    // Adds 1 for each log line that contains the text, so other messages do not disturb the count.
    for (const LogLine& l : log().Lines()) lines += l.text.find(c.logged) != std::string::npos;
    EXPECT_EQ(lines, 1) << "expected one line containing: " << c.logged;
    EXPECT_NEAR(t.localPosition().x, c.position.x, 1e-4f);
    EXPECT_NEAR(t.localPosition().y, c.position.y, 1e-4f);
    EXPECT_NEAR(x, c.value, 1e-4f);
}

const float kNaN = std::nanf("");
// At namespace scope, like kNaN, so that the lambdas in the table can use it without captures.
const Vector3 kPathPoints[] = {{1, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"negative duration",
                 [](Transform& t, float&) {
                     return Tweens::LocalMove(t, {2, 0, 0}, -1.f);
                 },
                 "a tween's duration must be a finite number of seconds",
                 {2, 0, 0},
                 0},
        BadInput{"NaN duration",
                 [](Transform&, float& x) { return Linear(x, 3, kNaN); },
                 "a tween's duration must be a finite number of seconds",
                 {0, 0, 0},
                 3},
        BadInput{"NaN end value",
                 [](Transform& t, float&) {
                     // Only the component that is not a number is left alone: x stays at 0 while y
                     // still travels to 1.
                     return Tweens::LocalMove(t, {kNaN, 1, 0}, 0.5f);
                 },
                 "end value is not a number",
                 {0, 1, 0},
                 0},
        BadInput{"NaN delay",
                 [](Transform&, float& x) { return Linear(x, 1, 0.5f).SetDelay(kNaN); },
                 "a delay must be a finite number",
                 {0, 0, 0},
                 1},
        BadInput{"path without points",
                 [](Transform& t, float&) { return Tweens::LocalPath(t, std::span<const Vector3>(), 0.5f); },
                 "a path has no points",
                 {0, 0, 0},
                 0},
        BadInput{"path resolution 0",
                 [](Transform& t, float&) { return Tweens::LocalPath(t, kPathPoints, 0.5f, PathType::CatmullRom, 0); },
                 "resolution must be 1 or more",
                 {1, 0, 0},
                 0},
        BadInput{"unknown ease",
                 [](Transform&, float& x) { return Linear(x, 1, 0.5f).SetEase(Ease(99)); },
                 "unknown ease 99",
                 {0, 0, 0},
                 1},
        BadInput{"loops below -1",
                 [](Transform&, float& x) { return Linear(x, 1, 0.5f).SetLoops(-5); },
                 "loops must be -1",
                 {0, 0, 0},
                 1},
        BadInput{"shake without vibrato",
                 [](Transform& t, float&) {
                     // A rotation touches neither the position nor the float, so this row really
                     // checks the completion and the warning.
                     return Tweens::ShakeRotation(t, 0.5f, {0, 0, 30}, 0);
                 },
                 "vibrato must be 1 or more",
                 {0, 0, 0},
                 0}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "NaN end
        // value" becomes "NaN_end_value". Names must also stay distinct after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LifetimeTest, MissingFunctionsOrSystemMakeNoTween) {
    // A typed null pointer still has a return type, which a bare nullptr would not offer as a
    // getter.
    float (*noGetter)() = nullptr;
    Tween none = Tweens::To(
        noGetter, [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(none.IsActive());
    Tween alsoNone = Tweens::Fade([] { return Color::White(); }, std::function<void(Color)>(), 0.f, 1.f);
    EXPECT_FALSE(alsoNone.IsActive());
    EXPECT_TRUE(log().Contains("a getter and a setter are both needed"));
}

}  // namespace
}  // namespace tf
