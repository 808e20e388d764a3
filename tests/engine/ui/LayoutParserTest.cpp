/*
 * Feeds JSON text to the layout parser and checks either the description it fills in or the faults
 * it reports. Nothing is loaded here: picture, font and sheet names are only recorded, so they
 * need not exist. A parse returns true with a filled LayoutFile, or false with faults that each
 * carry a JSON path, which toLine joins into one line under a given file name. The fault tests are
 * tables of input and expected text, so a new rule usually needs just one more row.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutParser.h"

using namespace eng::ui;

namespace {

// Parses text that is expected to be refused and returns the fault line. If the parse succeeds,
// the test is marked as failed here, but the line is still returned and compared by the caller.
std::string faultsOf(const std::string& json) {
    LayoutFile file;
    Faults faults;
    EXPECT_FALSE(LayoutParser::parse(json, file, faults)) << json;
    return faults.toLine("f.csb");
}

}  // namespace

TEST(LayoutParser, ReadsEveryKindWithItsProperties) {
    // The names deliberately refer to pictures and fonts that no test creates.
    const char* json = R"({
      "type": "Panel", "name": "Root", "designSize": [640, 960], "spriteSheets": ["ImgRes/Dialog.plist"],
      "backgroundColor": [0, 0, 0], "backgroundOpacity": 128, "clipping": true,
      "children": [
        {"type": "Node", "name": "Holder", "positionPercent": [0.5, 0.25], "children": [
          {"type": "Sprite", "name": "Sprite_Kuang", "image": {"frame": "kuang.png"}, "flipX": true}]},
        {"type": "Button", "name": "Button_Close", "normal": {"file": "ImgRes/close.png"},
         "pressed": {"frame": "close_p.png"}, "text": "OK", "fontSize": 30, "textColor": [1, 2, 3],
         "touchEnabled": true, "sizePercent": [0.1, 0.2], "anchor": [0, 1], "scale": [2, 3], "rotation": 45},
        {"type": "ImageView", "name": "Img_Icon", "image": {"file": "a.png"}, "size": [10, 20]},
        {"type": "Text", "name": "Text_Gold", "text": "0", "hAlign": "right"},
        {"type": "TextBMFont", "name": "Font", "font": "font/x.fnt", "text": "hi"},
        {"type": "TextField", "name": "Field", "placeholder": "name", "maxLength": 8},
        {"type": "TextAtlas", "name": "Gem_num", "atlas": "ImgRes/zs_num.png", "itemSize": [47, 61], "startChar": "/"},
        {"type": "ScrollView", "name": "ScrollList", "innerSize": [300, 900], "bounce": false},
        {"type": "ListView", "name": "List_View", "itemMargin": 4, "gravity": "left"},
        {"type": "CheckBox", "name": "CheckBox", "box": {"frame": "b.png"}, "cross": {"frame": "c.png"}, "selected": true}
      ]})";
    LayoutFile file;
    Faults faults;
    // The ASSERT comes first because the optional fields below are dereferenced, which is valid
    // only once they have been read.
    ASSERT_TRUE(LayoutParser::parse(json, file, faults)) << faults.toLine("f");
    EXPECT_EQ(*file.designSize, eng::Size(640, 960));
    ASSERT_EQ(file.spriteSheets.size(), 1u);
    const NodeDesc& root = file.root;
    EXPECT_EQ(root.kind, NodeKind::Panel);
    EXPECT_EQ(root.backgroundOpacity, 128);
    // The checks below index the children by their order in the JSON, so adding or moving one
    // shifts those numbers.
    ASSERT_EQ(root.children.size(), 10u);
    const NodeDesc& sprite = root.children[0].children[0];
    // Every description keeps its place in the file, so that later stages can name a node in their
    // own errors.
    EXPECT_EQ(sprite.jsonPath, "/children/0/children/0");
    EXPECT_EQ(sprite.image(ImageRole::Image), (ImageRef{ImageRef::Source::Frame, "kuang.png"}));
    EXPECT_TRUE(sprite.flipX);
    EXPECT_EQ(*root.children[0].positionPercent, eng::Vec2(0.5f, 0.25f));
    const NodeDesc& button = root.children[1];
    // The button mixes both sources: its normal picture is a file and its pressed one a sheet
    // frame, so the source is stored for each role.
    EXPECT_EQ(button.image(ImageRole::Pressed).source, ImageRef::Source::Frame);
    EXPECT_EQ(*button.sizePercent, eng::Size(0.1f, 0.2f));
    EXPECT_EQ(button.scale, eng::Vec2(2, 3));
    EXPECT_EQ(button.touchEnabled, true);
    EXPECT_EQ(*button.textColor, eng::Color3B(1, 2, 3));
    EXPECT_EQ(root.children[3].hAlign, TextAlign::Right);
    // The start character may be punctuation. In ASCII the slash comes directly before 0, so such
    // an atlas has one cell ahead of its digits.
    EXPECT_EQ(root.children[6].startChar, '/');
    EXPECT_FALSE(root.children[7].bounce);
    EXPECT_EQ(root.children[8].gravity, TextAlign::Left);
    EXPECT_TRUE(root.children[9].selected);
}

// A fault in one property points at that property, while a fault of the node as a whole, such as a
// missing "type" or two settings that exclude each other, points at the node. The root's own path
// is a single slash.
TEST(LayoutParser, NamesEachFaultWithItsJsonPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Byte offsets count from 0: in the second case the opening quote of "name", where a comma was
    // due, is byte 16. The position 1e30 would still fit in a float, so that limit is the parser's
    // own. In the last case the slash inside the key is written as ~1, the JSON Pointer escape, so
    // that it does not read as another path level.
    const Case cases[] = {
        {R"({"type": "Node", "children": [{"type": "Node"}, {"type": "Node"}, {"type": "Node"},
            {"type": "Node", "size": [1]}]})",
         "f.csb: /children/3/size: expected two numbers"},
        {R"({"type": "Node" "name": "x"})", "f.csb: /: malformed JSON at byte 16"},
        {R"([1, 2])", "f.csb: /: expected the top-level node object"},
        {R"({"name": "x"})", "f.csb: /: node without \"type\""},
        {R"({"type": "Gadget"})", "f.csb: /type: unknown node type \"Gadget\""},
        {R"({"type": "Node", "colour": [1, 2, 3]})", "f.csb: /colour: unknown property"},
        {R"({"type": "Node", "children": [{"type": "Node", "timeline": {}}]})",
         "f.csb: /children/0/timeline: only allowed in the top-level object"},
        {R"({"type": "Node", "touchEnabled": true})", "f.csb: /touchEnabled: property not allowed on Node"},
        {R"({"type": "Sprite", "image": "a.png"})", "f.csb: /image: expected {\"file\": name} or {\"frame\": name}"},
        {R"({"type": "Sprite", "image": {"frame": ""}})", "f.csb: /image/frame: expected a non-empty string"},
        {R"({"type": "Node", "opacity": 256})", "f.csb: /opacity: expected an integer from 0 to 255"},
        {R"({"type": "Node", "tag": 1.5})", "f.csb: /tag: expected an integer"},
        {R"({"type": "Node", "visible": 1})", "f.csb: /visible: expected true or false"},
        {R"({"type": "Node", "color": [1, 2, 300]})", "f.csb: /color: expected three integers from 0 to 255"},
        {R"({"type": "Node", "size": [-1, 2]})", "f.csb: /size: expected sizes of 0 or more"},
        {R"({"type": "Node", "position": [1e30, 0]})", "f.csb: /position: number out of range"},
        {R"({"type": "Node", "position": [1, 2], "positionPercent": [0, 0]})",
         "f.csb: /: give either position or positionPercent, not both"},
        {R"({"type": "TextBMFont"})", "f.csb: /: TextBMFont needs \"font\""},
        {R"({"type": "CheckBox", "box": {"frame": "b.png"}})", "f.csb: /: CheckBox needs \"cross\""},
        {R"({"type": "Node", "children": {}})", "f.csb: /children: expected an array of nodes"},
        {R"({"type": "Node", "version": 2})", "f.csb: /version: unsupported version 2"},
        {R"({"type": "Node", "a/b": 1})", "f.csb: /a~1b: unknown property"},
    };
    for (const Case& c : cases) {
        std::string line = faultsOf(c.json);
        // Only the start of the line is compared. The expected fault must therefore come first,
        // but others may follow it.
        EXPECT_EQ(line.rfind(c.expected, 0), 0u) << "got: " << line;
    }
}

// The parser goes on after a fault, so one run shows everything that is wrong. The whole line is
// compared here, which fixes the order of the faults, the separator and the file name in front of
// each one.
TEST(LayoutParser, ListsEveryFaultOnOneLine) {
    std::string line = faultsOf(R"({"type": "Node", "opacity": -1, "children": [{"type": "Blob"}, {"type": "Node", "x": 1}]})");
    EXPECT_EQ(line,
              "f.csb: /opacity: expected an integer from 0 to 255; f.csb: /children/0/type: unknown node type \"Blob\"; "
              "f.csb: /children/1/x: unknown property");
    // One fault line has to stay one log entry, however many faults it holds.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(LayoutParser, RefusesHostileNesting) {
    // Two hundred nested nodes are well-formed JSON, so this has to be caught by the limit on node
    // depth and not as a syntax error.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += R"({"type": "Node", "children": [)";
    deep += R"({"type": "Node"})";
    for (int i = 0; i < 200; ++i) deep += "]}";
    EXPECT_NE(faultsOf(deep).find("nested deeper than 64 levels"), std::string::npos);

    // Far deeper than any stack would take when parsed recursively.
    std::string arrays(200000, '[');
    // Returning with a fault at all is the point of this case, since running out of stack would
    // end the whole test program.
    EXPECT_NE(faultsOf(arrays).find("malformed JSON"), std::string::npos);
}

TEST(LayoutParser, ReadsTheTimelineSection) {
    const char* json = R"({"type": "Node", "name": "Root", "children": [
        {"type": "Node", "name": "a", "children": [{"type": "Sprite", "name": "b"}]}],
      "timeline": {
        "speed": 2,
        "animations": [{"name": "idle", "start": 0, "end": 30}, {"name": "cry", "start": 31, "end": 60}],
        "events": [{"frame": 20, "name": "late"}, {"frame": 10, "name": "clock"}, {"frame": 20, "name": "later"}],
        "tracks": [
          {"node": "a/b", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [10, 20]}]},
          {"node": "", "property": "visible", "keys": [{"frame": 5, "value": false}]},
          {"node": "a/b", "property": "frame", "keys": [{"frame": 70, "value": "x.png"}]}]}})";
    // The timeline is parsed together with the tree because its tracks name nodes by path, and
    // those paths are checked against the tree.
    LayoutFile file;
    Faults faults;
    ASSERT_TRUE(LayoutParser::parse(json, file, faults)) << faults.toLine("f");
    const TimelineDesc& t = *file.timeline;
    // The JSON gives no duration, so it comes from the last frame in use. That is the picture key
    // at 70, beyond the last animation end at 60 and the last event at 20.
    EXPECT_EQ(t.duration, 70);
    EXPECT_EQ(t.speed, 2.0f);
    ASSERT_EQ(t.events.size(), 3u);
    // Events are sorted by frame, so 10 moves to the front. The two events at 20 keep the order
    // they had in the file.
    EXPECT_EQ(t.events[0].name, "clock");
    EXPECT_EQ(t.events[1].name, "late");
    EXPECT_EQ(t.events[2].name, "later");
    ASSERT_EQ(t.tracks.size(), 3u);
    EXPECT_EQ(t.tracks[0].nodePath, (std::vector<std::string>{"a", "b"}));
    // An empty node string means the root itself and becomes a path without parts.
    EXPECT_TRUE(t.tracks[1].nodePath.empty());
    EXPECT_EQ(t.tracks[2].keys[0].text, "x.png");
}

TEST(LayoutParser, NamesTimelineFaults) {
    struct Case {
        const char* timeline;
        const char* expected;
    };
    // Key frames must strictly increase, so two keys at frame 3 are refused. When an event at 11
    // exceeds a duration of 10, the fault points at the duration and not at the event.
    const Case cases[] = {
        {R"({"animations": [{"name": "a", "start": 5, "end": 1}]})", "/timeline/animations/0: start after end"},
        {R"({"animations": [{"name": "a", "start": 0, "end": 1}, {"name": "a", "start": 0, "end": 2}]})",
         "/timeline/animations/1: animation \"a\" given twice"},
        {R"({"animations": [{"name": "a", "end": 1}]})", "/timeline/animations/0: needs \"start\""},
        {R"({"tracks": [{"node": "nope", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}]}]})",
         "/timeline/tracks/0/node: no node at \"nope\""},
        {R"({"tracks": [{"node": "", "property": "skew", "keys": [{"frame": 0, "value": 1}]}]})",
         "/timeline/tracks/0/property: unknown track property \"skew\""},
        {R"({"tracks": [{"node": "", "property": "opacity", "keys": [{"frame": 3, "value": 1}, {"frame": 3, "value": 2}]}]})",
         "/timeline/tracks/0/keys/1: key frames must increase"},
        {R"({"tracks": [{"node": "", "property": "position", "keys": [{"frame": 0, "value": 1}]}]})",
         "/timeline/tracks/0/keys/0/value: expected two numbers"},
        {R"({"duration": 10, "events": [{"frame": 11, "name": "x"}]})", "/timeline/duration: frame 11 lies after the duration"},
        {R"({"fps": 30})", "/timeline/fps: unknown property"},
    };
    for (const Case& c : cases) {
        // The cases hold only the timeline section. The wrapper gives the root a name because a
        // timeline requires one, and without it each case would carry that extra fault.
        std::string json = std::string(R"({"type": "Node", "name": "R", "timeline": )") + c.timeline + "}";
        std::string line = faultsOf(json);
        // The expected text leaves out the file name, so it is searched for anywhere in the line.
        EXPECT_NE(line.find(c.expected), std::string::npos) << "got: " << line;
    }
    // The wrapper above always names the root, so the rule about the name needs its own input.
    EXPECT_NE(faultsOf(R"({"type": "Node", "timeline": {}})").find("a file with a timeline needs a root \"name\""),
              std::string::npos);
}
