/*
 * Exercises the list of layers kept by LayerManager, which back keys and notifications go through
 * and which screen changes must keep up to date. Probe layers write their callbacks into a journal
 * owned by the fixture, so a test can compare the exact order of events as a list of strings. The
 * journal is reached through a global pointer that is set before the scene starts and cleared
 * before the base teardown. Hooks let a test open or close layers from inside a callback.
 */
#include <functional>
#include <utility>

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyCode.h"
#include "game/frame/BaseLayer.h"
#include "game/GameFixture.h"

namespace {
std::vector<std::string>* gJournal = nullptr;

// Drops the entry when no journal is set, so a layer destroyed during the base teardown does not
// write into the fixture's vector.
void note(const std::string& entry) {
    if (gJournal) gJournal->push_back(entry);
}

// A layer that writes what happens to it in the journal, and runs a hook from onNotify.
class ProbeLayer : public BaseLayer {
public:
    static ProbeLayer* create(void* data) { return eng::createRef<ProbeLayer>(data); }
    void onCreate(void* data) override {
        // The data is read as a C string, so callers must pass text or null; null gives the label
        // "probe".
        label = data ? static_cast<const char*>(data) : "probe";
        note(label + ".create");
        if (onCreateHook) onCreateHook(this);
    }
    void backKeyPressed() override { note(label + ".back"); }
    void onDestroy() override { note(label + ".destroy"); }
    void onNotify(unsigned id, void*) override {
        note(label + ".notify" + std::to_string(id));
        if (notifyHook) notifyHook(this);
    }
    std::string label;
    std::function<void(ProbeLayer*)> notifyHook;
    // Static because it must be in place before the layer exists, while notifyHook can be set only
    // on a finished layer. It would carry over into the next test, so TearDown clears it.
    static inline std::function<void(ProbeLayer*)> onCreateHook;
};

class LayerRegistry : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        gJournal = &journal;
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }
    void TearDown() override {
        ProbeLayer::onCreateHook = nullptr;
        gJournal = nullptr;
        GameFixture::TearDown();
    }
    ProbeLayer* addProbe(const char* label, eng::Node* parent = nullptr) {
        // The cast only fits the label to the void* parameter; the probe reads it and keeps its
        // own copy.
        ProbeLayer* layer = ProbeLayer::create(const_cast<char*>(label));
        (parent ? parent : GameManager::getInstance())->addChild(layer);
        return layer;
    }
    void pressBack() {
        auto* dispatcher = eng::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchKey(eng::KeyCode::KEY_ESCAPE, true);
        dispatcher->dispatchKey(eng::KeyCode::KEY_ESCAPE, false);
    }
    std::vector<std::string> journal;
};
}  // namespace

TEST_F(LayerRegistry, BackKeyGoesToTheLastRegisteredLayerOnly) {
    ProbeLayer* screen = addProbe("screen");
    addProbe("dialog", screen);
    journal.clear();
    pressBack();
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog.back"}));
}

TEST_F(LayerRegistry, BackKeyWithNoLayersDoesNothing) {
    pressBack();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LayerRegistry, LayerCreatedInsideOnCreateRegistersBeforeItsCreator) {
    // The inner layer is made and added while the outer one is still inside onCreate, and so gets
    // index 0. As the back key goes to the last entry, the outer layer would receive it.
    ProbeLayer::onCreateHook = [](ProbeLayer* outer) {
        if (outer->label != "outer") return;
        ProbeLayer::onCreateHook = nullptr;
        outer->addChild(ProbeLayer::create(const_cast<char*>("inner")));
    };
    addProbe("outer");
    const auto& list = LayerManager::getInstance()->getLayerList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(static_cast<ProbeLayer*>(list[0])->label, "inner");
    EXPECT_EQ(static_cast<ProbeLayer*>(list[1])->label, "outer");
}

TEST_F(LayerRegistry, NotificationsReachEveryLayerOldestFirstWhileReceiversChangeTheList) {
    ProbeLayer* first = addProbe("first");
    ProbeLayer* second = addProbe("second");
    ProbeLayer* dialog = addProbe("dialog", second);
    // The first receiver opens a new layer and closes the dialog; neither changes who hears
    // this broadcast.
    bool done = false;
    first->notifyHook = [&](ProbeLayer*) {
        // std::exchange returns the old value, so the hook acts on the first notification and does
        // nothing on later ones.
        if (std::exchange(done, true)) return;
        addProbe("late");
        dialog->removeFromParent();
    };
    journal.clear();
    GameManager::getInstance()->sendNotify(GameManager::kNotifyGoldChanged, nullptr);
    // The broadcast covers the layers that were listed when it began. "late" shows up only as
    // created, while the dialog is still notified after its own destroy, so onNotify has to cope
    // with a layer that has already been taken down.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.notify65536", "late.create", "dialog.destroy",
                                                 "second.notify65536", "dialog.notify65536"}));
    // Three were listed, one came and one went: first, second and late remain.
    EXPECT_EQ(LayerManager::getInstance()->getLayerList().size(), 3u);
}

TEST_F(LayerRegistry, CleanupDestroysOnceAndUnregisters) {
    ProbeLayer* layer = addProbe("screen");
    // The extra reference keeps the layer alive after removeFromParent, which already runs
    // onDestroy. The explicit cleanup() is therefore a second one and must add no further entry.
    layer->retain();
    layer->removeFromParent();
    layer->cleanup();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "screen.destroy"), 1);
    EXPECT_TRUE(LayerManager::getInstance()->getLayerList().empty());
    layer->release();
}

TEST_F(LayerRegistry, RemovingAnUnregisteredLayerChangesNothing) {
    addProbe("screen");
    ProbeLayer* stray = ProbeLayer::create(nullptr);
    LayerManager::getInstance()->removeLayer(stray);
    // By this second call the layer is certainly not in the list, and the count must still be the
    // one screen.
    LayerManager::getInstance()->removeLayer(stray);
    EXPECT_EQ(LayerManager::getInstance()->getLayerList().size(), 1u);
    LayerManager::getInstance()->removeLayer(nullptr);
    EXPECT_EQ(LayerManager::getInstance()->getLayerList().size(), 1u);
}

TEST_F(LayerRegistry, ExecuteWithTheSameTypeReplacesTheScreenWithAFreshOne) {
    int made = 0;
    overrideScreenFactory(EXECUTE_HEAD, [&](void*) {
        ++made;
        return ProbeLayer::create(const_cast<char*>(made == 1 ? "old" : "new"));
    });
    GameManager::getInstance()->execute(EXECUTE_HEAD);
    BaseLayer* old = GameManager::getInstance()->getCurrentScreen();
    GameManager::getInstance()->execute(EXECUTE_HEAD);
    BaseLayer* fresh = GameManager::getInstance()->getCurrentScreen();
    EXPECT_NE(old, fresh);
    // The old screen's onDestroy runs before the factory is asked for the new one, so a screen
    // being created cannot count on its predecessor still being registered.
    EXPECT_EQ(journal, (std::vector<std::string>{"old.create", "old.destroy", "new.create"}));
    const auto& list = LayerManager::getInstance()->getLayerList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], fresh);
    EXPECT_EQ(GameManager::getInstance()->getChildrenCount(), 1u);
}

TEST_F(LayerRegistry, ExecuteOfANumberWithNoScreenKeepsTheCurrentOne) {
    overrideScreenFactory(EXECUTE_HEAD, [](void*) { return ProbeLayer::create(const_cast<char*>("title")); });
    GameManager::getInstance()->execute(EXECUTE_HEAD);
    BaseLayer* title = GameManager::getInstance()->getCurrentScreen();
    GameManager::getInstance()->execute(4);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), title);
    EXPECT_TRUE(logged("no screen has the number 4"));
}
