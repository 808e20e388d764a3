/*
 * Holds the run's single options object, made on first call.
 */
#include "game/services/LaunchOptions.h"

LaunchOptions& launchOptions() {
    static LaunchOptions options;
    return options;
}
