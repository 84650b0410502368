// The server reaching a screen.
#pragma once
#include "game/MainGameStateManager.h"
