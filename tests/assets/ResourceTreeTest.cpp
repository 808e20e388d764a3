// Checks of the built resource tree itself: the names the shared assets must have, and the
// properties the engine relies on when it reads them (sheet geometry, PCM sound, glyph
// coverage, atlas cells, cross references between data files).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/AssetContract.h"
#include "engine/base/PlistReader.h"
#include "tests/assets/ResourceRoot.h"

namespace {


namespace fs = std::filesystem;

// The shared assets, spelt as the game looks them up.
ENG_ASSET_FILES(kSharedSounds, "Sound/bg_music_0.wav", "Sound/btn_click.wav", "Sound/Sound_GameOver.wav",
                "Sound/Sound_photo.wav", "Sound/Sound_baoshi.wav", "Sound/Sound_effect1.wav",
                "Sound/Sound_effect2.wav", "Sound/Sound_Page.wav", "Sound/Sound_Error.wav",
                "Sound/Sound_shizhong.wav", "MiniGames/mini_music_bg1.wav", "MiniGames/mini_se_click.wav",
                "MiniGames/mini_se_ready.wav", "MiniGames/mini_se_go.wav");
// Stands for Sound_death1.wav up to Sound_death7.wav, both ends included.
ENG_ASSET_FILE_RANGE(kGermSounds, "Sound/Sound_death%d.wav", 1, 7);
// The tests below do not read these arrays. Declaring them is what puts the names into the
// registry, where a verify() over the whole registry checks them against the tree.
ENG_ASSET_FILES(kSharedData, "Config/Data_Prop.json", "Config/Language_English_L.json",
                "Config/Language_English_T.json", "Config/Language_Chinese_L.json",
                "Config/Language_Chinese_T.json", "ZenoBase/AppConfig.xml", "Particle/Start.plist",
                "Particle/Start1.plist", "Particle/Start2.plist", "font/fnt_mirabel1.fnt", "font/DejaVuSans.ttf",
                "font/DejaVuSans-Bold.ttf", "font/wqy-microhei.ttc", "ImgRes/zs_num.png",
                "MiniGames/miniBMFontNum1.png", "MiniGames/miniBMFontNum2.png", "MiniGames/miniBMFontScoreEff.png");
ENG_ASSET_FRAMES(kDialogFrames, "ImgRes/Dialog.plist", "public_x.png", "pub_clock_bg.png", "pub_clock_1.png",
                 "pub_clock_2.png", "pub_clock_3.png");
// One list for both head sheets, so a name added here is required of the English and the Chinese
// sheet alike. Each sheet must hold the _en and the _cn pictures.
#define HEAD_FRAMES "pt_title.png", "pt_music_1.png", "pt_music_2.png", "pt_an_mini_en.png", "pt_an_mini_cn.png", \
                    "pt_an_rate_en.png", "pt_an_rate_cn.png", "pt_an_more_en.png", "pt_an_more_cn.png", "ui_zs.png"
ENG_ASSET_FRAMES(kEnglishHead, "ImgRes/English_Head.plist", HEAD_FRAMES);
ENG_ASSET_FRAMES(kChineseHead, "ImgRes/Chinese_Head.plist", HEAD_FRAMES);
ENG_ASSET_FRAME_RANGE(kEnglishGift, "ImgRes/English_Head.plist", "pt_an_more_%d.png", 1, 6);
ENG_ASSET_FRAME_RANGE(kChineseGift, "ImgRes/Chinese_Head.plist", "pt_an_more_%d.png", 1, 6);

// Skipping in SetUp also skips the test body, so the tests can rely on root_ being set.
class ResourceTree : public testing::Test {
protected:
    void SetUp() override {
        const char* root = assetTestResourceRoot();
        if (!root) GTEST_SKIP() << "no resource tree: set MIRABEL_RES_DIR";
        root_ = root;
    }

    // A file that cannot be opened gives an empty string, not an error; callers notice it through
    // their size, parse or PNG checks. Binary mode keeps the bytes as they are, which the header
    // offsets below depend on.
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Searches subfolders too. The extension includes its dot and is compared with case, and the
    // order of the result is unspecified.
    std::vector<fs::path> filesWithExtension(const std::string& extension) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
        return found;
    }
    // PNG width and height from the header; (0, 0) when the file is not a PNG.
    std::pair<int, int> pngSize(const fs::path& path) const {
        // A PNG starts with an 8-byte signature whose letters begin at byte 1, followed by the
        // IHDR chunk, which holds the width at byte 16 and the height at byte 20. The first 24
        // bytes are therefore enough.
        std::string head = read(path).substr(0, 24);
        if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
        // PNG numbers are big-endian: the bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. The cast to
        // uint8_t keeps a byte above 127 from turning negative and spoiling the higher bits.
        auto be = [&](int at) {
            return int(uint8_t(head[at]) << 24 | uint8_t(head[at + 1]) << 16 | uint8_t(head[at + 2]) << 8 |
                       uint8_t(head[at + 3]));
        };
        return {be(16), be(20)};
    }

    fs::path root_;
};

TEST_F(ResourceTree, SheetFramesLieInsideTheirTextureAndMatchTheirTrim) {
    int sheets = 0;
    for (const auto& plist : filesWithExtension(".plist")) {
        eng::PlistValue doc = eng::PlistReader::parse(read(plist));
        const eng::PlistValue* frames = doc.find("frames");
        // A plist without "frames" is not a sheet and is passed over, since the extension is
        // shared with other data such as the particle files.
        if (!frames) continue;
        ++sheets;
        fs::path texture = plist.parent_path() / doc["metadata"]["textureFileName"].asString();
        auto [width, height] = pngSize(texture);
        eng::Size declared;
        // Stops the test on a bad size, because the comparisons below would otherwise use a value
        // that was not read.
        ASSERT_TRUE(eng::PlistReader::parseSize(doc["metadata"]["size"].asString(), declared)) << plist;
        EXPECT_EQ(width, int(declared.width)) << texture;
        EXPECT_EQ(height, int(declared.height)) << texture;
        for (size_t i = 0; i < frames->size(); ++i) {
            // keys() and items() run in parallel: index i is the name and the content of the same
            // frame.
            const auto& f = frames->items()[i];
            std::string where = plist.filename().string() + " " + frames->keys()[i];
            eng::Rect place, kept;
            eng::Size source;
            eng::Vec2 offset;
            ASSERT_TRUE(eng::PlistReader::parseRect(f["frame"].asString(), place)) << where;
            ASSERT_TRUE(eng::PlistReader::parseRect(f["sourceColorRect"].asString(), kept)) << where;
            ASSERT_TRUE(eng::PlistReader::parseSize(f["sourceSize"].asString(), source)) << where;
            ASSERT_TRUE(eng::PlistReader::parsePoint(f["offset"].asString(), offset)) << where;
            // Frames must be stored upright, since the checks below compare width with width and
            // height with height, with no swap for a turned frame.
            EXPECT_FALSE(f["rotated"].asBool(true)) << where;
            EXPECT_LE(place.origin.x + place.size.width, width) << where;
            EXPECT_LE(place.origin.y + place.size.height, height) << where;
            // What lies in the texture is the trimmed part of the source picture, so both
            // rectangles have one size although their origins differ.
            EXPECT_EQ(place.size.width, kept.size.width) << where;
            EXPECT_EQ(place.size.height, kept.size.height) << where;
            EXPECT_LE(kept.origin.x + kept.size.width, source.width) << where;
            EXPECT_LE(kept.origin.y + kept.size.height, source.height) << where;
            // The offset is the kept centre's distance from the picture's centre, y up.
            EXPECT_EQ(offset.x, kept.origin.x + kept.size.width / 2 - source.width / 2) << where;
            // Example: a 100 x 80 picture keeps a 60 x 40 part at (10, 10). The offset is x = 10 +
            // 30 - 50 = -10 and y = 40 - (10 + 20) = 10, so the part sits left of and above the
            // centre. The y terms are swapped because the rectangle counts downwards.
            EXPECT_EQ(offset.y, source.height / 2 - (kept.origin.y + kept.size.height / 2)) << where;
        }
    }
    // Without a minimum, a tree with no sheets would pass, as the loop would have nothing to
    // check.
    EXPECT_GE(sheets, 3);
}

// Reads the WAV header at the fixed places of the plain 44-byte form: format at 20, channels at
// 22, bits per sample at 34, samples from 44. A file with extra chunks before its samples does not
// fit this layout.
TEST_F(ResourceTree, SoundsAreAudibleMono16BitPcm) {
    auto sounds = filesWithExtension(".wav");
    ASSERT_FALSE(sounds.empty());
    for (const auto& path : sounds) {
        std::string wav = read(path);
        // WAV numbers are little-endian, low byte first: the bytes 16, 0 give 16.
        auto u16 = [&](size_t at) { return unsigned(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8); };
        // Must come before the header reads, which index the string without a check of their own.
        ASSERT_GT(wav.size(), 44u) << path;
        EXPECT_EQ(wav.substr(0, 4) + wav.substr(8, 4), "RIFFWAVE") << path;
        EXPECT_EQ(u16(20), 1u) << path << " is not PCM";
        EXPECT_EQ(u16(22), 1u) << path << " is not mono";
        EXPECT_EQ(u16(34), 16u) << path << " is not 16-bit";
        int peak = 0;
        // The cast to int16_t brings back the sign, and widening to int before abs() lets -32768
        // become 32768. The bound ignores a single byte left over at the end.
        for (size_t at = 44; at + 1 < wav.size(); at += 2) peak = std::max(peak, std::abs(int(int16_t(u16(at)))));
        // 32767 / 4 is 8191, so the loudest sample has to reach about a quarter of full scale.
        EXPECT_GT(peak, 32767 / 4) << path << " is (nearly) silent";
    }
}

TEST_F(ResourceTree, BackgroundTunesLoopForAtLeastThirtySeconds) {
    for (const char* name : {"Sound/bg_music_0.wav", "MiniGames/mini_music_bg1.wav"}) {
        std::string wav = read(root_ / name);
        ASSERT_GT(wav.size(), 44u) << name;
        // Takes the low three bytes of the sample rate, enough for rates up to 16777215. For 44100
        // the bytes are 68, 172, 0: 68 + 172 * 256 = 44100.
        double rate = uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16;
        // Mono 16-bit sound has two bytes per sample, so bytes / 2 / rate is the length in
        // seconds. At 44100 Hz, thirty seconds take 2646000 bytes after the header.
        EXPECT_GE((wav.size() - 44) / 2 / rate, 30.0) << name;
    }
}

// Collects the distinct code points of a UTF-8 text. Line breaks are left out because they need no
// glyph. The input is expected to be valid UTF-8; malformed bytes are not reported.
std::set<uint32_t> decodeUtf8(const std::string& text) {
    std::set<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        uint8_t lead = uint8_t(text[i]);
        // The lead byte tells how many bytes follow: none below 0x80, then one, two or three.
        int extra = lead < 0x80 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
        // The mask strips the length bits from the lead byte. For E4 B8 AD, extra is 2 and the
        // mask 0x0f, leaving 4; the next two bytes add six bits each, giving 0x138 and then
        // 0x4E2D.
        uint32_t c = extra == 0 ? lead : lead & (0x3f >> extra);
        // The second condition keeps a sequence cut off at the end of the text from being read
        // past it.
        for (int k = 1; k <= extra && i + k < text.size(); ++k) c = c << 6 | (uint8_t(text[i + k]) & 0x3f);
        if (c != '\n') out.insert(c);
        i += extra + 1;
    }
    return out;
}

TEST_F(ResourceTree, BitmapFontHoldsExactlyTheCharactersOfTheTextTables) {
    // The digits come on top of the tables: the gem counters print numbers in this font.
    std::set<uint32_t> used = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    for (const char* language : {"English", "Chinese"}) {
        for (const char* table : {"L", "T"}) {
            rapidjson::Document doc;
            std::string path = std::string("Config/Language_") + language + "_" + table + ".json";
            doc.Parse(read(root_ / path).c_str());
            ASSERT_TRUE(doc.IsArray()) << path;
            // Row 0 is passed over, and the text is taken from column 1 of the other rows. Both
            // languages and both tables feed one set, because they share the font.
            for (rapidjson::SizeType i = 1; i < doc.Size(); ++i) {
                auto chars = decodeUtf8(doc[i][1].GetString());
                used.insert(chars.begin(), chars.end());
            }
        }
    }
    std::istringstream fnt(read(root_ / "font/fnt_mirabel1.fnt"));
    std::set<uint32_t> glyphs;
    std::string line, page;
    while (std::getline(fnt, line)) {
        unsigned id = 0;
        // The result is 1 only when a number was read after "char id=", so the "chars count" line
        // and other lines add no glyph.
        if (std::sscanf(line.c_str(), "char id=%u", &id) == 1) glyphs.insert(id);
        // The prefix is 16 characters long, so the file name starts at 16 and runs to the next
        // quote.
        if (line.rfind("page id=0 file=\"", 0) == 0) page = line.substr(16, line.find('"', 16) - 16);
    }
    // The sets must be equal in both directions: a character without a glyph fails, and so does a
    // glyph that no text uses. A changed text table can therefore require a new font.
    EXPECT_EQ(glyphs, used);
    EXPECT_NE(pngSize(root_ / "font" / page).first, 0) << "font page " << page;
}

TEST_F(ResourceTree, CharacterMapsHoldOneCellPerCharacter) {
    struct Atlas {
        const char* file;
        int cellWidth, cellHeight, cells;
    } atlases[] = {
        {"ImgRes/zs_num.png", 47, 61, 11},               // "/" then the digits
        {"MiniGames/miniBMFontNum1.png", 22, 29, 13},    // digits, ":", ";" minus, "<" plus
        {"MiniGames/miniBMFontNum2.png", 34, 45, 10},    // digits
        {"MiniGames/miniBMFontScoreEff.png", 29, 39, 13} // digits, ":" plus, ";" minus, "<" seconds
    };
    // The cells stand in a single row, so the picture is cells * cellWidth wide and one cell high:
    // zs_num.png must be 11 * 47 = 517 by 61.
    for (const auto& a : atlases)
        EXPECT_EQ(pngSize(root_ / a.file), std::make_pair(a.cellWidth * a.cells, a.cellHeight)) << a.file;
}

TEST_F(ResourceTree, ToolSoundsAndParticleTexturesExist) {
    rapidjson::Document props;
    props.Parse(read(root_ / "Config/Data_Prop.json").c_str());
    ASSERT_TRUE(props.IsArray());
    for (const auto& record : props.GetArray()) {
        std::string sound = record["Sound_Name"].GetString();
        // An empty name or the word "null" marks a tool without a sound.
        if (sound.empty() || sound == "null") continue;
        EXPECT_TRUE(fs::is_regular_file(root_ / "Sound" / sound)) << record["EN_Name"].GetString() << ": " << sound;
    }
    for (const char* name : {"Start", "Start1", "Start2"}) {
        fs::path plist = root_ / "Particle" / (std::string(name) + ".plist");
        // A particle file names its texture at the top level, not under "metadata" as a sheet
        // does, and the path is relative to the particle file's own folder.
        std::string texture = eng::PlistReader::parse(read(plist))["textureFileName"].asString();
        EXPECT_NE(pngSize(plist.parent_path() / texture).first, 0) << plist << " -> " << texture;
    }
}

}  // namespace
