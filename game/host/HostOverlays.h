#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// What the desktop host draws over the game, as nodes of the running scene above every game
// layer: the banner strip, the interstitial and the check for grown-ups.
namespace HostOverlays {

constexpr int kOverlayZ = 100000;
constexpr const char* kBannerName = "HostBanner";
constexpr const char* kInterstitialName = "HostInterstitial";
// The gate's own names (ParentalGate.h), kept here for callers of the overlays.
constexpr const char* kGateName = "ParentalGate";
constexpr const char* kGateHoldName = "ParentalGate_Hold";
constexpr const char* kGateCancelName = "ParentalGate_Cancel";

// Position code 1 puts the strip at the top; every other code at the bottom.
void showBanner(bool visible, int position);
// Closes when tapped or after `seconds`.
void showInterstitial(float seconds);
bool isInterstitialShown();
// Hold the button for holdSeconds to pass; Cancel closes. answer(true|false) is called once.
void showGate(const std::string& url, float holdSeconds, std::function<void(bool pass)> answer);
void closeGate();
// A white flash over everything that fades out at once (a picture was taken).
void showFlash();
constexpr const char* kFlashName = "HostFlash";
constexpr float kFlashSeconds = 0.3f;

}  // namespace HostOverlays
