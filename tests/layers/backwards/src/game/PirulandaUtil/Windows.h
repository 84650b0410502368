// A view reaching up into the frame.
#pragma once
#include "game/MainGameStateManager.h"
