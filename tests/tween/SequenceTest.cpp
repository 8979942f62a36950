// Sequences: placement on the timeline, order of events, loops, easing of the whole timeline, and
// results that do not depend on the frame size.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TweenFixture.h"
#include "engine/core/Time.h"

namespace tf {
namespace {

class SequenceTest : public TweenFixture {
protected:
    // A float tween, linear unless told otherwise.
    int frame = 0;  // frames since the sequence started
    auto At(std::string what) {
        return [this, what = std::move(what)] { calls.push_back(what + "@" + std::to_string(frame)); };
    }
    void Step(int frames = 1) {
        for (int k = 0; k < frames; ++k) {
            ++frame;
            Tick();
        }
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, e = 0, f = 0;
    Sequence seq = Tweens::Sequence();
    seq.AppendInterval(0.5f)
        .Append(Linear(a, 1, 1.f))          // 0.5 .. 1.5
        .Join(Linear(b, 1, 0.5f))           // 0.5 .. 1.0, with a
        .Append(Linear(c, 1, 0.25f))        // 1.5 .. 1.75, after the longest so far
        .Insert(0.25f, Linear(e, 1, 0.5f))  // 0.25 .. 0.75
        .Join(Linear(f, 1, 0.2f))           // 0.25 .. 0.45, with e
        .AppendInterval(0.25f)              // ends at 2.0
        .AppendCallback(At("end"))
        .InsertCallback(1.f, At("one"))
        .OnComplete(At("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.f);

    struct Placed {
        const float* value;
        float start, length;
    };
    const Placed placed[] = {
        {&a, 0.5f, 1.f}, {&b, 0.5f, 0.5f}, {&c, 1.5f, 0.25f}, {&e, 0.25f, 0.5f}, {&f, 0.25f, 0.2f}};
    Tick();  // starts: time 0
    for (frame = 1; frame <= 120; ++frame) {
        Tick();
        float t = frame / 60.f;
        for (const Placed& p : placed)
            ASSERT_NEAR(*p.value, Clamp01((t - p.start) / p.length), 1e-4f)
                << "at " << t << " s, tween from " << p.start;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"one@60", "end@120", "complete@120"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksAtAnInstantFireBeforeATweenThereReadsItsStart) {
    for (float dt : {kFrame, 2.f}) {
        SCOPED_TRACE(dt);
        Time::maximumDeltaTime = 100;
        float x = 0, seen = -1;
        Sequence seq = Tweens::Sequence();
        seq.Append(
               Linear(x, 2, 0.5f))  // 0 .. 0.5: x to 2
                                    // Added before the callback, starting at the same instant: still reads after it.
            .Insert(0.5f, Tweens::To([&] { return seen = x; }, [](float) {}, 0.f, 0.f))
            .AppendCallback([&] { x = 5; })  // at 0.5, after the first tween has ended
            .Append(Linear(x, 10, 1.f));     // 0.5 .. 1.5: from 5
        Tick();
        Play(1.f, std::min(dt, 1.f));  // 0.5 s into the last tween
        EXPECT_EQ(seen, 5.f);
        EXPECT_NEAR(x, 7.5f, 1e-3f);
        Play(0.5f, std::min(dt, 0.5f));
        EXPECT_FLOAT_EQ(x, 10.f);
    }
}

TEST_F(SequenceTest, ATweenReadsItsStartValueWhenItStarts) {
    Transform& t = NewTransform();
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f))
        .Append(Tweens::LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear));
    t.SetLocalPosition({-1, 0, 0});  // later in the same frame: the first tween starts from here
    Tick();
    Play(0.25f);
    EXPECT_NEAR(t.localPosition().x, -1 + 2 * OutQuad(0.5f), 1e-4f);
    Play(0.5f);
    EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-4f);  // the second began where the first ended

    // On its own, after its delay.
    float x = 0;
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f).SetDelay(1.f);
    Tick();
    Play(0.5f);
    EXPECT_EQ(x, 0.f);
    x = 4;
    Play(1.f);
    EXPECT_NEAR(x, 4 + 6 * OutQuad(0.5f), 1e-3f);
}

TEST_F(SequenceTest, EaseOnASequenceBendsItsWholeTimeline) {
    float x = 0;
    Sequence seq = Tweens::Sequence();
    seq.Append(Linear(x, 1, 1.f)).Append(Linear(x, 2, 1.f)).SetEase(Ease::InQuad);
    Tick();
    for (float u : {0.5f, 1.f, 1.5f, 2.f}) {
        Play(0.5f);
        float q = 2 * (u / 2) * (u / 2);  // where the eased timeline stands
        EXPECT_NEAR(x, q, 1e-3f) << "at " << u << " s";
    }
}

struct LoopCase {
    LoopType type;
    int loops;
    float at;        // seconds after the start
    float expected;  // value of a 0 -> 1 linear 1 s tween then
    int stepsDone;   // OnStepComplete calls by then
    bool active;
};

class LoopTest : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopsRestartOrGoBackAndForth) {
    const LoopCase& c = GetParam();
    for (bool inSequence : {false, true}) {
        SCOPED_TRACE(inSequence ? "a sequence looping" : "a tween looping");
        float x = 0;
        int steps = 0, completes = 0;
        Tween tween = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f).SetEase(Ease::Linear);
        Tween looped = tween;
        if (inSequence) looped = Tweens::Sequence().Append(tween);
        looped.SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        Tick();
        Play(c.at);
        EXPECT_NEAR(x, c.expected, 1e-3f);
        EXPECT_EQ(steps, c.stepsDone);
        EXPECT_EQ(looped.IsActive(), c.active);
        EXPECT_EQ(completes, c.active ? 0 : 1);
        looped.Kill();
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 1.25f, 0.25f, 1, true},
                                           LoopCase{LoopType::Restart, 3, 3.5f, 1.f, 3, false},
                                           LoopCase{LoopType::Yoyo, 2, 1.25f, 0.75f, 1, true},
                                           LoopCase{LoopType::Yoyo, 2, 2.5f, 0.f, 2, false},
                                           LoopCase{LoopType::Yoyo, 3, 3.5f, 1.f, 3, false},
                                           LoopCase{LoopType::Restart, -1, 10.25f, 0.25f, 10, true},
                                           LoopCase{LoopType::Yoyo, -1, 11.25f, 0.75f, 11, true}));

TEST_F(SequenceTest, AZeroLengthEndlessLoopIsRefused) {
    int steps = 0;
    Sequence seq = Tweens::Sequence().AppendCallback([&] { ++steps; }).SetLoops(-1);
    Tween zero = Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 0.f).SetLoops(-1);
    Tick();
    Tick();
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(zero.IsActive());
    EXPECT_EQ(log().Count(LogLevel::Warning, "Tween: an endless loop of zero length was refused; it plays once"), 1);
}

TEST_F(SequenceTest, ASequenceIsFixedOnceItPlays) {
    float x = 0, y = 0;
    Sequence seq = Tweens::Sequence().Append(Linear(x, 1, 1.f));
    Tick();
    Tween late = Linear(y, 1, 0.5f);
    seq.Append(late);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    EXPECT_TRUE(log().Contains("a sequence takes tweens only before it starts playing"));
    Tick();
    Play(0.5f);
    EXPECT_FLOAT_EQ(y, 1.f);  // played on its own instead
}

// ---- The same timeline at any frame size ----

struct Outcome {
    std::vector<std::string> calls;
    float x = 0, y = 0, z = 0;
};

// A timeline full of coinciding instants: tweens ending where others begin on the same value,
// callbacks there, a nested sequence, a nested tween with its own loops.
void BuildBusyTimeline(Outcome& o, int loops, LoopType type) {
    auto rec = [&o](const char* what) { return [&o, what] { o.calls.push_back(what); }; };
    auto to = [](float& v, float target, float seconds) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, target, seconds);
    };
    Sequence inner = Tweens::Sequence();
    inner.AppendCallback(rec("inner begin"))
        .Append(to(o.y, 2, 0.25f).SetEase(Ease::InOutSine).OnComplete(rec("y done")))
        .AppendCallback(rec("inner end"));
    Sequence seq = Tweens::Sequence();
    seq.AppendCallback(rec("at 0"))
        .Append(to(o.x, 1, 0.5f).OnStart(rec("x1 start")).OnComplete(rec("x1 done")))
        .AppendCallback(rec("at 0.5"))
        .Append(to(o.x, 3, 0.5f).SetEase(Ease::OutBack).OnStart(rec("x2 start")).OnComplete(rec("x2 done")))
        .Join(inner)
        .Insert(0.5f,
                to(o.z, 1, 0.2f).SetLoops(2, LoopType::Yoyo).OnStepComplete(rec("z step")).OnComplete(rec("z done")))
        .InsertCallback(0.9f, rec("at 0.9"))
        .AppendCallback(rec("at end"))
        .SetLoops(loops, type)
        .OnStepComplete(rec("loop"))
        .OnComplete(rec("complete"));
}

Outcome PlayBusyTimeline(float dt, int loops, LoopType type) {
    Outcome o;
    World w;
    InstallTweenSystems(w);
    BuildBusyTimeline(o, loops, type);
    w.Tick(dt);  // starts it: no time moves in the frame it was made
    for (int k = 0; k < 2000 && Tweens::PlayingCount() > 0; ++k) w.Tick(dt);
    return o;
}

class FrameSizeTest : public TweenFixture, public ::testing::WithParamInterface<std::pair<int, LoopType>> {};

TEST_P(FrameSizeTest, OneFrameAsLongAsTheSequenceEqualsManySmallOnes) {
    auto [loops, type] = GetParam();
    Time::maximumDeltaTime = 100;  // let one frame hold the whole timeline
    Outcome fine = PlayBusyTimeline(1.f / 240.f, loops, type);
    Outcome whole = PlayBusyTimeline(1.f * float(loops), loops, type);
    Outcome odd = PlayBusyTimeline(0.37f, loops, type);
    EXPECT_EQ(whole.calls, fine.calls);
    EXPECT_EQ(odd.calls, fine.calls);
    for (const Outcome* o : {&whole, &odd}) {
        EXPECT_FLOAT_EQ(o->x, fine.x);
        EXPECT_FLOAT_EQ(o->y, fine.y);
        EXPECT_FLOAT_EQ(o->z, fine.z);
    }
    // Each loop fires each callback once.
    EXPECT_EQ(std::count(fine.calls.begin(), fine.calls.end(), "at 0.5"), loops);
    EXPECT_EQ(std::count(fine.calls.begin(), fine.calls.end(), "loop"), loops);
    EXPECT_EQ(std::count(fine.calls.begin(), fine.calls.end(), "complete"), 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, FrameSizeTest,
                         ::testing::Values(std::pair{1, LoopType::Restart}, std::pair{2, LoopType::Restart},
                                           std::pair{3, LoopType::Yoyo}));

TEST_F(SequenceTest, TheBusyTimelineFiresInTimeOrder) {
    Outcome o;
    BuildBusyTimeline(o, 1, LoopType::Restart);
    Tick();
    Play(1.f);
    Tick();
    const std::vector<std::string> expected = {
        "at 0",        "x1 start",               // 0
        "x1 done",     "at 0.5",    "x2 start",  // 0.5: the end first, then the callback, then the start
        "inner begin",                           // the nested sequence begins at 0.5 too
        "z step",                                // 0.7
        "y done",      "inner end",              // 0.75
        "z step",      "z done",                 // 0.9, before the callback there
        "at 0.9",      "x2 done",   "at end",   "loop", "complete",  // 1.0
    };
    EXPECT_EQ(o.calls, expected);
    EXPECT_FLOAT_EQ(o.x, 3.f);
    EXPECT_FLOAT_EQ(o.y, 2.f);
    EXPECT_FLOAT_EQ(o.z, 0.f);  // a yoyo of two loops ends at its start
}

}  // namespace
}  // namespace tf
