/*
 * Checks the stamp put before a log line, and that it reaches the record sink but not the text
 * sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

TEST(LogStamp, TimeAndLevelComeBeforeTheUnchangedText) {
    struct Case {
        double seconds;
        eng::LogLevel level;
        const char* text;
        const char* line;
    };
    // Seconds are rounded to three decimals and padded to nine characters; 123456.5 needs ten and
    // widens the column rather than losing digits. An empty text still leaves the space after the
    // level.
    for (const Case& c : {Case{0.0, eng::LogLevel::Info, "AudioEngine: muted", "    0.000 INFO AudioEngine: muted"},
                          Case{12.3456, eng::LogLevel::Warning, "can't write x", "   12.346 WARN can't write x"},
                          Case{123456.5, eng::LogLevel::Info, "", "123456.500 INFO "}})
        EXPECT_EQ(eng::stampLogLine(c.seconds, c.level, c.text), c.line) << c.text;
}

// The record (the log file) gets stamped lines; the text sink, which `expect log` and the
// tests match on, gets the text as logged.
TEST(LogSinks, TheRecordIsStampedAndTheTextSinkIsNot) {
    std::vector<std::string> texts, records;
    eng::setLogQuiet(true);
    // Both sinks write to local vectors, so the previous sinks must be back before this test
    // returns.
    eng::LogSink previousText = eng::setLogSink([&texts](const std::string& line) { texts.push_back(line); });
    eng::LogSink previousRecord = eng::setLogRecordSink([&records](const std::string& line) { records.push_back(line); });
    eng::logInfo("ready %d", 1);
    // log() records at WARN, logInfo() at INFO.
    eng::log("broken %s", "pipe");
    eng::setLogRecordSink(previousRecord);
    eng::setLogSink(previousText);
    eng::setLogQuiet(false);

    EXPECT_EQ(texts, (std::vector<std::string>{"ready 1", "broken pipe"}));
    ASSERT_EQ(records.size(), 2u);
    // Skips the nine character time, whose value varies from run to run.
    EXPECT_EQ(records[0].substr(9), " INFO ready 1");
    EXPECT_EQ(records[1].substr(9), " WARN broken pipe");
    EXPECT_NE(records[0].find_first_of("0123456789"), std::string::npos);
}

}  // namespace
