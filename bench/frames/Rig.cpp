/*
 * Drives the running game from outside for the frame rows: time passes in fixed steps of kDt, and
 * touches enter through the director's event dispatcher at world positions. The two open functions
 * close any mini game, hand the screen to GameManager and then step, because the new screen needs
 * frames to play its entrance.
 */
#include "bench/frames/Rig.h"

#include "engine/app/Application.h"
#include "game/arcade/miniGameShared.h"
#include "game/frame/GameManager.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

namespace frames {

void step(eng::Application& app, float seconds) {
    // The count is cut to a whole number: 1.5 s gives 90 steps, and less than 1/60 s gives none.
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) app.step(kDt);
}

void touch(eng::EventTouch::Phase phase, eng::Vec2 at) {
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, at);
}

void tap(eng::Vec2 at) {
    touch(eng::EventTouch::Phase::BEGAN, at);
    touch(eng::EventTouch::Phase::ENDED, at);
}

void tap(eng::Node* node) {
    if (node) tap(node->getWorldPosition());
}

eng::Node* named(const std::string& name) {
    return find<eng::Node>([&](eng::Node* n) { return n->isVisible() && n->getName() == name; });
}

void openScreen(eng::Application& app, int screen) {
    miniGameShared::getInstance()->closeMiniGames();
    GameManager::getInstance()->execute(screen);
    step(app, screen == EXECUTE_LOGO ? 0.1f : 3.0f);
}

UIEyes* openTreatment(eng::Application& app, int patient, int variant) {
    miniGameShared::getInstance()->closeMiniGames();
    EyesData::getInstance()->setRoleResPath(patient);
    // Patient and variant are set before execute asks for the scene.
    UIEyes::setNextVariant(variant);
    GameManager::getInstance()->execute(EXECUTE_EYES);
    step(app, 1.5f);
    return dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
}

eng::Node* firstTool(UIEyes* scene) {
    eng::Node* panel = scene ? scene->getPropPanel() : nullptr;
    if (!panel) return nullptr;
    for (eng::Node* icon : panel->getChildren())
        if (icon->isVisible() && icon->getPositionX() < 640) return icon;
    return nullptr;
}

}  // namespace frames
