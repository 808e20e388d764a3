/*
 * Reads JSON values into typed outputs and records a fault, with the current path, for a value
 * that does not fit. Callers open a Scope for each member or element they enter; the scopes push
 * and pop segments on a shared stack, from which the path is built. Each read checks the whole
 * value before writing, so a failed one leaves the output untouched and the caller can carry on to
 * collect more faults.
 */
#include "engine/ui/JsonReader.h"

#include <cmath>
#include <limits>

namespace eng::ui {

namespace {

// JSON Pointer escaping, so that a key holding '/' cannot fake a deeper path.
std::string escapeKey(const std::string& key) {
    // "a/b" becomes "a~1b" and "~" becomes "~0". Control characters turn into "?", which keeps
    // line breaks out of messages. The unsigned cast keeps UTF-8 bytes of 0x80 and above from
    // comparing as negative.
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else if (static_cast<unsigned char>(c) < 0x20) out += '?';
        else out += c;
    }
    return out;
}

}  // namespace

JsonReader::Scope::Scope(JsonReader& r, const std::string& key) : r_(r) { r_.stack_.push_back(escapeKey(key)); }
JsonReader::Scope::Scope(JsonReader& r, size_t index) : r_(r) { r_.stack_.push_back(std::to_string(index)); }
// Pops the last segment, so scopes must end in the reverse order of their creation, as nested
// locals do.
JsonReader::Scope::~Scope() { r_.stack_.pop_back(); }

// Empty at the root; inside member "items" and element 2 it is "/items/2".
std::string JsonReader::path() const {
    std::string p;
    for (const auto& s : stack_) p += "/" + s;
    return p;
}

// Names a member without entering it, so no scope is needed.
std::string JsonReader::childPath(const std::string& key) const { return path() + "/" + escapeKey(key); }

bool JsonReader::readBool(const Value& v, bool& out) {
    if (!v.IsBool()) {
        fault("expected true or false");
        return false;
    }
    out = v.GetBool();
    return true;
}

bool JsonReader::readString(const Value& v, std::string& out) {
    if (!v.IsString()) {
        fault("expected a string");
        return false;
    }
    // The explicit length keeps text after an embedded zero character.
    out.assign(v.GetString(), v.GetStringLength());
    return true;
}

bool JsonReader::readNonEmptyString(const Value& v, std::string& out) {
    std::string s;
    if (!readString(v, s)) return false;
    if (s.empty()) {
        fault("expected a non-empty string");
        return false;
    }
    out = std::move(s);
    return true;
}

bool JsonReader::readFloat(const Value& v, float& out) {
    if (!v.IsNumber()) {
        fault("expected a number");
        return false;
    }
    double d = v.GetDouble();
    // Exactly 1e7 of either sign still passes.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) {
        fault("number out of range");
        return false;
    }
    out = float(d);
    return true;
}

// Both bounds are inclusive. Whole numbers written as decimals are accepted: 3.0 reads as 3, while
// 3.5 is a fault.
bool JsonReader::readInt(const Value& v, int& out, int lo, int hi) {
    if (!v.IsNumber()) {
        fault("expected an integer");
        return false;
    }
    double d = v.GetDouble();
    // NaN fails the first test because it is unequal to itself; infinity equals its own floor and
    // needs the second.
    if (d != std::floor(d) || !std::isfinite(d)) {
        fault("expected an integer");
        return false;
    }
    // Compared as doubles before the cast, since converting a double outside the range of int is
    // undefined.
    if (d < lo || d > hi) {
        fault("expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    out = int(d);
    return true;
}

bool JsonReader::readFloats(const Value& v, float* out, int count, const char* what) {
    if (!v.IsArray() || v.Size() != unsigned(count)) {
        fault(what);
        return false;
    }
    // Holds the values until all have passed. It has room for four, so count must not exceed that.
    float tmp[4];
    for (int i = 0; i < count; ++i) {
        const Value& e = v[unsigned(i)];
        if (!e.IsNumber()) {
            // Elements open no scope, so the fault carries the array's path.
            fault(what);
            return false;
        }
        double d = e.GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > 1e7) {
            fault("number out of range");
            return false;
        }
        tmp[i] = float(d);
    }
    std::copy(tmp, tmp + count, out);
    return true;
}

bool JsonReader::readVec2(const Value& v, Vec2& out) {
    float f[2];
    if (!readFloats(v, f, 2, "expected two numbers")) return false;
    out = {f[0], f[1]};
    return true;
}

bool JsonReader::readSize(const Value& v, Size& out, bool allowNegative) {
    float f[2];
    if (!readFloats(v, f, 2, "expected two numbers")) return false;
    // Zero is allowed; a negative width or height passes only on request.
    if (!allowNegative && (f[0] < 0 || f[1] < 0)) {
        fault("expected sizes of 0 or more");
        return false;
    }
    out = {f[0], f[1]};
    return true;
}

bool JsonReader::readScale(const Value& v, Vec2& out) {
    // A single number serves both axes: 2 gives (2, 2).
    if (v.IsNumber()) {
        float s = 0;
        if (!readFloat(v, s)) return false;
        out = {s, s};
        return true;
    }
    float f[2];
    if (!readFloats(v, f, 2, "expected a number or two numbers")) return false;
    out = {f[0], f[1]};
    return true;
}

bool JsonReader::readColor(const Value& v, Color3B& out) {
    const char* what = "expected three integers from 0 to 255";
    if (!v.IsArray() || v.Size() != 3) {
        fault(what);
        return false;
    }
    uint8_t c[3];
    for (unsigned i = 0; i < 3; ++i) {
        const Value& e = v[i];
        // IsNumber() has to come first, because GetDouble() requires a number. 255 passes, while
        // 256 and 0.5 are faults.
        if (!e.IsNumber() || e.GetDouble() != std::floor(e.GetDouble()) || e.GetDouble() < 0 || e.GetDouble() > 255) {
            fault(what);
            return false;
        }
        c[i] = uint8_t(e.GetDouble());
    }
    out = {c[0], c[1], c[2]};
    return true;
}

}  // namespace eng::ui
