#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"
#include "game/makeup/MakeupPickerTable.h"

class BaseNode;

// A make-up picker: ten items in a frame, items bought once for gold and then chosen. The
// four pickers are this class with a row of MakeupPickerTable each.
class UISelMakeup : public BaseLayer {
public:
    using CallBack = std::function<void(int index, int item)>;

    void setIndex(int index) { index_ = index; }
    void addCallBackFunc(CallBack callback) { callback_.swap(callback); }

    void onCreate(void* data) override;
    void onDestroy() override;
    void backKeyPressed() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    void initLayer();
    void initYanJingStutas();
    void createInAnimate();
    void CreateOutAnimate(int index, int item);

    int getKind() const { return kind_; }
    bool isClosing() const { return flight_.isClosing(); }
    BaseNode* getLayout() const { return layout_; }

protected:
    explicit UISelMakeup(int kind) : kind_(kind) {}

private:
    void onItemSquashed(eng::ui::Widget* item);
    void playSound(const char* file) const;

    const int kind_;
    CallBack callback_;
    BaseNode* layout_ = nullptr;
    int index_ = 0;
    DialogFlight flight_;
};

// One named picker per row of the table.
template <int Kind>
class UISelMakeupOf : public UISelMakeup {
public:
    static UISelMakeupOf* create(void* data) { return eng::createRef<UISelMakeupOf>(data); }
    UISelMakeupOf() : UISelMakeup(Kind) {}
};

using UISelYanJing = UISelMakeupOf<PICKER_YANJING>;
using UISelMeiTong = UISelMakeupOf<PICKER_MEITONG>;
using UISelYanYing = UISelMakeupOf<PICKER_YANYING>;
using UISelJiaJieMao = UISelMakeupOf<PICKER_JIAJIEMAO>;
