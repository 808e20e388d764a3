/*
 * Builds the one options object on the first call and shares it by reference.
 */
#include "game/app/LaunchOptions.h"

LaunchOptions& launchOptions() {
    static LaunchOptions options;
    return options;
}
