#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frame/BaseLayer.h"
#include "game/frame/DialogFlight.h"

class BaseNode;

// The free-gems dialog: the maker's other apps, each with a button that opens its store
// page and, once the app is installed, pays its gems one time.
class UIPromote : public BaseLayer {
public:
    static UIPromote* create(void* data) { return eng::createRef<UIPromote>(data); }

    void onCreate(void* data) override;
    void backKeyPressed() override;
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;

    void initLayer();
    void initItem();
    void createInAnimate(eng::Vec2 start);
    void createOutAnimate();

    // Pays an app's reward when it was never paid: the flag first, then the gold, so a crash
    // between the two can lose the gems but never pay twice. False when already paid.
    static bool payInstallReward(const std::string& nameEn, int gems);
    // Picture bytes of an icon of the list; false with `why` for anything else.
    static bool decodeIcon(const std::string& icon, std::vector<uint8_t>& bytes, std::string& why);
    // The list file: the downloaded one when present, else the packaged one.
    static std::string listPath();

    static constexpr const char* kLayout = "UIFile/UIpromote.csb";
    static constexpr const char* kPackagedList = "Config/Promote_Data.json";

private:
    void onGetPressed(eng::ui::Widget* button, const std::string& name);
    void greyOut(eng::ui::Widget* button);
    // The gems a row pays, under the row's gem.
    void addGemCount(eng::ui::Widget* row, int gems);

    BaseNode* layout_ = nullptr;
    DialogFlight flight_;
};
