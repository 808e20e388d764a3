#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// The check for grown-ups in front of every link out of the game: a dialog from the
// game's dialog art, in the game's language, that says in words where the link goes.
// Holding the green button for the hold time passes; Cancel closes.
namespace ParentalGate {

constexpr const char* kName = "ParentalGate";
constexpr const char* kHoldName = "ParentalGate_Hold";
constexpr const char* kCancelName = "ParentalGate_Cancel";
constexpr const char* kMessageName = "ParentalGate_Message";
// Fills while the green button is held; schedules kHoldKey while it counts.
constexpr const char* kBarName = "ParentalGate_Bar";
constexpr const char* kHoldKey = "hold";

// Where the link goes, for a reader: "the store page", "a web page: example.org" (the
// host only, never the whole link), or "a page outside the game". `text` looks a key up
// in the language table.
std::string describeLink(const std::string& url, const std::function<std::string(const std::string&)>& text);
// The host part of an http(s) link, lower case, without user name or port; empty if none.
std::string linkHost(const std::string& url);

// Shows the dialog over the running scene at `z`; answer(true|false) is called once.
void show(const std::string& url, float holdSeconds, int z, std::function<void(bool pass)> answer);
void close();

}  // namespace ParentalGate
