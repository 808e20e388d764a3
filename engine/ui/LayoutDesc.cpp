/*
 * Holds the name tables that tie the words used in layout files to node kinds and timeline tracks.
 * Lookups by enum index a table directly, and lookups by name scan it and give nullopt for an
 * unknown word. Names match exactly, including case.
 */
#include "engine/ui/LayoutDesc.h"

namespace eng::ui {

namespace {

constexpr const char* kKindNames[] = {"Node",      "Sprite",     "Panel",     "Button",     "ImageView",  "Text",
                                      "TextBMFont", "TextField", "TextAtlas", "ScrollView", "ListView", "CheckBox"};
// Checks the count only; a new kind must also go at the same position here as in the enum.
static_assert(std::size(kKindNames) == size_t(NodeKind::Count));

struct TrackInfo {
    const char* name;
    int arity;
    bool linear;
};
constexpr TrackInfo kTracks[] = {
    {"position", 2, true}, {"scale", 2, true},   {"rotation", 1, true}, {"opacity", 1, true},
    {"visible", 1, false}, {"color", 3, true},   {"frame", 0, false},   {"texture", 0, false},
};
static_assert(std::size(kTracks) == size_t(TrackProperty::Count));

}  // namespace

// No range check: NodeKind::Count would read past the table. The track lookups below have the same
// precondition.
const char* nodeKindName(NodeKind kind) { return kKindNames[size_t(kind)]; }

std::optional<NodeKind> nodeKindFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) return NodeKind(i);
    return std::nullopt;
}

bool isWidgetKind(NodeKind kind) { return kind != NodeKind::Node && kind != NodeKind::Sprite; }

const char* trackPropertyName(TrackProperty p) { return kTracks[size_t(p)].name; }

std::optional<TrackProperty> trackPropertyFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kTracks); ++i)
        if (name == kTracks[i].name) return TrackProperty(i);
    return std::nullopt;
}

int trackArity(TrackProperty p) { return kTracks[size_t(p)].arity; }
bool trackIsLinear(TrackProperty p) { return kTracks[size_t(p)].linear; }

}  // namespace eng::ui
