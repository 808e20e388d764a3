/*
 * Keeps key-value pairs as child elements of one XML root, the key as element name and the value
 * as its text. The typed getters and setters convert to and from text and all go through
 * valueForKey() and setValueForKey(). The constructor loads the file, changes stay in memory, and
 * saveDataFile() writes them out, at process exit at the latest through a static object's
 * destructor.
 */
#include "game/kit/ZenoUserDefault.h"

#include <cstdio>
#include <cstdlib>

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/services/SingleInstance.h"

namespace {
struct SaveAtExit {
    ~SaveAtExit() { ZenoUserDefault::reset(true); }
};
}  // namespace

ZenoUserDefault* ZenoUserDefault::getInstance() {
    ZenoUserDefault* instance = SingleInstance<ZenoUserDefault>::get([] { return new ZenoUserDefault(); });
    // Made after the first load, so it is destroyed before the file layer the load used.
    static SaveAtExit saver;
    return instance;
}

// Uses peek() so that a reset does not load the file just to save it again. Without `save`,
// changes made since the last write are lost.
void ZenoUserDefault::reset(bool save) {
    if (ZenoUserDefault* instance = SingleInstance<ZenoUserDefault>::peek(); instance && save) instance->saveDataFile();
    SingleInstance<ZenoUserDefault>::reset();
}

ZenoUserDefault::ZenoUserDefault() { openDataFile(); }

ZenoUserDefault::~ZenoUserDefault() = default;

std::string ZenoUserDefault::dataFilePath() { return eng::FileUtils::getInstance()->getWritablePath() + "ZenoUserData.xml"; }

// A missing file leaves doc_ as it was, but a file that fails to parse has already replaced it, so
// a caller that gets false must install a usable document, as openDataFile() does.
bool ZenoUserDefault::openXMLFile(const std::string& path) {
    auto* files = eng::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    doc_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    std::string text = files->getStringFromFile(path);
    doc_->Parse(text.c_str(), text.size());
    return !doc_->Error() && doc_->RootElement() != nullptr;
}

void ZenoUserDefault::createDefaultXMLDoc() {
    doc_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    doc_->InsertEndChild(doc_->NewDeclaration("1.0"));
    doc_->InsertEndChild(doc_->NewElement("Root"));
}

// False means that the store starts empty, not that it is unusable: doc_ has a root either way.
bool ZenoUserDefault::openDataFile() {
    std::string path = dataFilePath();
    if (openXMLFile(path)) return true;
    auto* files = eng::FileUtils::getInstance();
    if (files->isFileExist(path)) {
        eng::log("ZenoUserData.xml is damaged, starting an empty store");
        files->removeFile(path);
    }
    createDefaultXMLDoc();
    return false;
}

bool ZenoUserDefault::saveDataFile() {
    if (!doc_) return true;
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc_->Print(&printer);
    FILE* file = std::fopen(dataFilePath().c_str(), "wb");
    if (!file) {
        eng::log("can't write ZenoUserData.xml");
        return true;
    }
    // CStrSize() counts the terminating null, which must not end up in the file.
    std::fwrite(printer.CStr(), 1, static_cast<size_t>(printer.CStrSize() - 1), file);
    std::fclose(file);
    return true;
}

// The returned text belongs to the document, so it has to be used or copied before the key is set
// again or the document is replaced.
const char* ZenoUserDefault::valueForKey(const char* key) const {
    if (!key || !doc_ || !doc_->RootElement()) return nullptr;
    for (auto* e = doc_->RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        if (std::string(e->Name()) == key) {
            const tinyxml2::XMLNode* first = e->FirstChild();
            return first ? first->Value() : nullptr;
        }
    return nullptr;
}

// Rewrites the first element with this name or appends a new one, so setting a key twice does not
// add a duplicate. The key becomes an element name and must be valid as one, or the saved file
// would not parse again.
void ZenoUserDefault::setValueForKey(const char* key, const std::string& value) {
    if (!key || !doc_ || !doc_->RootElement()) return;
    tinyxml2::XMLElement* root = doc_->RootElement();
    for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != key) continue;
        if (tinyxml2::XMLNode* first = e->FirstChild()) first->SetValue(value.c_str());
        else e->InsertEndChild(doc_->NewText(value.c_str()));
        return;
    }
    tinyxml2::XMLElement* e = doc_->NewElement(key);
    e->InsertEndChild(doc_->NewText(value.c_str()));
    root->InsertEndChild(e);
}

bool ZenoUserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const char* v = valueForKey(key);
    // Only the exact text "true" counts as true: a stored "1" reads as false, and the default
    // applies only when there is no text.
    return v ? std::string(v) == "true" : defaultValue;
}

int ZenoUserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const char* v = valueForKey(key);
    // Parses leading digits only: "12ab" gives 12, and "ab" gives 0 rather than the default.
    return v ? static_cast<int>(std::strtol(v, nullptr, 10)) : defaultValue;
}

double ZenoUserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const char* v = valueForKey(key);
    return v ? std::strtod(v, nullptr) : defaultValue;
}

float ZenoUserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string ZenoUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const char* v = valueForKey(key);
    return v ? std::string(v) : defaultValue;
}

void ZenoUserDefault::setBoolForKey(const char* key, bool value) { setValueForKey(key, value ? "true" : "false"); }

void ZenoUserDefault::setIntegerForKey(const char* key, int value) { setValueForKey(key, std::to_string(value)); }

void ZenoUserDefault::setDoubleForKey(const char* key, double value) {
    char buf[64];
    // Six decimals are kept, so 0.1234567 is stored as 0.123457. Floats take the same path.
    std::snprintf(buf, sizeof buf, "%f", value);
    setValueForKey(key, buf);
}

void ZenoUserDefault::setFloatForKey(const char* key, float value) { setDoubleForKey(key, value); }

void ZenoUserDefault::setStringForKey(const char* key, const std::string& value) { setValueForKey(key, value); }
