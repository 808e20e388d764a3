// The whole play-through of a script with every frame drawn, as a player meets it: headless,
// software renderer, 640x1136, one launch from a fresh data folder. Prints every frame over
// 16.7 ms and every frame over 1 ms of engine CPU with the screen it showed, the switch it
// belongs to (from -> to, or the dialog opened, and how many frames after it) and the script
// line that caused it; then every switch of the run (the frame that made it and the half
// second of entrance after it) and a summary line. Prints figures; never a test.
//
//   mirabel_bench_playthrough [--grind-rounds N] [--print-script] [SCRIPT]
//
// --print-script prints the script as played (the grinds cut) and exits.
// SCRIPT defaults to tests/e2e/play_en.script. Its gold grinds are cut to N rounds each
// (default 2; 0 plays them whole, about two million frames): GrindCut.h.
// Frames are timed on the wall clock; engine CPU is the main thread's CPU time in the frame
// less its CPU time inside the render device (TimedDevice.h).

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/FrameTiming.h"
#include "bench/common/MachineLoad.h"
#include "bench/common/TimedDevice.h"
#include "bench/playthrough/GrindCut.h"
#include "bench/playthrough/OnScreen.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/services/LaunchOptions.h"
#include "game/host/CommandLine.h"
#include "game/host/DesktopHost.h"
#include "game/script/GameScriptCommands.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameBudget = 16.7, kEngineBudget = 1.0;
// Frames after a switch that count as its entrance (half a second).
constexpr int kEntrance = 30;

struct Frame {
    double ms = 0, engineMs = 0;
    int screen = 0;  // index into Run::names
    int input = 0;   // index into Run::inputs
};

struct Run {
    std::vector<Frame> frames;
    std::vector<std::string> names, inputs{"(launch)"};
    std::map<std::string, int> nameIndex;

    int nameOf(const std::string& name) {
        auto [it, added] = nameIndex.emplace(name, static_cast<int>(names.size()));
        if (added) names.push_back(name);
        return it->second;
    }
};

// Lines that only wait, look or write: the input before them is what the frames answer.
bool isInput(const std::string& command) {
    return command != "wait" && command != "repeat" && command != "screenshot" && command != "dump" &&
           command != "log" && command.compare(0, 6, "expect") != 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words after a header line such as "# options:" in the script, if it has one.
std::vector<std::string> headerWords(const std::string& script, const std::string& tag) {
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, tag.size(), tag) != 0) continue;
        std::istringstream words(line.substr(tag.size()));
        std::vector<std::string> out;
        for (std::string w; words >> w;) out.push_back(w);
        return out;
    }
    return {};
}

using bench::coresAllowed;
using bench::loadAverage;

// The switch a frame belongs to: the last change of what is on screen at or before it.
struct SwitchAt {
    int frame = -1;  // where the screen changed; -1 before the first change
    std::string text;
};

std::vector<std::string> parts(const std::string& onScreen) {
    std::vector<std::string> out;
    for (size_t from = 0;;) {
        const size_t plus = onScreen.find(" + ", from);
        out.push_back(onScreen.substr(from, plus - from));
        if (plus == std::string::npos) return out;
        from = plus + 3;
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " + ") + n;
    return out;
}

// "UIHead: opens UIPromote", "UIEyes: closes UIHuli", or "UIEyes + UIResult -> UISelRole".
std::string switchText(const std::string& from, const std::string& to) {
    std::vector<std::string> before = parts(from), after = parts(to), kept, opened, closed;
    for (const std::string& n : after) {
        auto it = std::find(before.begin(), before.end(), n);
        if (it == before.end()) opened.push_back(n);
        else {
            kept.push_back(n);
            before.erase(it);
        }
    }
    closed = before;
    if (!kept.empty() && closed.empty()) return joined(kept) + ": opens " + joined(opened);
    if (!kept.empty() && opened.empty()) return joined(kept) + ": closes " + joined(closed);
    return from + " -> " + to;
}

std::vector<SwitchAt> switchOfEveryFrame(const Run& run) {
    std::vector<SwitchAt> out(run.frames.size());
    SwitchAt last;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        if (i > 0 && run.frames[i].screen != run.frames[i - 1].screen)
            last = {static_cast<int>(i),
                    switchText(run.names[size_t(run.frames[i - 1].screen)], run.names[size_t(run.frames[i].screen)])};
        out[i] = last;
    }
    return out;
}

void printSlowFrames(const Run& run, const std::vector<SwitchAt>& switches) {
    std::printf("\nframes over %.1f ms (*) or over %.0f ms of engine CPU (e):\n", kFrameBudget, kEngineBudget);
    std::printf("  %7s %8s %9s %9s  %-40s %s\n", "frame", "game s", "ms", "engine", "on screen",
                "switch (+frames after it) <- input");
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const Frame& f = run.frames[i];
        const bool slow = f.ms > kFrameBudget, busy = f.engineMs > kEngineBudget;
        if (!slow && !busy) continue;
        const SwitchAt& s = switches[i];
        std::string where = s.frame < 0 ? "(no switch yet)" : s.text + " (+" + std::to_string(int(i) - s.frame) + ")";
        std::printf("  %7zu %8.2f %8.2f%s %8.2f%s  %-40s %s <- %s\n", i + 1, double(i + 1) * bench::kDt, f.ms,
                    slow ? "*" : " ", f.engineMs, busy ? "e" : " ", run.names[size_t(f.screen)].c_str(), where.c_str(),
                    run.inputs[size_t(f.input)].c_str());
    }
}

// Each switch of the run, grouped by from -> to: the frame that made it and its entrance.
void printSwitches(const Run& run, const std::vector<SwitchAt>& switches) {
    struct Group {
        std::vector<double> made, entrance;
        double worstEngine = 0;
        int over = 0;
        size_t first = 0;
    };
    std::map<std::string, Group> groups;
    for (size_t i = 1; i < run.frames.size(); ++i) {
        if (switches[i].frame != static_cast<int>(i)) continue;
        Group& g = groups[switches[i].text];
        if (g.made.empty()) g.first = i;
        for (size_t k = i; k < run.frames.size() && k < i + kEntrance && switches[k].frame == static_cast<int>(i); ++k) {
            const Frame& f = run.frames[k];
            (k == i ? g.made : g.entrance).push_back(f.ms);
            g.worstEngine = std::max(g.worstEngine, f.engineMs);
            g.over += f.ms > kFrameBudget ? 1 : 0;
        }
    }
    std::vector<std::pair<std::string, Group>> ordered(groups.begin(), groups.end());
    std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.second.first < b.second.first; });
    std::printf("\nswitches in the order met (the frame that made it; the %d frames after it; ms):\n", kEntrance);
    std::printf("| %-72s | times | switch median | switch worst | entrance p95 | entrance worst | engine worst | "
                "frames over |\n",
                "switch (from -> to, or what opens or closes over what stays)");
    std::printf("|%s|-------|---------------|--------------|--------------|----------------|--------------|--------"
                "-----|\n",
                std::string(74, '-').c_str());
    int switchesOver = 0;
    for (auto& [text, g] : ordered) {
        const bench::Figures made = bench::figures(g.made), entrance = bench::figures(g.entrance);
        switchesOver += g.over > 0 ? 1 : 0;
        std::printf("| %-72s | %5zu | %13.2f | %12.2f | %12.2f | %14.2f | %12.2f | %11d |\n", text.c_str(),
                    g.made.size(), made.median, made.worst, entrance.p95, entrance.worst, g.worstEngine, g.over);
    }
    std::printf("%zu kinds of switch, %d with a frame over %.1f ms\n", ordered.size(), switchesOver, kFrameBudget);
}

void printSummary(const Run& run) {
    int over = 0, busy = 0;
    size_t worst = 0, worstEngine = 0;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        over += run.frames[i].ms > kFrameBudget ? 1 : 0;
        busy += run.frames[i].engineMs > kEngineBudget ? 1 : 0;
        if (run.frames[i].ms > run.frames[worst].ms) worst = i;
        if (run.frames[i].engineMs > run.frames[worstEngine].engineMs) worstEngine = i;
    }
    if (run.frames.empty()) return;
    std::vector<double> ms;
    for (const Frame& f : run.frames) ms.push_back(f.ms);
    const bench::Figures all = bench::figures(ms);
    std::printf("\nsummary: %zu frames, %d over %.1f ms, %d over %.0f ms of engine CPU; median %.2f ms, p95 %.2f ms; "
                "worst %.2f ms (frame %zu, %s), worst engine CPU %.2f ms (frame %zu, %s)\n",
                run.frames.size(), over, kFrameBudget, busy, kEngineBudget, all.median, all.p95, run.frames[worst].ms,
                worst + 1, run.names[size_t(run.frames[worst].screen)].c_str(), run.frames[worstEngine].engineMs,
                worstEngine + 1, run.names[size_t(run.frames[worstEngine].screen)].c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 2;
    bool printScript = false;
    std::string scriptPath = std::string(MIRABEL_SOURCE_DIR) + "/tests/e2e/play_en.script";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--grind-rounds" && i + 1 < argc) rounds = std::max(0, std::atoi(argv[++i]));
        else if (a == "--print-script") printScript = true;
        else if (a.compare(0, 1, "-") == 0) {
            std::fprintf(stderr, "usage: mirabel_bench_playthrough [--grind-rounds N] [--print-script] [SCRIPT]\n");
            return 2;
        } else scriptPath = fs::absolute(a).string();
    }
    const std::string original = readFile(scriptPath);
    if (original.empty()) {
        std::fprintf(stderr, "can't read %s\n", scriptPath.c_str());
        return 2;
    }
    const playthrough::CutScript script = playthrough::cutGrinds(original, rounds);
    if (printScript) {
        std::fputs(script.text.c_str(), stdout);
        return 0;
    }

    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MIRABEL_RES_DIR", MIRABEL_BUILD_RES_DIR, 0);
    eng::setLogQuiet(true);
    // A fresh data folder with the other apps the device has, as tests/e2e/run.sh makes it.
    const fs::path work = fs::temp_directory_path() / ("mirabel-bench-playthrough-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "out");
    fs::create_directories(work / "data");
    {
        std::ofstream apps(work / "data" / "installed-apps.txt");
        for (const std::string& app : headerWords(original, "# installed-apps:")) apps << app << '\n';
    }
    ::setenv("XDG_PICTURES_DIR", (work / "pictures").c_str(), 1);
    std::vector<std::string> args = {"--headless", "--no-host-overlays", "--out", (work / "out").string(),
                                     "--data-dir", (work / "data").string()};
    for (std::string& o : headerWords(original, "# options:")) args.push_back(std::move(o));
    CommandLine cmd;
    if (CommandLine::parse(args, cmd).outcome != CommandLine::Outcome::Run) {
        std::fprintf(stderr, "%s: bad options line\n", scriptPath.c_str());
        return 2;
    }
    eng::FileUtils::getInstance()->setWritablePath((work / "data").string() + "/");
    launchOptions() = cmd.launch;
    eng::Device::setLanguageOverride(cmd.lang);
    // As the headless game: a preload joins the cache a fixed number of frames after it was
    // asked for, so every run plays the same frames whatever the decode thread's speed.
    eng::TextureCache::setPreloadSettleFrames(6);
    cmd.app.drawEveryFrame = true;
    cmd.app.width = 640;
    cmd.app.height = 1136;

    std::printf("play-through of %s with every frame drawn: headless, software renderer, 640x1136, gold grinds cut "
                "to %d rounds (%d cut), %d cores allowed, load %s\n",
                fs::path(scriptPath).filename().c_str(), rounds, script.grindsCut, coresAllowed(),
                loadAverage().c_str());
    std::fflush(stdout);
    Run run;
    bool ok = false;
    {
        eng::Application app(cmd.app);
        AppDelegate game;
        DesktopHost::Options host;
        host.drawOverlays = false;
        host.openLinks = false;
        DesktopHost::getInstance().install(host);
        if (app.init()) {
            auto* director = eng::Director::getInstance();
            bench::TimedDevice device(director->getRenderDevice());
            eng::ScriptRunner runner;
            runner.setOutputFolder(cmd.out);
            int input = 0;
            runner.setLineObserver([&](const eng::ScriptRunner::Line& line) {
                if (line.args.empty() || !isInput(line.args[0])) return;
                const int number = line.number >= 1 && size_t(line.number) <= script.originalLine.size()
                                       ? script.originalLine[size_t(line.number) - 1]
                                       : line.number;
                run.inputs.push_back("line " + std::to_string(number) + ": " + line.textFrom(0));
                input = static_cast<int>(run.inputs.size()) - 1;
            });
            runner.setFrameStepper([&](float dt) {
                app.waitForCaptures();
                // A new headless target brings a new device.
                if (director->getRenderDevice() != &device) {
                    device.setReal(director->getRenderDevice());
                    director->setRenderDevice(&device);
                }
                device.takeMs();  // a screenshot's drawing is no frame's
                const double cpu0 = bench::TimedDevice::threadCpuMs();
                const auto t0 = bench::Clock::now();
                app.step(dt);
                const double ms = bench::since(t0);
                const double engineMs = bench::TimedDevice::threadCpuMs() - cpu0 - device.takeMs();
                run.frames.push_back({ms, engineMs, run.nameOf(playthrough::onScreen()), input});
            });
            registerGameScriptCommands(runner);
            director->setRenderDevice(&device);
            if (game.applicationDidFinishLaunching()) {
                ok = runner.run(script.text, fs::path(scriptPath).filename().string());
                if (!ok) std::fprintf(stderr, "%s\n", runner.getError().c_str());
            }
            app.waitForCaptures();
            if (director->getRenderDevice() == &device) director->setRenderDevice(device.real());
        }
        DesktopHost::getInstance().uninstall();
    }
    fs::remove_all(work);
    const std::vector<SwitchAt> switches = switchOfEveryFrame(run);
    printSlowFrames(run, switches);
    printSwitches(run, switches);
    printSummary(run);
    if (!ok) std::printf("the script stopped early (above): the figures are of the frames it played\n");
    return ok ? 0 : 1;
}
