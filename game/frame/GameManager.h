#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class EventListenerKeyboard;
class Scene;
}  // namespace eng
class BaseLayer;

// Which top screen GameManager::execute creates.
enum ExecuteType {
    EXECUTE_LOGO = 0,
    EXECUTE_HEAD = 1,
    EXECUTE_SELROLE = 2,
    EXECUTE_EYES = 3,
};

enum ExecuteEffect {
    EFFECT_CLEAR = 0,
};

// The only child of the game's one scene; holds exactly one top screen and swaps it.
class GameManager : public eng::Layer {
public:
    static GameManager* getInstance();
    // Drops the singleton (tests); the scene it is in keeps its own reference.
    static void reset();

    // A new scene holding the manager, with the back-key listener installed.
    static eng::Scene* scene();
    void execute(int type, void* data = nullptr);
    eng::EventListenerKeyboard* getKeyboard() const { return keyboard_.get(); }
    BaseLayer* getCurrentScreen() const { return current_; }
    // Tells every live layer, oldest first; receivers may create or destroy layers.
    void sendNotify(unsigned id, void* data);
    void createEffect(int effect);

    bool init() override;
    ~GameManager() override;

    static constexpr unsigned kNotifyGoldChanged = 0x10000;
    // The frame took another shape (a resized window): every live layer is told, oldest
    // first, with a FrameResized; its layout files have already followed the new size.
    static constexpr unsigned kNotifyFrameResized = 0x10001;
    struct FrameResized {
        eng::Size before, after;
        // How far the top edge moved (design units, up is positive).
        float topShift() const { return after.height - before.height; }
    };

private:
    GameManager() = default;
    void onBackKey();

    BaseLayer* current_ = nullptr;
    eng::RefPtr<eng::EventListenerKeyboard> keyboard_;
};
