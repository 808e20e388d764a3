#include "game/treatment/DiseaseTable.h"

#include "game/treatment/EyesData.h"

namespace {
using K = DiseaseKind;
using Roles = std::array<DiseaseLayout, 6>;

constexpr Roles all(const char* file, int z) { return {{{file, z}, {file, z}, {file, z}, {file, z}, {file, z}, {file, z}}}; }
constexpr Roles none() { return {}; }
// Patients by index: girl, primitive, sorcerer, teacher, astronaut, alien.
constexpr Roles eyeCrust() {
    Roles r = all("UIFile/UIEyes/UIYanShi.csb", 1);
    r[1] = {"UIFile/UIEyes/UIYanLei.csb", 1};
    r[4] = {"UIFile/UIEyes/UIYanLei.csb", 1};
    r[3] = {"UIFile/UIEyes/UIYanShi1.csb", 1};
    return r;
}
constexpr Roles darkCircles() {
    Roles r = all("UIFile/UIEyes/UIYanDai.csb", -1);
    r[3] = {"UIFile/UIEyes/UIHeiYanQuan_js.csb", -2};
    r[4] = {"UIFile/UIEyes/UIHeiYanQuan_kj.csb", -2};
    return r;
}
constexpr Roles with(Roles r, int role, DiseaseLayout layout) {
    r[static_cast<size_t>(role)] = layout;
    return r;
}

//                 id kind      layout by patient                                                   stretch painful frame1 hideStr raise
constexpr std::array<DiseaseRow, DiseaseTable::kToolCount> kRows = {{
    {0, K::Group, all("UIFile/UIEyes/UIGeDaPian.csb", 7), false, false, false, false, 0},
    {1, K::Group, all("UIFile/UIEyes/UIQueBan.csb", -2), false, false, true, false, 0},
    {2, K::Single, none(), false, false, false, false, 0},
    {3, K::Group, with(all("UIFile/UIEyes/UIJieMaoGao.csb", 1), 5, {"UIFile/UIEyes/UIJieMaoGao_ufo.csb", 1}), false, false, false, false, 0},
    {4, K::None, none(), false, false, false, false, 0},
    {5, K::Group, all("UIFile/UIEyes/UIYuQing.csb", -1), false, true, false, true, 60},
    {6, K::Group, all("UIFile/UIEyes/UINaiYou.csb", 9), false, false, false, false, 0},
    {7, K::Single, none(), false, false, false, false, 0},
    {8, K::Group, all("UIFile/UIEyes/UIJieMao.csb", 0), true, true, false, false, 0},
    {9, K::Single, none(), false, false, false, false, 10},
    {10, K::Single, all("UIFile/UIEyes/UIXiJun.csb", 10), true, true, false, false, 0},
    {11, K::None, none(), false, false, false, false, 0},
    {12, K::Group, all("UIFile/UIEyes/UILvSeNianYe.csb", 0), true, true, false, false, 0},
    {13, K::Group, with(all("UIFile/UIEyes/UIYanYing.csb", 1), 3, {"UIFile/UIEyes/UIYanYing1.csb", 1}), false, false, true, false, 0},
    {14, K::Group, with(all("UIFile/UIEyes/UIZhenYan.csb", 7), 1, {"UIFile/UIEyes/UIXiaoShangHen.csb", 7}), false, false, false, false, 0},
    {15, K::Single, none(), false, false, false, false, 0},
    {16, K::None, none(), false, false, false, false, 0},
    {17, K::Single, darkCircles(), false, false, false, false, 0},
    {18, K::Group, all("UIFile/UIEyes/UIMeiMao.csb", 3), false, false, false, false, 0},
    {19, K::Group, all("UIFile/UIEyes/UIXueSi.csb", 0), true, false, false, false, 0},
    {20, K::Group, all("UIFile/UIEyes/UIDaDouDou.csb", 8), false, true, false, false, 0},
    {21, K::Group, all("UIFile/UIEyes/UIZhiFangLi.csb", 8), false, true, false, false, 0},
    {22, K::Group, eyeCrust(), false, false, true, true, 0},
}};

constexpr bool idsMatchIndices() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].id != static_cast<int>(i)) return false;
    return true;
}
static_assert(idsMatchIndices(), "rows are indexed by tool id");

int roleIndex(const std::string& roleName) {
    for (int i = 0; i < EyesData::kRoleCount; ++i)
        if (roleName == EyesData::kRoleNames[i]) return i;
    return 0;
}
}  // namespace

const std::array<DiseaseRow, DiseaseTable::kToolCount>& DiseaseTable::rows() { return kRows; }

const DiseaseRow* DiseaseTable::row(int id) {
    if (id < 0 || id >= kToolCount) return nullptr;
    return &kRows[static_cast<size_t>(id)];
}

DiseaseKind DiseaseTable::kind(int id) {
    const DiseaseRow* r = row(id);
    return r ? r->kind : DiseaseKind::None;
}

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
