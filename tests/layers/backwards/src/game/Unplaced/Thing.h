// A file in no part of the game layer.
#pragma once
