#pragma once

#include <functional>
#include <string>

#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"

class BaseNode;

// The sticker board: 45 stickers in a scrolling grid of three columns. Unlocked ones are
// picked for the result screen; a locked one is bought for gold and stays unlocked.
class UISign : public BaseLayer {
public:
    using PickCallback = std::function<void(int sticker)>;
    static constexpr const char* kLayout = "UIFile/UISign.csb";
    static constexpr int kStickers = 45;
    static constexpr int kColumns = 3;
    static constexpr int kPrice = 30;
    static_assert(kStickers % kColumns == 0, "the grid has full rows");

    static UISign* create(void* data) { return eng::createRef<UISign>(data); }

    void backKeyPressed() override { createOutAnimate(); }
    void onCreate(void* data) override;
    void onDestroy() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    void addCallBackFunc(PickCallback callback) { callback_ = std::move(callback); }
    void initLayer();
    void initItem();
    void createInAnimate();
    void createOutAnimate();

    bool isClosing() const { return flight_.isClosing(); }

private:
    void buySticker(eng::ui::Widget* cell);
    void pickSticker(eng::ui::Widget* button);

    BaseNode* layout_ = nullptr;
    PickCallback callback_;
    DialogFlight flight_;
};
