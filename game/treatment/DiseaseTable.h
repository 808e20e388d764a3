#pragma once

#include <array>
#include <string>

// What each tool id does to the patient: the kind of its eye problem, the layout drawn for it
// per patient and the id's special flags. Indexed by tool id.
enum class DiseaseKind { None, Group, Single };

struct DiseaseLayout {
    const char* file = nullptr;  // null: the problem has no picture of its own
    int zOrder = 0;
    bool tears = false;  // drawn as tears: the patient cries already and no tool makes it worse
};

// How a spot goes when its tool arrives; most fade and sparkle.
enum class Arrival { Fade, FadeWithoutCure, MoveOntoEyes, SpreadCure, EyeShadow, PencilBrow };
// What the tool's animation ends in, beyond going home and the kind's done rule.
enum class Ending { GoHome, CarryToPlate, NextEyeShadowLid, VisionTest, Sterilise };
// What the problem's layout gets beside its spots.
enum class SetUpExtra { None, Plate, Germs, PupilSpots };

// Parts of a tool animation swapped when the tool is picked up (a cap taken off, a lid opened).
struct PickUpSwap {
    const char* holder = nullptr;  // null: nothing is swapped
    const char* hide = nullptr;
    const char* show = nullptr;
};

// The few tools that behave unlike the rest of their kind.
struct ToolSpecials {
    Arrival arrival = Arrival::Fade;
    Ending ending = Ending::GoHome;
    SetUpExtra extra = SetUpExtra::None;
    PickUpSwap pickUp{};
    bool reusable = false;           // still works once done: a new colour paints over the old
    bool picksColourFirst = false;   // a colour is chosen before the first stroke
    bool iconStays = false;          // the icon stays in the bar while its copy is carried
    bool thrownAway = false;         // once used it flies off the screen, not back to the bar
    float animationScale = 0;        // 0: the icon's placement scale, enlarged to the bar's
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
    ToolSpecials special{};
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
    // The specials of a tool id; the plain defaults for ids outside the table.
    static const ToolSpecials& special(int id);
};
