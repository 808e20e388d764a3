#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/treatment/T_NowPropStutas.h"

class UISelMakeup;
namespace eng {
class Event;
class Sprite;
class Touch;
namespace ui {
class ActionTimeline;
}
}  // namespace eng
struct T_PropBaseData;

// The treatment scene: the patient's face, the tool bar along the bottom, the eye problems
// of this visit and the end of the treatment.
class UIEyes : public BaseLayer {
public:
    enum Emotion { IDLE = 0, FEAR, CRY, SMILE, UNHAPPY, STRETCHING, RESTORING, KEPT_STRETCHED };

    static UIEyes* create(void* data) { return eng::createRef<UIEyes>(data); }
    // The tool-bar variant of the next scene instead of a random one; -1 for random.
    static void setNextVariant(int variant);
    // Starts decoding the scene's pictures for this patient (UIEyesPreload.cpp).
    static void preloadResources(const std::string& role);

    void backKeyPressed() override;
    void onCreate(void* data) override;
    void onDestroy() override {}
    void onTouchEvent(eng::Ref* sender, const std::string& name, TouchType type) override;
    void onNotify(unsigned, void*) override {}

    virtual void initLayer();
    virtual void initProp();
    virtual void initEyes();
    virtual eng::Node* getEyesNode();
    virtual void createPageButtonPromptAnimate();
    virtual void initEyeBallPos();
    virtual void createRoleNormalAnimate();
    virtual void createRoleFearAnimate();
    virtual void createRoleCryAnimate(bool play);
    virtual void createRoleUnhappyAnimate();
    virtual void createRoleSmileAnimate();
    virtual void stretchEyes();
    virtual void restoreEyes();
    virtual void createPropNoticePic(const std::string& path, bool show);
    virtual void onTouchProp(eng::Ref* sender, const std::string& name, TouchType type);
    virtual void onTouchPropBegan(eng::ui::Widget* icon);
    virtual void onTouchPropMove(eng::ui::Widget* icon);
    virtual void onTouchPropEnd(eng::ui::Widget* icon);
    virtual void playPropAnimate(int startFrame, int endFrame, bool loop, bool animateMove);
    virtual void onActionTimelineCallFunc();
    virtual void createResult();

    void checkGameOver();
    void preloadResultWhenNear();
    void photoCallBackFunc(bool takingPhoto);
    void setPropBarPos(int page);
    void hideCurPropsBar() { setPropBarPos(2); }
    void showCurPropsBar() { setPropBarPos(previousPage_ < 0 ? 0 : previousPage_); }
    void createTiShiJianTou(eng::Node* marker, bool show);
    // Some patients have help pictures of their own for a tool.
    static std::string helpPicturePath(const std::string& path, const std::string& role);
    eng::Vec2 getTargetWorldPos() const;
    void setPropToNowPropStutas(const std::string& name, bool done);
    bool getPropToNowPropStutas(const std::string& name) const;
    void createPropPromptAniate();
    void clearPropPromptAniate();
    void clearPropAnimate();
    void updateEyeBallMovePos(eng::Vec2 point);
    void resetEyeBallPos();
    void createCureEffect();
    void playCureEffectOn(eng::Node* node, int z, eng::Vec2 position, float width, float height);
    void shaJunCallBack(bool ok);

    // Problem handlers, one set per problem kind; the tables below map tool ids to them.
    void initGroupDisease(int id);
    void isShowPromptGroupDisease(int id, const std::string& name, bool show);
    void findTargetGroupDisease(int id);
    void animateStartGroupDisease(int id, const std::string& name);
    void animateEndGroupDisease(int id, const std::string& name);
    void clearPropAnimateGroupDisease(int id, const std::string& name);
    void initSingleDisease(int id);
    void isShowPromptSingleDisease(int id, const std::string& name, bool show);
    void findTargetSingleDisease(int id);
    void animateEndSingleDisease(int id, const std::string& name);
    void clearPropAnimateSingleDisease(int id, const std::string& name);

    // Seams for the dialogs and make-up steps that later screens provide.
    virtual void openCareChecklist(eng::ui::Widget* button);
    virtual void openSterilisationDialog();
    virtual void popupSubPropsBar(int mode);
    virtual void openMakeupPicker(const std::string& toolName);
    virtual void openEyeShadowPicker();
    virtual void openUnlockDialog(eng::ui::Widget* icon);
    virtual void openResultScreen();
    virtual void removeGlasses();
    virtual void resetGlasses();
    virtual void checkIsNeedChangeProps();
    virtual void showClockAnimate();

    // The vision test: a bar of trial lenses fitted in front of each eye under a chart.
    void popdownSubPropsBar();
    void onPopdownSubPropsBarOver();
    void resetOptometryBox();
    void updateOptometryTableView();
    void playOptometryAnimat();
    void onOptometryFitting();
    bool onSubBarTouchBegan(eng::Touch* touch, eng::Event* event);
    void onSubBarTouchMoved(eng::Touch* touch, eng::Event* event);
    void onSubBarTouchEnded(eng::Touch* touch, eng::Event* event);

    // Make-up pickers and what they put on the face.
    void createSelYanJingDialog(eng::Vec2 position);
    void createSelMeiTongDialog(eng::Vec2 position);
    void createSelYanYingDialog(eng::Vec2 position);
    void createSelJiaJieMaoDialog(eng::Vec2 position);
    void yanjingDialogCallBack(int index, int item);
    void meitongDialogCallBack(int index, int item);
    void jiajiemaoDialogCallBack(int index, int item);
    void yanyingDialogCallBack(int index, int item);

    // State, for the screen's owner and tests.
    int getEmotion() const { return emotion_; }
    bool isEyesStretched() const { return eyesStretched_; }
    bool isFearLocked() const { return fearLock_; }
    bool isResultShown() const { return resultShown_; }
    bool isPropTouchEnabled() const { return propTouchEnabled_; }
    int getCurrentPage() const { return currentPage_; }
    int getVariant() const { return variant_; }
    int getCurrentPropId() const { return currentPropId_; }
    eng::Node* getDraggedCopy() const { return dragged_; }
    eng::Node* getTarget() const { return target_; }
    const std::vector<T_NowPropStutas>& getNowPropStutas() const { return tools_; }
    eng::Node* getDiseaseNode(int id) const;
    eng::Node* getPropPanel() const { return propPanel_; }
    BaseNode* getRoleLayout() const { return roleLayout_; }
    eng::Node* getTiShiPanel() const { return tishiPanel_; }
    int getEyeShadowColour() const { return eyeShadowColour_; }
    int getEyeShadowStep() const { return eyeShadowStep_; }
    const std::vector<eng::RefPtr<eng::Sprite>>& getEyeShadowSprites() const { return shadowSprites_; }
    UISelMakeup* getOpenPicker() const;
    eng::Sprite* getGlasses() const { return glasses_.get(); }
    eng::Sprite* getColouredLens(int side) const { return (side ? lensRight_ : lensLeft_).get(); }
    eng::Sprite* getFalseLash(int side) const { return (side ? lashRight_ : lashLeft_).get(); }
    eng::Sprite* getSubBar() const { return subBar_.get(); }
    eng::Sprite* getVisionChart() const { return chart_.get(); }
    eng::Sprite* getFittedLens(int eye) const { return fittedLenses_[eye ? 1 : 0].get(); }
    const std::vector<eng::RefPtr<eng::Sprite>>& getTrialLenses() const { return trialLenses_; }
    int getRightLensIndex() const { return rightLens_; }
    int getCurrentLensIndex() const { return currentLens_; }
    int getEyesTested() const { return eyesTested_; }
    bool isVisionTestComplete() const { return visionTestComplete_; }
    bool isFitting() const { return fitting_; }
    void setEyeShadowColour(int colour) { eyeShadowColour_ = colour; }

private:
    using InitHandler = void (UIEyes::*)(int);
    using PromptHandler = void (UIEyes::*)(int, const std::string&, bool);
    using TargetHandler = void (UIEyes::*)(int);
    using StepHandler = void (UIEyes::*)(int, const std::string&);

    static int takeNextVariant();
    void resetState();
    void fillDiseaseHandlers();
    void initMenu();
    void initTiShiPanel();
    void onEmotionAnimatePlayDone();
    void onRoleBlinkAction();
    void setEyesClosed(bool closed);
    void stopBlink();
    void playEmotion(const char* animation, bool loop, int emotion);
    void onMenuButton(eng::ui::Widget* button, const std::string& name);
    void onPageButton(eng::ui::Widget* button, int page);
    eng::Node* iconScalePanel(eng::Node* icon) const;
    bool isLocked(eng::Node* icon) const;
    void createDraggedCopy(eng::ui::Widget* icon);
    void loadPropAnimation(const T_PropBaseData& record);
    void dropProp(const T_PropBaseData& record);
    void onArrivedAtTarget(const T_PropBaseData& record, int startFrame, int endFrame, bool loop);
    void onFlownBack(eng::Node* copy, const std::string& name, int id);
    void endDragWithoutIcon();
    bool isDone(const std::string& name) const { return getPropToNowPropStutas(name); }
    const T_PropBaseData* draggedRecord() const;
    eng::Node* nearestSpot(int id) const;
    eng::Node* spotPanel(int id) const;
    void forgetDiseaseNode(int id);
    void carrySpotToPlate(eng::Node* spot);
    void startGermPopUps();
    void startSpotFade(eng::Node* spot, bool cure);
    void playCureEffectAt(eng::Vec2 world);
    static bool isCuring(const eng::Node* spot);
    static bool isOpenSpot(const eng::Node* node);
    void moveSpotOntoEyes(eng::Node* spot);
    void spreadCureOverSpot(eng::Node* spot);
    void fadeSpotWithoutCure(eng::Node* spot);
    void leaveSpotForEyeShadow(eng::Node* spot);
    void pencilBrow(eng::Node* spot);
    void carryTargetToPlate();
    void endEyeShadowStroke();
    void openVisionTest();
    void addPupilSpots(eng::Node* diseaseNode);
    eng::Node* findInRole(const char* name) const;
    void showPicker(UISelMakeup* picker, void (UIEyes::*callback)(int, int));
    void afterMakeupChoice();
    void showFalseLashes(bool show);
    void paintEyeShadow();
    void placeTrialLenses();
    void onRightLens();
    void onWrongLens();
    eng::Vec2 lensDestination() const;
    eng::Vec2 eyesWorldPos() const;
    void logMissing(const char* layout, const char* name) const;

    std::map<int, InitHandler> initHandlers_;
    std::map<int, PromptHandler> promptHandlers_;
    std::map<int, TargetHandler> targetHandlers_;
    std::map<int, StepHandler> animateStartHandlers_;
    std::map<int, StepHandler> animateEndHandlers_;
    std::map<int, StepHandler> clearHandlers_;

    // Layouts.
    BaseNode* roleLayout_ = nullptr;
    eng::ui::ActionTimeline* roleTimeline_ = nullptr;  // owned by the action manager
    BaseNode* menuLayout_ = nullptr;
    float homeRestX_ = -1;  // where the home button stands when no photo is being taken; -1 until known
    BaseNode* propLayout_ = nullptr;
    eng::Node* tishiPanel_ = nullptr;
    int variant_ = 0;

    // Face.
    eng::Node* eyeballLeft_ = nullptr;
    eng::Node* eyeballRight_ = nullptr;
    eng::Vec2 eyeballLeftHome_;
    eng::Vec2 eyeballRightHome_;
    eng::Node* eyesBlink_ = nullptr;
    eng::Node* eyesOpen_ = nullptr;
    int emotion_ = IDLE;
    bool eyesStretched_ = false;
    bool fearLock_ = false;
    bool resultShown_ = false;
    bool resultPreloaded_ = false;
    bool lensesIn_ = false;

    // Tool bar and drag.
    eng::Node* propPanel_ = nullptr;
    int currentPage_ = -1;
    int previousPage_ = -1;
    bool propTouchEnabled_ = true;
    bool promptsSuppressed_ = false;
    eng::RefPtr<eng::ui::Widget> source_;
    eng::Node* dragged_ = nullptr;  // a child of this layer while it exists
    eng::Vec2 grabOffset_;
    eng::RefPtr<eng::Node> target_;
    std::vector<eng::RefPtr<eng::Node>> hitAreas_;
    int currentPropId_ = -1;
    bool flyingBack_ = false;
    BaseNode* propAnimation_ = nullptr;
    eng::ui::ActionTimeline* propTimeline_ = nullptr;
    eng::Node* helpPicture_ = nullptr;
    std::vector<T_NowPropStutas> tools_;

    // Problems.
    std::map<int, eng::RefPtr<BaseNode>> diseaseNodes_;
    eng::RefPtr<BaseNode> germNode_;
    int germId_ = -1;
    BaseNode* plateNode_ = nullptr;
    int eyeShadowColour_ = -1;
    int eyeShadowStep_ = 0;
    eng::RefPtr<eng::Node> otherShadowSpot_;
    std::vector<eng::RefPtr<eng::Sprite>> shadowSprites_;

    // Make-up.
    eng::WeakPtr<UISelMakeup> openPicker_;
    eng::RefPtr<eng::Sprite> glasses_;
    eng::Vec2 glassesRest_;
    eng::RefPtr<eng::Sprite> lensLeft_, lensRight_;
    eng::RefPtr<eng::Sprite> lashLeft_, lashRight_;

    // Vision test.
    eng::RefPtr<eng::Sprite> subBar_;
    std::vector<eng::RefPtr<eng::Sprite>> trialLenses_;
    eng::RefPtr<eng::Sprite> pickedLens_;
    eng::RefPtr<eng::Sprite> lensCopy_;
    eng::RefPtr<eng::Sprite> chart_;
    eng::RefPtr<eng::Sprite> fittedLenses_[2];
    eng::Vec2 lensOffset_;
    int rightLens_ = 1;
    int currentLens_ = -1;
    int eyesTested_ = 0;
    bool fitting_ = false;
    bool visionTestComplete_ = false;
};
