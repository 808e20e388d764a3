#pragma once

#include <string>
#include <vector>

#include "game/treatment/T_PropBaseData.h"

// The tool catalogue read from "Config/Data_Prop.json" and the patient being treated.
class EyesData {
public:
    static constexpr const char* kPropFile = "Config/Data_Prop.json";
    static constexpr int kRoleCount = 6;
    static constexpr const char* kRoleNames[kRoleCount] = {"Role1Girl", "Role2Primitive", "Role3Sor",
                                                           "Role4Teacher", "Role5Atd", "Role6Alien"};

    // The first call reads the catalogue.
    static EyesData* getInstance();
    // Drops the singleton so that the next getInstance() reads the catalogue again (tests).
    static void reset();

    // Empties the catalogue, then appends one record per element of the file's array. A file
    // that is missing, malformed or not an array leaves it empty.
    void readPropBaseData(const std::string& path);
    // The records of a catalogue text; false (and no records) when it is not a JSON array.
    static bool parsePropBaseData(const std::string& json, std::vector<T_PropBaseData>& out);
    // The first record with exactly this English name, or null.
    const T_PropBaseData* getPropBaseData(const std::string& enName) const;
    const std::vector<T_PropBaseData>& getCatalogue() const { return catalogue_; }

    // Indices outside 0..5 are ignored with a log line.
    void setRoleResPath(int index);
    std::string getRoleResPath() const { return rolePath_; }
    int getRoleResIndex() const { return roleIndex_; }
    static bool isRoleName(const std::string& name);

private:
    EyesData() = default;

    std::vector<T_PropBaseData> catalogue_;
    std::string rolePath_;
    int roleIndex_ = 0;
};
