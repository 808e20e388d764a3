#pragma once

#include <array>
#include <string>

// What each tool id does to the patient: the kind of its eye problem, the layout drawn for it
// per patient and the id's special flags. Indexed by tool id.
enum class DiseaseKind { None, Group, Single };

struct DiseaseLayout {
    const char* file = nullptr;  // null: the problem has no picture of its own
    int zOrder = 0;
};

struct DiseaseRow {
    int id;
    DiseaseKind kind;
    std::array<DiseaseLayout, 6> layoutByRole;  // by patient index
    bool needsStretch;   // visible only while the eyes are held wide open
    bool painful;        // the patient cries while the tool works
    bool playFromFrameOne;
    bool hiddenWhileStretched;
    float raise;         // the tool stops this much above its target
};

class DiseaseTable {
public:
    static constexpr int kToolCount = 23;
    static const std::array<DiseaseRow, kToolCount>& rows();
    // Null for ids outside 0..22.
    static const DiseaseRow* row(int id);
    static DiseaseKind kind(int id);
    // The layout for a patient name; an unknown name counts as the first patient.
    static DiseaseLayout layout(int id, const std::string& roleName);
    static bool needsStretch(int id);
    static bool isPainful(int id);
};
