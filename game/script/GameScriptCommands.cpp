/*
 * Adds the game's own commands to the script runner: checks on music, effects volume and host
 * calls, and steps that answer the parental gate, prepare a treatment or write settings. The kit's
 * commands are registered first, then these. Each handler checks its arguments, does its work
 * through the engine or game singletons, and returns false with a message in error when the line
 * is malformed or the check fails.
 */
#include "game/script/GameScriptCommands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/ScriptRunner.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/frame/BaseNode.h"
#include "game/host/DesktopHost.h"
#include "game/script/KitScriptCommands.h"
#include "game/services/TRUserData.h"
#include "game/treatment/UIEyes.h"

namespace {
using Line = eng::ScriptRunner::Line;

// Derives the state by replaying the whole request log, with the last effective request deciding.
// Play, pause, resume gives "playing"; a play request whose file was not found gives "stopped".
std::string musicState() {
    std::string state = "stopped";
    for (const eng::AudioRequest& r : eng::AudioEngine::getInstance()->getRequestLog()) {
        switch (r.op) {
            case eng::AudioOp::PlayMusic: state = r.found ? "playing" : "stopped"; break;
            // Pause counts only while playing and resume only while paused, so play, stop, resume
            // stays "stopped".
            case eng::AudioOp::PauseMusic: if (state == "playing") state = "paused"; break;
            case eng::AudioOp::ResumeMusic: if (state == "paused") state = "playing"; break;
            case eng::AudioOp::StopMusic: state = "stopped"; break;
            default: break;
        }
    }
    return state;
}

// The padlock overlay of a locked tool icon, under its "Panel_Scale".
bool lockTool(const std::string& name) {
    // With no running scene the list stays empty, and the function reports failure like it does
    // for an unknown tool.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    std::vector<eng::Node*> found;
    if (scene) BaseNode::searchAllChidren(found, scene, name.c_str());
    eng::Node* scale = nullptr;
    // Several nodes may share the name; the first one that has a "Panel_Scale" child is taken. If
    // none has, scale ends up null.
    for (eng::Node* icon : found)
        if ((scale = icon->getChildByName("Panel_Scale"))) break;
    // A tool that already has a padlock is refused, so a second overlay is never stacked on the
    // first.
    if (!scale || scale->getChildByName("Panel_Lock")) return false;
    eng::Sprite* padlock = eng::Sprite::createWithSpriteFrameName("prop_lock.png");
    if (!padlock) return false;
    auto* lock = eng::Node::create();
    lock->setName("Panel_Lock");
    lock->setContentSize({120, 120});
    lock->setAnchorPoint({0.5f, 0.5f});
    // Centres the overlay on the icon: a 160 by 140 panel puts it at (80, 70). The padlock's own
    // (60, 60) is the middle of the 120 by 120 node.
    lock->setPosition(scale->getContentSize().width / 2, scale->getContentSize().height / 2);
    padlock->setPosition(60, 60);
    lock->addChild(padlock);
    scale->addChild(lock);
    return true;
}

// An unknown word gets the usage text rather than a mismatch, so a typing slip in a script is not
// mistaken for wrong music.
bool expectMusic(const std::string& wanted, std::string& error) {
    if (wanted != "playing" && wanted != "paused" && wanted != "stopped") {
        error = "usage: expect-music playing|paused|stopped";
        return false;
    }
    std::string state = musicState();
    if (state == wanted) return true;
    error = "expected music " + wanted + ", it is " + state;
    return false;
}

bool expectEffectsVolume(const std::string& wanted, std::string& error) {
    char* end = nullptr;
    const float expected = std::strtof(wanted.c_str(), &end);
    // The whole text must be a finite number: "0.5x" leaves a remainder, and "nan" and "inf" parse
    // but are turned away. Empty text needs its own test because it leaves no remainder either.
    if (wanted.empty() || *end != '\0' || !std::isfinite(expected)) {
        error = "usage: expect-effects-volume <number>";
        return false;
    }
    float volume = eng::AudioEngine::getInstance()->getEffectsVolume();
    // The tolerance absorbs float rounding: for 0.3, a volume of 0.30005 passes and 0.3002 does
    // not.
    if (std::fabs(volume - expected) < 1e-4f) return true;
    error = "expected effects volume " + wanted + ", it is " + std::to_string(volume);
    return false;
}

// A negative count means at least once, any other count means exactly that many, and 0 checks that
// the call was not made. With two calls logged, -1 and 2 pass, while 1 fails with "x1, seen 2".
bool expectHostCall(const std::string& method, int wanted, std::string& error) {
    int count = 0;
    for (const auto& call : DesktopHost::getInstance().calls()) count += call.name == method;
    if (wanted < 0 ? count > 0 : count == wanted) return true;
    error = "expected host call " + method + (wanted < 0 ? "" : " x" + std::to_string(wanted)) + ", seen " +
            std::to_string(count);
    return false;
}
}  // namespace

void registerGameScriptCommands(eng::ScriptRunner& runner) {
    registerKitScriptCommands(runner);
    runner.registerCommand("expect-music", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        return expectMusic(line.textFrom(1), error);
    });
    runner.registerCommand("expect-effects-volume", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        return expectEffectsVolume(line.textFrom(1), error);
    });
    runner.registerCommand("expect-host-call", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        if (line.args.size() < 2 || line.args.size() > 3) {
            error = "usage: expect-host-call <method> [count]";
            return false;
        }
        // Leaving the count out becomes -1, which expectHostCall reads as at least once.
        int count = line.args.size() == 3 ? std::atoi(line.args[2].c_str()) : -1;
        return expectHostCall(line.args[1], count, error);
    });
    runner.registerCommand("gate", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        const std::string answer = line.textFrom(1);
        if (answer != "pass" && answer != "cancel") {
            error = "usage: gate pass|cancel";
            return false;
        }
        DesktopHost& host = DesktopHost::getInstance();
        // The gate must already be open, so a script has to trigger it before this line; an answer
        // cannot be given in advance.
        if (!host.isGateOpen()) {
            error = "no parental gate is open";
            return false;
        }
        host.answerGate(answer == "pass");
        return true;
    });
    // The tool bar of the next treatment scene, instead of one of the three at random.
    runner.registerCommand("treat-variant", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        // A wrong number of arguments becomes -1, and the test below then stops before it reads
        // args[1], which may not exist. The character check refuses text that atoi would accept in
        // part, such as "2x".
        int variant = line.args.size() == 2 ? std::atoi(line.args[1].c_str()) : -1;
        if (variant < 0 || variant > 2 || line.args[1].find_first_not_of("012") != std::string::npos) {
            error = "usage: treat-variant <0|1|2>";
            return false;
        }
        UIEyes::setNextVariant(variant);
        return true;
    });
    // Puts the padlock on a tool of the running treatment scene, as a bar with that tool
    // locked would have it: touching it then opens the unlock dialog.
    runner.registerCommand("treat-lock", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "dj_" further along the name does not count.
        if (line.args.size() != 2 || line.args[1].rfind("dj_", 0) != 0) {
            error = "usage: treat-lock <dj_tool>";
            return false;
        }
        if (!lockTool(line.args[1])) {
            error = "no tool '" + line.args[1] + "' without a padlock in the running scene";
            return false;
        }
        return true;
    });
    // Progress a script starts from (a patient already treated, gold in the purse).
    runner.registerCommand("set-setting", [](eng::ScriptRunner&, const Line& line, std::string& error) {
        if (line.args.size() != 3) {
            error = "usage: set-setting <key> <true|false|integer|text>";
            return false;
        }
        auto* store = eng::UserDefault::getInstance();
        const std::string& key = line.args[1];
        const std::string& value = line.args[2];
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so a value left from an
        // earlier call would look like a range error.
        errno = 0;
        long long number = std::strtoll(value.c_str(), &end, 10);
        // The number must use up the whole text: "25" is an integer, while "25a" stops at the "a"
        // and is stored as text.
        bool integer = !value.empty() && *end == '\0';
        // A number the store cannot hold would land as some other number.
        if (integer && (errno == ERANGE || number < INT_MIN || number > INT_MAX)) {
            error = "'" + value + "' is outside the settings' integer range";
            return false;
        }
        // Gold moves through its one function, so the ledger sees a script's purse too.
        if (integer && key == TRUserData::kGold && number < 0) {
            error = "gold is never below 0";
            return false;
        }
        // The spelling of the value picks the stored type: "true" and "false" become a bool, "25"
        // an integer, anything else text. Gold is tested first, so that a whole number for it does
        // not fall through to the plain integer store.
        if (integer && key == TRUserData::kGold) TRUserData::setPlayerGoldValue("", static_cast<int>(number));
        else if (value == "true" || value == "false") store->setBoolForKey(key, value == "true");
        else if (integer) store->setIntegerForKey(key, static_cast<int>(number));
        else store->setStringForKey(key, value);
        return true;
    });
}
