// The tutorial that leads a new member through the House, the Salon and the Castle: one
// stage per player (myTutorial.tutorial_stage of PlayerData, saved at once when it
// advances), the highlighted place on the world map, the places' speech boxes and the
// mini-games' hint messages. Class-wide only; its state lasts for the run.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/dyn/Value.h"

#include <string>
#include <vector>

namespace engine {
class ComponentOwner;
}

namespace game {

class WorldMapGameState;

class TutorialManager {
public:
    static constexpr int TUTORIAL_HOUSE = 0;
    static constexpr int TUTORIAL_SALON = 1;
    static constexpr int TUTORIAL_CASTLE = 2;
    static constexpr int TUTORIAL_DONE = 3;
    static constexpr const char* HINT_TITLE = "Tutorial";

    // The world map calls these when it has set up the scene of that name.
    static void setTutorial(WorldMapGameState& map);
    static void setHouseTutorial(WorldMapGameState& map);
    static void setSalonTutorial(WorldMapGameState& map);
    static void setCastleTutorial(WorldMapGameState& map);

    // The mini-games call these when they are ready: two hint messages, once per run and
    // only at their stage. The messages are shared windows added to `game`.
    static void setSalonManicure(engine::ComponentOwner& game);
    static void setSalonMakeup(engine::ComponentOwner& game);
    static void setCastleCake(engine::ComponentOwner& game);
    static void setCastleMemory(engine::ComponentOwner& game);

    // Every text the tutorial writes into a scene's speech box, with the scene and the box
    // (the boxes' own drawn words are the art's), and every hint message of the games.
    struct Speech {
        const char* scene;
        const char* box;
        const char* text;
    };
    static std::vector<Speech> speeches();
    static std::vector<const char*> hints();

    // What the mascot says of a place the tour keeps locked at this stage: when it opens
    // (after the visit that ends the stage before its own). Empty for a place it does
    // not know.
    static std::string lockedText(const std::string& place);

    // The stage of the tutorial record (none before the world map was set up: -1).
    static int stage();
    static int tutorialStep() { return tutorial_step; }
    // Forgets the run's state: step, record and hint flags (tests and a new run).
    static void reset();
    // Every text the tutorial writes into a box or a hint message (the voice is made for
    // each of them).
    static std::vector<std::string> texts();
    // Says the text of a tutorial box (its winMsg), as when the box is shown.
    static void sayBox(const platform::DisplayObject& box);

private:
    static void showBox(WorldMapGameState& map, const char* box, const char* text = nullptr);
    static void showHints(engine::ComponentOwner& game, int atStage, bool& shown, const char* first,
                          const char* second);
    // A place with two games (the Salon, the Castle): its stage and speech box, whether
    // each game has shown its hints, and the box's text for each case.
    struct PlaceTutorial {
        int atStage = TUTORIAL_SALON;
        const char* box = nullptr;
        bool firstShown = false;
        bool secondShown = false;
        const char* bothText = nullptr;
        const char* onlyFirstText = nullptr;
        const char* onlySecondText = nullptr;
    };
    static void placeTutorial(WorldMapGameState& map, const PlaceTutorial& place);

    static int tutorial_step;
    static platform::Value record; // PlayerData's myTutorial, shared
    static bool manicureShown, makeupShown, cakeShown, memoryShown;
};

} // namespace game
