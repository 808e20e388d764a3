/*
 * Builds the free-gems dialog from its layout and a JSON list of apps, and pays a reward for a
 * listed app that is installed. Creation loads the layout, sets the starting look for the fly-in
 * and clones a template row for each usable entry. A row's button carries the app's name and
 * package in its node name and the gems in its tag, so a press needs nothing but the button.
 * onTouchEvent() hands that press to onGetPressed(), which opens the store page or pays; the
 * stored flag greys the button when the dialog is built again.
 */
#include "game/kit/UIPromote.h"

#include <cstdio>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Inflate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextAtlas.h"
#include "game/frame/BaseNode.h"
#include "game/frame/HostCalls.h"
#include "game/frame/UIReward.h"
#include "game/kit/KitPictureLoader.h"
#include "game/kit/ZenoStrUtils.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/ToolHelper.h"
#include "game/services/TRMusicPlay.h"
#include "game/services/TRUserData.h"

namespace {
ENG_ASSET_FILES(kPromoteFiles, UIPromote::kLayout, UIPromote::kPackagedList, "ImgRes/Promote.plist", UIReward::kAtlas);
ENG_ASSET_NODES(kPromoteNodes, UIPromote::kLayout, "Panel_Parent", "Sprite_Kuang", "Sprite_Title", "List_View",
                "Panel_Item", "Panel_Icon", "Img_Word", "Button_Get", "Button_Close");
// frameFor() puts these names together at run time, so a search for the full name finds them only
// here. A new pattern or language suffix needs its names added.
ENG_ASSET_FRAMES(kPromoteFrames, "ImgRes/Promote.plist", "free_bt_en.png", "free_bt_cn.png", "free_earn_en.png",
                 "free_earn_cn.png", "free_get_en.png", "free_get_cn.png", "free_install_en.png", "free_install_cn.png");

// Where the reward goes in a row (under the gem of the row's art), and the digits' cells.
constexpr float kGemCountX = 189, kGemCountY = 66;
constexpr int kGemGlyphWidth = 47, kGemGlyphHeight = 61;

std::string suffix() { return LocaLanguage::getInstance()->getLanguageType() == "Chinese" ? "cn" : "en"; }

// The pattern must hold exactly one %s: "free_bt_%s.png" gives "free_bt_cn.png" in Chinese and
// "free_bt_en.png" in any other language. A result over 63 characters is cut.
std::string frameFor(const char* pattern) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, suffix().c_str());
    return buf;
}

// A missing or non-string member reads as empty. The value must be a JSON object, since FindMember
// requires one.
std::string member(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}
// Only a JSON integer counts; "5" in quotes or 5.0 reads as 0, which shows no gem count.
int intMember(const rapidjson::Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it != v.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

void addIconTexture(const std::string& icon, const std::string& key) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!UIPromote::decodeIcon(icon, bytes, why)) {
        eng::log("icon of %s refused: %s", key.c_str(), why.c_str());
        return;
    }
    eng::TextureCache::getInstance()->addImage(bytes.data(), bytes.size(), key);
}

HostCalls* app() { return HostCalls::getInstance(); }
}  // namespace

// The icon travels as Base64 of a zlib stream of picture bytes; hostile data is refused.
bool UIPromote::decodeIcon(const std::string& icon, std::vector<uint8_t>& bytes, std::string& why) {
    std::vector<uint8_t> packed;
    // The limit on the unpacked size stops a small stream from growing into a huge buffer.
    if (!eng::base64::decode(icon, packed) || !eng::zlib::inflate(packed.data(), packed.size(), bytes, KitPictureLoader::kMaxBytes)) {
        why = "not Base64 of a zlib stream";
        return false;
    }
    return KitPictureLoader::checkBytes(bytes, why);
}

// An empty name is refused because the name is the key of the paid flag. A negative amount is
// passed on as 0, so a list entry can't take gold away.
bool UIPromote::payInstallReward(const std::string& nameEn, int gems) {
    // The reward flag and the gems go in one write: paid once, never lost half-way.
    return !nameEn.empty() && TRUserData::changePlayerGold(gems > 0 ? gems : 0, nameEn, TRUserData::UnlockKey::Bool,
                                                              "free gems");
}

std::string UIPromote::listPath() {
    auto* files = eng::FileUtils::getInstance();
    std::string downloaded = files->getWritablePath() + "download" + "/" + "Promote_Data.json";
    return files->isFileExist(downloaded) ? downloaded : kPackagedList;
}

void UIPromote::onCreate(void*) { initLayer(); }

void UIPromote::initLayer() {
    layout_ = LoadUIFile(kLayout);
    // layout_ stays null on failure, which createInAnimate() allows for when it looks up the
    // frame.
    if (!layout_) return;
    addChild(layout_);
    if (eng::Node* parent = layout_->findWithByName("Panel_Parent")) {
        // With cascading off, the zero opacity applies to the panel alone and not to the nodes
        // inside it.
        parent->setCascadeOpacityEnabled(false);
        parent->setOpacity(0);
    }
    if (eng::Node* frame = layout_->findWithByName("Sprite_Kuang")) frame->setScale(0);
    if (auto* title = layout_->findWithByName<eng::Sprite>("Sprite_Title")) title->setSpriteFrame(frameFor("free_bt_%s.png"));
    initItem();
}

void UIPromote::initItem() {
    rapidjson::Document doc;
    auto* list = layout_->findWithByName<eng::ui::ListView>("List_View");
    auto* item = layout_->findWithByName<eng::ui::Widget>("Panel_Item");
    if (!list || !item) return;
    // An unreadable list gives a dialog without rows; the template below is still removed.
    if (ToolHelper::readJsonFile(listPath(), doc) && doc.IsArray()) {
        for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
            const rapidjson::Value& e = doc[i];
            if (!e.IsObject()) continue;
            std::string name = member(e, "Name_EN"), android = member(e, "Android");
            // Without an Android package an entry can be neither opened in the store nor found
            // installed, so it gets no row.
            if (name == "Quillmoor" || android.empty() || android == "null") continue;
            eng::ui::Widget* row = item->clone();
            char rowName[32];
            // The number is the place in the list, not in the dialog: if entry 1 is skipped, the
            // rows are Prite_Item_0 and Prite_Item_2.
            std::snprintf(rowName, sizeof rowName, "Prite_Item_%u", i);
            row->setName(rowName);
            row->setVisible(true);
            list->pushBackCustomItem(row);

            std::string icon = member(e, "Icon");
            // Must come before the lookup below, which finds the texture under the app's name. If
            // there is none, the row gets an empty sprite.
            if (!icon.empty()) addIconTexture(icon, name);
            if (eng::Node* slot = eng::ui::Helper::seekNodeByName(row, "Panel_Icon")) {
                eng::Texture2D* texture = eng::TextureCache::getInstance()->getTextureForKey(name);
                eng::Sprite* sprite = texture ? eng::Sprite::createWithTexture(texture) : eng::Sprite::create();
                sprite->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
                slot->addChild(sprite);
            }
            if (auto* word = dynamic_cast<eng::ui::ImageView*>(eng::ui::Helper::seekNodeByName(row, "Img_Word")))
                word->loadTexture(frameFor("free_earn_%s.png"), eng::ui::Widget::TextureResType::PLIST);
            auto* get = dynamic_cast<eng::ui::Button*>(eng::ui::Helper::seekNodeByName(row, "Button_Get"));
            if (!get) continue;
            // onGetPressed() splits this by position: "Button_Get|Puzzle|org.example.puzzle|"
            // gives the name as piece 1 and the package as piece 2. The rename comes after the
            // lookup by the plain name.
            get->setName(get->getName() + "|" + name + "|" + android + "|" + member(e, "WinPhone"));
            get->setTag(intMember(e, "GemNumber"));
            addGemCount(row, get->getTag());
            bool installed = app() && app()->isInstallApp(android);
            // The art shows the install state at the time the dialog is built; a press asks again.
            get->loadTextureNormal(frameFor(installed ? "free_get_%s.png" : "free_install_%s.png"),
                                   eng::ui::Widget::TextureResType::PLIST);
            if (TRUserData::getAppInstallStutas(name, false)) greyOut(get);
        }
    }
    // The template may go only after the loop, since each row is cloned from it.
    list->removeChild(item);
    list->refreshView();
}

// '/' is the character just before '0', so with '/' as first character the atlas has the plus sign
// in cell 0 and the digits in cells 1 to 10; "/25" shows as +25.
void UIPromote::addGemCount(eng::ui::Widget* row, int gems) {
    if (gems <= 0) return;
    // The reward under the row's gem, in the gem pop-up's digits ('/' is their plus sign).
    auto* number = eng::ui::TextAtlas::create("/" + std::to_string(gems), UIReward::kAtlas, kGemGlyphWidth,
                                              kGemGlyphHeight, '/');
    if (!number) return;
    number->setName("Gem_Count");
    number->setScale(0.55f);
    number->setPosition({kGemCountX, kGemCountY});
    row->addChild(number, 2);
}

void UIPromote::greyOut(eng::ui::Widget* button) {
    button->setTouchEnabled(false);
    button->setOpacity(180);
    button->setColor({125, 125, 125});
}

void UIPromote::createInAnimate(eng::Vec2 start) {
    eng::Node* frame = layout_ ? layout_->findWithByName("Sprite_Kuang") : nullptr;
    // (W/2, 120) is a window point measured from the top: the frame hangs from it by its top.
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // Positions count from the bottom, so 120 from the top of an 800 high window is y 680.
    flight_.flyIn(layout_, start, eng::Vec2{win.width / 2, win.height - 120});
    if (!frame || !frame->getParent()) return;
    if (app()) app()->showTriangleRecommendLayer(this, 999);
}

void UIPromote::createOutAnimate() { flight_.close(this, layout_); }

void UIPromote::backKeyPressed() { createOutAnimate(); }

void UIPromote::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    // Once the dialog is closing, a late tap can neither pay nor start the closing again.
    if (type != TouchType::ENDED || flight_.isClosing()) return;
    if (name == "Button_Close") {
        backKeyPressed();
        return;
    }
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    // Compared by prefix, because initItem() appended the app's data to the name.
    if (button && name.rfind("Button_Get", 0) == 0) onGetPressed(button, name);
}

void UIPromote::onGetPressed(eng::ui::Widget* button, const std::string& name) {
    std::vector<std::string> pieces;
    ZenoStrUtils::split(name, pieces, "|");
    if (pieces.size() < 3) return;
    const std::string& appName = pieces[1];
    const std::string& package = pieces[2];
    // Without a host the app counts as not installed, so nothing is paid.
    if (!(app() && app()->isInstallApp(package))) {
        if (app()) app()->openAppToStore("market://details?id=" + package);
        return;
    }
    // Greyed before paying, so the button takes no second press; it stays grey when the reward
    // turns out to be paid already.
    greyOut(button);
    if (!payInstallReward(appName, button->getTag())) return;
    TRMusicPlay::playGemSound();
    // The payment is done by now, so a pop-up that can't be created costs the player only the
    // show.
    if (UIReward* reward = UIReward::create(nullptr)) {
        // The pop-up becomes a child of this layer, so the button's world position is converted to
        // the layer's space.
        reward->showPaid(button->getTag(), convertToNodeSpace(button->getWorldPosition()));
        addChild(reward, 10);
    }
    eng::logInfo("free gems: %d for %s", button->getTag(), appName.c_str());
}
