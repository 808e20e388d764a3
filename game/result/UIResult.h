#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/ImageView.h"
#include "game/frame/BaseLayer.h"

class BaseNode;

// The celebration over a finished patient: balloons, two cheering words, stickers placed on
// the picture, undo, a photo saved to the gallery, and the way on to the next patient.
class UIResult : public BaseLayer {
public:
    using PhotoCallback = std::function<void(bool show)>;
    static constexpr const char* kLayout = "UIFile/UIResult.csb";
    // Photos cycle through this many files, so they never pile up in the writable folder.
    static constexpr int kKeptPhotos = 10;

    static UIResult* create(void* data) { return eng::createRef<UIResult>(data); }
    // Starts decoding what the result shows and opens (the sticker board, the rate dialog);
    // the treatment asks for it while its last tool is in play (docs/preloading.md).
    static void preloadResources();

    void backKeyPressed() override;
    void onCreate(void* data) override;
    void onDestroy() override {}
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned id, void* data) override;

    void addCallBackFuncToPhoto(PhotoCallback callback) { photoCallback_ = std::move(callback); }
    void setSignIndex(int index) { signIndex_ = index; }

    void initLayer();
    void initBlackLayer();
    void createQiQiuAnimate();
    void createWordAnimate();
    void createToolsBarAnimate(bool show);
    void createRedoAnimate(bool show);
    void createCaptureAnimate();
    void afterCapture(bool succeeded, const std::string& path);

    int getSignIndex() const { return signIndex_; }
    size_t stickerCount() const { return stickers_.size(); }
    int photoCounter() const { return photoCounter_; }
    static std::string photoFileName(int counter);

private:
    void placeSticker(eng::ui::Widget* panel);
    void removeNewestSticker();
    void takePhoto();
    void openStickerBoard();
    void openRateInvitation();
    void pressButton(eng::ui::Widget* button, bool touchOff, std::function<void()> then);

    BaseNode* layout_ = nullptr;
    PhotoCallback photoCallback_;
    int signIndex_ = 0;
    int photoCounter_ = 0;
    std::vector<eng::RefPtr<eng::ui::ImageView>> stickers_;
};
