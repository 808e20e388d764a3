#pragma once

#include <functional>

class BaseLayer;

// Creates the top screen of an ExecuteType; empty for a number that names no screen.
using ScreenFactory = std::function<BaseLayer*(void* data)>;
ScreenFactory screenFactoryFor(int type);
// Tests replace a screen's factory; an empty factory restores the built-in one.
void overrideScreenFactory(int type, ScreenFactory factory);
