#pragma once

#include <map>
#include <string>

// The game's language ("English" or "Chinese", chosen once from the device) and its two text
// tables: the language table ("_L") and the text table ("_T").
class LocaLanguage {
public:
    static LocaLanguage* getInstance();
    // Back to the state before initLanguage (for tests).
    static void reset();

    void initLanguage();
    std::string getLanguageType() const { return languageName_; }
    // The table's text for the key, or the key itself.
    std::string getLocaLanguage(const std::string& key) const;
    std::string getLocaText(const std::string& key) const;
    bool LoadLocalanguage(const std::string& path);
    bool LoadLocaText(const std::string& path);

private:
    LocaLanguage() = default;
    static bool loadTable(const std::string& path, std::map<std::string, std::string>& table, bool logErrors);

    std::map<std::string, std::string> languageTable_;
    std::map<std::string, std::string> textTable_;
    std::string languageName_ = "English";
};
