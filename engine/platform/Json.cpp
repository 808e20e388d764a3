/*
 * Parses JSON text or files into a RapidJSON document, with parseFile reading the bytes and
 * handing them to parse, so both share its flags and error log.
 */
#include "engine/platform/Json.h"

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng::json {

bool parse(const std::string& text, rapidjson::Document& doc, const std::string& what) {
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (!doc.HasParseError()) return true;
    // A failed parse leaves the previous value in place; nobody should read it.
    doc.SetNull();
    log("get json data err!");
    // The error code and offset are kept apart from the document's value, so they survive SetNull.
    log("json: %s: %s at offset %zu", what.c_str(), rapidjson::GetParseError_En(doc.GetParseError()),
        doc.GetErrorOffset());
    return false;
}

bool parseFile(const std::string& name, rapidjson::Document& doc) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->readFile(name, bytes)) {
        log("Json file is not find [%s]", name.c_str());
        // Drops whatever an earlier parse left in doc.
        doc.SetNull();
        return false;
    }
    return parse(std::string(bytes.begin(), bytes.end()), doc, name);
}

}  // namespace eng::json
