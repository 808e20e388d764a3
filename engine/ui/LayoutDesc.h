#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng::ui {

// What a layout file describes, after validation and before any engine node exists. The
// parser fills it; the builder turns it into nodes; the timeline is made from its timeline.

enum class NodeKind : uint8_t {
    Node, Sprite, Panel, Button, ImageView, Text, TextBMFont, TextField, TextAtlas, ScrollView, ListView, CheckBox,
    Count
};

// Type names as they appear in layout files, indexed by NodeKind.
const char* nodeKindName(NodeKind kind);
std::optional<NodeKind> nodeKindFromName(const std::string& name);
bool isWidgetKind(NodeKind kind);

struct ImageRef {
    enum class Source : uint8_t { None, File, Frame };
    Source source = Source::None;
    std::string name;
    bool empty() const { return source == Source::None; }
    bool operator==(const ImageRef&) const = default;
};

// The pictures a node kind may show; which roles a kind accepts is in the property table.
enum class ImageRole : uint8_t { Image, Normal, Pressed, Disabled, Box, BoxSelected, Cross, Count };

enum class TextAlign : uint8_t { Left, Center, Right };

struct NodeDesc {
    NodeKind kind = NodeKind::Node;
    // Where the node sits in its file, for messages ("/children/2").
    std::string jsonPath;

    std::string name;
    int tag = -1;
    int zOrder = 0;
    std::optional<Vec2> position, positionPercent;
    std::optional<Size> size, sizePercent;
    std::optional<Vec2> anchor;
    Vec2 scale{1, 1};
    float rotation = 0;
    bool flipX = false, flipY = false;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    bool cascadeOpacity = true, cascadeColor = false;

    // Widgets.
    std::optional<bool> touchEnabled;
    bool enabled = true, swallowTouches = true;
    std::array<ImageRef, size_t(ImageRole::Count)> images;
    const ImageRef& image(ImageRole role) const { return images[size_t(role)]; }

    // Texts (Text, TextBMFont, TextField, TextAtlas, Button title).
    std::string text, font, placeholder;
    float fontSize = 20;
    std::optional<Color3B> textColor;
    Color3B placeholderColor{166, 166, 166};
    int maxLength = 0;
    TextAlign hAlign = TextAlign::Left;
    std::string atlas;
    Size itemSize;
    char startChar = ' ';

    // Panels and scrolling containers.
    std::optional<Color3B> backgroundColor;
    uint8_t backgroundOpacity = 255;
    std::optional<bool> clipping;
    std::optional<Size> innerSize;
    bool bounce = true;
    float itemMargin = 0;
    TextAlign gravity = TextAlign::Center;

    bool selected = false;

    std::vector<NodeDesc> children;
};

// --- timeline ---------------------------------------------------------------------------

constexpr float kTimelineFps = 60.0f;

enum class TrackProperty : uint8_t { Position, Scale, Rotation, Opacity, Visible, Color, Frame, Texture, Count };

const char* trackPropertyName(TrackProperty p);
std::optional<TrackProperty> trackPropertyFromName(const std::string& name);
// Numbers carried per key (0 for the picture tracks, which carry a name).
int trackArity(TrackProperty p);
// Linear tracks blend between keys; the others hold each key until the next.
bool trackIsLinear(TrackProperty p);

struct Keyframe {
    int frame = 0;
    std::array<float, 3> v{0, 0, 0};
    std::string text;
};

struct TrackDesc {
    std::string jsonPath;
    // Names from the root's children down to the node; empty for the root itself.
    std::vector<std::string> nodePath;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // sorted by frame, frames distinct
};

struct AnimationDesc {
    std::string name;
    int start = 0, end = 0;
};

struct EventDesc {
    int frame = 0;
    std::string name;
};

struct TimelineDesc {
    int duration = 0;  // last frame
    float speed = 1.0f;
    std::vector<AnimationDesc> animations;
    std::vector<EventDesc> events;  // sorted by frame, file order within a frame
    std::vector<TrackDesc> tracks;
};

struct LayoutFile {
    std::optional<Size> designSize;
    std::vector<std::string> spriteSheets;
    NodeDesc root;
    std::optional<TimelineDesc> timeline;
};

}  // namespace eng::ui
