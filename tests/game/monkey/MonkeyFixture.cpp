/*
 * Launches the whole game inside the test process and gives the tests one way to act on it: a
 * script line passed to play(), which records the line and lets the runner carry it out by
 * stepping frames through the fixture. Taps, drags, waits and back presses all end up there, so
 * the history holds what a failing run needs for a replay. The queries read the live scene and the
 * game's singletons and change nothing. SetUp must finish before any helper is used, and TearDown
 * resets the process-wide state so that the next test starts afresh.
 */
#include "MonkeyFixture.h"
#include "SceneQueries.h"

#include <functional>
#include <typeinfo>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Widget.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/host/DesktopHost.h"
#include "game/host/HostOverlays.h"
#include "game/kit/ZenoQuitRecommend.h"
#include "game/kit/ZenoRecommendControl.h"
#include "game/kit/ZenoRecommendView.h"
#include "game/screens/UIHead.h"
#include "game/services/GoldLedger.h"
#include "game/services/LaunchOptions.h"

namespace {
// play() drops the oldest line once this is exceeded: the 41st line pushes out the first.
constexpr size_t kHistoryLines = 40;
}  // namespace

void MonkeyFixture::SetUp() {
    GameFixture::SetUp();
    ::setenv("XDG_PICTURES_DIR", dataPath("pictures").c_str(), 1);
    DesktopHost::Options host;
    host.drawOverlays = true;  // the grown-ups' gate is a screen the monkey plays too
    host.openLinks = false;
    DesktopHost::getInstance().install(host);
    // The runner has to exist before the launch loop below, because settle() is itself a script
    // line.
    runner = std::make_unique<eng::ScriptRunner>();
    runner->setFrameStepper([this](float dt) {
        ctx().app().waitForCaptures();
        ctx().step(dt);
    });
    // The ledger outlives a single test, so it is emptied before the launch; gold booked from here
    // on counts towards this test's total.
    GoldLedger::clear();
    // The options are set before the launch so that the game starts with them. launchSeed() is
    // virtual, and a derived test's override is reached because SetUp runs after construction.
    launchOptions().seed = launchSeed();
    launchOptions().offline = true;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The quit button ends the game; here the player simply starts it again and plays on.
    eng::Device::setEndHandler([this] { ++quits; });
    // Allows up to 20 seconds in one-second steps, then 3 more. The title is checked again
    // afterwards because a dialog or ad may have come up over it in the meantime.
    for (int i = 0; i < 20 && !atTitle(); ++i) settle(1.0f);
    settle(3.0f);
    ASSERT_TRUE(atTitle()) << "the launch never reached the title";
}

void MonkeyFixture::TearDown() {
    // The handler captures this fixture, so it is removed before the fixture goes away.
    eng::Device::setEndHandler(nullptr);
    launchOptions() = LaunchOptions{};
    runner.reset();
    miniGameShared::reset();
    DesktopHost::getInstance().uninstall();
    ::unsetenv("XDG_PICTURES_DIR");
    GameFixture::TearDown();
}

bool MonkeyFixture::play(const std::string& line) {
    // Recorded before it runs, so a line that fails is the last one in the history.
    history_.push_back(line);
    if (history_.size() > kHistoryLines) history_.pop_front();
    return runner->run(line, "monkey");
}

eng::Node* MonkeyFixture::find(const std::string& name) const { return runner->findNode(name); }

eng::Node* MonkeyFixture::findShown(const std::string& name) const {
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, eng::Director::getInstance()->getRunningScene(), name.c_str());
    // Several nodes may share a name, and a visible node under a hidden parent cannot be seen, so
    // the whole chain of ancestors is checked for each match.
    for (eng::Node* node : found)
        if (shownWithAncestors(node)) return node;
    return nullptr;
}

bool MonkeyFixture::tapNode(const std::string& name) {
    eng::Node* node = findShown(name);
    if (!node) return false;
    eng::Size size = node->getContentSize();
    // The centre is computed in the node's own space and then converted: a 100 by 40 button is
    // tapped at its local (50, 20), wherever its parents place it.
    eng::Vec2 p = node->convertToWorldSpace({size.width / 2, size.height / 2});
    return play("tap " + std::to_string(p.x) + "," + std::to_string(p.y));
}

// Unlike tapNode, this does not check that the node is shown; the caller must first bring it into
// view. The target point is in world coordinates.
bool MonkeyFixture::dragNode(eng::Node* node, eng::Vec2 to) {
    if (!node) return false;
    eng::Size size = node->getContentSize();
    eng::Vec2 p = node->convertToWorldSpace({size.width / 2, size.height / 2});
    return play("drag " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(to.x) + "," +
                std::to_string(to.y) + " 0.5");
}

BaseLayer* MonkeyFixture::screen() const {
    GameManager* manager = GameManager::getInstance();
    return manager ? manager->getCurrentScreen() : nullptr;
}

bool MonkeyFixture::atTitle() const {
    auto* title = dynamic_cast<UIHead*>(screen());
    // The host's stand-in full-screen ad takes every touch until it goes.
    if (!title || DesktopHost::getInstance().isGateOpen() || HostOverlays::isInterstitialShown()) return false;
    // The arcade layer can exist without being on display; only one with a parent counts as
    // covering the title.
    if (eng::Layer* arcade = miniGameShared::getInstance()->getGlobalLayer(); arcade && arcade->getParent()) return false;
    // Any dialog over the title (free gems, quit) is a layer of its own among its children.
    for (eng::Node* child : title->getChildren())
        if (dynamic_cast<BaseLayer*>(child) || child->getName() == "ZenoQuitRecommend") return false;
    return true;
}

// Whatever a last touch set going (a button's squash opening a dialog) is let finish first;
// the title counts once it has stayed clear for two seconds.
int MonkeyFixture::backToTitle(int presses) {
    // Returns the number of presses used, or -1. A title already clear gives 0 without a press.
    // The check comes before the press, so presses = 20 means up to 21 checks, and presses = 0
    // only waits and looks.
    for (int n = 0;; ++n) {
        settle(1.0f);
        if (atTitle()) {
            settle(2.0f);
            if (atTitle()) return n;
        }
        if (n == presses) return -1;
        play("back");
    }
}

// The corner promotion view lives for the run and its listener follows whichever screen
// shows it, so that one listener is left out of the figures.
LiveCounts MonkeyFixture::counts() {
    eng::TextureCache::getInstance()->waitForPreloads(ctx().device());
    ZenoRecommendView* corner = ZenoRecommendControl::getInstance()->getCornerView();
    // Counted only while the listener is registered; otherwise the subtraction below would make
    // the figure one too low.
    size_t cornerListeners = corner && corner->hasTouchListener() ? 1 : 0;
    return {eng::Node::getLiveCount(), eng::TextureCache::getInstance()->getTextureCount(),
            eng::Director::getInstance()->getEventDispatcher()->getListenerCount() - cornerListeners,
            eng::TextureCache::getInstance()->getTextureKeys()};
}

// The resize test also compares this text before and after a frame change, so adding something
// that varies by itself, such as a position or a time, would make that test fail.
std::string MonkeyFixture::describe() const {
    auto name = [](const eng::Node* node) {
        std::string type = typeid(*node).name();
        return node->getName().empty() ? type : type + " \"" + node->getName() + "\"";
    };
    std::string out = screen() ? name(screen()) : std::string("no screen");
    if (screen())
        for (eng::Node* child : screen()->getChildren())
            if (dynamic_cast<BaseLayer*>(child) || child->getName() == "ZenoQuitRecommend") {
                out += " + " + name(child);
                if (auto* quit = dynamic_cast<ZenoQuitRecommend*>(child))
                    out += std::string(quit->isClosing() ? " (closing" : " (open") + ", " +
                           std::to_string(quit->getBackground()->getNumberOfRunningActions()) + " actions)";
            }
    if (eng::Layer* arcade = miniGameShared::getInstance()->getGlobalLayer())
        for (eng::Node* child : arcade->getChildren()) out += " + arcade " + name(child);
    if (DesktopHost::getInstance().isGateOpen()) out += " + gate";
    for (const char* button : {"Button_Play", "Button_Mini"})
        if (auto* b = dynamic_cast<eng::ui::Widget*>(findShown(button)))
            out += std::string("\n") + button + (b->isTouchEnabled() ? " takes touches" : " takes no touches") +
                   ", actions " + std::to_string(b->getNumberOfRunningActions());
    out += "\nin the scene:";
    for (eng::Node* child : eng::Director::getInstance()->getRunningScene()->getChildren())
        out += " " + name(child) + (child->isVisible() ? "" : " (hidden)");
    out += "\nlayers the back key asks, last first:";
    // Walked backwards to match the order in which the layers are asked. A layer without a parent
    // is marked, since it is still in the list while no longer in the scene.
    const auto& layers = LayerManager::getInstance()->getLayerList();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        out += " " + name(*it) + ((*it)->getParent() ? "" : " (detached)");
    if (auto* keys = GameManager::getInstance()->getKeyboard(); keys && !keys->isEnabled()) out += "\nthe back key is off";
    return out;
}

std::string MonkeyFixture::history() const {
    std::string out;
    for (const std::string& line : history_) out += "    " + line + "\n";
    return out;
}
