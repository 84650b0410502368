// The memory game: see MemoryGameState.h.
#include "game/Memoria/MemoryGameState.h"

#include "engine/components/SchedulerComponent.h"
#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "game/Bolo/CakeMountGameState.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/Manager/TutorialManager.h"
#include "game/contracts/CakeFactoryContract.h"
#include "game/contracts/MemoryContract.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

using platform::Clip;
using platform::Container;
using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// Callers use the result as an index from 0 to n - 1, or add 1 for keys that count from 1. n must
// be at least 1: a negative number would turn into a huge one in the cast.
uint32_t randomBelow(int n) {
    return platform::Random::global().nextInt(uint32_t(n));
}

} // namespace

// Each row must keep maxSpaces at twice maxImages, since deal() gives every key exactly two places
// and fills them all. The cards also divide evenly into rows: 8 in two rows of 4, 12 in two of 6,
// 18 in three of 6, 24 in three of 8.
MemoryGameState::Level MemoryGameState::levelOf(int count) {
    if (count <= 1) return {8, 4, 4, 0.78};
    if (count <= 3) return {12, 6, 6, 0.65};
    if (count <= 5) return {18, 9, 6, 0.52};
    return {24, 12, 8, 0.5};
}

// Rounding up keeps the higher star until a full quarter has passed: 24999 ms gives ceil(3.00004)
// + 1 = 5, 25000 ms gives 4, and 100000 ms gives 1. The time may run past maxTime, and then the
// result falls below 1: 130000 ms gives ceil(-1.2) + 1 = 0.
int MemoryGameState::starsFor(uint32_t elapsedMs) {
    return int(std::ceil((1 - double(elapsedMs) / maxTime) * 4)) + 1;
}

MemoryGameState::MemoryGameState(int count) : playCount(count), lvl(levelOf(count)) {}

// The turns write through plain pointers to this state and its cards, so they are stopped here
// while the cards still exist. The address of each angle is the key under which turn() started the
// tween.
MemoryGameState::~MemoryGameState() {
    for (const auto& card : cards) {
        if (card->click) card->clip->removeEventListener(card->click);
        platform::Tweener::shared().killTweensOf(&card->backAngle);
        platform::Tweener::shared().killTweensOf(&card->faceAngle);
    }
}

void MemoryGameState::onLoad() {
    MinigameGameState::onLoad();
    if (auto* manager = gameStateManager()) {
        manager->loadLibrary(memory::LIBRARY);
        manager->loadLibrary(cake::LIBRARY);
    }
}

void MemoryGameState::onReady() {
    MinigameGameState::onReady();
    setArea(PLACE_CASTLE);
    gameId = GAME_ID;
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    window = std::dynamic_pointer_cast<Clip>(assets->getAssetByClassName(memory::WINDOW));
    if (!window)
        throw platform::IllegalOperationError("[MemoryGameState] " + std::string(memory::WINDOW) +
                                              " não é um clip");
    // The window belongs to this state, so a listener holding a strong reference back to it would
    // keep both alive for ever. The weak one is tried on each press.
    std::weak_ptr<Component> weak = weak_from_this();
    if (auto back = window->getChildByName(memory::BUTTON_BACK))
        back->addEventListener(platform::EventType::MOUSE_DOWN, [weak](platform::Event&) {
            if (auto self = std::static_pointer_cast<MemoryGameState>(weak.lock()))
                self->endState();
        });

    // Under the loading picture, in pulses of their own: the deal, then the start.
    buildLater([this] { deal(); });
    // This has to stay behind deal(): the window must hold its cards, and pairsLeft its count,
    // before the view is shown and play begins.
    buildLater([this] { startPlay(); });
}

// The view is made here and not in onReady(), and finish() hides it without a null check, so the
// game can end only after this has run.
void MemoryGameState::startPlay() {
    windowView = std::make_shared<engine::ViewComponent>(window, 0, 1);
    addComponent(windowView, "memoryWindow");
    windowView->show();
    activate();
    // The time runs only while the child can play: not while the tutorial's hints are read.
    playClock().start();
    TutorialManager::setCastleMemory(*this);
}

// ---- the deal ----

void MemoryGameState::deal() {
    const int count = lvl.maxSpaces, pairCount = lvl.maxImages;
    // The pair keys in a random order.
    std::vector<int> order;
    // Numbers already in the list are drawn again until each of 1 to pairCount stands in it once.
    while (int(order.size()) < pairCount) {
        int n = int(randomBelow(pairCount)) + 1;
        if (std::find(order.begin(), order.end(), n) == order.end()) order.push_back(n);
    }
    // Two free places for each key in turn.
    pairs.assign(size_t(count), -1);
    std::vector<std::string> keyAt(static_cast<size_t>(count));
    for (int n : order) {
        const std::string key = cardPrefix + std::to_string(n);
        int a = -1, b = -1;
        // The draw repeats until it hits a free place. It ends because there are exactly two
        // places for each key; with fewer places than that, the last keys would search for ever.
        do
            a = int(randomBelow(count));
        while (!keyAt[size_t(a)].empty());
        keyAt[size_t(a)] = key;
        do
            b = int(randomBelow(count));
        while (!keyAt[size_t(b)].empty());
        // The first place was marked as taken before this second draw, so a card can never become
        // its own twin.
        keyAt[size_t(b)] = key;
        pairs[size_t(a)] = b;
        pairs[size_t(b)] = a;
    }
    pairsLeft = pairCount;

    auto place = window->getChildAs<Container>(memory::CARDS_PLACE);
    if (!place)
        throw platform::IllegalOperationError("[MemoryGameState] falta " +
                                              std::string(memory::CARDS_PLACE));
    // Whatever the holder contains beforehand has to go, because layOut() measures the whole
    // holder to centre it.
    place->removeChildren();

    // The cakes come from the cake factory's lists; each key gets a cake whose form and
    // topping no other key has, and each cake a picture no other cake has.
    auto factory = std::make_shared<CakeMountGameState>();
    factory->setLists();
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    std::vector<std::string> freePictures(memory::CAKES.begin(), memory::CAKES.end());
    std::weak_ptr<Component> weak = weak_from_this();
    for (int i = 0; i < count; ++i) {
        const std::string& key = keyAt[size_t(i)];
        // The cake is chosen when the first card of a key is met; the twin finds the key here and
        // gets the same picture.
        if (!pictureOfKey.count(key)) {
            Value record;
            std::string formTopping;
            // Cakes are drawn again while their form and topping are already taken by another key.
            // The factory must therefore be able to yield at least as many different pairs of form
            // and topping as the level has keys, 12 on the largest, or this loop does not end.
            do {
                record = factory->sortExpected();
                formTopping = record.get("form").text() + record.get("topping").text();
            } while (usedFormToppings.count(formTopping));
            usedFormToppings.insert(formTopping);
            std::string combination = record.get("form").text() + record.get("flavor").text() +
                                      record.get("topping").text() + record.get("ornament").text();
            auto known = pictureOfCake.find(combination);
            if (known == pictureOfCake.end()) {
                size_t pick = randomBelow(int(freePictures.size()));
                known = pictureOfCake.emplace(combination, freePictures[pick]).first;
                // A picture leaves the list once it is given out, which is what keeps two keys
                // from looking alike. The list must start with at least as many pictures as there
                // are pairs.
                freePictures.erase(freePictures.begin() + long(pick));
            }
            pictureOfKey[key] = known->second;
        }

        auto card = std::make_shared<Card>();
        card->clip =
            std::dynamic_pointer_cast<Container>(assets->getAssetByClassName(memory::CARD));
        if (!card->clip)
            throw platform::IllegalOperationError("[MemoryGameState] " + std::string(memory::CARD) +
                                                  " não é um contêiner");
        card->clip->setButtonMode(true);
        card->clip->setScale(lvl.cardSize);
        if (auto picture = card->clip->getChildAtPath<Container>(memory::CARD_PICTURE)) {
            picture->removeChildren();
            picture->addChild(assets->getAssetByClassName(pictureOfKey[key]));
        }
        if (auto face = card->clip->getChildByName(memory::CARD_FACE)) face->setAlpha(0);
        card->clip->setName(key);
        card->id = i;
        // A new card starts with its back at 0 degrees and its face at -90, so this draws the back
        // at full width and the face at none.
        applyAngles(*card);
        // The card owns the clip and the clip owns the listener, so the listener may hold the card
        // only weakly, or the three would never be released.
        std::weak_ptr<Card> weakCard = card;
        card->click = card->clip->addEventListener(
            platform::EventType::CLICK, [weak, weakCard](platform::Event&) {
                auto self = std::static_pointer_cast<MemoryGameState>(weak.lock());
                auto c = weakCard.lock();
                if (self && c) self->clickCard(c);
            });
        place->addChild(card->clip);
        cards.push_back(card);
    }
    layOut();
}

// The holder is moved relative to where it stands, so this may run only once for a deal: a second
// call would shift the holder again.
void MemoryGameState::layOut() {
    auto place = window->getChildAs<Container>(memory::CARDS_PLACE);
    if (cards.empty() || !place) return;
    // The size of a card as dealt (both faces drawn full width).
    platform::Rect size = cards.front()->clip->getBounds(place.get());
    const double w = size.width, h = size.height;
    for (const auto& card : cards) {
        int i = card->id;
        // Rows and columns count from 1. With 6 cards in a row, card 9 gets row 9 / 6 + 1 = 2 and
        // column 9 - 6 + 1 = 4, so its x is four times the card's width plus the gap.
        int row = i / lvl.cardsByRow + 1;
        int column = i - lvl.cardsByRow * (i / lvl.cardsByRow) + 1;
        card->clip->setX(column * (w + cardHorizontalSpace));
        card->clip->setY(row * (h + cardVerticalSpace) - h * 0.5);
    }
    platform::Rect all = place->getBounds(place.get());
    place->setX(place->x() - (all.width * 0.5 + w * 0.5));
    // And the rows are centred on where the window puts the holder, whatever their number.
    place->setY(place->y() - (all.y + all.height * 0.5));
}

// ---- turning cards ----

void MemoryGameState::clickCard(const std::shared_ptr<Card>& card) {
    if (card->onFlip || !card->canFlip || !canClick || endGame) return;
    canClick = false;
    card->onFlip = true;
    card->canFlip = false;
    // A press on a card is heard as well as seen: the swish of its turn.
    playSoundEffect(MainGameStateManager::SOUND_DRESS_CLOTH);
    // A back angle of exactly 0 marks a card lying face down; show() leaves it at -90 and hide()
    // brings it back to 0.
    if (card->backAngle == 0)
        show(card);
    else
        hide(card);

    if (!first) {
        first = card;
        // After the first card the others are open to clicks at once, even while it is still
        // turning. After the second, canClick stays false until onPairShown() has given its
        // verdict.
        canClick = true;
        return;
    }
    second = card;
    std::weak_ptr<Component> weak = weak_from_this();
    // A whole turn takes 0.6 s (0.2 for the back, 0.2 of waiting, 0.2 for the face), so the 1000
    // ms pause leaves about 0.4 s to look at the second card.
    if (scheduler)
        scheduler->setTimeout(
            [weak] {
                if (auto self = std::static_pointer_cast<MemoryGameState>(weak.lock()))
                    self->onPairShown();
            },
            PAIR_PAUSE);
}

void MemoryGameState::onPairShown() {
    if (!first || !second) return;
    // The cards are compared by place and not by picture, through the table that deal() filled.
    if (pairs[size_t(first->id)] == second->id) {
        for (const auto& card : {first, second})
            if (auto match = card->clip->getChildAtPath<Clip>(memory::CARD_MATCH)) match->play();
        playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
        // A matched card keeps canFlip false from its click, and that alone leaves it open for the
        // rest of the game. When the count reaches 0, update() ends the game.
        --pairsLeft;
    } else {
        playSoundEffect(MainGameStateManager::SOUND_FAIL);
        for (const auto& card : {first, second}) {
            hide(card);
            // The card may be chosen again, but only after it has turned back: hide() has set
            // onFlip, which blocks clicks until the turn is over.
            card->canFlip = true;
        }
    }
    // Both must be emptied before clicks are let in, because clickCard() takes an empty first as
    // the start of a new pair.
    first.reset();
    second.reset();
    canClick = true;
}

// Turns a card face up in two tweens, the second started by the end of the first: the back goes
// from 0 to 90 degrees, then the face from -90 to 0. onFlip is set by clickCard() and cleared only
// when the second tween ends.
void MemoryGameState::show(const std::shared_ptr<Card>& card) {
    auto back = card->clip->getChildByName(memory::CARD_BACK);
    auto face = card->clip->getChildByName(memory::CARD_FACE);
    card->faceAngle = -90;
    if (face) face->setAlpha(0);
    if (back) back->setAlpha(1);
    applyAngles(*card);
    std::weak_ptr<Card> weakCard = card;
    std::weak_ptr<Component> weak = weak_from_this();
    turn(card, false, 90, 0, [weak, weakCard, back, face] {
        auto self = std::static_pointer_cast<MemoryGameState>(weak.lock());
        auto c = weakCard.lock();
        if (!self || !c) return;
        // Half-way: the back is edge-on and gives way to the face.
        if (back) back->setAlpha(0);
        c->backAngle = -90;
        if (face) face->setAlpha(1);
        self->applyAngles(*c);
        self->turn(c, true, 0, FLIP_ANIM_TIME, [weakCard] {
            if (auto done = weakCard.lock()) done->onFlip = false;
        });
    });
}

// The mirror of show(): the face goes from 0 to 90 degrees, then the back from -90 to 0. The card
// ends with the angles it was dealt with, back 0 and face -90, so it can be shown again.
void MemoryGameState::hide(const std::shared_ptr<Card>& card) {
    auto back = card->clip->getChildByName(memory::CARD_BACK);
    auto face = card->clip->getChildByName(memory::CARD_FACE);
    card->backAngle = -90;
    card->onFlip = true; // no click may start a turn while this one runs
    if (back) back->setAlpha(0);
    if (face) face->setAlpha(1);
    applyAngles(*card);
    std::weak_ptr<Card> weakCard = card;
    std::weak_ptr<Component> weak = weak_from_this();
    turn(card, true, 90, 0, [weak, weakCard, back, face] {
        auto self = std::static_pointer_cast<MemoryGameState>(weak.lock());
        auto c = weakCard.lock();
        if (!self || !c) return;
        if (back) back->setAlpha(1);
        if (face) face->setAlpha(0);
        c->faceAngle = -90;
        self->applyAngles(*c);
        self->turn(c, false, 0, FLIP_ANIM_TIME, [weakCard] {
            if (auto done = weakCard.lock()) done->onFlip = false;
        });
    });
}

// The tween keeps a reference into the card and a plain pointer to it, so the card must outlive
// the tween; the destructor sees to that by stopping both angles. Each step redraws the card,
// since changing the angle alone moves nothing on the screen.
void MemoryGameState::turn(const std::shared_ptr<Card>& card, bool face, double to, double delay,
                           std::function<void()> done) {
    double& angle = face ? card->faceAngle : card->backAngle;
    Card* raw = card.get();
    platform::TweenProp prop{"rotationY", [&angle] { return angle; },
                             [this, &angle, raw](double v) {
                                 angle = v;
                                 applyAngles(*raw);
                             },
                             to};
    platform::TweenOptions options;
    options.delay = delay;
    options.onComplete = std::move(done);
    platform::Tweener::shared().to(&angle, {prop}, FLIP_ANIM_TIME, platform::DEFAULT_EASE, options);
}

void MemoryGameState::applyAngles(const Card& card) const {
    // A turn about the vertical axis without perspective: the face narrows by cos(angle).
    auto squash = [](double degrees) {
        // At 60 degrees a face has half its width, at 90 practically none. The floor of 0 keeps an
        // angle beyond 90 from giving a negative scale, which would draw the picture mirrored.
        return std::max(0.0, std::cos(degrees * std::numbers::pi / 180));
    };
    if (auto back = card.clip->getChildByName(memory::CARD_BACK))
        back->setScaleX(squash(card.backAngle));
    if (auto face = card.clip->getChildByName(memory::CARD_FACE))
        face->setScaleX(squash(card.faceAngle));
}

// ---- time and the end ----

void MemoryGameState::update() {
    MinigameGameState::update();
    if (!window) return;
    // The time is read once, so the stars and the bar of one update rest on the same number.
    const uint32_t elapsed = playClock().elapsed();
    if (pairsLeft == 0) endGame = true;
    // The end waits until the window stands on its play frame, and isFinishedFlag, set first thing
    // in finish(), keeps later updates from ending the game twice.
    if (endGame && !isFinishedFlag && window->currentFrame() == memory::WINDOW_PLAY_FRAME)
        finish(elapsed);
    if (auto bar = window->getChildByPath(memory::PROGRESS_BAR))
        bar->setX(timeBarXIni - double(elapsed) / maxTime * (timeBarXIni - timeBarXEnd));
}

void MemoryGameState::finish(uint32_t elapsed) {
    isFinishedFlag = true;
    windowView->hide();
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    endMiniGame(starsFor(elapsed), assets->getAssetByClassName(memory::resultClass(lvl.maxSpaces)));
    const int nextLevel = playCount + 1;
    // The next level is a new state with a deal of its own; nothing of this one is reused but the
    // count, raised by one.
    addEventListener(MinigameEvent::RESTART_MINIGAME, [this, nextLevel](platform::Event&) {
        if (auto* manager = gameStateManager())
            manager->setActiveState(std::make_shared<MemoryGameState>(nextLevel));
    });
}

} // namespace game
