// The care checklist: rows of two entries, ticks exactly as given, pop-in timing, closing,
// and the dialog keeping the touches and the back key while it is up.
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "game/treatment/TreatmentFixture.h"
#include "game/treatment/UIHuli.h"

namespace {
// Most tests build the dialog by hand over an open scene, which lets them choose the entries. The
// last one goes through the care button instead.
class CareChecklist : public TreatmentFixture {
protected:
    UIEyes* scene = nullptr;
    void SetUp() override {
        TreatmentFixture::SetUp();
        scene = openEyes(0);
        ASSERT_NE(scene, nullptr);
    }
    // The entries are filled in before the fly-in starts, and the dialog then joins the scene at
    // depth 11, the same depth the care button uses. The scene holds it from then on, so tests
    // that let it close keep a weak pointer.
    UIHuli* open(const std::vector<T_NowPropStutas>& tools) {
        UIHuli* dialog = UIHuli::create();
        dialog->initData(tools);
        dialog->createInAnimate({580, 1080});
        scene->addChild(dialog, 11);
        return dialog;
    }
    static std::vector<eng::ui::Widget*> rows(UIHuli* dialog) {
        return dialog->getLayout()->findWithByName<eng::ui::ListView>("List_View")->getItems();
    }
    // The entries of every row, in list order (a row holds its rule and its entries).
    static std::vector<eng::Node*> entries(UIHuli* dialog) {
        std::vector<eng::Node*> out;
        // Filters by name because a row also holds its RowLine. The result follows the order of
        // the tools, two to a row.
        for (eng::ui::Widget* row : rows(dialog))
            for (eng::Node* child : row->getChildren())
                if (child->getName() == "Panel_Item") out.push_back(child);
        return out;
    }
    static eng::Node* childOf(eng::Node* node, const char* name) {
        // Names such as CheckBox repeat in each entry, so the search has to start from one row or
        // entry rather than from the whole layout.
        std::vector<eng::Node*> found;
        BaseNode::searchAllChidren(found, node, name);
        return found.empty() ? nullptr : found.front();
    }
    UIHuli* openDialog() {
        for (eng::Node* child : scene->getChildren())
            if (auto* dialog = dynamic_cast<UIHuli*>(child)) return dialog;
        return nullptr;
    }
};
}  // namespace

TEST_F(CareChecklist, FiveEntriesMakeThreeRowsWithTicksExactlyAsGiven) {
    const std::vector<T_NowPropStutas> tools = {
        {"dj_qdg", true}, {"dj_sdt", false}, {"dj_mq", true}, {"dj_yanying", false}, {"dj_fdj", true}};
    UIHuli* dialog = open(tools);
    auto list = rows(dialog);
    // Five entries in pairs need three rows, the last one half filled. The rule is hidden on that
    // last row, where nothing follows.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(childOf(list[0], "RowLine")->isVisible());
    EXPECT_TRUE(childOf(list[1], "RowLine")->isVisible());
    EXPECT_FALSE(childOf(list[2], "RowLine")->isVisible());
    auto items = entries(dialog);
    ASSERT_EQ(items.size(), tools.size());
    for (size_t i = 0; i < tools.size(); ++i) {
        SCOPED_TRACE(tools[i].name);
        auto* box = dynamic_cast<eng::ui::CheckBox*>(childOf(items[i], "CheckBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isSelected(), tools[i].done);
        auto* icon = dynamic_cast<eng::ui::ImageView*>(childOf(items[i], "Img_Icon"));
        EXPECT_EQ(icon->getContentSize().width, 108) << "the card picture's own size";
        // Even indices belong in the left half of the row and odd ones in the right, so entry 4
        // stands alone on the left.
        bool left = items[i]->getPositionX() < items[i]->getParent()->getContentSize().width / 2;
        EXPECT_EQ(left, i % 2 == 0);
    }
    EXPECT_EQ(dialog->getLayout()->findWithByName("Panel_Item"), items[0]) << "the template is gone";
    // The first three characters are replaced by huli_, so dj_yanying gives huli_yanying.png. A
    // name too short for that is used whole.
    EXPECT_EQ(UIHuli::pictureName("dj_yanying"), "huli_yanying.png");
    EXPECT_EQ(UIHuli::pictureName("dj"), "huli_dj.png") << "a short name is kept whole";
}

TEST_F(CareChecklist, EveryEntryOfTheLongestBarsLiesInsideTheVisibleList) {
    // The longest bars hold nine tools (the girl's third: eight icons and the hidden glasses).
    const char* names[] = {"dj_xyy", "dj_yys", "dj_nz", "dj_mq", "dj_pgj", "dj_yj", "dj_mt", "dj_yanying", "dj_jjm"};
    // Four, eight and nine entries make two, four and five rows, which covers both sides of the
    // point where the list starts to shrink.
    for (size_t count : {4u, 8u, 9u}) {
        SCOPED_TRACE(count);
        std::vector<T_NowPropStutas> tools;
        for (size_t i = 0; i < count; ++i) tools.push_back({names[i], i % 2 == 0});
        eng::WeakPtr<UIHuli> dialog(open(tools));
        wait(2.5f);  // flown in, every entry popped in
        auto* list = dialog.get()->getLayout()->findWithByName<eng::ui::ListView>("List_View");
        eng::Size size = list->getContentSize();
        // Corners are compared in world space so that any scaling of the list or of its parents is
        // included. The half unit of tolerance absorbs rounding.
        eng::Vec2 lo = list->convertToWorldSpace({0, 0}), hi = list->convertToWorldSpace({size.width, size.height});
        EXPECT_NEAR(hi.y - lo.y, 536, 0.5f) << "the list keeps its place in the frame";
        EXPECT_NEAR((lo.x + hi.x) / 2, 320, 0.5f);
        auto items = entries(dialog.get());
        ASSERT_EQ(items.size(), count);
        for (eng::Node* item : items) {
            eng::Size s = item->getContentSize();
            eng::Vec2 a = item->convertToWorldSpace({0, 0}), b = item->convertToWorldSpace({s.width, s.height});
            EXPECT_GE(a.x, lo.x - 0.5f);
            EXPECT_LE(b.x, hi.x + 0.5f);
            EXPECT_GE(a.y, lo.y - 0.5f) << "entry below the list's window";
            EXPECT_LE(b.y, hi.y + 0.5f);
            // Still a card a child reads: at least four fifths of its full size.
            EXPECT_GE(b.x - a.x, s.width * 0.79f);
        }
        EXPECT_EQ(list->getScale() < 1, count > 8) << "only a list of five rows is zoomed out";
        // Each dialog is closed and given time to go before the next one opens, so they do not
        // pile up on the scene.
        dialog.get()->CreateOutAnimate();
        wait(0.6f);
    }
}

TEST_F(CareChecklist, EmptyListBuildsNoRowsAndDropsTheTemplate) {
    UIHuli* dialog = open({});
    EXPECT_TRUE(rows(dialog).empty());
    EXPECT_EQ(dialog->getLayout()->findWithByName("Panel_Item"), nullptr);
}

TEST_F(CareChecklist, EntriesPopInOneAfterAnotherFromHalfASecond) {
    // Two rows are enough to show that the delay runs from entry to entry and not from row to row.
    UIHuli* dialog = open({{"dj_qdg", false}, {"dj_sdt", false}, {"dj_mq", false}, {"dj_pw", false}});
    auto items = entries(dialog);
    // The waits bracket two starts: entry 0 begins between 0.48 and 0.53 s, and entry 3 between
    // 0.78 and 0.83 s. That fits a start at 0.5 s with a step of 0.1 s per entry.
    wait(0.48f);
    EXPECT_EQ(items[0]->getScale(), 0);
    wait(0.05f);
    EXPECT_GT(items[0]->getScale(), 0);
    wait(0.25f);  // 0.78 s
    EXPECT_EQ(items[3]->getScale(), 0);
    wait(0.05f);
    EXPECT_GT(items[3]->getScale(), 0);
    wait(1.0f);
    for (eng::Node* item : items) EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
}

TEST_F(CareChecklist, CloseIsAtOnceAndOkWaitsForItsSquash) {
    struct Case { const char* button; float stillOpenAt; };
    // The time is how long the dialog must still be open after the tap. Zero skips that check for
    // the close button, while OK must still be open at 0.55 s and closing by 0.65 s.
    for (Case c : {Case{"Button_Close", 0.0f}, Case{"Button_OK", 0.55f}}) {
        SCOPED_TRACE(c.button);
        eng::WeakPtr<UIHuli> dialog(open({{"dj_qdg", true}}));
        wait(1.5f);
        tap(dialog.get()->getLayout()->findWithByName(c.button));
        if (c.stillOpenAt > 0) {
            wait(c.stillOpenAt);
            EXPECT_FALSE(dialog.get()->isClosing());
        }
        EXPECT_TRUE(dialog.get() != nullptr);
        wait(0.1f);
        EXPECT_TRUE(dialog.get()->isClosing());
        wait(0.5f);
        // The dialog is destroyed at the end of its fly-out, so from here on it may be reached
        // only through the weak pointer.
        EXPECT_EQ(dialog.get(), nullptr);
    }
}

TEST_F(CareChecklist, CareButtonOpensTheListOfThisVisitAndBackClosesOnlyTheDialog) {
    tap(find("Button_Huli"));
    wait(0.55f);
    UIHuli* dialog = nullptr;
    // Stops on the first frame that has the dialog, because the frame's starting place is compared
    // with the care button before it has moved noticeably.
    for (int i = 0; i < 12 && !(dialog = openDialog()); ++i) wait(1.0f / 60.0f);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 11);
    EXPECT_EQ(entries(dialog).size(), scene->getNowPropStutas().size());
    // The frame leaves from the care button and comes to rest in the middle, over a dimmed scene.
    eng::Node* frame = dialog->getLayout()->findWithByName("Sprite_Kuang");
    EXPECT_TRUE(frame->getWorldPosition().fuzzyEquals(find("Button_Huli")->getWorldPosition(), 1.0f));
    wait(1.5f);
    EXPECT_TRUE(frame->getWorldPosition().fuzzyEquals({320, 568}, 1.0f));
    EXPECT_EQ(dialog->getLayout()->findWithByName("Panel_Parent")->getOpacity(), 180);
    // A tap behind the dialog (the home button of the menu) is swallowed by its dim panel.
    tap(find("Button_Home"));
    // Long enough for a tap on the home button to have changed the screen, had it got through.
    wait(0.7f);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), scene);
    // Taken before the back key is pressed, since the plain pointer is of no use once the dialog
    // has been removed.
    eng::WeakPtr<UIHuli> weak(dialog);
    pressBack();
    pressBack();  // a second back during the fly-out: still the dialog's, nothing removed twice
    wait(0.6f);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getCurrentScreen(), scene);
    // The button takes touches again: a second checklist opens.
    tap(find("Button_Huli"));
    wait(0.7f);
    EXPECT_NE(openDialog(), nullptr);
}
