/*
 * Runs the press state machine through a table: each row gives a starting state, one touch input
 * and two flags, and the loop calls pressStep once and compares both its result and the state it
 * leaves. Rows share no state, so their order only matters for the row number in a failure
 * message.
 */
#include <gtest/gtest.h>

#include "engine/ui/PressLogic.h"

using namespace eng::ui;

TEST(PressLogic, FollowsTheTable) {
    using T = TouchEventType;
    using I = TouchInput;
    struct Case {
        PressState before;
        I input;
        bool inside, interactive;
        bool claim;
        std::optional<T> event;
        PressState after;
    };
    // heldOff is a press whose finger has slid off: it stays tracked, so sliding back in
    // highlights it again.
    const PressState idle{}, held{true, true}, heldOff{true, false};
    // A held press that stops being interactive is cancelled by the next move or lift, even with
    // the finger inside.
    const Case cases[] = {
        {idle, I::Began, true, true, true, T::BEGAN, held},
        {idle, I::Began, false, true, false, std::nullopt, idle},
        {idle, I::Began, true, false, false, std::nullopt, idle},
        {held, I::Moved, true, true, false, T::MOVED, held},
        {held, I::Moved, false, true, false, T::MOVED, heldOff},
        {heldOff, I::Moved, true, true, false, T::MOVED, held},
        {held, I::Ended, true, true, false, T::ENDED, idle},
        {heldOff, I::Ended, false, true, false, T::CANCELED, idle},
        {held, I::Cancelled, true, true, false, T::CANCELED, idle},
        {held, I::Moved, true, false, false, T::CANCELED, idle},
        {held, I::Ended, true, false, false, T::CANCELED, idle},
        {idle, I::Moved, true, true, false, std::nullopt, idle},
        {idle, I::Ended, true, true, false, std::nullopt, idle},
        {idle, I::Cancelled, true, true, false, std::nullopt, idle},
    };
    int row = 0;
    for (const Case& c : cases) {
        // pressStep changes the state in place, so the const row is copied first.
        PressState s = c.before;
        PressResult r = pressStep(s, c.input, c.inside, c.interactive);
        EXPECT_EQ(r.claim, c.claim) << "row " << row;
        EXPECT_EQ(r.event, c.event) << "row " << row;
        EXPECT_EQ(s.tracking, c.after.tracking) << "row " << row;
        EXPECT_EQ(s.highlighted, c.after.highlighted) << "row " << row;
        ++row;
    }
}
