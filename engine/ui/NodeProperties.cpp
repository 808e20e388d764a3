/*
 * Turns the JSON members of a layout node into NodeDesc fields by way of one table that pairs each
 * key with the node kinds allowed to use it and a function that reads its value. readNodeProperty
 * handles one key and needs node.kind set already, because the kind decides whether the key is
 * allowed. checkNodeComplete belongs after the last key, since it looks for conflicts and
 * omissions between properties. Range checks here report a fault through the JsonReader and leave
 * the field as it was.
 */
#include <iterator>

#include "engine/ui/LayoutParser.h"

namespace eng::ui::detail {

namespace {

// One bit per kind, so a set of kinds fits in one mask: the kind with value 3 has the mask 8.
constexpr uint32_t bit(NodeKind k) { return 1u << unsigned(k); }
// Sets the bits below Count; for a Count of 5 that is 32 - 1 = 31. The shift is valid only while
// Count stays below 32.
constexpr uint32_t kAll = (1u << unsigned(NodeKind::Count)) - 1;
// Built by exclusion, so a new NodeKind counts as a widget unless it is taken out here.
constexpr uint32_t kWidgets = kAll & ~bit(NodeKind::Node) & ~bit(NodeKind::Sprite);
constexpr uint32_t kFlippable = bit(NodeKind::Sprite) | bit(NodeKind::ImageView) | bit(NodeKind::Button);
constexpr uint32_t kTtf = bit(NodeKind::Text) | bit(NodeKind::TextField) | bit(NodeKind::Button);
// The two bitmap kinds take text but no fontSize or textColor, which are tied to kTtf.
constexpr uint32_t kTexts = kTtf | bit(NodeKind::TextBMFont) | bit(NodeKind::TextAtlas);
constexpr uint32_t kScrolling = bit(NodeKind::ScrollView) | bit(NodeKind::ListView);
constexpr uint32_t kBackground = bit(NodeKind::Panel) | kScrolling;

using Reader = void (*)(JsonReader&, const Value&, NodeDesc&);

struct Property {
    const char* key;
    uint32_t kinds;
    Reader read;
};

// The optional keeps "not given" apart from a given false or zero. The value goes through a local,
// so a failed read leaves out untouched.
template <class T>
void readOptional(JsonReader& r, const Value& v, std::optional<T>& out, bool (JsonReader::*fn)(const Value&, T&)) {
    T t{};
    if ((r.*fn)(v, t)) out = t;
}

// The position in kNames becomes the TextAlign value, so the names must stay in the enum's order:
// "right" is index 2 and gives TextAlign(2).
bool readAlign(JsonReader& r, const Value& v, TextAlign& out) {
    static constexpr const char* kNames[] = {"left", "center", "right"};
    std::string s;
    if (!r.readString(v, s)) return false;
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (s == kNames[i]) {
            out = TextAlign(i);
            return true;
        }
    r.fault("expected \"left\", \"center\" or \"right\"");
    return false;
}

// The role is a template argument so that each instance is a plain function that fits Reader,
// which has no room for extra state.
template <ImageRole role>
void readImage(JsonReader& r, const Value& v, NodeDesc& n) {
    readImageRef(r, v, n.images[size_t(role)]);
}

// Lookup stops at the first row with a matching key, so a key shared by several kinds needs one
// row with their bits joined. The lambdas capture nothing, which lets them convert to Reader.
const Property kProperties[] = {
    {"name", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readString(v, n.name); }},
    {"tag", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readInt(v, n.tag, -1, 0x7fffffff); }},
    {"zOrder", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readInt(v, n.zOrder, -100000, 100000); }},
    {"position", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.position, &JsonReader::readVec2); }},
    {"positionPercent", kAll,
     [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.positionPercent, &JsonReader::readVec2); }},
    {"size", kAll,
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         Size s;
         // Copied only on success, so a bad size stays absent and does not count when
         // checkNodeComplete compares size with sizePercent.
         if (r.readSize(v, s)) n.size = s;
     }},
    {"sizePercent", kAll,
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         Size s;
         if (r.readSize(v, s)) n.sizePercent = s;
     }},
    {"anchor", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.anchor, &JsonReader::readVec2); }},
    {"scale", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readScale(v, n.scale); }},
    {"rotation", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readFloat(v, n.rotation); }},
    {"visible", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.visible); }},
    {"opacity", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readByte(v, n.opacity); }},
    {"color", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readColor(v, n.color); }},
    {"cascadeOpacity", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.cascadeOpacity); }},
    {"cascadeColor", kAll, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.cascadeColor); }},
    {"flipX", kFlippable, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.flipX); }},
    {"flipY", kFlippable, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.flipY); }},

    {"touchEnabled", kWidgets,
     [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.touchEnabled, &JsonReader::readBool); }},
    {"enabled", kWidgets, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.enabled); }},
    {"swallowTouches", kWidgets, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.swallowTouches); }},

    {"image", bit(NodeKind::Sprite) | bit(NodeKind::ImageView), readImage<ImageRole::Image>},
    {"normal", bit(NodeKind::Button), readImage<ImageRole::Normal>},
    {"pressed", bit(NodeKind::Button), readImage<ImageRole::Pressed>},
    {"disabled", bit(NodeKind::Button), readImage<ImageRole::Disabled>},
    {"box", bit(NodeKind::CheckBox), readImage<ImageRole::Box>},
    {"boxSelected", bit(NodeKind::CheckBox), readImage<ImageRole::BoxSelected>},
    {"cross", bit(NodeKind::CheckBox), readImage<ImageRole::Cross>},

    {"text", kTexts, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readString(v, n.text); }},
    {"font", kTtf | bit(NodeKind::TextBMFont), [](JsonReader& r, const Value& v, NodeDesc& n) { r.readString(v, n.font); }},
    {"fontSize", kTtf,
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         float f = 0;
         if (!r.readFloat(v, f)) return;
         // Both ends are allowed: 1 and 512 pass, while 0.5 is a fault and leaves the font size as
         // it was.
         if (f < 1 || f > 512) return r.fault("expected a font size from 1 to 512");
         n.fontSize = f;
     }},
    {"textColor", kTtf, [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.textColor, &JsonReader::readColor); }},
    {"hAlign", bit(NodeKind::Text) | bit(NodeKind::TextBMFont),
     [](JsonReader& r, const Value& v, NodeDesc& n) { readAlign(r, v, n.hAlign); }},
    {"placeholder", bit(NodeKind::TextField), [](JsonReader& r, const Value& v, NodeDesc& n) { r.readString(v, n.placeholder); }},
    {"placeholderColor", bit(NodeKind::TextField),
     [](JsonReader& r, const Value& v, NodeDesc& n) { r.readColor(v, n.placeholderColor); }},
    {"maxLength", bit(NodeKind::TextField), [](JsonReader& r, const Value& v, NodeDesc& n) { r.readInt(v, n.maxLength, 0, 100000); }},
    {"atlas", bit(NodeKind::TextAtlas), [](JsonReader& r, const Value& v, NodeDesc& n) { r.readNonEmptyString(v, n.atlas); }},
    {"itemSize", bit(NodeKind::TextAtlas),
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         Size s;
         if (!r.readSize(v, s)) return;
         // checkNodeComplete takes a width above 0 as the sign that itemSize was given, so smaller
         // cells are turned away here.
         if (s.width < 1 || s.height < 1) return r.fault("expected a cell of at least 1 x 1");
         n.itemSize = s;
     }},
    {"startChar", bit(NodeKind::TextAtlas),
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         std::string s;
         if (!r.readString(v, s)) return;
         // The length counts bytes, so an empty string and a multi-byte UTF-8 character such as
         // "é" both fail. The cast matters where char is signed: a byte of 0xC3 would be -61 and
         // pass as below 0x80.
         if (s.size() != 1 || static_cast<unsigned char>(s[0]) >= 0x80) return r.fault("expected one ASCII character");
         n.startChar = s[0];
     }},

    {"backgroundColor", kBackground,
     [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.backgroundColor, &JsonReader::readColor); }},
    {"backgroundOpacity", kBackground, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readByte(v, n.backgroundOpacity); }},
    {"clipping", kBackground,
     [](JsonReader& r, const Value& v, NodeDesc& n) { readOptional(r, v, n.clipping, &JsonReader::readBool); }},
    {"innerSize", bit(NodeKind::ScrollView),
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         Size s;
         if (r.readSize(v, s)) n.innerSize = s;
     }},
    {"bounce", kScrolling, [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.bounce); }},
    {"itemMargin", bit(NodeKind::ListView),
     [](JsonReader& r, const Value& v, NodeDesc& n) {
         float f = 0;
         if (!r.readFloat(v, f)) return;
         if (f < 0) return r.fault("expected a margin of 0 or more");
         n.itemMargin = f;
     }},
    {"gravity", bit(NodeKind::ListView), [](JsonReader& r, const Value& v, NodeDesc& n) { readAlign(r, v, n.gravity); }},
    {"selected", bit(NodeKind::CheckBox), [](JsonReader& r, const Value& v, NodeDesc& n) { r.readBool(v, n.selected); }},
};

}  // namespace

bool readImageRef(JsonReader& r, const Value& v, ImageRef& out) {
    const char* what = "expected {\"file\": name} or {\"frame\": name}";
    // Exactly one member is accepted, so {} and an object with both file and frame are faults, and
    // MemberBegin below has a member to point at.
    if (!v.IsObject() || v.MemberCount() != 1) {
        r.fault(what);
        return false;
    }
    const auto& m = *v.MemberBegin();
    std::string key(m.name.GetString(), m.name.GetStringLength());
    ImageRef ref;
    if (key == "file") ref.source = ImageRef::Source::File;
    else if (key == "frame") ref.source = ImageRef::Source::Frame;
    else {
        r.fault(what);
        return false;
    }
    // The scope starts once the key is known, so the faults above are raised against the image
    // property itself and not against file or frame.
    JsonReader::Scope s(r, key);
    if (!r.readNonEmptyString(m.value, ref.name)) return false;
    out = std::move(ref);
    return true;
}

// Returns whether the key is known, not whether its value was good: a key used on the wrong kind
// or with a bad value still gives true, so false means only that no row matches.
bool readNodeProperty(JsonReader& r, const std::string& key, const Value& v, NodeDesc& node) {
    for (const Property& p : kProperties) {
        if (key != p.key) continue;
        JsonReader::Scope s(r, key);
        if (!(p.kinds & bit(node.kind))) {
            r.fault(std::string("property not allowed on ") + nodeKindName(node.kind));
            return true;
        }
        p.read(r, v, node);
        return true;
    }
    return false;
}

void checkNodeComplete(JsonReader& r, const NodeDesc& n) {
    if (n.position && n.positionPercent) r.fault("give either position or positionPercent, not both");
    if (n.size && n.sizePercent) r.fault("give either size or sizePercent, not both");
    // A property counts as present by its content: an empty font string is treated like a missing
    // one.
    auto require = [&](bool present, const char* key) {
        if (!present) r.fault(std::string(nodeKindName(n.kind)) + " needs \"" + key + "\"");
    };
    switch (n.kind) {
        case NodeKind::TextBMFont: require(!n.font.empty(), "font"); break;
        case NodeKind::TextAtlas:
            require(!n.atlas.empty(), "atlas");
            require(n.itemSize.width > 0, "itemSize");
            break;
        case NodeKind::CheckBox:
            // boxSelected may be left out; only box and cross are required.
            require(!n.image(ImageRole::Box).empty(), "box");
            require(!n.image(ImageRole::Cross).empty(), "cross");
            break;
        default: break;
    }
}

}  // namespace eng::ui::detail
