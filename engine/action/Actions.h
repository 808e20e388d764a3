#pragma once

// Every action kind, for code that builds action scripts.
#include "engine/action/Action.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/ColorActions.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FlipActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/Speed.h"
#include "engine/action/TransformActions.h"
