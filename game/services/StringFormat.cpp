/*
 * Turns numbers, flags and C strings into text for the screen, and splits text into fields. The
 * functions share no state. Each formatter returns a newly allocated string that is never a null
 * pointer, even for null input.
 */
#include "game/services/StringFormat.h"

#include <algorithm>
#include <cstdio>

std::vector<std::string> StringFormat::getSplistStringList(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> fields;
    if (delimiter.empty()) {
        fields.push_back(text);
        return fields;
    }
    // The added delimiter closes the last field, so the loop needs no special case for the tail,
    // and empty text yields one empty field.
    std::string padded = text + delimiter;
    size_t i = 0;
    while (i < padded.size()) {
        size_t at = padded.find(delimiter, i);
        if (at == std::string::npos) break;
        fields.push_back(padded.substr(i, at - i));
        i = at + 1;
    }
    return fields;
}

std::shared_ptr<std::string> StringFormat::getValueFormatToString(int value) {
    return std::make_shared<std::string>(std::to_string(value));
}

std::shared_ptr<std::string> StringFormat::getValueFormatToString(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    return std::make_shared<std::string>(buf);
}

std::shared_ptr<std::string> StringFormat::getValueFormatToString(bool value) {
    return std::make_shared<std::string>(value ? "1" : "0");
}

// Without this overload a string literal would convert to bool and print as "1".
std::shared_ptr<std::string> StringFormat::getValueFormatToString(const char* value) {
    return std::make_shared<std::string>(value ? value : "");
}

std::shared_ptr<std::string> StringFormat::getReverseString(const std::string& text) {
    return std::make_shared<std::string>(text.rbegin(), text.rend());
}

std::shared_ptr<std::string> StringFormat::getCoinsFormatToString(int value, int group) {
    // Widening before negating keeps the lowest int in range.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    std::string out;
    if (group <= 0) {
        out = digits;
    } else {
        for (size_t i = 0; i < digits.size(); ++i) {
            size_t fromRight = digits.size() - i;
            // With -1234 and group 3, the comma falls at i = 1, where three digits remain. The
            // sign goes in last, giving "-1,234", so it never counts as a digit.
            if (i > 0 && fromRight % static_cast<size_t>(group) == 0) out += ',';
            out += digits[i];
        }
    }
    if (value < 0) out.insert(out.begin(), '-');
    return std::make_shared<std::string>(out);
}

std::shared_ptr<std::string> StringFormat::getCoinsFormatToString(unsigned value, unsigned unit, const char* suffix) {
    // Testing unit for zero here protects the division below, which truncates: 1999 with unit 1000
    // and suffix "K" gives "1K".
    if (value < unit || unit == 0) return std::make_shared<std::string>(std::to_string(value));
    return std::make_shared<std::string>(std::to_string(value / unit) + (suffix ? suffix : ""));
}
