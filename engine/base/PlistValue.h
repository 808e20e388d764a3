#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// One value of a property list: a string, a number, a boolean, an array or a dictionary.
// Reading never fails: a missing key or a value of another kind reads as the fallback.
class PlistValue {
public:
    enum class Type : uint8_t { None, String, Real, Integer, Bool, Array, Dict };

    static PlistValue makeString(std::string s);
    static PlistValue makeReal(double v);
    static PlistValue makeInteger(long long v);
    static PlistValue makeBool(bool v);
    static PlistValue makeArray();
    static PlistValue makeDict();

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Numbers read from strings too ("1.5"), as property-list writers mix the two.
    double asReal(double fallback = 0) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    // Numbers and booleans are written out as text.
    std::string asString(const std::string& fallback = {}) const;

    // Dictionary access in file order; a later duplicate key wins on lookup.
    const PlistValue* find(const std::string& key) const;
    // The None value when missing.
    const PlistValue& operator[](const std::string& key) const;
    const std::vector<std::string>& keys() const { return keys_; }
    // Elements of an array, or values of a dictionary (parallel to keys()).
    const std::vector<PlistValue>& items() const { return items_; }
    size_t size() const { return items_.size(); }

    void append(PlistValue v) { items_.push_back(std::move(v)); }
    void set(std::string key, PlistValue v);

private:
    Type type_ = Type::None;
    std::string string_;
    double number_ = 0;
    bool flag_ = false;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
};

}  // namespace eng
