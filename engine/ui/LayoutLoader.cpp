/*
 * Takes a layout file from disk or a string to a node tree or a timeline. The file variants read
 * the text and hand it to the string variants, using the file name as label; those run checkString
 * and log its fault line on failure. The check functions themselves log nothing, they return the
 * line.
 */
#include "engine/ui/LayoutLoader.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutParser.h"

namespace eng::ui {

namespace {

bool readFile(const std::string& file, std::string& json, std::string& faultLine) {
    FileUtils* fu = FileUtils::getInstance();
    if (file.empty() || !fu->isFileExist(file)) {
        faultLine = "can't find file(" + file + ")";
        return false;
    }
    json = fu->getStringFromFile(file);
    return true;
}

}  // namespace

bool LayoutLoader::checkString(const std::string& json, const std::string& label, LayoutFile& out,
                               std::string& faultLine, Check level) {
    Faults faults;
    LayoutFile file;
    // Resources are looked up only after a successful parse, as a failed one leaves `file` empty.
    // Missing resources land in the same list as the parse faults.
    if (LayoutParser::parse(json, file, faults) && level != Check::Syntax)
        LayoutBuilder::checkResources(file, faults);
    if (!faults.empty()) {
        faultLine = faults.toLine(label);
        return false;
    }
    // Reached only without faults, so on failure the caller's `out` keeps what it had.
    out = std::move(file);
    return true;
}

bool LayoutLoader::check(const std::string& file, LayoutFile& out, std::string& faultLine, Check level) {
    std::string json;
    return readFile(file, json, faultLine) && checkString(json, file, out, faultLine, level);
}

Node* LayoutLoader::createNodeFromString(const std::string& json, const std::string& label) {
    LayoutFile file;
    std::string fault;
    // The default level also checks resources, which LayoutBuilder::build expects to have been
    // done.
    if (!checkString(json, label, file, fault)) {
        logLine(fault);
        return nullptr;
    }
    return LayoutBuilder::build(file);
}

Node* LayoutLoader::createNode(const std::string& file) {
    std::string json, fault;
    if (!readFile(file, json, fault)) {
        logLine(fault);
        return nullptr;
    }
    return createNodeFromString(json, file);
}

ActionTimeline* LayoutLoader::createTimelineFromString(const std::string& json, const std::string& label) {
    LayoutFile file;
    std::string fault;
    // A timeline is made from the description alone, so pictures and fonts aren't looked up for
    // it.
    if (!checkString(json, label, file, fault, Check::Syntax)) {
        logLine(fault);
        return nullptr;
    }
    // Without a timeline section this is a default description: duration 0, speed 1, and no
    // tracks, events or animations.
    auto desc = std::make_shared<TimelineDesc>(file.timeline ? std::move(*file.timeline) : TimelineDesc{});
    return ActionTimeline::create(std::move(desc), file.root.name);
}

ActionTimeline* LayoutLoader::createTimeline(const std::string& file) {
    std::string json, fault;
    if (!readFile(file, json, fault)) {
        logLine(fault);
        return nullptr;
    }
    return createTimelineFromString(json, file);
}

}  // namespace eng::ui
