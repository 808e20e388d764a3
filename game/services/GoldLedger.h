#pragma once

#include <cstddef>
#include <deque>
#include <string>

// One accepted change of the gold balance.
struct GoldChange {
    int delta = 0;
    int balance = 0;  // after the change
    std::string reason;
};

// The in-memory record of every accepted gold change since launch (or the last clear), so
// the balance can be checked against what was earned and spent. The running total covers
// every change; only the most recent ones are kept in full.
class GoldLedger {
public:
    // Counts the change at once, so the balance and the ledger always agree.
    static void record(int delta, int balance, const std::string& reason);
    // The change's log line, which outside tools read as its acknowledgement: written once
    // the new balance is on disk.
    static void logChange(int delta, int balance, const std::string& reason);
    static const std::deque<GoldChange>& recent();
    static long long total();
    static size_t count();
    static void clear();

    static constexpr size_t kKept = 256;
};
