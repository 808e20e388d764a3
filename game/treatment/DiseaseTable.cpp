/*
 * Holds the constant table of what each tool id treats and answers lookups by id. Small constexpr
 * helpers fill the six patient slots of a row and then replace the exceptions. A compile-time
 * check ties each row's position to its id, which lets row() index the array directly. The
 * single-id lookups go through row() and turn an id outside the table into a neutral default, so
 * callers need no range check of their own. layout() also needs a patient name, which roleIndex
 * converts into a slot.
 */
#include "game/treatment/DiseaseTable.h"

#include "engine/base/AssetContract.h"
#include "game/treatment/EyesData.h"

namespace {
using K = DiseaseKind;
using Roles = std::array<DiseaseLayout, 6>;

// Gives all six patients the same picture and depth; eyeCrust, darkCircles and with() then
// overwrite single slots.
constexpr Roles all(const char* file, int z) { return {{{file, z}, {file, z}, {file, z}, {file, z}, {file, z}, {file, z}}}; }
// Value initialisation leaves every file null, which EyeProblems::setUp takes as nothing to draw.
constexpr Roles none() { return {}; }
// Patients by index: girl, primitive, sorcerer, teacher, astronaut, alien.
constexpr Roles eyeCrust() {
    Roles r = all("UIFile/UIEyes/UIYanShi.csb", 1);
    // The third field marks the layout as tears, which EyeProblems::showsTears looks for. Slots 1
    // and 4 get tears here, slot 3 a different picture, and the others keep the common one.
    r[1] = {"UIFile/UIEyes/UIYanLei.csb", 1, true};
    r[4] = {"UIFile/UIEyes/UIYanLei.csb", 1, true};
    r[3] = {"UIFile/UIEyes/UIYanShi1.csb", 1};
    return r;
}
constexpr Roles darkCircles() {
    Roles r = all("UIFile/UIEyes/UIYanDai.csb", -1);
    // Depth -2 is more than a draw order: EyeProblems::setUp attaches such a layout to the parent
    // of the eyes, at that parent's origin, instead of to the eyes themselves.
    r[3] = {"UIFile/UIEyes/UIHeiYanQuan_js.csb", -2};
    r[4] = {"UIFile/UIEyes/UIHeiYanQuan_kj.csb", -2};
    return r;
}
// Works on its own copy and returns it, so it can wrap all() inside a row. A role outside 0 to 5
// fails to compile there, because the table is a constant expression.
constexpr Roles with(Roles r, int role, DiseaseLayout layout) {
    r[static_cast<size_t>(role)] = layout;
    return r;
}

//                 id kind      layout by patient                                                   stretch painful frame1 hideStr raise specials
constexpr std::array<DiseaseRow, DiseaseTable::kToolCount> kRows = {{
    {0, K::Group, all("UIFile/UIEyes/UIGeDaPian.csb", 7), false, false, false, false, 0},
    {1, K::Group, all("UIFile/UIEyes/UIQueBan.csb", -2), false, false, true, false, 0,
     {.pickUp = {"Animate_dj_fb", "fenbinghe", "fenbing"}}},
    {2, K::Single, none(), false, false, false, false, 0},
    {3, K::Group, with(all("UIFile/UIEyes/UIJieMaoGao.csb", 1), 5, {"UIFile/UIEyes/UIJieMaoGao_ufo.csb", 1}), false, false, false, false, 0,
     {.arrival = Arrival::MoveOntoEyes}},
    {4, K::None, none(), false, false, false, false, 0},
    {5, K::Group, all("UIFile/UIEyes/UIYuQing.csb", -1), false, true, false, true, 60, {.arrival = Arrival::SpreadCure}},
    {6, K::Group, all("UIFile/UIEyes/UINaiYou.csb", 9), false, false, false, false, 0},
    {7, K::Single, none(), false, false, false, false, 0},
    {8, K::Group, all("UIFile/UIEyes/UIJieMao.csb", 0), true, true, false, false, 0,
     {.arrival = Arrival::FadeWithoutCure, .ending = Ending::CarryToPlate, .extra = SetUpExtra::Plate}},
    {9, K::Single, none(), false, false, false, false, 10, {.ending = Ending::VisionTest, .animationScale = 1.4f}},
    {10, K::Single, all("UIFile/UIEyes/UIXiJun.csb", 10), true, true, false, false, 0,
     {.ending = Ending::Sterilise, .extra = SetUpExtra::Germs}},
    {11, K::None, none(), false, false, false, false, 0},
    {12, K::Group, all("UIFile/UIEyes/UILvSeNianYe.csb", 0), true, true, false, false, 0},
    {13, K::Group, with(all("UIFile/UIEyes/UIYanYing.csb", 1), 3, {"UIFile/UIEyes/UIYanYing1.csb", 1}), false, false, true, false, 0,
     {.arrival = Arrival::EyeShadow, .ending = Ending::NextEyeShadowLid, .pickUp = {"Animate_dj_yanying", "yanyinghe", "yanyingbi"},
      .reusable = true, .picksColourFirst = true}},
    {14, K::Group, with(all("UIFile/UIEyes/UIZhenYan.csb", 7), 1, {"UIFile/UIEyes/UIXiaoShangHen.csb", 7}), false, false, false, false, 0},
    {15, K::Single, none(), false, false, false, false, 0},
    {16, K::None, none(), false, false, false, false, 0},
    {17, K::Single, darkCircles(), false, false, false, false, 0},
    {18, K::Group, all("UIFile/UIEyes/UIMeiMao.csb", 3), false, false, false, false, 0, {.arrival = Arrival::PencilBrow}},
    {19, K::Group, all("UIFile/UIEyes/UIXueSi.csb", 0), true, false, false, false, 0, {.extra = SetUpExtra::PupilSpots}},
    {20, K::Group, all("UIFile/UIEyes/UIDaDouDou.csb", 8), false, true, false, false, 0},
    {21, K::Group, all("UIFile/UIEyes/UIZhiFangLi.csb", 8), false, true, false, false, 0},
    {22, K::Group, eyeCrust(), false, false, true, true, 0,
     {.pickUp = {"Animate_dj_zhijin", "dj_zhijin_he", nullptr}, .iconStays = true, .thrownAway = true}},
}};

// Swapping rows 5 and 6 would put id 6 at index 5 and stop the build. A forgotten row is caught as
// well, since the array's last entry would then have id 0 instead of 22.
constexpr bool idsMatchIndices() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].id != static_cast<int>(i)) return false;
    return true;
}
static_assert(idsMatchIndices(), "rows are indexed by tool id");

// The nodes the pick-up swaps above look for.
ENG_ASSET_NODES(kTissueNodes, "UIFile/Animation/Animate_dj_zhijin.csb", "Animate_dj_zhijin", "dj_zhijin_he");
// Row 13 spells these three node names in its pickUp, and row 1 those of the next line, so a
// renamed node has to change in both places.
ENG_ASSET_NODES(kShadowNodes, "UIFile/Animation/Animate_dj_yanying.csb", "Animate_dj_yanying", "yanyinghe", "yanyingbi");
ENG_ASSET_NODES(kPowderNodes, "UIFile/Animation/Animate_dj_fb.csb", "Animate_dj_fb", "fenbinghe", "fenbing");

// The order of EyesData::kRoleNames must match the order of the patient slots in each row, and
// kRoleCount must not exceed 6, because the result indexes layoutByRole directly.
int roleIndex(const std::string& roleName) {
    for (int i = 0; i < EyesData::kRoleCount; ++i)
        if (roleName == EyesData::kRoleNames[i]) return i;
    return 0;
}
}  // namespace

const std::array<DiseaseRow, DiseaseTable::kToolCount>& DiseaseTable::rows() { return kRows; }

// The pointer refers to static data and stays valid for the whole run. Ids -1 and 23 both give
// null.
const DiseaseRow* DiseaseTable::row(int id) {
    if (id < 0 || id >= kToolCount) return nullptr;
    return &kRows[static_cast<size_t>(id)];
}

DiseaseKind DiseaseTable::kind(int id) {
    const DiseaseRow* r = row(id);
    return r ? r->kind : DiseaseKind::None;
}

// An id outside the table gives a layout with a null file, the same answer as a row built with
// none().
DiseaseLayout DiseaseTable::layout(int id, const std::string& roleName) {
    const DiseaseRow* r = row(id);
    if (!r) return {};
    return r->layoutByRole[static_cast<size_t>(roleIndex(roleName))];
}

bool DiseaseTable::needsStretch(int id) {
    const DiseaseRow* r = row(id);
    return r && r->needsStretch;
}

bool DiseaseTable::isPainful(int id) {
    const DiseaseRow* r = row(id);
    return r && r->painful;
}

// Returns a reference, so the defaults live in a static object; a local one would be gone by the
// time the caller read it.
const ToolSpecials& DiseaseTable::special(int id) {
    static const ToolSpecials kPlain;
    const DiseaseRow* r = row(id);
    return r ? r->special : kPlain;
}
