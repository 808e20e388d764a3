/*
 * Turns the command line into PreviewOptions in two stages. The loop in parsePreviewOptions judges
 * each argument by itself, then finish checks the combination once all are known, so options may
 * come in any order. A failure leaves its message in error and may leave the options partly
 * filled.
 */
#include "PreviewOptions.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool parseSize(const std::string& s, eng::Size& out) {
    int w = 0, h = 0;
    char extra = 0;
    // The trailing %c catches leftover text: "640x960" matches two fields and passes, while
    // "640x960px" matches three and is refused.
    if (std::sscanf(s.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    out = eng::Size(float(w), float(h));
    return true;
}

bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole string has to be a number, so "1.5s" fails. An empty string also ends at its
    // terminator, hence the separate test.
    return !s.empty() && end && *end == 0;
}

// The first rule that fails gives the message. Success is read from error itself, so the caller
// has to pass it in empty.
bool finish(PreviewOptions& o, std::string& error) {
    if (o.file.empty()) error = "no layout file given";
    else if (o.quiet && !o.check) error = "--quiet goes with --check";
    else if (o.check && (!o.out.empty() || o.frame || !o.play.empty() || o.size))
        error = "--check takes only FILE, --res and --preload";
    else if (!o.check && o.out.empty()) error = "--out PNG is needed to render";
    else if (o.frame && !o.play.empty()) error = "give --frame or --play, not both";
    else if (!o.play.empty() && o.time < 0) error = "--time must be 0 or more";
    return error.empty();
}

}  // namespace

const char* previewUsage() {
    return "usage: layout-preview --check FILE [--quiet] [--res DIR] [--preload SHEET]...\n"
           "       layout-preview FILE --out PNG [--size WxH] [--frame N | --play NAME --time S] [--res DIR]\n"
           "                      [--preload SHEET]...\n";
}

bool parsePreviewOptions(int argc, const char* const* argv, PreviewOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        // Only a look ahead; the value is not used up until the option is known to take one.
        std::string value = hasValue ? argv[i + 1] : "";
        double number = 0;
        if (arg == "--check" || arg == "--quiet") {
            (arg == "--check" ? o.check : o.quiet) = true;
            continue;
        }
        bool takesValue = arg == "--out" || arg == "--res" || arg == "--size" || arg == "--frame" || arg == "--play" ||
                          arg == "--time" || arg == "--preload";
        if (!takesValue) {
            if (!arg.empty() && arg[0] == '-') error = "unknown option " + arg;
            else if (!o.file.empty()) error = "more than one layout file";
            else o.file = arg;
            if (!error.empty()) return false;
            continue;
        }
        if (!hasValue) {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is taken even if it starts with a dash, so "--time -1" is read as a
        // number and then refused by finish when --play is given.
        ++i;
        eng::Size size;
        // Values that need converting are tested inside the conditions, so a bad one such as
        // "--size 640" or "--frame 2.5" falls through to the last branch and its message.
        if (arg == "--out") o.out = value;
        else if (arg == "--res") o.resDir = value;
        else if (arg == "--play") o.play = value;
        else if (arg == "--preload") o.preload.push_back(value);
        else if (arg == "--size" && parseSize(value, size)) o.size = size;
        else if (arg == "--frame" && parseNumber(value, number) && number >= 0 && number == int(number)) o.frame = int(number);
        else if (arg == "--time" && parseNumber(value, number)) o.time = float(number);
        else {
            error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    return finish(o, error);
}
