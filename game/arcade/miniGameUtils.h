#pragma once

// The arcade's random numbers, all from the process's 48-bit stream so a seed replays a game.
class miniGameUtils {
public:
    // a..b inclusive.
    static int getRandomInt(int a, int b);
    // True with a chance of about p percent.
    static bool getRandomBool(float p);
    static void initRandomSeed();
};
