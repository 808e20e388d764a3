#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The kit's own key-value store: an XML document in memory, written to "ZenoUserData.xml"
// in the writable folder only by saveDataFile(). A missing file starts an empty store; a
// file that does not parse, or has no root, is deleted and replaced by an empty store.
class ZenoUserDefault : public eng::Ref {
public:
    static ZenoUserDefault* getInstance();
    // Drops the instance (saving first when asked, as at process exit); the next
    // getInstance() loads the file again.
    static void reset(bool save = false);

    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key, int defaultValue);
    double getDoubleForKey(const char* key, double defaultValue);
    float getFloatForKey(const char* key, float defaultValue);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setDoubleForKey(const char* key, double value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    // Writes the whole document (indented); an unwritable file keeps the memory state.
    bool saveDataFile();
    bool openDataFile();
    bool openXMLFile(const std::string& path);
    void createDefaultXMLDoc();

    static std::string dataFilePath();
    ~ZenoUserDefault() override;

private:
    ZenoUserDefault();
    // Text of the key's element, or null when the key is absent or has no text.
    const char* valueForKey(const char* key) const;
    void setValueForKey(const char* key, const std::string& value);

    std::unique_ptr<tinyxml2::XMLDocument> doc_;
};
