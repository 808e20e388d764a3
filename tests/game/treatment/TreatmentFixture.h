/*
 * Base for treatment scene cases that run on small hand-written layouts instead of the built
 * patients. SetUp writes the JSON files into a folder of the test's own, puts that folder on the
 * search path, resets the shared data and starts the scene; a case then calls openEyes and works
 * through touches and keys. The private builders put the JSON together as text, and writeFixture
 * decides which tools and problems exist. Coordinates in the layouts are chosen to fit each other,
 * so moving one node can make a tool miss its target.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/GameFixture.h"
#include "game/frame/BaseNode.h"
#include "game/services/TRUserData.h"
#include "game/treatment/EyesData.h"
#include "game/treatment/UIEyes.h"

// A small patient ("Role1Girl") with its own layouts, written to a folder searched before the
// built resources: a bar of five tools over three problems, so that each case reads alone.
//   page 0: dj_qdg (three pimples), dj_sdt (torch), dj_mq (two green spots, eyes held open),
//           dj_pw (spray, no animation file)
//   page 1: dj_mb (brow pencil: a stroke on each brow)
// Variant 1 holds dj_qdg, a locked dj_jdq, dj_bd (two bruises) and dj_fdj (three germs).
// "Role2Primitive" has the same face with dj_zhijin (two tears) and dj_bd.
class TreatmentFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        root_ = std::filesystem::path(dataPath("fixture-res"));
        // The files have to be on disk before anything loads a layout, so they are written before
        // the search path is set and the scene started.
        writeFixture();
        eng::FileUtils::getInstance()->addSearchPath(root_.string() + "/", true);
        TRUserData::initUserData();
        // EyesData is shared by all cases in the process. Dropping the old instance first keeps an
        // earlier case's progress out of this one.
        EyesData::reset();
        EyesData::getInstance()->setRoleResPath(0);
        eng::Director::getInstance()->runWithScene(GameManager::scene());
    }
    void TearDown() override {
        // The chosen variant is static and would outlive the fixture, so it is put back before the
        // base tears down.
        UIEyes::setNextVariant(-1);
        EyesData::reset();
        GameFixture::TearDown();
    }

    // Gives null if another screen is current. No frame is run here, so a case that needs the
    // scene settled has to wait itself.
    UIEyes* openEyes(int variant = 0) {
        UIEyes::setNextVariant(variant);
        GameManager::getInstance()->execute(EXECUTE_EYES);
        return dynamic_cast<UIEyes*>(GameManager::getInstance()->getCurrentScreen());
    }
    // Searches the whole tree below the game manager and returns the first match, or null. Names
    // such as Panel_Parent and obj_tishi occur several times in these layouts, so this suits
    // unique names.
    eng::Node* find(const char* name) {
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, GameManager::getInstance(), name);
        return found.empty() ? nullptr : found.front();
    }
    // Works from the content size and not from the node's position, so the result does not depend
    // on the anchor.
    static eng::Vec2 centre(eng::Node* n) {
        return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
    }
    void touch(eng::EventTouch::Phase phase, eng::Vec2 p, int finger = 0) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, finger, p);
    }
    void tap(eng::Node* n) {
        touch(eng::EventTouch::Phase::BEGAN, centre(n));
        touch(eng::EventTouch::Phase::ENDED, centre(n));
    }
    // Press on the icon, move toward the point in a few steps, release there.
    void dragTo(const char* icon, eng::Vec2 to, int steps = 8) {
        eng::Vec2 from = centre(find(icon));
        touch(eng::EventTouch::Phase::BEGAN, from);
        for (int i = 1; i <= steps; ++i) {
            // The cast is needed: as integers, 3 / 8 would be 0 and the finger would stay at the
            // icon until the last step. With it, the third of 8 moves is at 0.375 of the way.
            touch(eng::EventTouch::Phase::MOVED, from + (to - from) * (static_cast<float>(i) / steps));
            wait(1.0f / 60.0f);
        }
        touch(eng::EventTouch::Phase::ENDED, to);
    }
    void pressBack() {
        auto* d = eng::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(eng::KeyCode::KEY_BACK, true);
        d->dispatchKey(eng::KeyCode::KEY_BACK, false);
    }
    int countLogged(const std::string& text) const {
        int n = 0;
        // Adds 1 for each line that contains the text, so a line that has it twice still counts
        // once.
        for (const auto& line : logLines) n += line.find(text) != std::string::npos;
        return n;
    }
    // Creates the folders first, as a stream does not make them. The temporary stream closes at
    // the end of its statement, so the file is complete on return. An existing file is replaced,
    // which lets a case swap a layout before it is loaded.
    void write(const std::string& relative, const std::string& text) {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    static std::string icon(const char* name, int x, bool locked = false) {
        // The lock text brings its own leading comma, so it can be appended straight after the
        // "A_" node as its sibling inside Panel_Scale.
        std::string lock = locked ? R"(,{"type":"Panel","name":"Panel_Lock","size":[40,40]})" : "";
        return std::string(R"({"type":"Panel","name":")") + name + R"(","position":[)" + std::to_string(x) +
               R"(,50],"size":[100,100],"anchor":[0.5,0.5],"touchEnabled":true,"children":[)" +
               R"({"type":"Panel","name":"Panel_Scale","position":[50,50],"size":[100,100],"anchor":[0.5,0.5],"scale":0.8,"children":[)" +
               R"({"type":"Node","name":"A_)" + name + R"(","position":[50,50]})" + lock + "]}]}";
    }
    // The panel is 1280 wide, two pages of 640. An icon at x 720 is therefore on page 1, at 80
    // from that page's left edge.
    static std::string bar(const std::string& icons) {
        return R"({"type":"Node","name":"Bar","children":[{"type":"Panel","name":"Panel_Parent","size":[1280,100],"anchor":[0,0],"children":[)" +
               icons + "]}]}";
    }
    static std::string spots(const char* prefix, std::initializer_list<std::pair<int, int>> at) {
        std::string out = R"({"type":"Node","name":"Disease","children":[{"type":"Panel","name":"Panel_Parent","anchor":[0,0],"size":[1,1],"children":[)";
        int i = 0;
        for (auto [x, y] : at) {
            // The comma depends on i before it is raised and the name on i afterwards, so
            // numbering starts at 1: two points with prefix "lvse_" give lvse_1 and lvse_2.
            if (i) out += ",";
            out += std::string(R"({"type":"ImageView","name":")") + prefix + std::to_string(++i) + R"(","size":[60,60],"position":[)" +
                   std::to_string(x) + "," + std::to_string(y) +
                   R"(],"children":[{"type":"ImageView","name":"obj_tishi","position":[30,60]}]})";
        }
        return out + "]}]}";
    }
    static std::string animation(const char* name, bool clock = false) {
        std::string events = clock ? R"(,"events":[{"frame":10,"name":"clock"}])" : "";
        return std::string(R"({"type":"Node","name":"Animate_)") + name + R"(","children":[{"type":"Node","name":"Tip"}],)" +
               R"("timeline":{"duration":30,"animations":[{"name":"use","start":0,"end":30}])" + events +
               R"(,"tracks":[{"node":"Tip","property":"rotation","keys":[{"frame":0,"value":0},{"frame":30,"value":20}]}]}})";
    }
    void writeFixture() {
        // The eyes sit at role_eyes plus 100 or 300, which is (220,700) and (420,700), 100 to each
        // side of Panel_Eyes_Hit at (320,700). The timeline has eight clips of 20 frames, and its
        // one track keeps the scale at 1, so playing a clip moves nothing.
        const std::string patient = R"({"type":"Node","name":"UIRole1Girl","designSize":[640,1136],"children":[
          {"type":"Node","name":"role_eyes","position":[120,600],"size":[400,200],"children":[
            {"type":"Node","name":"role_eyes_open","children":[
              {"type":"Node","name":"eyeball_left","position":[100,100]},
              {"type":"Node","name":"eyeball_right","position":[300,100]},
              {"type":"Node","name":"eye_big_left","position":[100,100]},
              {"type":"Node","name":"eye_big_right","position":[300,100]}]},
            {"type":"Node","name":"Eyes_Blink","visible":false}]},
          {"type":"Sprite","name":"role_brow_left","position":[220,805]},
          {"type":"Sprite","name":"role_brow_right","position":[420,805],"flipX":true},
          {"type":"Panel","name":"Panel_Eyes_Hit","position":[320,700],"size":[300,160],"anchor":[0.5,0.5],"children":[
            {"type":"ImageView","name":"obj_tishi","position":[150,0]}]},
          {"type":"Panel","name":"Panel_Tishi","size":[640,1136],"anchor":[0,0]},
          {"type":"Node","name":"Prop_Bar"},
          {"type":"Panel","name":"Button_Left","position":[40,400],"size":[60,60],"anchor":[0.5,0.5],"touchEnabled":true},
          {"type":"Panel","name":"Button_Right","position":[600,400],"size":[60,60],"anchor":[0.5,0.5],"touchEnabled":true}],
          "timeline":{"duration":160,"animations":[
            {"name":"idle","start":0,"end":20},{"name":"smile","start":20,"end":40},{"name":"fear","start":40,"end":60},
            {"name":"cry","start":60,"end":80},{"name":"unhappy","start":80,"end":100},{"name":"stretcheyes","start":100,"end":120},
            {"name":"restoreeyes","start":120,"end":140},{"name":"keepstretch","start":140,"end":160}],
            "tracks":[{"node":"role_eyes","property":"scale","keys":[{"frame":0,"value":1},{"frame":160,"value":1}]}]}})";
        write("UIFile/UIRole1Girl.csb", patient);
        // The same text is used again, so this patient's root node is also named UIRole1Girl.
        write("UIFile/UIRole2Primitive.csb", patient);
        write("UIFile/UIMenu.csb", R"({"type":"Node","name":"UIMenu","children":[
          {"type":"Panel","name":"Button_Home","position":[64,1073],"size":[96,96],"anchor":[0.5,0.5],"touchEnabled":true,
           "backgroundColor":[255,0,0]},
          {"type":"Panel","name":"Button_Huli","position":[580,1080],"size":[80,80],"anchor":[0.5,0.5],"touchEnabled":true}]})");
        write("UIFile/UIProp/UIProp_Role1Girl_0.csb",
              bar(icon("dj_qdg", 80) + "," + icon("dj_sdt", 200) + "," + icon("dj_mq", 320) + "," + icon("dj_pw", 440) + "," +
                  icon("dj_mb", 720)));
        write("UIFile/UIProp/UIProp_Role1Girl_1.csb", bar(icon("dj_qdg", 80) + "," + icon("dj_jdq", 200, true) + "," + icon("dj_bd", 320) + "," +
                                                                icon("dj_fdj", 440)));
        write("UIFile/UIProp/UIProp_Role2Primitive_0.csb", bar(icon("dj_zhijin", 80) + "," + icon("dj_bd", 200)));
        write("UIFile/UIEyes/UIYanLei.csb", spots("yanlei_", {{-100, -40}, {100, -40}}));
        write("UIFile/UIEyes/UIGeDaPian.csb", spots("gedapian_", {{-100, 0}, {0, 60}, {100, 0}}));
        write("UIFile/UIEyes/UILvSeNianYe.csb", spots("lvse_", {{-80, 0}, {80, 0}}));
        write("UIFile/UIEyes/UIDaDouDou.csb", spots("dadou_", {{0, 0}}));
        write("UIFile/UIEyes/UIYuQing.csb", spots("yuqing_", {{-100, 0}, {100, 0}}));
        write("UIFile/UIEyes/UIXiJun.csb", spots("xijun_", {{-100, 0}, {0, 20}, {100, 0}}));
        // Counted from Panel_Eyes_Hit at (320,700), these offsets give (220,805) and (420,805),
        // exactly where the patient's two brow sprites are.
        write("UIFile/UIEyes/UIMeiMao.csb", spots("meimao_", {{-100, 105}, {100, 105}}));
        // The one animation here with a "clock" event, at frame 10 of 30; the others run without
        // events.
        write("UIFile/Animation/Animate_dj_qdg.csb", animation("dj_qdg", true));
        write("UIFile/Animation/Animate_dj_sdt.csb", animation("dj_sdt"));
        write("UIFile/Animation/Animate_dj_mq.csb", animation("dj_mq"));
        write("UIFile/Animation/Animate_dj_mb.csb", animation("dj_mb"));
        write("UIFile/Animation/Animate_dj_jdq.csb", animation("dj_jdq"));
        write("UIFile/Animation/Animate_dj_bd.csb", animation("dj_bd"));
        write("UIFile/Animation/Animate_dj_fdj.csb", animation("dj_fdj"));
        write("UIFile/Animation/Animate_dj_zhijin.csb", animation("dj_zhijin"));
    }

    // Set in SetUp, so write can be used only after the fixture's SetUp has run.
    std::filesystem::path root_;
};
