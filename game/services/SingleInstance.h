#pragma once

#include <type_traits>

#include "engine/base/Ref.h"

// The one instance of a game-wide object: made on first use, dropped by reset(), made afresh
// on the next get(). Its owner is the game's teardown list (and each test's TearDown), which
// calls reset(); at exit nothing is destroyed, so no destructor runs after the director, the
// file layer or the scheduler it points into are gone. A Ref is released (a scene may still
// hold it), anything else is deleted.
template <class T>
class SingleInstance {
public:
    // make() returns a new, initialised T that the holder adopts.
    template <class Make>
    static T* get(Make make) {
        if (!held()) held() = make();
        return held();
    }
    static T* peek() { return held(); }
    static void reset() {
        // Cleared first: the destructor may ask for the instance again and must get a new one.
        T* old = held();
        held() = nullptr;
        if (!old) return;
        if constexpr (std::is_base_of_v<eng::Ref, T>) old->release();
        else delete old;
    }

private:
    static T*& held() {
        static T* instance = nullptr;
        return instance;
    }
};
