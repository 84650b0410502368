// The list of every screen's contract.
#include "game/contracts/Contracts.h"

#include "game/contracts/AlbumContract.h"
#include "game/contracts/BathContract.h"
#include "game/contracts/CharacterContract.h"
#include "game/contracts/DressupContract.h"
#include "game/contracts/LoadingContract.h"
#include "game/contracts/LoginContract.h"
#include "game/contracts/MakeupContract.h"
#include "game/contracts/ManicureContract.h"
#include "game/contracts/MascotContract.h"
#include "game/contracts/PuzzleContract.h"
#include "game/contracts/SoundContract.h"
#include "game/contracts/WindowsContract.h"
#include "game/contracts/WorldMapContract.h"

namespace game {

const std::vector<platform::ScreenContract>& allContracts() {
    // One screen a line, so that each new screen adds a line of its own.
    // clang-format off
    static const std::vector<platform::ScreenContract> all = {
        loading::contract(),
        character::contract(),
        sounds::contract(),
        login::contract(),
        windows::contract(),
        worldmap::contract(),
        mascot::contract(),
        album::contract(),
        dressup::contract(),
        puzzle::contract(),
        bath::contract(),
        makeup::contract(),
        manicure::contract({}),
    };
    // clang-format on
    return all;
}

} // namespace game
