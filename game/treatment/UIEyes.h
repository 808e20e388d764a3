#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/frame/BaseLayer.h"
#include "game/frame/BaseNode.h"
#include "game/makeup/MakeupPickerTable.h"
#include "game/treatment/EyeProblems.h"
#include "game/treatment/EyesFace.h"
#include "game/treatment/MakeupStation.h"
#include "game/treatment/T_NowPropStutas.h"
#include "game/treatment/ToolBar.h"
#include "game/treatment/VisionTest.h"

class UISelMakeup;

// The treatment scene: the patient's face, the tool bar along the bottom, the eye problems
// of this visit, the make-up station, the vision test and the end of the treatment. The scene
// owns the layouts and the dialogs; each part keeps its own state and reaches the others
// through the scene.
class UIEyes : public BaseLayer {
public:
    using enum EyesFace::Emotion;

    // The data argument goes unused by onCreate(); the patient comes from EyesData and must be
    // chosen there beforehand.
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

    EyesFace& face() { return face_; }
    ToolBar& toolBar() { return toolBar_; }
    EyeProblems& problems() { return problems_; }
    MakeupStation& makeup() { return makeup_; }
    VisionTest& visionTest() { return visionTest_; }

    // What the parts share of the patient layout.
    eng::Node* findInRole(const char* name) const;
    eng::Node* getEyesNode() const { return findInRole("role_eyes"); }
    eng::Vec2 eyesWorldPos() const;
    BaseNode* getRoleLayout() const { return roleLayout_; }
    void logMissing(const char* layout, const char* name) const;

    // The end of the visit: the result once every tool is done, prompts for the next otherwise.
    void checkGameOver();
    void createResult();
    bool isResultShown() const { return resultShown_; }
    void photoCallBackFunc(bool takingPhoto);
    // The five-second clock of a tool held on the eyes for a while (UIEyesClock.cpp).
    void showClockAnimate();

    // Dialogs the scene opens over itself.
    void openCareChecklist(eng::ui::Widget* button);
    void openUnlockDialog(eng::ui::Widget* icon);
    void openSterilisationDialog();
    void shaJunCallBack(bool ok) { problems_.sterilised(ok); }

    // The parts' operations that tests, scripts and benchmarks call on the scene.
    static std::string helpPicturePath(const std::string& path, const std::string& role) {
        return ToolBar::helpPicturePath(path, role);
    }
    void setPropBarPos(int page) { toolBar_.showPage(page); }
    void setPropToNowPropStutas(const std::string& name, bool done) { toolBar_.setDone(name, done); }
    bool getPropToNowPropStutas(const std::string& name) const { return toolBar_.isDone(name); }
    const std::vector<T_NowPropStutas>& getNowPropStutas() const { return toolBar_.tools(); }
    eng::Vec2 getTargetWorldPos() const { return toolBar_.targetWorldPos(); }
    void openMakeupPicker(const std::string& toolName) { makeup_.openPickerFor(toolName); }
    void openEyeShadowPicker() { makeup_.openEyeShadowPicker(); }
    void createSelYanJingDialog(eng::Vec2) { makeup_.openPicker(PICKER_YANJING); }
    void createSelMeiTongDialog(eng::Vec2) { makeup_.openPicker(PICKER_MEITONG); }
    void createSelYanYingDialog(eng::Vec2) { makeup_.openPicker(PICKER_YANYING); }
    void createSelJiaJieMaoDialog(eng::Vec2) { makeup_.openPicker(PICKER_JIAJIEMAO); }

    // State, for tests.
    int getEmotion() const { return face_.emotion(); }
    bool isEyesStretched() const { return face_.isStretched(); }
    bool isFearLocked() const { return face_.isFearLocked(); }
    bool isPropTouchEnabled() const { return toolBar_.isTouchEnabled(); }
    int getCurrentPage() const { return toolBar_.page(); }
    eng::Node* getDraggedCopy() const { return toolBar_.heldCopy(); }
    eng::Node* getTarget() const { return toolBar_.target(); }
    eng::Node* getPropPanel() const { return toolBar_.panel(); }
    eng::Node* getTiShiPanel() const { return toolBar_.hintPanel(); }
    eng::Node* getDiseaseNode(int id) const { return problems_.node(id); }
    int getEyeShadowColour() const { return makeup_.eyeShadowColour(); }
    int getEyeShadowStep() const { return makeup_.eyeShadowStep(); }
    const std::vector<eng::RefPtr<eng::Sprite>>& getEyeShadowSprites() const { return makeup_.eyeShadows(); }
    UISelMakeup* getOpenPicker() const { return makeup_.openPicker(); }
    eng::Sprite* getGlasses() const { return makeup_.glasses(); }
    eng::Sprite* getColouredLens(int side) const { return makeup_.colouredLens(side); }
    eng::Sprite* getFalseLash(int side) const { return makeup_.falseLash(side); }
    eng::Sprite* getSubBar() const { return visionTest_.lensBar(); }
    eng::Sprite* getVisionChart() const { return visionTest_.chart(); }
    eng::Sprite* getFittedLens(int eye) const { return visionTest_.fittedLens(eye); }
    const std::vector<eng::RefPtr<eng::Sprite>>& getTrialLenses() const { return visionTest_.trialLenses(); }
    int getRightLensIndex() const { return visionTest_.rightLens(); }
    int getEyesTested() const { return visionTest_.eyesTested(); }
    bool isVisionTestComplete() const { return visionTest_.isComplete(); }
    bool isFitting() const { return visionTest_.isFitting(); }

private:
    static int takeNextVariant();
    void initLayer();
    void initMenu();
    void onMenuButton(eng::ui::Widget* button, const std::string& name);
    void preloadResultWhenNear();
    void openResultScreen();

    BaseNode* roleLayout_ = nullptr;
    BaseNode* menuLayout_ = nullptr;
    float homeRestX_ = -1;  // where the home button stands when no photo is being taken; -1 until known
    bool resultShown_ = false;
    bool resultPreloaded_ = false;

    EyesFace face_{this};
    ToolBar toolBar_{this};
    EyeProblems problems_{this};
    MakeupStation makeup_{this};
    VisionTest visionTest_{this};
};
