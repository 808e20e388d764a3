/*
 * Shows the tools of a treatment as a two-column checklist in a dialog. Creation loads the layout
 * and shrinks its frame to nothing; initData then clones one row for each pair of tools and one
 * entry for each tool, and createInAnimate starts the flight from a given point. initData is meant
 * to be called once, since it removes the entry template it clones from. The back key and both
 * buttons leave through CreateOutAnimate, which leaves the closing to flight_.
 */
#include "game/treatment/UIHuli.h"

#include "engine/action/Actions.h"
#include "engine/base/AssetContract.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/TextBMFont.h"
#include "game/frame/HostCalls.h"
#include "game/services/LocaLanguage.h"
#include "game/services/PlumeHelper.h"
#include "game/services/TRMusicPlay.h"

namespace {
constexpr const char* kSheet = "ImgRes/Huli.plist";
constexpr float kEntryDelay = 0.5f;
constexpr float kEntryStep = 0.1f;
constexpr int kPromotionZ = 999;

ENG_ASSET_FILES(kHuliFiles, UIHuli::kLayout, kSheet, "ImgRes/Dialog.plist", "Sound/btn_click.wav");
ENG_ASSET_NODES(kHuliNodes, UIHuli::kLayout, "Panel_Parent", "Sprite_Kuang", "List_View", "Panel_Item_Bar", "RowLine",
                "Panel_Item", "Img_Icon", "CheckBox", "Button_Close", "Button_OK", "Text_Title");
ENG_ASSET_FRAMES(kHuliFrames, kSheet, "huli_qdg.png", "huli_fb.png", "huli_sdt.png", "huli_jmg.png", "huli_yj.png",
                 "huli_bd.png", "huli_sj.png", "huli_xyy.png", "huli_nz.png", "huli_pgj.png", "huli_fdj.png",
                 "huli_mt.png", "huli_mq.png", "huli_yanying.png", "huli_yg.png", "huli_pw.png", "huli_jjm.png",
                 "huli_yt.png", "huli_mb.png", "huli_yys.png", "huli_jdq.png", "huli_xdq.png", "huli_zhijin.png");

// Takes the first match of the search. A null node or no match gives null, which callers can pass
// straight into a dynamic_cast.
eng::Node* childNamed(eng::Node* node, const char* name) {
    if (!node) return nullptr;
    std::vector<eng::Node*> found;
    BaseNode::searchAllChidren(found, node, name);
    return found.empty() ? nullptr : found.front();
}
}  // namespace

// "dj_qdg" becomes "huli_qdg.png". The first three characters are dropped without a look at what
// they are; a name of three or fewer is kept whole.
std::string UIHuli::pictureName(const std::string& toolName) {
    return "huli_" + (toolName.size() > 3 ? toolName.substr(3) : toolName) + ".png";
}

void UIHuli::onCreate(void*) {
    flight_.reopen();
    initLayer();
    if (!layout_) return;
    if (eng::Node* dim = layout_->findWithByName("Panel_Parent")) {
        // With the cascade off, opacity 0 hides only the panel itself and leaves its children
        // visible.
        dim->setCascadeOpacityEnabled(false);
        dim->setOpacity(0);
    }
    // Scale 0 keeps the frame out of sight until the flight in begins.
    if (eng::Node* frame = layout_->findWithByName("Sprite_Kuang")) frame->setScale(0);
    if (auto* title = layout_->findWithByName<eng::ui::TextBMFont>("Text_Title"))
        title->setString(LocaLanguage::getInstance()->getLocaText("Huli_Title"));
}

void UIHuli::initLayer() {
    layout_ = LoadUIFile(kLayout, true);
    if (layout_) addChild(layout_);
}

void UIHuli::onDestroy() {
    PlumeHelper::removeOnePlistFile("Huli");
    PlumeHelper::removeOnePlistFile("Dialog");
}

void UIHuli::initData(std::vector<T_NowPropStutas> tools) {
    if (!layout_) return;
    auto* list = layout_->findWithByName<eng::ui::ListView>("List_View");
    eng::Node* rowTemplate = layout_->findWithByName("Panel_Item_Bar");
    eng::Node* entryTemplate = layout_->findWithByName("Panel_Item");
    // Tested before the first clone, so a layout that lacks a part leaves the list untouched.
    if (!list || !rowTemplate || !entryTemplate) {
        eng::log("UIHuli: the checklist layout lacks its list or templates");
        return;
    }
    eng::Node* row = nullptr;
    for (size_t i = 0; i < tools.size(); ++i) {
        // An even index opens a new row and the odd one after it shares that row: nine tools make
        // five rows, the last with one entry.
        if (i % 2 == 0) {
            auto* clone = dynamic_cast<eng::ui::Widget*>(eng::ui::cloneNode(rowTemplate));
            if (!clone) return;
            clone->setVisible(true);
            // The first two rows keep their rule; later rows run on without one.
            if (eng::Node* line = childNamed(clone, "RowLine"); line && i > 3) line->setVisible(false);
            list->pushBackCustomItem(clone);
            row = clone;
        }
        addEntry(row, static_cast<int>(i), tools[i], entryTemplate);
    }
    // Left in place, the template would stand in the dialog as an entry without a tool.
    entryTemplate->removeFromParent();
    fitRowsInView(list);
}

// The list shows four rows; a longer one (up to nine tools) would need a scroll that nothing
// hints at. It is zoomed out instead until every row is in view, centred where it stood.
void UIHuli::fitRowsInView(eng::ui::ListView* list) {
    eng::Size shown = list->getContentSize();
    float needed = list->getInnerContainer()->getContentSize().height;
    if (needed <= shown.height || needed <= 0) return;
    float zoom = shown.height / needed;
    // The list first grows to its full height and is then scaled: 400 shown and 500 needed give a
    // zoom of 0.8, and 500 times 0.8 fills the same 400 on screen.
    list->setContentSize({shown.width, needed});
    list->setScale(zoom);
    eng::Vec2 anchor = list->getAnchorPoint();
    // Scaling shrinks the width towards the anchor. With anchor x 0, width 600 and zoom 0.8 the
    // list is 480 wide, and the shift of 60 leaves equal margins; with anchor 0.5 the shift is 0.
    // The height on screen is unchanged, so y needs no shift.
    list->setPosition(list->getPosition() + eng::Vec2{(0.5f - anchor.x) * shown.width * (1 - zoom), 0});
}

// The row must not be null; initData sees to that, because index 0 always creates one.
void UIHuli::addEntry(eng::Node* row, int index, const T_NowPropStutas& tool, eng::Node* templ) {
    eng::Node* entry = eng::ui::cloneNode(templ);
    if (!entry) return;
    eng::Size rowSize = row->getContentSize();
    entry->setVisible(true);
    // Centres the entry in its half of the row: at a width of 600, even indexes stand at 150 and
    // odd ones at 450.
    entry->setPosition((static_cast<float>(index % 2) * 0.5f + 0.25f) * rowSize.width, rowSize.height * 0.5f);
    entry->setScale(0);
    row->addChild(entry);
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(childNamed(entry, "Img_Icon"))) {
        std::string picture = pictureName(tool.name);
        // Without a frame in the cache the icon keeps the template's picture. With one, it takes
        // the frame's own size, so it is not stretched to the template's.
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) {
            icon->loadTexture(picture, eng::ui::Widget::TextureResType::PLIST);
            icon->setContentSize(frame->getOriginalSize());
        }
    }
    if (auto* box = dynamic_cast<eng::ui::CheckBox*>(childNamed(entry, "CheckBox"))) box->setSelected(tool.done);
    // The entries appear one after another: the first after 0.5 s, the ninth after 1.3 s.
    float delay = kEntryDelay + kEntryStep * static_cast<float>(index);
    entry->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::ScaleTo::create(0.1f, 1.0f),
         eng::Spawn::create({PlumeHelper::createReboundAnimate(),
                             eng::CallFunc::create([] { TRMusicPlay::playButtonClickSound(); })})}));
}

void UIHuli::createInAnimate(eng::Vec2 origin) {
    eng::Node* frame = layout_ ? layout_->findWithByName("Sprite_Kuang") : nullptr;
    flight_.flyIn(layout_, origin);
    if (!frame || !frame->getParent()) return;
    if (HostCalls* app = HostCalls::getInstance()) app->showTriangleRecommendLayer(this, kPromotionZ);
}

void UIHuli::CreateOutAnimate() { flight_.close(this, layout_); }

void UIHuli::backKeyPressed() { CreateOutAnimate(); }

void UIHuli::onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (name == "Button_Close") {
        TRMusicPlay::playButtonClickSound();
        backKeyPressed();
    } else if (name == "Button_OK") {
        TRMusicPlay::playButtonClickSound();
        auto* button = dynamic_cast<eng::ui::Widget*>(sender);
        if (!button) return;
        button->setTouchEnabled(false);
        // The back key can close the dialog while the press still plays, so the callback holds it
        // weakly and does nothing once it is gone.
        eng::WeakPtr<UIHuli> self(this);
        PlumeHelper::pressButton(button, [self] {
            if (UIHuli* dialog = self.get()) dialog->backKeyPressed();
        });
    }
}
