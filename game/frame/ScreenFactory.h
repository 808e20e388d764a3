#pragma once

#include <array>
#include <functional>

class BaseLayer;

// The top screens, one row per ExecuteType. The screens' layer installs the rows
// (screens/ScreenRows.cpp), so that the frame and the layers beside it open and preload the
// title, the selection and the treatment without including them.
struct ScreenRow {
    BaseLayer* (*create)(void* data) = nullptr;
    // Starts decoding the screen's pictures ahead of it; null for a screen that needs more
    // than its type to know them (the treatment needs the patient).
    void (*preload)() = nullptr;
};
using ScreenRows = std::array<ScreenRow, 4>;
void installScreenRows(const ScreenRows& rows);

// Creates the top screen of an ExecuteType; empty for a number that names no screen.
using ScreenFactory = std::function<BaseLayer*(void* data)>;
ScreenFactory screenFactoryFor(int type);
// Starts decoding the pictures of an ExecuteType's screen (nothing for a screen without a
// preload), so that they are ready when it opens.
void preloadScreen(int type);
// Tests replace a screen's factory; an empty factory restores the built-in one.
void overrideScreenFactory(int type, ScreenFactory factory);
