// The engine reaching up into the game.
#pragma once
#include "game/MainGameStateManager.h"
