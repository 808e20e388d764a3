#include "bench/playthrough/OnScreen.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/arcade/miniBaseGame.h"
#include "game/arcade/miniPanelLayer.h"
#include "game/frame/BaseLayer.h"
#include "game/kit/ZenoAdsFullScreenView.h"
#include "game/kit/ZenoAdsView.h"
#include "game/kit/ZenoQuitRecommend.h"
#include "game/kit/ZenoRecommendView.h"

namespace playthrough {
namespace {

// The kinds of node a player would call a screen, a dialog, a picker or a game.
bool isOpenable(eng::Node* node) {
    return dynamic_cast<BaseLayer*>(node) || dynamic_cast<miniPanelLayer*>(node) ||
           dynamic_cast<miniBaseGame*>(node) || dynamic_cast<ZenoQuitRecommend*>(node) ||
           dynamic_cast<ZenoRecommendView*>(node) || dynamic_cast<ZenoAdsFullScreenView*>(node) ||
           dynamic_cast<ZenoAdsView*>(node);
}

std::string className(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

// A hidden node hides what it holds, so its subtree is not looked at.
void collect(eng::Node* node, std::string& out) {
    if (!node || !node->isVisible()) return;
    if (isOpenable(node)) out += (out.empty() ? "" : " + ") + className(node);
    for (eng::Node* child : node->getChildren()) collect(child, out);
}

}  // namespace

std::string onScreen() {
    std::string out;
    collect(eng::Director::getInstance()->getRunningScene(), out);
    return out.empty() ? "(nothing)" : out;
}

}  // namespace playthrough
