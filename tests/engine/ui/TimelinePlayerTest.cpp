/*
 * Checks keyframe sampling and timeline playback without a scene or a real clock. The sampling
 * tests build a track by hand and ask for its value at chosen frames. The playback tests build a
 * player on a sample timeline, attach hooks and advance it by multiples of 1/60 s, so expectations
 * can be counted in frames. A recorder turns the frame, event and last-frame callbacks into one
 * ordered list of strings, which lets a test check order as well as occurrence.
 */
#include <gtest/gtest.h>

#include "engine/ui/TimelinePlayer.h"
#include "engine/ui/TrackSampler.h"

using namespace eng::ui;

namespace {

constexpr float kTick = 1.0f / 60.0f;  // one frame at 60 Hz

TrackDesc track(TrackProperty p, std::vector<Keyframe> keys) {
    TrackDesc t;
    t.property = p;
    t.keys = std::move(keys);
    return t;
}

// A timeline of 0..60 with "a" 0..10 and "b" 20..30, events at 0, 5 (twice) and 25.
TimelineDesc sampleTimeline() {
    TimelineDesc d;
    d.duration = 60;
    // Both ends belong to the range: playing "a" shows frames 0 to 10, which is 11 frames but only
    // 10 steps.
    d.animations = {{"a", 0, 10}, {"b", 20, 30}};
    d.events = {{0, "zero"}, {5, "five"}, {5, "five-bis"}, {25, "b-mid"}};
    return d;
}

// The hooks capture this, so a recorder must stay at the same address for as long as the player
// may call them.
struct Recorder {
    std::vector<std::string> log;
    int lastFrames = 0;
    TimelinePlayer::Hooks hooks() {
        return {[this](int f, bool jump) { log.push_back((jump ? "jump " : "at ") + std::to_string(f)); },
                [this](const std::string& e) { log.push_back("event " + e); },
                [this] {
                    ++lastFrames;
                    log.push_back("last");
                }};
    }
    // Compares whole entries, so "jump 0" does not match "jump 01" and a frame reached by playing,
    // logged as "at 0", does not count as a jump.
    bool saw(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

// Makes n separate calls of one frame each, unlike a single long step, which has to walk several
// frames inside one call.
void steps(TimelinePlayer& p, int n) {
    for (int i = 0; i < n; ++i) p.step(kTick);
}

}  // namespace

TEST(TrackSampler, InterpolatesAtAndBetweenKeys) {
    // Frame 15 is halfway between the keys at 10 and 20, so x is 0 + 0.5 * 10 = 5 and y is 100 -
    // 0.5 * 100 = 50. Frames 0 and 99 lie outside the keys and take the first and last key's
    // value.
    TrackDesc pos = track(TrackProperty::Position, {{10, {0, 100, 0}, ""}, {20, {10, 0, 0}, ""}, {40, {30, 0, 0}, ""}});
    struct Case {
        int frame;
        float x, y;
    };
    for (Case c : {Case{0, 0, 100}, Case{10, 0, 100}, Case{15, 5, 50}, Case{20, 10, 0}, Case{30, 20, 0}, Case{40, 30, 0},
                   Case{99, 30, 0}}) {
        TrackSample s = sampleTrack(pos, c.frame);
        EXPECT_FLOAT_EQ(s.v[0], c.x) << c.frame;
        EXPECT_FLOAT_EQ(s.v[1], c.y) << c.frame;
    }
    // Pictures and visibility do not blend: frame 9 still holds the key at 0, and the new value
    // starts exactly at frame 10.
    TrackDesc frames = track(TrackProperty::Frame, {{0, {}, "a.png"}, {10, {}, "b.png"}});
    EXPECT_EQ(*sampleTrack(frames, 9).text, "a.png");
    EXPECT_EQ(*sampleTrack(frames, 10).text, "b.png");
    TrackDesc visible = track(TrackProperty::Visible, {{0, {1, 0, 0}, ""}, {10, {0, 0, 0}, ""}});
    EXPECT_EQ(sampleTrack(visible, 9).v[0], 1.0f);
    EXPECT_EQ(sampleTrack(visible, 10).v[0], 0.0f);
}

TEST(TrackSampler, ReportsChangesOnlyWhereTheTrackMoves) {
    TrackDesc t = track(TrackProperty::Rotation, {{10, {5, 0, 0}, ""}, {20, {5, 0, 0}, ""}, {30, {9, 0, 0}, ""}});
    EXPECT_FALSE(trackChangesAt(t, 5));
    // The first key counts as a change even though no earlier key differs from it; frames before
    // it and after the last key do not.
    EXPECT_TRUE(trackChangesAt(t, 10));
    EXPECT_FALSE(trackChangesAt(t, 15));  // same value on both sides
    EXPECT_TRUE(trackChangesAt(t, 25));
    EXPECT_FALSE(trackChangesAt(t, 31));
}

TEST(TimelinePlayer, PlaysANamedRangeAndStopsAtItsEnd) {
    TimelineDesc d = sampleTimeline();
    TimelinePlayer p(d);
    Recorder r;
    p.setHooks(r.hooks());
    ASSERT_TRUE(p.play("b", false));
    EXPECT_EQ(r.log, (std::vector<std::string>{"jump 20"}));
    // Nine steps from 20 reach 29, one short of the end; the tenth reaches 30, reports the last
    // frame once and stops the player.
    steps(p, 9);
    EXPECT_EQ(p.getCurrentFrame(), 29);
    EXPECT_EQ(r.lastFrames, 0);
    steps(p, 1);
    EXPECT_EQ(p.getCurrentFrame(), 30);
    EXPECT_EQ(r.lastFrames, 1);
    EXPECT_FALSE(p.isPlaying());
    steps(p, 30);
    EXPECT_EQ(p.getCurrentFrame(), 30);
    EXPECT_EQ(r.lastFrames, 1);
    EXPECT_TRUE(r.saw("event b-mid"));
    EXPECT_FALSE(r.saw("event five"));
    // An unknown name must be refused without moving the current frame.
    EXPECT_FALSE(p.play("missing", false));
    EXPECT_EQ(p.getCurrentFrame(), 30);
}

TEST(TimelinePlayer, LoopingCallsLastFrameOncePerPass) {
    TimelineDesc d = sampleTimeline();
    TimelinePlayer p(d);
    Recorder r;
    p.setHooks(r.hooks());
    p.play("a", true);
    steps(p, 10);
    EXPECT_EQ(r.lastFrames, 1);
    // Going from 10 back to 0 takes a step of its own, so a full pass costs 11 steps, and the
    // event at frame 0 fires again on the wrap.
    steps(p, 1);
    EXPECT_EQ(p.getCurrentFrame(), 0);
    EXPECT_EQ(r.log.back(), "event zero");
    steps(p, 10);
    EXPECT_EQ(r.lastFrames, 2);
    // A long step covers whole passes frame by frame.
    p.step(11 * 3 * kTick);
    // 33 frames are three passes of 11, which adds three calls to the two already counted.
    EXPECT_EQ(r.lastFrames, 5);
    EXPECT_TRUE(p.isPlaying());
}

TEST(TimelinePlayer, FiresFrameEventsInOrder) {
    TimelineDesc d = sampleTimeline();
    TimelinePlayer p(d);
    Recorder r;
    p.setHooks(r.hooks());
    // The range ends at 10 while the step is worth 60 frames, so the surplus must neither run past
    // the end nor report it twice.
    p.gotoFrameAndPlay(0, 10, false);
    p.step(1.0f);  // one big step still visits every frame
    std::vector<std::string> events;
    for (const auto& s : r.log)
        if (s.rfind("event", 0) == 0 || s == "last") events.push_back(s);
    EXPECT_EQ(events, (std::vector<std::string>{"event zero", "event five", "event five-bis", "last"}));
    EXPECT_EQ(p.getCurrentFrame(), 10);
}

TEST(TimelinePlayer, StartingAtFrameOneSkipsWhatFrameZeroHolds) {
    TimelineDesc d = sampleTimeline();
    TimelinePlayer p(d);
    Recorder r;
    p.setHooks(r.hooks());
    // From 1 to 60 is 59 steps, which is why the same count below, started from 0, stops one frame
    // short.
    p.gotoFrameAndPlay(1, false);
    steps(p, 59);
    EXPECT_FALSE(r.saw("event zero"));
    EXPECT_FALSE(r.saw("jump 0"));
    EXPECT_EQ(r.lastFrames, 1);
    EXPECT_EQ(p.getCurrentFrame(), 60);

    Recorder r0;
    p.setHooks(r0.hooks());
    p.gotoFrameAndPlay(0, false);
    steps(p, 59);
    EXPECT_TRUE(r0.saw("event zero"));
    EXPECT_EQ(r0.lastFrames, 0);  // one frame longer: 60 steps from frame 0
    steps(p, 1);
    EXPECT_EQ(r0.lastFrames, 1);
}

TEST(TimelinePlayer, PauseAtAFrameAndClampedRanges) {
    TimelineDesc d = sampleTimeline();
    TimelinePlayer p(d);
    Recorder r;
    p.setHooks(r.hooks());
    p.gotoFrameAndPlay(20, false);
    steps(p, 3);
    // Pausing at a frame shows it through the frame hook but does not fire its events, and later
    // steps leave it there.
    p.gotoFrameAndPause(0);
    EXPECT_EQ(r.log.back(), "jump 0");
    steps(p, 10);
    EXPECT_EQ(p.getCurrentFrame(), 0);
    EXPECT_FALSE(r.saw("event zero"));

    // Both ends are beyond the duration of 60, so each is clamped to it, leaving the single frame
    // 60.
    p.gotoFrameAndPlay(500, 900, false);
    EXPECT_EQ(p.getStartFrame(), 60);
    EXPECT_EQ(p.getEndFrame(), 60);
    steps(p, 1);
    EXPECT_EQ(r.lastFrames, 1);  // a one-frame range ends on its first step
    EXPECT_FALSE(p.isPlaying());
}

TEST(TimelinePlayer, HooksMayStartAnotherAnimation) {
    TimelineDesc d = sampleTimeline();
    TimelinePlayer p(d);
    int lastFrames = 0;
    std::vector<std::string> events;
    p.setHooks({nullptr, [&](const std::string& e) { events.push_back(e); },
                [&] {
                    // Only the first call restarts playback. Without the count, the end of "b"
                    // would start "b" again from inside its own callback, and the frame would not
                    // rest at 30 below.
                    if (++lastFrames == 1) p.play("b", true);
                }});
    p.play("a", false);
    // Frame 10 is reached after ten of the hundred frames; the hook then jumps to 20, and the
    // remaining ninety must not advance the new range.
    p.step(100 * kTick);  // the rest of this step belongs to the old range and is dropped
    EXPECT_EQ(p.getCurrentFrame(), 20);
    EXPECT_TRUE(p.isPlaying());
    steps(p, 10);
    EXPECT_EQ(p.getCurrentFrame(), 30);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(events.back(), "b-mid");
}
