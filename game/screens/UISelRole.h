#pragma once

#include <functional>
#include <string>

#include "game/frame/BaseLayer.h"

class BaseNode;

// The patient and stage selection: six patients unlocked one after another, the sixth sold
// for gold, the gold balance, the arcade, and the notice that leads into the treatment.
class UISelRole : public BaseLayer {
public:
    static constexpr int kUfoPrice = 900;
    static constexpr const char* kLayout = "UIFile/SelectRole.csb";

    static UISelRole* create(void* data) { return eng::createRef<UISelRole>(data); }
    // Starts decoding the screen's pictures; the title asks as it opens.
    static void preloadResources();

    void backKeyPressed() override;
    void onCreate(void* data) override;
    void onDestroy() override {}
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned id, void* data) override;

    void initLayer();
    void updateGold();
    void updateStageButtonStutas();
    void updateRoleNotice(int number);
    void miniGamesCallBack(int result);

    bool isBusy() const { return busy_; }
    // The first patient not yet treated (1..6), or 0 when all are.
    static int currentPatientNumber();

private:
    void choosePatient(int number);
    void buyUfo(eng::Node* panel);
    void openMiniGames();
    void pressButton(eng::ui::Widget* button, std::function<void()> then);
    static int numberAfter(const std::string& name, const char* prefix);

    BaseNode* layout_ = nullptr;
    bool busy_ = false;
};
