#pragma once

#include <optional>

// What the command line asked of this run. The desktop shell fills it before the launch;
// the game reads it where it decides (the seed at launch, the kit before any request).
struct LaunchOptions {
    std::optional<long> seed;  // every random draw reproducible
    bool offline = false;      // no network request at all
    bool mute = false;         // no music and no effects; the stored switch stays as it is
    bool verbose = false;      // the whole engine log on standard error
};

// The run's options; defaults until the shell sets them.
LaunchOptions& launchOptions();
