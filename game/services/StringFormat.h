#pragma once

#include <memory>
#include <string>
#include <vector>

// Splitting and number formatting for screen texts.
class StringFormat {
public:
    // Fields between delimiters; consecutive delimiters give empty fields and the last field
    // is always returned.
    static std::vector<std::string> getSplistStringList(const std::string& text, const std::string& delimiter);

    static std::shared_ptr<std::string> getValueFormatToString(int value);
    static std::shared_ptr<std::string> getValueFormatToString(float value);
    static std::shared_ptr<std::string> getValueFormatToString(bool value);
    static std::shared_ptr<std::string> getValueFormatToString(const char* value);
    static std::shared_ptr<std::string> getReverseString(const std::string& text);
    // Decimal digits grouped by `group` from the right with ",": 1234567 -> "1,234,567".
    static std::shared_ptr<std::string> getCoinsFormatToString(int value, int group);
    // value below unit: plain decimal; otherwise value / unit followed by the suffix.
    static std::shared_ptr<std::string> getCoinsFormatToString(unsigned value, unsigned unit, const char* suffix);
};
