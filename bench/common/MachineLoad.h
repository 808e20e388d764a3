#pragma once

// What a benchmark prints about the machine it ran on, since its figures depend on it.

#include <sched.h>

#include <cstdio>
#include <string>

namespace bench {

// The first three fields of /proc/loadavg ("1.00 0.85 0.70"), or "?".
inline std::string loadAverage() {
    char text[64] = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f)) text[0] = 0;
        std::fclose(f);
    }
    std::string s = text;
    return s.substr(0, s.find(' ', s.find(' ', s.find(' ') + 1) + 1));
}

// The cores this process may run on (taskset), 0 if unknown.
inline int coresAllowed() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

}  // namespace bench
