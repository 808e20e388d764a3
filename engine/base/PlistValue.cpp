/*
 * Stores a property-list value as a type tag plus one field per kind of content, and converts
 * between kinds on reading. The make functions set the tag and the matching field; the as
 * functions switch on the tag and return the fallback where no conversion exists. asInt and asBool
 * go through asReal, so the rules for numbers and numeric strings live in one place. A dictionary
 * is two parallel vectors, keys_ and items_, searched linearly.
 */
#include "engine/base/PlistValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Only the start must be a number: "1.5px" reads as 1.5, while "px" fails.
    if (end == text.c_str() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeReal(double n) {
    PlistValue v;
    v.type_ = Type::Real;
    v.number_ = n;
    return v;
}

PlistValue PlistValue::makeInteger(long long n) {
    PlistValue v;
    v.type_ = Type::Integer;
    // Integers share the double field, so they are exact only up to 2^53 in magnitude.
    v.number_ = double(n);
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.flag_ = b;
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

double PlistValue::asReal(double fallback) const {
    switch (type_) {
        case Type::Real:
        case Type::Integer: return number_;
        case Type::Bool: return flag_ ? 1 : 0;
        case Type::String: {
            double v;
            return parseNumber(string_, v) ? v : fallback;
        }
        default: return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    // NaN marks "no number here", since 0 or any other value could be a real result.
    double v = asReal(std::nan(""));
    // Out-of-range values would make the conversion undefined.
    if (std::isnan(v) || v < -2147483648.0 || v > 2147483647.0) return fallback;
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return int(v);
}

bool PlistValue::asBool(bool fallback) const {
    if (type_ == Type::Bool) return flag_;
    if (type_ == Type::String) {
        if (string_ == "true" || string_ == "YES") return true;
        if (string_ == "false" || string_ == "NO") return false;
    }
    // Other strings are tried as numbers: "1" is true, "0" is false, and "maybe" gives the
    // fallback.
    double v = asReal(std::nan(""));
    return std::isnan(v) ? fallback : v != 0;
}

std::string PlistValue::asString(const std::string& fallback) const {
    char buf[32];
    switch (type_) {
        case Type::String: return string_;
        case Type::Integer: std::snprintf(buf, sizeof buf, "%.0f", number_); return buf;
        // %g keeps six significant digits, so 1234567 comes out as 1.23457e+06.
        case Type::Real: std::snprintf(buf, sizeof buf, "%g", number_); return buf;
        case Type::Bool: return flag_ ? "true" : "false";
        default: return fallback;
    }
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    // Searching from the back finds the last duplicate first. The pointer returned goes into
    // items_, so a later set may invalidate it.
    for (size_t i = keys_.size(); i-- > 0;)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // One shared None value lets lookups chain: in v["a"]["b"] a missing "a" yields None, whose
    // own lookup yields None again.
    static const PlistValue none;
    const PlistValue* v = find(key);
    return v ? *v : none;
}

void PlistValue::set(std::string key, PlistValue v) {
    // Does not look for an existing key; both vectors must grow together to keep their indexes
    // matched.
    keys_.push_back(std::move(key));
    items_.push_back(std::move(v));
}

}  // namespace eng
