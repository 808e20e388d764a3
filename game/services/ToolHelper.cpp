/*
 * Groups stateless helpers for random numbers, JSON loading, screen scaling, angles and UTF-8
 * text. The random functions share the C library's 48-bit generator, so initSrand has to run
 * before the first draw for its seed to count. The scale ratios are measured against the same 960
 * by 640 design size that setDesignResolutionSize hands to the director. The text functions all
 * split through splitUtf8, which relies on utf8Length to tell how many bytes belong together.
 */
#include "game/services/ToolHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "game/services/LaunchOptions.h"

namespace {
constexpr double kPiDouble = 3.14159265358979323846;

// The answer is at least 1 for every byte, including 0xFE and 0xFF, so splitUtf8 moves forward on
// malformed text too. The flag decides the range 0x80 to 0xC1: one byte when set, otherwise two.
size_t utf8Length(unsigned char lead, bool continuationIsOne) {
    if (lead < 0x80) return 1;
    if (continuationIsOne && lead < 0xC2) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

std::vector<std::string> splitUtf8(const std::string& text, bool continuationIsOne) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        // The length is cut to the bytes left, so a character truncated at the end of the text
        // yields a shorter piece. For E4 BD A0 41 the pieces are three bytes, then one.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i]), continuationIsOne), text.size() - i);
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}
}  // namespace

// A seed from the command line makes the run repeatable; otherwise the clock.
void ToolHelper::initSrand() { srand48(launchOptions().seed.value_or(static_cast<long>(std::time(nullptr)))); }

// Whole seconds since the epoch, so two calls within the same second return the same value.
long ToolHelper::getSystemTickCount() { return static_cast<long>(std::time(nullptr)); }

// Scales a draw to a unit value and truncates. With low 1 and high 3, a unit of 0.5 gives 0.5 * 3
// + 1 = 2.5, so 2. low must not exceed high, as std::clamp requires.
long ToolHelper::scaleRandom(long low, long high) {
    float unit = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
    long value = static_cast<long>(unit * static_cast<float>(high - low + 1) + static_cast<float>(low));
    // The float product can round up to high + 1 for draws next to 2^31.
    return std::clamp(value, low, high);
}

unsigned ToolHelper::getRandom_int(unsigned low, unsigned high) {
    return static_cast<unsigned>(scaleRandom(static_cast<long>(low), static_cast<long>(high)));
}

bool ToolHelper::readJsonFile(const std::string& path, rapidjson::Document& doc) {
    auto* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        eng::log("Json file is not find [%s]", path.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(path);
    // The iterative parser keeps its state on the heap, so deeply nested JSON does not use up the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return true;
}

float ToolHelper::getOpenGLViewScale() { return eng::Director::getInstance()->getScaleX(); }

// The smaller ratio makes 960 by 640 content fit entirely: a 1920 by 1080 frame gives min(2,
// 1.6875) = 1.6875, while getMaxScaleRatio gives 2 and covers the frame.
float ToolHelper::getMinScaleRatio() {
    eng::Size frame = eng::Director::getInstance()->getFrameSize();
    return std::min(frame.width / 960.0f, frame.height / 640.0f);
}

float ToolHelper::getMaxScaleRatio() {
    eng::Size frame = eng::Director::getInstance()->getFrameSize();
    return std::max(frame.width / 960.0f, frame.height / 640.0f);
}

// Divides out the horizontal scale the view already applies, so that it is not counted twice.
float ToolHelper::getUIScaleRatio() { return getMinScaleRatio() / getOpenGLViewScale(); }

void ToolHelper::setDesignResolutionSize() {
    eng::Director::getInstance()->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::FIXED_HEIGHT);
}

// Sine drives x and cosine drives y, so 0 degrees lies at centre.y + radius.y and 90 degrees at
// centre.x + radius.x. Unequal radii give an ellipse.
eng::Vec2 ToolHelper::getCirclePoint(eng::Vec2 centre, eng::Vec2 radius, float degrees) {
    float r = degrees * 0.017453292f;
    return {centre.x + std::sin(r) * radius.x, centre.y + std::cos(r) * radius.y};
}

// Negating the y difference makes angles grow clockwise where y points up: a point straight above
// gives about -90.
float ToolHelper::calc_Angle(float x1, float y1, float x2, float y2) {
    return static_cast<float>(std::atan2(-(y2 - y1), x2 - x1) * 180.0 / 3.1415);
}

float ToolHelper::angleToRadian(int degrees) { return static_cast<float>(degrees * kPiDouble / 180.0); }

// The cast drops the fraction, so 1 radian, about 57.3 degrees, becomes 57.
int ToolHelper::radianToAngle(float radians) { return static_cast<int>(radians * 180.0 / kPiDouble); }

// Adds to whatever out already holds. Neighbouring separators produce empty pieces.
void ToolHelper::splitString(const std::string& text, char separator, std::vector<std::string>& out) {
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> ToolHelper::parseUTF_8(const std::string& text) { return splitUtf8(text, false); }

std::string ToolHelper::subUTF_8(const std::string& text, int first, int last) {
    if (last < first) return "";
    std::vector<std::string> chars = parseUTF_8(text);
    // Both ends are clamped to the text, so a negative first or an oversized last is accepted.
    // Characters 1 to 3 of "abcde" are "bc".
    int end = std::min<int>(last, static_cast<int>(chars.size()));
    std::string out;
    for (int i = std::max(first, 0); i < end; ++i) out += chars[static_cast<size_t>(i)];
    return out;
}

std::vector<std::string> ToolHelper::parseWithWidthUTF_8(const std::string& text, float maxWidth,
                                                         const std::string& fontName, float fontSize) {
    // When no file has this name, it is taken as the name of a system font.
    bool ttf = eng::FileUtils::getInstance()->isFileExist(fontName);
    std::vector<std::string> taken;
    std::string line;
    for (const std::string& ch : splitUtf8(text, true)) {
        float width = 0;
        eng::Label* label = ttf ? eng::Label::createWithTTF(line, fontName, fontSize)
                                : eng::Label::createWithSystemFont(line, fontName, fontSize);
        // A label that could not be created counts as width 0.
        if (label) width = label->getContentSize().width;
        if (width >= maxWidth) break;
        line += ch;
        taken.push_back(ch);
    }
    return taken;
}
