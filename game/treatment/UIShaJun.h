#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"
#include "game/frame/BaseNode.h"

// The sterilisation step: five germs crawl in a dish until each is tapped. All five gone
// reports true and closes by itself; closing early reports false. The result is reported
// exactly once.
class UIShaJun : public BaseLayer {
public:
    static constexpr const char* kLayout = "UIFile/UIShaJun.csb";
    static constexpr int kGerms = 5;
    using ResultCallback = std::function<void(bool)>;

    static UIShaJun* create(void* data = nullptr) { return eng::createRef<UIShaJun>(data); }

    void addSelCallBack(ResultCallback callback) { callback_.swap(callback); }

    void onCreate(void* data) override;
    void onDestroy() override;
    void backKeyPressed() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    virtual void initLayer();
    void createInAnimate();
    void createFramAnimate();
    void createDieAnimate(eng::Node* germ, int n);
    void createOutAnimate(float delay, bool result);

    int getKilled() const { return killed_; }
    bool isClosing() const { return flight_.isClosing(); }
    BaseNode* getLayout() const { return layout_; }

private:
    void onGermTouched(eng::Node* panel, int n);
    void onWon();
    void onCloseButton(eng::ui::Widget* button);

    BaseNode* layout_ = nullptr;
    ResultCallback callback_;
    int killed_ = 0;
    int target_ = kGerms;
    std::set<int> dead_;
    DialogFlight flight_;
};
