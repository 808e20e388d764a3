#include "bench/playthrough/GrindCut.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace playthrough {
namespace {

constexpr int kGrindRounds = 50;

// Words as the script runner reads them: blanks separate, double quotes keep blanks, \" and \\
// inside quotes stand for " and \, and a # that starts a word begins a comment.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == '#') break;
        std::string word;
        if (text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                word += text[i];
            }
            ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

std::string quoted(const std::string& line) {
    std::string out = "\"";
    for (char c : line) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// `expect setting ColumnName_Gold N` or `expect text Text_Gold N`.
bool readsThePurse(const std::vector<std::string>& w) {
    return w.size() == 4 && w[0] == "expect" &&
           ((w[1] == "setting" && w[2] == "ColumnName_Gold") || (w[1] == "text" && w[2] == "Text_Gold"));
}

// The gold the first line after the grind that reads the purse expects, or -1.
int goldExpectedAfter(const std::vector<std::string>& lines, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) {
        const std::vector<std::string> w = words(lines[i]);
        if (readsThePurse(w)) return std::atoi(w[3].c_str());
    }
    return -1;
}

}  // namespace

CutScript cutGrinds(const std::string& script, int rounds) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    CutScript cut;
    auto emit = [&cut](const std::string& line, size_t from) {
        cut.text += line + '\n';
        cut.originalLine.push_back(static_cast<int>(from) + 1);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> w = words(lines[i]);
        // The last round's win pays on top of the purse set before it: the gold is no longer
        // the script's to the gem.
        if (cut.grindsCut > 0 && readsThePurse(w)) continue;
        const bool grind = w.size() > 2 && w[0] == "repeat" && std::atoi(w[1].c_str()) >= kGrindRounds;
        if (!grind || rounds <= 0) {
            emit(lines[i], i);
            continue;
        }
        ++cut.grindsCut;
        if (rounds > 1) {
            std::string line = "repeat " + std::to_string(rounds - 1);
            for (size_t k = 2; k < w.size(); ++k) line += ' ' + quoted(w[k]);
            emit(line, i);
        }
        const int gold = goldExpectedAfter(lines, i + 1);
        if (gold >= 0) emit("set-setting ColumnName_Gold " + std::to_string(gold), i);
        for (size_t k = 2; k < w.size(); ++k) emit(w[k], i);
    }
    return cut;
}

}  // namespace playthrough
