/*
 * Turns a sheet description into the list of frames to render, together with the padding, the side
 * limit and the files read. One Reader does the work: read() cuts each line into words, and
 * readLine() stores a number, goes down into an included file or builds a frame. A line with a
 * table is spread into one frame per row before each goes through add(). The spec and the set of
 * names are shared by all included files, so a later padding or maxside replaces an earlier one,
 * and a frame name must be unique across the whole description.
 */
#include "sheet/SheetSpec.h"

#include <set>
#include <sstream>
#include <stdexcept>

#include "common/Args.h"
#include "common/TextFile.h"

namespace tools {

namespace {

using Table = std::vector<Params>;

// Words of a description line; a double-quoted stretch (key="two words") stays one word.
std::vector<std::string> splitQuoted(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::string word;
    // any records that a word has begun, even one without characters, so "" gives an empty word
    // instead of vanishing.
    bool quoted = false, any = false;
    for (char c : line) {
        // Quotes may open in the middle of a word and are not kept: key="two words" becomes
        // key=two words.
        if (c == '"') { quoted = !quoted; any = true; continue; }
        // '\r' counts as a blank, so files with Windows line ends read the same.
        if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
            continue;
        }
        word += c;
        any = true;
    }
    if (quoted) throw std::runtime_error(where + ": unclosed quote");
    if (any) words.push_back(word);
    return words;
}

// The first line that is neither blank nor a comment names the columns, and each later one must
// have exactly as many words.
Table readTable(const std::string& path) {
    std::istringstream in(readTextFile(path));
    std::string line;
    std::vector<std::string> header;
    Table rows;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before lines are skipped, so messages show the line number an editor shows.
        ++number;
        auto words = splitWords(line);
        if (words.empty() || words[0][0] == '#') continue;
        if (header.empty()) {
            header = words;
            continue;
        }
        if (words.size() != header.size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected " +
                                     std::to_string(header.size()) + " columns");
        Params row;
        for (size_t i = 0; i < words.size(); ++i) row[header[i]] = words[i];
        rows.push_back(row);
    }
    return rows;
}

// Replaces the first "%d" only: "star_%d.png" with n "3" gives "star_3.png". Without a "%d" all
// rows would get the same name, so that is refused here with a clearer message.
std::string withNumber(const std::string& pattern, const std::string& n, const std::string& where) {
    auto at = pattern.find("%d");
    if (at == std::string::npos) throw std::runtime_error(where + ": a table frame needs %d in its name");
    return pattern.substr(0, at) + n + pattern.substr(at + 2);
}

class Reader {
public:
    Reader(SheetSpec& spec, std::string artRoot) : spec_(spec), artRoot_(std::move(artRoot)) {}

    void read(const std::string& path, int depth) {
        // The top file has depth 0, so eight levels of includes are allowed. This also stops a
        // file that includes itself.
        if (depth > 8) throw std::runtime_error(path + ": includes nest too deeply");
        spec_.inputs.push_back(path);
        std::istringstream in(readTextFile(path));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::string where = path + ":" + std::to_string(number);
            auto words = splitQuoted(line, where);
            if (words.empty() || words[0][0] == '#') continue;
            readLine(words, where, path, depth);
        }
    }

private:
    void readLine(const std::vector<std::string>& words, const std::string& where,
                  const std::string& path, int depth) {
        const std::string& verb = words[0];
        // The word count is part of each match, so a known verb with too few words ends in the
        // error below. An include is looked up beside the file that names it, while tables are
        // looked up in the art folder.
        if (verb == "padding" && words.size() == 2) spec_.padding = std::stoi(words[1]);
        else if (verb == "maxside" && words.size() == 2) spec_.maxSide = std::stoi(words[1]);
        else if (verb == "include" && words.size() == 2) read(dirName(path) + "/" + words[1], depth + 1);
        else if (verb == "frame" && words.size() >= 3) readFrame(words, where);
        else throw std::runtime_error(where + ": cannot read '" + verb + "' line");
    }

    void readFrame(const std::vector<std::string>& words, const std::string& where) {
        FrameSpec frame{words[1], words[2], {}, 1.0, true, where};
        std::string table;
        for (size_t i = 3; i < words.size(); ++i) {
            if (words[i] == "notrim") {
                frame.trim = false;
                continue;
            }
            auto [key, value] = splitAssignment(words[i]);
            // scale and table are used up here; any other key is handed on as a template
            // parameter.
            if (key == "scale") frame.scale = std::stod(value);
            else if (key == "table") table = value;
            else frame.params[key] = value;
        }
        if (table.empty()) {
            add(frame);
            return;
        }
        std::string tablePath = artRoot_ + "/" + table;
        // Recorded like the descriptions, so the dependency file also names the tables.
        spec_.inputs.push_back(tablePath);
        auto rows = readTable(tablePath);
        for (size_t r = 0; r < rows.size(); ++r) {
            // Each row starts from the parameters of the line, and its own columns replace those
            // of the same name.
            FrameSpec variant = frame;
            for (const auto& [key, value] : rows[r]) variant.params[key] = value;
            // The fallback counts data rows from 1, not lines of the file. n stays text, so a
            // column value "03" keeps its zero.
            std::string n = rows[r].count("n") ? rows[r].at("n") : std::to_string(r + 1);
            // Set even when the table has no such column, so a template can use the number too.
            variant.params["n"] = n;
            variant.name = withNumber(frame.name, n, where);
            add(variant);
        }
    }

    void add(const FrameSpec& frame) {
        // insert reports false for a name already present, whether it came from a plain line, a
        // table row or an included file.
        if (!names_.insert(frame.name).second)
            throw std::runtime_error(frame.where + ": frame " + frame.name + " is listed twice");
        spec_.frames.push_back(frame);
    }

    SheetSpec& spec_;
    std::string artRoot_;
    std::set<std::string> names_;
};

}  // namespace

SheetSpec readSheetSpec(const std::string& path, const std::string& artRoot) {
    SheetSpec spec;
    Reader(spec, artRoot).read(path, 0);
    return spec;
}

}  // namespace tools
