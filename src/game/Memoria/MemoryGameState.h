// The castle's memory game of sweet pairs: face-down cards hide pictures of cakes, two at
// a time are turned over, a matching pair stays open, a wrong pair turns back after a
// pause. A time bar runs for 100 s; the faster all pairs are found the more stars
// (5 below 25 s, then one less every 25 s, at least 1). Each `next` from the result window
// starts the next level (playCount + 1), with more and smaller cards every two levels.
//
// A card turns about its vertical axis: without perspective each face is squashed
// horizontally by the cosine of its angle, so the back narrows to nothing, the face grows
// out of the middle. Each half of a turn takes FLIP_ANIM_TIME; the face shows from the
// half-way point after a pause of the same length.
//
// The pause after two cards is on the state's scheduler, the time on its play clock (it
// stands still while a hint is open or the program is away): a click during the pause is
// ignored, and the game never ends by time.
#pragma once

#include "game/MainGameStates/MinigameGameState.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class ViewComponent;
}

namespace platform {
class Clip;
class Container;
} // namespace platform

namespace game {

class MemoryGameState : public MinigameGameState {
public:
    static constexpr const char* GAME_ID = "memory";
    static constexpr double FLIP_ANIM_TIME = 0.2; // s, each half of a turn
    static constexpr uint32_t PAIR_PAUSE = 1000;  // ms the two cards stay before the verdict
    static constexpr uint32_t maxTime = 100000;   // ms the time bar runs
    static constexpr double timeBarXIni = 120, timeBarXEnd = -190;
    static constexpr double cardHorizontalSpace = 5, cardVerticalSpace = 5;
    static constexpr const char* cardPrefix = "Card";

    struct Level {
        int maxSpaces; // cards
        int maxImages; // pairs
        int cardsByRow;
        double cardSize; // scale of a card
    };
    // 0-1: 8 cards; 2-3: 12; 4-5: 18; 6 and more: 24.
    static Level levelOf(int playCount);
    // ⌈(1 − elapsed ÷ maxTime) × 4⌉ + 1; the result window clamps it to 1..5.
    static int starsFor(uint32_t elapsedMs);

    explicit MemoryGameState(int playCount = 0);
    ~MemoryGameState() override;

    // A card of the deal.
    struct Card {
        std::shared_ptr<platform::Container> clip; // named by its pair key
        int id = 0;                                // its position, from 0
        bool canFlip = true;
        bool onFlip = false;
        double backAngle = 0;   // degrees about the vertical axis of `turned`
        double faceAngle = -90; // and of `unturned`
        platform::ListenerId click = 0;
    };

    int getPlayCount() const { return playCount; }
    const Level& level() const { return lvl; }
    const std::vector<std::shared_ptr<Card>>& getCards() const { return cards; }
    int getPairsLeft() const { return pairsLeft; }
    bool isEnded() const { return endGame; }
    bool isFinished() const { return isFinishedFlag; }
    // The picture class each pair shows, by pair key.
    const std::map<std::string, std::string>& getPictures() const { return pictureOfKey; }
    const std::shared_ptr<platform::Clip>& getWindow() const { return window; }
    // Clicks a card, as the pointer does.
    void clickCard(const std::shared_ptr<Card>& card);

    void update() override;

protected:
    void onLoad() override;
    void onReady() override;

private:
    // After onReady, each in a pulse of its own under the loading picture: the deal, then
    // the window shown and the game started.
    void deal();
    void startPlay();
    void layOut();
    void show(const std::shared_ptr<Card>& card);
    void hide(const std::shared_ptr<Card>& card);
    // Tweens one face's angle; the face is squashed to cos(angle) as it turns.
    void turn(const std::shared_ptr<Card>& card, bool face, double to, double delay,
              std::function<void()> done);
    void applyAngles(const Card& card) const;
    void onPairShown();
    void finish(uint32_t elapsed);

    int playCount;
    Level lvl;
    std::shared_ptr<platform::Clip> window;
    std::shared_ptr<engine::ViewComponent> windowView;
    std::vector<std::shared_ptr<Card>> cards;
    std::vector<int> pairs; // position -> position of its twin
    int pairsLeft = 0;
    std::shared_ptr<Card> first, second;
    bool canClick = true;
    bool endGame = false;
    bool isFinishedFlag = false;
    std::map<std::string, std::string> pictureOfKey;
    std::set<std::string> usedFormToppings;
    std::map<std::string, std::string> pictureOfCake; // form+flavour+topping+ornament -> class
};

} // namespace game
