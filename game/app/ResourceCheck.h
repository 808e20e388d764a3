#pragma once

#include <string>
#include <vector>

// The files the game cannot be played without: the logo, the title and the patients' screen
// with the sheets, pictures and font they draw from. A damaged install would otherwise show
// a title without buttons or a patients' screen without patients; checked at launch (each
// exists and parses, without decoding pictures), it ends the run naming the file instead.
namespace ResourceCheck {
struct Fault {
    std::string file;  // the file at fault; empty when every essential file is sound
    std::string why;
};
Fault firstFault();
// The rows checked, for the test that holds them to the asset contract.
std::vector<std::string> essentialFiles();
}  // namespace ResourceCheck
