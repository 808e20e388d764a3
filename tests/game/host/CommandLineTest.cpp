/*
 * Checks start-up work that needs no game fixture: command line parsing, options recorded in a
 * replay file, display detection, the choice of data, cache and config folders, moving files
 * between them, and log rotation. Much of it is tables of inputs and expected results, with the
 * working directory or an environment lookup passed in so that the machine does not affect the
 * answer. Tests that write files use a temporary folder named after the process id, emptied before
 * and removed after. The one test that changes real environment variables saves and restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "game/host/CommandLine.h"
#include "game/host/DataFolder.h"
#include "game/host/LogFile.h"
#include "game/kit/KitCache.h"

namespace {
using Outcome = CommandLine::Outcome;

// Lets a test write the arguments as a braced list. They begin with the first option; there is no
// program name in front.
CommandLine::Result parse(std::vector<std::string> args, CommandLine& out) { return CommandLine::parse(args, out); }
}  // namespace

TEST(CommandLine, OptionsLandWhereTheGameReadsThem) {
    CommandLine c;
    // Covers both ways of giving a value, as the next argument and as --out=shots. The "-" after
    // --script must be taken as its value, not as an option.
    auto r = parse({"--headless", "--size", "1280x720", "--seed", "42", "--mute", "--offline", "--verbose", "--lang",
                    "zh", "--data-dir", "rel/data", "--reset-progress", "--frames", "10", "--no-host-overlays",
                    "--demo-ads", "--script", "-", "--out=shots", "--record", "rec.script"},
                   c);
    ASSERT_EQ(r.outcome, Outcome::Run) << r.error;
    EXPECT_TRUE(c.app.headless);
    EXPECT_EQ(c.app.width, 1280);
    EXPECT_EQ(c.app.height, 720);
    ASSERT_TRUE(c.launch.seed.has_value());
    EXPECT_EQ(*c.launch.seed, 42);
    EXPECT_TRUE(c.launch.mute && c.launch.offline && c.launch.verbose && c.resetProgress);
    EXPECT_EQ(c.lang, "zh");
    EXPECT_EQ(c.dataDir, "rel/data");
    EXPECT_EQ(c.frames, 10u);
    EXPECT_FALSE(c.overlays);
    EXPECT_TRUE(c.demoAds);
    EXPECT_EQ(c.script, "-");
    EXPECT_EQ(c.out, "shots");
    EXPECT_EQ(c.record, "rec.script");
    // No option on the line is named after this field; it follows from the others, being on for
    // this headless, recorded run and off for the plain window run below.
    EXPECT_TRUE(c.app.fixedStepWindow);

    CommandLine w;
    // --window-size fills the same width field that --size does.
    ASSERT_EQ(parse({"--fullscreen", "--window-size", "800x1200"}, w).outcome, Outcome::Run);
    EXPECT_TRUE(w.fullscreen);
    EXPECT_FALSE(w.app.headless);
    EXPECT_FALSE(w.app.fixedStepWindow);
    EXPECT_EQ(w.app.width, 800);
    // A script alone no longer forces headless: it plays in the window.
    CommandLine s;
    ASSERT_EQ(parse({"--script", "a.script"}, s).outcome, Outcome::Run);
    EXPECT_FALSE(s.app.headless);
}

TEST(CommandLine, HelpAndVersionStopWithSuccess) {
    for (const char* flag : {"--help", "--version"}) {
        CommandLine c;
        // Exit is an outcome separate from Fail, so stopping after the help text does not count as
        // an error.
        EXPECT_EQ(parse({flag}, c).outcome, Outcome::Exit) << flag;
    }
    const std::string usage = CommandLine::usage();
    // This list is kept by hand: a new option is covered only once it is added here as well as to
    // the usage text.
    for (const char* option : {"--help", "--version", "--fullscreen", "--window-size", "--mute", "--offline",
                               "--verbose", "--reset-progress", "--seed", "--lang", "--data-dir", "--headless",
                               "--script", "--out", "--size", "--frames", "--screenshot", "--record", "--replay",
                               "--no-host-overlays", "--demo-ads"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // rfind with a start position of 0 is a prefix test: it returns 0 only when the line begins
    // with the text.
    EXPECT_EQ(CommandLine::versionLine().rfind("mirabel ", 0), 0u);
}

// Each bad line fails with a message that names the argument at fault.
TEST(CommandLine, BadArgumentsFailNamingTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // 16385 is one above the largest size allowed. In the last case "./a.script" and "a.script"
    // must be seen as one file, since recording would write over the script being played.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "3"}, "--frames: only with --headless"},
        {{"--headless", "--frames", "-1"}, "--frames: '-1'"},
        {{"--headless", "--frames", "ten"}, "--frames: 'ten'"},
        {{"--headless", "--size", "0x0"}, "--size: '0x0'"},
        {{"--headless", "--size", "-5x10"}, "--size: '-5x10'"},
        {{"--size", "640"}, "--size: '640'"},
        {{"--window-size", "x"}, "--window-size: 'x'"},
        {{"--window-size", "16385x600"}, "--window-size: '16385x600' is not a size WxH with both numbers from 1 to 16384"},
        {{"--lang", "fr"}, "--lang: 'fr' is not one of en, zh"},
        {{"--seed", "12abc"}, "--seed: '12abc'"},
        {{"--seed"}, "--seed: needs a value"},
        {{"--mute=yes"}, "--mute: takes no value"},
        {{"--data-dir", ""}, "--data-dir: needs a folder"},
        {{"--record", ""}, "--record: needs a file"},
        {{"--record"}, "--record: needs a value"},
        {{"--replay", ""}, "--replay: needs a file"},
        {{"--script", "a.script", "--record", "./a.script"}, "--record: './a.script' is the script being played"},
    };
    for (const Case& c : cases) {
        CommandLine out;
        auto r = parse(c.args, out);
        EXPECT_EQ(r.outcome, Outcome::Fail) << c.message;
        // The message may stand anywhere in the error, so the short entries fix just the option
        // and the bad value, and the wording after them can change.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
}

// A replay takes what the recording's header decides and the command line leaves open, and
// nothing else from the file.
TEST(CommandLine, ReplayTakesTheRecordedOptions) {
    // The options line ends in \r\n, as in a file saved on Windows, and must still be read. It
    // also carries a --data-dir, which is to be left out.
    const std::string file =
        "# Input recorded by mirabel\n# options: --seed 77 --lang zh --size 640x960 --offline --no-host-overlays "
        "--demo-ads --data-dir /elsewhere\r\nwait 1\n";
    CommandLine c;
    // --replay acts as --script plus headless. The file's own options are not applied here but in
    // a second call that is given its text.
    ASSERT_EQ(parse({"--replay", "rec.script"}, c).outcome, Outcome::Run);
    EXPECT_TRUE(c.app.headless);
    EXPECT_EQ(c.script, "rec.script");
    // Runs after parse because it has to know which options the command line has already settled.
    ASSERT_EQ(CommandLine::applyRecordedOptions(file, c).outcome, Outcome::Run);
    EXPECT_EQ(c.launch.seed, 77);
    EXPECT_EQ(c.lang, "zh");
    EXPECT_EQ(c.app.width, 640);
    EXPECT_EQ(c.app.height, 960);
    EXPECT_TRUE(c.launch.offline);
    EXPECT_FALSE(c.overlays);
    EXPECT_TRUE(c.demoAds);
    EXPECT_EQ(c.dataDir, "") << "a path from the file is never taken";

    CommandLine mine;
    ASSERT_EQ(parse({"--replay", "rec.script", "--seed", "5", "--size", "320x480"}, mine).outcome, Outcome::Run);
    // The file's seed 77 and size 640x960 lose to the 5 and 320x480 given on the command line.
    ASSERT_EQ(CommandLine::applyRecordedOptions(file, mine).outcome, Outcome::Run);
    EXPECT_EQ(mine.launch.seed, 5) << "the command line wins";
    EXPECT_EQ(mine.app.width, 320);

    const std::pair<std::string, const char*> bad[] = {
        {"wait 1\n", "--replay: the file has no '# options:' line"},
        {"# options: --seed many\n", "--replay: the file's options: --seed: 'many'"},
    };
    for (const auto& [text, message] : bad) {
        CommandLine out;
        auto r = CommandLine::applyRecordedOptions(text, out);
        EXPECT_EQ(r.outcome, Outcome::Fail);
        // Position 0 means that the error starts with the message, so a bad value inside the file
        // is reported as coming from the replay's options and not from the command line.
        EXPECT_EQ(r.error.find(message), 0u) << r.error;
    }
}

TEST(CommandLine, DisplayIsFoundOnlyWhereAWindowCanShow) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        bool display;
    };
    // An empty DISPLAY counts as unset. SDL_VIDEODRIVER outweighs the display variables: offscreen
    // and dummy show no window even with DISPLAY set, while kmsdrm draws without a display server
    // and so needs neither variable.
    const Case cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "offscreen"}}, false},
        {{{"DISPLAY", ":0"}, {"SDL_VIDEODRIVER", "dummy"}}, false},
        {{{"SDL_VIDEODRIVER", "kmsdrm"}}, true},
    };
    for (const Case& c : cases) {
        // The lookup reads the case's own map, not the real environment, and like getenv returns
        // null for a missing name. The pointer it returns stays valid because the map outlives the
        // call.
        bool found = hasDisplay([&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(found, c.display) << c.env.size();
    }
}

TEST(DataFolder, RelativeFoldersBecomeAbsoluteOnce) {
    EXPECT_EQ(DataFolder::resolve("rel", "/home/kid/games"), "/home/kid/games/rel");
    // "a/.." cancels out and the trailing slash is dropped, which leaves /w/b.
    EXPECT_EQ(DataFolder::resolve("./a/../b/", "/w"), "/w/b");
    EXPECT_EQ(DataFolder::resolve("/abs/data", "/w"), "/abs/data");
    // The option comes before the environment's folder, and both are made absolute. With neither
    // the result is empty, which userFolders below takes as the default data folder.
    EXPECT_EQ(DataFolder::choose("", "envdir", "/w"), "/w/envdir");
    EXPECT_EQ(DataFolder::choose("opt", "envdir", "/w"), "/w/opt");
    EXPECT_EQ(DataFolder::choose("", nullptr, "/w"), "");
}

// A data folder given to the run keeps the kit's cache inside it and reads no user config, so
// the run is self-contained; the default one uses the user's cache and config folders.
TEST(DataFolder, CacheAndConfigFoldersFollowTheDataFolderElseXdg) {
    struct Case {
        const char* given;
        const char* cacheHome;
        const char* configHome;
        const char* cache;
        const char* config;
    };
    // A given folder wins over the XDG variables, and its empty config path means that none is
    // read. Otherwise an absolute XDG path is used with mirabel/ added; an unset or relative one,
    // such as "rel/cache", gives way to the usual folder under HOME.
    const Case cases[] = {
        {"/d/run", "/x/cache", "/x/config", "/d/run/cache/", ""},
        {"", "/x/cache", "/x/config", "/x/cache/mirabel/", "/x/config/mirabel/"},
        {"", nullptr, nullptr, "/h/.cache/mirabel/", "/h/.config/mirabel/"},
        {"", "rel/cache", "./config", "/h/.cache/mirabel/", "/h/.config/mirabel/"},
    };
    const char* names[] = {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        // Whether the variable existed is kept apart from its value, because an empty variable and
        // an unset one must be restored differently. The value is copied, since a pointer from
        // getenv may not survive a later setenv.
        had[i] = std::getenv(names[i]) != nullptr;
        saved[i] = had[i] ? std::getenv(names[i]) : "";
    }
    for (const Case& c : cases) {
        const char* values[] = {"/h", c.cacheHome, c.configHome};
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        const DataFolder::UserFolders folders = DataFolder::userFolders(c.given);
        EXPECT_EQ(folders.cache, c.cache) << c.given << " " << (c.cacheHome ? c.cacheHome : "(unset)");
        EXPECT_EQ(folders.config, c.config) << c.given << " " << (c.configHome ? c.configHome : "(unset)");
    }
    for (int i = 0; i < 3; ++i) had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
}

// A data folder from before the cache folder hands the kit's downloads over once; progress
// and other files stay, and a file the cache already has is not overwritten.
TEST(DataFolder, KitDownloadsMoveFromTheDataFolderToTheCache) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("mirabel-cache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "cache");
    const std::string picture = "0123456789abcdef0123456789abcdef.png";
    for (const std::string& name : {picture, std::string("ZenoAdsLocal.xml"), std::string("ZenoAdSettings.xml"),
                                    std::string("ZenoRecomInfos.xml"), std::string("settings.store"),
                                    std::string("ZenoUserData.xml"), std::string("GamePic_0.png"),
                                    std::string("0123456789abcdef0123456789abcdef.gif")})
        std::ofstream(dir / "data" / name) << "old " << name;
    std::ofstream(dir / "cache" / "ZenoRecomInfos.xml") << "newer index";
    // The three are the .png named with 32 hex digits, ZenoAdsLocal.xml and ZenoAdSettings.xml.
    // ZenoRecomInfos.xml would go too, but the cache has its own, so the old one stays behind. The
    // same hex name ending in .gif is not moved.
    EXPECT_EQ(kitcache::moveInto((dir / "data").string(), (dir / "cache").string()), 3);
    std::vector<std::string> data, cache;
    for (const auto& e : fs::directory_iterator(dir / "data")) data.push_back(e.path().filename());
    for (const auto& e : fs::directory_iterator(dir / "cache")) cache.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so both lists are sorted before comparing.
    // Capitals sort before small letters, which puts ZenoAdSettings.xml ahead of ZenoAdsLocal.xml.
    std::sort(data.begin(), data.end());
    std::sort(cache.begin(), cache.end());
    EXPECT_EQ(data, (std::vector<std::string>{"0123456789abcdef0123456789abcdef.gif", "GamePic_0.png",
                                              "ZenoRecomInfos.xml", "ZenoUserData.xml", "settings.store"}));
    EXPECT_EQ(cache, (std::vector<std::string>{picture, "ZenoAdSettings.xml", "ZenoAdsLocal.xml", "ZenoRecomInfos.xml"}));
    std::ifstream kept(dir / "cache" / "ZenoRecomInfos.xml");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "newer index");
    // With one folder as both source and target nothing may move, although ZenoRecomInfos.xml is
    // still there to be picked up.
    EXPECT_EQ(kitcache::moveInto((dir / "data").string(), (dir / "data").string()), 0);
    fs::remove_all(dir);
}

TEST(DataFolder, ResetMovesTheStoreAsideUnderAFreeName) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("mirabel-reset-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string store = (dir / "settings.store").string();
    std::string error;
    // No store exists yet, so there is nothing to move and no new name to return.
    EXPECT_EQ(DataFolder::moveStoreAside(store, 7, error), "");
    // Both rounds pass the same number 7. The first takes .reset-7; the second finds that name in
    // use and adds -1, so the earlier copy is not overwritten.
    for (const char* expected : {".reset-7", ".reset-7-1"}) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the file is moved.
        std::ofstream(store) << "progress";
        EXPECT_EQ(DataFolder::moveStoreAside(store, 7, error), store + expected);
        EXPECT_FALSE(fs::exists(store));
        std::ifstream kept(store + expected);
        std::string text;
        kept >> text;
        EXPECT_EQ(text, "progress");
    }
    fs::remove_all(dir);
}

TEST(LogFile, KeepsThePreviousRunAsDotOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("mirabel-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* line : {"first run", "second run"}) {
        // Each round has its own LogFile, gone before the next one opens, so the second open finds
        // a finished mirabel.log to rename. The folder was removed above and is not made again
        // here, so open must create it.
        LogFile log;
        ASSERT_TRUE(log.open(dir.string()));
        log.write(line);
    }
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::string text;
        std::getline(in, text);
        return text;
    };
    EXPECT_EQ(read(dir / "mirabel.log"), "second run");
    EXPECT_EQ(read(dir / "mirabel.log.1"), "first run");
    fs::remove_all(dir);
}
