// The game: a window, or headless driven by an automation script. `mirabel --help` lists
// the options (game/host/CommandLine.cpp).
//
// --first-frame-time draws the first frame of the logo, prints the monotonic clock at that
// moment ("first-frame-monotonic-ns N") and exits: the start-up benchmark reads it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "RunRecording.h"
#include "engine/app/Application.h"
#include "engine/app/ApplicationDelegate.h"
#include "engine/app/ScriptRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/script/GameScriptCommands.h"
#include "game/app/ResourceCheck.h"
#include "game/host/CommandLine.h"
#include "game/host/DataFolder.h"
#include "game/host/DesktopEntry.h"
#include "game/host/DataFolderLock.h"
#include "game/host/DesktopHost.h"
#include "game/host/HostFiles.h"
#include "game/host/LogFile.h"
#include "game/host/ShellArt.h"
#include "game/host/ShellKeys.h"
#include "game/kit/KitCache.h"
#include "game/services/LaunchOptions.h"

namespace {
// The shapes the launch step lays out (640x960 to 640x1136): the window shows the largest
// such frame, and the backdrop around it.
constexpr eng::FrameShapeRange kPortrait{960.0f / 640.0f, 1136.0f / 640.0f};
constexpr const char* kResourceProbe = "UIFile/UIHead.csb";

void onQuitSignal(int) { eng::Application::requestQuit(); }

// SIGTERM and SIGINT end the loop after the current frame; the pending state is saved on
// the way out. No SA_RESTART, so a script read from standard input stops waiting too.
void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool resourcesFound() {
    if (eng::FileUtils::getInstance()->isFileExist(kResourceProbe)) return true;
    std::fprintf(stderr, "mirabel: no game resources found; looked in:\n");
    for (const std::string& dir : eng::FileUtils::resourceRootSearch()) std::fprintf(stderr, "  %s\n", dir.c_str());
    std::fprintf(stderr, "(MIRABEL_RES_DIR names another resource folder)\n");
    return false;
}

// What the game cannot be played without is checked before anything opens.
bool essentialResourcesSound() {
    const ResourceCheck::Fault fault = ResourceCheck::firstFault();
    if (fault.file.empty()) return true;
    std::fprintf(stderr, "mirabel: the game file %s is %s; reinstall the game\n", fault.file.c_str(), fault.why.c_str());
    return false;
}

// The writable folder, settled once before anything reads it. A headless run never plays in
// the player's own folder: without --data-dir or MIRABEL_DATA_DIR it gets a new one in the
// temporary folder, which `temporary` names. False when that folder cannot be made.
bool settleDataFolder(const CommandLine& cmd, std::string& temporary) {
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    std::string dir = DataFolder::choose(cmd.dataDir, std::getenv("MIRABEL_DATA_DIR"), cwd);
    if (dir.empty() && cmd.app.headless) {
        dir = temporary = DataFolder::makeTemporary(std::getenv("TMPDIR"));
        if (dir.empty()) {
            std::fprintf(stderr, "mirabel: can't make a data folder for the headless run in the temporary folder\n");
            return false;
        }
    }
    if (!dir.empty()) eng::FileUtils::getInstance()->setWritablePath(dir);
    const DataFolder::UserFolders folders = DataFolder::userFolders(dir);
    eng::FileUtils::getInstance()->setCachePath(folders.cache);
    eng::FileUtils::getInstance()->setConfigPath(folders.config);
    return true;
}

// The kit's downloads that a data folder from before the cache folder still holds.
void moveKitDownloadsToTheCache() {
    auto* files = eng::FileUtils::getInstance();
    if (files->isWritablePathBroken()) return;
    if (int moved = kitcache::moveInto(files->getWritablePath(), files->getCachePath()))
        eng::logInfo("moved %d downloaded kit file(s) from %s to the cache folder %s", moved,
                     files->getWritablePath().c_str(), files->getCachePath().c_str());
}

// A second instance on the same data folder would write its progress over the first's.
bool lockDataFolder(DataFolderLock& lock) {
    auto* files = eng::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    // A folder that cannot be made holds nothing to lose; FileUtils said so.
    if (files->isWritablePathBroken()) return true;
    std::string error;
    switch (lock.acquire(folder, error)) {
        case DataFolderLock::Outcome::Held:
            return true;
        case DataFolderLock::Outcome::Taken:
            std::fprintf(stderr,
                         "mirabel: another mirabel is running on the data folder %s; close it first, or give this "
                         "one another folder with --data-dir\n",
                         folder.c_str());
            return false;
        case DataFolderLock::Outcome::Unavailable:
            eng::log("%s; running without the data folder lock", error.c_str());
            return true;
    }
    return true;
}

void resetProgress() {
    std::string error;
    const std::string store = eng::UserDefault::defaultStorePath();
    const std::string aside = DataFolder::moveStoreAside(store, static_cast<long long>(std::time(nullptr)), error);
    if (!aside.empty())
        eng::logInfo("--reset-progress: moved the progress store %s aside to %s", store.c_str(), aside.c_str());
    else if (!error.empty())
        eng::log("--reset-progress: can't move %s aside (%s)", store.c_str(), error.c_str());
    else
        eng::logInfo("--reset-progress: no progress store at %s; starting fresh", store.c_str());
}

// --record: starts right after the launch; a file that cannot be written ends the run.
bool startRecording(RunRecording* recording, const CommandLine& o, const eng::Application& app) {
    if (!recording) return true;
    std::string error;
    if (recording->start(o, app, error)) return true;
    eng::logInfo("--record: %s", error.c_str());  // for the log file; standard error gets the line below
    std::fprintf(stderr, "mirabel: --record: %s\n", error.c_str());
    return false;
}

// The window's run loop launches the game itself: the recording starts when it has.
class RecordingLaunch : public eng::ApplicationDelegate {
public:
    RecordingLaunch(AppDelegate& game, RunRecording* recording, const CommandLine& o, const eng::Application& app)
        : game_(game), recording_(recording), o_(o), app_(app) {}
    bool applicationDidFinishLaunching() override {
        return game_.applicationDidFinishLaunching() && startRecording(recording_, o_, app_);
    }
    void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

private:
    AppDelegate& game_;
    RunRecording* recording_;
    const CommandLine& o_;
    const eng::Application& app_;
};

int runScripted(eng::Application& app, AppDelegate& game, const CommandLine& o, RunRecording* recording) {
    if (!app.init()) return 2;
    installQuitSignals();
    // Made before the launch so that `expect log` also sees the start-up lines.
    eng::ScriptRunner runner;
    runner.setOutputFolder(o.out);
    // On the virtual clock (and while recording) a photo's encoding takes no game time, so
    // scripts replay exactly.
    const bool virtualClock = o.app.headless || o.app.fixedStepWindow;
    runner.setFrameStepper([&app, virtualClock](float dt) {
        if (virtualClock) app.waitForCaptures();
        app.step(dt);
    });
    registerGameScriptCommands(runner);
    if (!game.applicationDidFinishLaunching()) return 2;
    if (!startRecording(recording, o, app)) return 2;
    if (recording) recording->follow(runner);
    if (o.firstFrameTime) {
        app.drawNow();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first-frame-monotonic-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        return 0;
    }
    int status = 0;
    if (o.script == "-") {
        if (!runner.runStream(std::cin, std::cout)) status = 1;
    } else if (!o.script.empty()) {
        // The runner logs its own failure line; a relative path is the working folder's.
        if (!runner.runFile(std::filesystem::absolute(o.script).string())) status = 1;
    } else {
        for (unsigned i = 0; i < o.frames && !eng::Application::isQuitRequested(); ++i) app.step(o.app.fixedDt);
    }
    if (!o.screenshot.empty()) {
        // Missing folders are made, as the script's `screenshot` makes them.
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::absolute(o.screenshot, ec).parent_path();
        std::filesystem::create_directories(parent, ec);
        if (!app.screenshot(o.screenshot)) status = status ? status : 1;
    }
    app.waitForCaptures();
    return status;
}

int runWindow(eng::Application& app, AppDelegate& game, const CommandLine& o, RunRecording* recording) {
    if (!app.init()) return 2;
    installQuitSignals();
    app.setWindowIcon(ShellArt::load(ShellArt::kIconFile));
    ShellKeys::install(app);
    RecordingLaunch launch(game, recording, o, app);
    return app.run(launch);
}

// Ends the process once the progress is on disk, without taking the game apart: freeing the
// textures, the scenes and SDL's buffers one by one made exit take 5-6 ms after play, more
// than half of it returning texture memory page by page, which the system takes back in one go
// when the process ends. What has to reach disk already has: the store was flushed with a
// durable replace, the log file is flushed line by line, the recording was written, and photos
// are waited for here. Returns in sanitizer builds (MIRABEL_FULL_TEARDOWN), whose leak check
// needs everything freed.
void exitWithoutTeardown(eng::Application& app, int status) {
#ifndef MIRABEL_FULL_TEARDOWN
    app.waitForCaptures();
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

// A usage mistake: one line naming the argument, and where the options are listed.
int fail(const std::string& message) {
    std::fprintf(stderr, "mirabel: %s (try 'mirabel --help')\n", message.c_str());
    return 2;
}

// A script file that cannot be read is a mistake on the command line, as a missing --replay
// file is: status 2 before anything starts, not a failed script.
std::string checkScriptReadable(const CommandLine& cmd) {
    if (cmd.script.empty() || cmd.script == "-" || !cmd.replay.empty()) return {};
    std::ifstream in(cmd.script, std::ios::binary);
    return in ? std::string() : "--script: can't read " + cmd.script;
}

// --replay: the recording's options, and a data folder of its own so that the progress the
// file starts from never lands on the player's. Empty when all is set, else what went wrong.
std::string prepareReplay(CommandLine& cmd) {
    std::ifstream in(cmd.replay, std::ios::binary);
    if (!in) return "--replay: can't read " + cmd.replay;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CommandLine::Result applied = CommandLine::applyRecordedOptions(text, cmd);
    if (applied.outcome == CommandLine::Outcome::Fail) return applied.error;
    if (!cmd.dataDir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(cmd.out, ec);
    std::string folder = (std::filesystem::path(cmd.out) / "replay-data-XXXXXX").string();
    if (!mkdtemp(folder.data())) return "--replay: can't make a data folder in " + cmd.out;
    cmd.dataDir = folder;
    std::fprintf(stderr, "mirabel: replaying %s in the new data folder %s\n", cmd.replay.c_str(), folder.c_str());
    return {};
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine cmd;
    const CommandLine::Result parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), cmd);
    if (parsed.outcome == CommandLine::Outcome::Fail) return fail(parsed.error);
    if (cmd.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (cmd.version) {
        std::puts(CommandLine::versionLine().c_str());
        return 0;
    }
    if (!cmd.replay.empty())
        if (const std::string error = prepareReplay(cmd); !error.empty()) return fail(error);
    if (const std::string error = checkScriptReadable(cmd); !error.empty()) return fail(error);
    const bool interactive = !cmd.app.headless;
    if (interactive && !hasDisplay([](const char* name) { return std::getenv(name); })) {
        std::fprintf(
            stderr,
            "mirabel: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset, or SDL_VIDEODRIVER "
            "draws offscreen); run with --headless to play without a window\n");
        return 2;
    }
    if (!resourcesFound() || !essentialResourcesSound()) return 2;

    std::string temporaryDataFolder;
    if (!settleDataFolder(cmd, temporaryDataFolder)) return 2;
    DataFolderLock folderLock;
    if (!lockDataFolder(folderLock)) return 2;
    // A recording replays only with the seed it was made with: it needs one it can write down.
    if (!cmd.record.empty() && !cmd.launch.seed) cmd.launch.seed = static_cast<long>(std::time(nullptr) % 1000000);
    launchOptions() = cmd.launch;
    if (!cmd.launch.verbose) eng::setLogStderrLevel(eng::LogLevel::Warning);
    LogFile logFile;
    if (logFile.open(eng::FileUtils::getInstance()->getWritablePath()))
        eng::setLogRecordSink([&logFile](const std::string& line) { logFile.write(line); });
    // A data folder that cannot be made was already said, with its path, by FileUtils.
    else if (eng::FileUtils::getInstance()->isWritablePathBroken())
        eng::log("logging to standard error only");
    else
        eng::log("can't write the log file in %s; logging to standard error only",
                 eng::FileUtils::getInstance()->getWritablePath().c_str());
    if (!temporaryDataFolder.empty())
        eng::logInfo("headless without --data-dir: playing in the new data folder %s", temporaryDataFolder.c_str());
    moveKitDownloadsToTheCache();
    // A photo write cut short by a crash leaves its temporary behind: gone at the next start.
    for (const std::string& folder : {eng::FileUtils::getInstance()->getWritablePath(), DesktopHost::picturesFolder()})
        if (int removed = HostFiles::removeLeftoverPictureTemporaries(folder))
            eng::logInfo("removed %d unfinished picture file(s) from %s", removed, folder.c_str());
    if (cmd.resetProgress) resetProgress();
    if (!cmd.lang.empty()) eng::Device::setLanguageOverride(cmd.lang);
    if (cmd.launch.mute) eng::AudioEngine::setSoundDeviceAllowed(false);
    // On the virtual clock and while recording, a preload joins the cache a fixed number of
    // frames after it was asked for (0.1 s), so the decode thread's speed changes nothing.
    if (cmd.app.headless || !cmd.record.empty()) eng::TextureCache::setPreloadSettleFrames(6);

    cmd.app.frameShape = kPortrait;
    cmd.app.fullscreen = cmd.fullscreen;
    cmd.app.windowClass = kDesktopId;
    int status = 0;
    {
        eng::Application app(cmd.app);
        app.setBackdrop(ShellArt::load(ShellArt::kBackdropFile), ShellArt::kBackdropBase, ShellArt::kBackdropTint);
        AppDelegate game;
        DesktopHost::Options host;
        host.drawOverlays = cmd.overlays;
        host.demoAds = cmd.demoAds;
        host.openLinks = interactive;
        DesktopHost::getInstance().install(host);

        RunRecording recordingOf;
        RunRecording* recording = cmd.record.empty() ? nullptr : &recordingOf;
        const bool scripted = cmd.app.headless || !cmd.script.empty();
        status = scripted ? runScripted(app, game, cmd, recording) : runWindow(app, game, cmd, recording);
        // Written before the store is flushed: the last wait is the frame the run ended on.
        recordingOf.finish();
        // Whatever a failed write left in memory goes to disk before the process ends.
        const bool saved = eng::UserDefault::getInstance()->flush();
        DesktopHost::getInstance().uninstall();
        if (saved) exitWithoutTeardown(app, status);
    }
    // A run that never stepped a frame still holds what the launch autoreleased.
    eng::AutoreleasePool::getInstance().clear();
    eng::setLogRecordSink(nullptr);
    return status;
}
