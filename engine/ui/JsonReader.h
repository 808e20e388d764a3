#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Types.h"
#include "engine/ui/Faults.h"

namespace eng::ui {

// Typed reads of JSON values that record a fault at the value's path instead of throwing.
// Each read returns false (and leaves `out` alone) when the value has the wrong shape.
class JsonReader {
public:
    using Value = rapidjson::Value;

    explicit JsonReader(Faults& faults) : faults_(faults) {}

    // Enters a member or an array element for the lifetime of the scope.
    class Scope {
    public:
        Scope(JsonReader& r, const std::string& key);
        Scope(JsonReader& r, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        JsonReader& r_;
    };

    std::string path() const;
    std::string childPath(const std::string& key) const;
    void fault(const std::string& what) { faults_.add(path(), what); }
    Faults& faults() { return faults_; }

    bool readBool(const Value& v, bool& out);
    bool readString(const Value& v, std::string& out);
    bool readNonEmptyString(const Value& v, std::string& out);
    bool readFloat(const Value& v, float& out);
    bool readInt(const Value& v, int& out, int lo, int hi);
    bool readByte(const Value& v, uint8_t& out) {
        int i = 0;
        if (!readInt(v, i, 0, 255)) return false;
        out = uint8_t(i);
        return true;
    }
    bool readVec2(const Value& v, Vec2& out);
    bool readSize(const Value& v, Size& out, bool allowNegative = false);
    // A number for both axes or two numbers.
    bool readScale(const Value& v, Vec2& out);
    bool readColor(const Value& v, Color3B& out);

private:
    bool readFloats(const Value& v, float* out, int count, const char* what);

    Faults& faults_;
    std::vector<std::string> stack_;
};

}  // namespace eng::ui
