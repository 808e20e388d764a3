#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Types.h"

// Screen scale ratios, the process-wide 48-bit random generator, JSON file reading, and
// small text and angle helpers shared by the screens.
class ToolHelper {
public:
    static void initSrand();
    static long getSystemTickCount();
    // An integer in [low, high].
    static unsigned getRandom_int(unsigned low, unsigned high);
    // False (and a log line naming the path) when the file does not exist; parse errors are
    // left on the document for the caller.
    static bool readJsonFile(const std::string& path, rapidjson::Document& doc);

    static float getOpenGLViewScale();
    static float getMinScaleRatio();
    static float getMaxScaleRatio();
    static float getUIScaleRatio();
    static void setDesignResolutionSize();

    static eng::Vec2 getCirclePoint(eng::Vec2 centre, eng::Vec2 radius, float degrees);
    static float calc_Angle(float x1, float y1, float x2, float y2);
    static float angleToRadian(int degrees);
    static int radianToAngle(float radians);

    // Appends each piece followed by the separator; the text after the last one is dropped.
    static void splitString(const std::string& text, char separator, std::vector<std::string>& out);
    // Characters as strings of 1 to 6 bytes by their UTF-8 lead byte.
    static std::vector<std::string> parseUTF_8(const std::string& text);
    // Characters [first, last); empty when last < first.
    static std::string subUTF_8(const std::string& text, int first, int last);
    // The leading characters that fit in maxWidth when drawn with the font.
    static std::vector<std::string> parseWithWidthUTF_8(const std::string& text, float maxWidth,
                                                        const std::string& fontName, float fontSize);

    // Draws r from the generator's non-negative 31-bit output and maps it onto [low, high].
    static long scaleRandom(long low, long high);
};
