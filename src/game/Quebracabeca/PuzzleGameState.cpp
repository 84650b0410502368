// The jigsaw puzzle: see PuzzleGameState.h.
#include "game/Quebracabeca/PuzzleGameState.h"

#include "engine/components/ViewComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/gamestatemanager/GameStateManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/MainGameStateManager.h"
#include "game/MainGameStates/MinigameEvent.h"
#include "game/contracts/PuzzleContract.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/automation/Log.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/BitmapData.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct Level {
    int32_t pieces;
    uint32_t timeLimit;
    const char* board;
};

Level levelFor(int32_t level) {
    if (level >= 5) return {35, 900000, puzzle::BOARD_35};
    if (level >= 3) return {28, 600000, puzzle::BOARD_28};
    return {15, 180000, puzzle::BOARD_15};
}

std::shared_ptr<platform::Container> containerAt(const platform::Container& parent,
                                                 const std::string& path) {
    auto found = std::dynamic_pointer_cast<platform::Container>(parent.getChildByPath(path));
    if (!found)
        throw platform::IllegalOperationError("[PuzzleGameState] falta " + path +
                                              " na arte do quebra-cabeça");
    return found;
}

platform::DisplayObjectPtr newAsset(const std::string& className) {
    return engine::GameCore::getInstance()->getAssetManager()->getAssetByClassName(className);
}

// Shows a new object of the picture in the holder, emptied first.
void showPicture(platform::Container& holder, const std::string& picture) {
    holder.removeChildren();
    holder.addChild(newAsset(picture));
}

} // namespace

PuzzleGameState::PuzzleGameState(int32_t aLevel) : level(aLevel) {
    Level l = levelFor(level);
    _numberPieces = l.pieces;
    TIME_LIMIT = l.timeLimit;
    _board = l.board;
}

PuzzleGameState::~PuzzleGameState() = default;

void PuzzleGameState::onLoad() {
    MinigameGameState::onLoad();
    gameStateManager()->loadLibrary(puzzle::LIBRARY);
}

void PuzzleGameState::onReady() {
    MinigameGameState::onReady();
    std::weak_ptr<Component> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PuzzleGameState>(weak.lock()); };
    addEventListener(MinigameEvent::RESTART_MINIGAME, [self](platform::Event&) {
        if (auto me = self()) {
            me->leaving = true;
            me->gameStateManager()->setActiveState(
                std::make_shared<PuzzleGameState>(me->level + 1));
        }
    });
    gameId = GAME_ID;
    setArea(PLACE_PETSHOP);

    picture = puzzle::IMAGES[platform::Random::global().nextInt(uint32_t(puzzle::IMAGES.size()))];
    platform::debugLog("[PuzzleGameState] nível " + std::to_string(level) + ": " +
                       std::to_string(_numberPieces) + " peças, " + picture);
    _window = std::dynamic_pointer_cast<platform::Container>(newAsset(puzzle::WINDOW));
    if (!_window)
        throw platform::IllegalOperationError("[PuzzleGameState] PuzzlePopup não é um contêiner");
    pieces = containerAt(*_window, puzzle::PIECES);

    // The start screen: the chosen picture where the board will be.
    pieces->removeChildren();
    auto start = std::dynamic_pointer_cast<platform::Container>(newAsset(puzzle::START));
    showPicture(*containerAt(*start, puzzle::IMAGE), picture);
    pieces->addChild(start);
    // Under the loading picture, each in a pulse of its own: the picture drawn once for
    // every piece, the board cut from it, then the controls and the start.
    buildLater([this] { drawPicture(); });
    buildLater([this] { cutBoard(); });
    buildLater([this] { openStart(); });
}

void PuzzleGameState::drawPicture() {
    auto art = newAsset(picture);
    platform::Rect b = art->getBounds(art.get());
    if (b.isEmpty())
        throw platform::IllegalOperationError("[PuzzleGameState] a imagem " + picture +
                                              " não desenha nada");
    pictureArea = b;
    pictureObjectName = art->name();
    pictureRaster = std::make_shared<platform::BitmapData>(
        int(std::ceil(b.width * PICTURE_RESOLUTION)), int(std::ceil(b.height * PICTURE_RESOLUTION)),
        true, 0);
    platform::BitmapData::DrawOptions at;
    at.matrix = platform::Matrix{
        PICTURE_RESOLUTION,       0, 0, PICTURE_RESOLUTION, -b.x * PICTURE_RESOLUTION,
        -b.y * PICTURE_RESOLUTION};
    at.smoothing = true;
    pictureRaster->draw(*art, at);
}

// Each piece shows its part of the one raster of the picture, where the picture would
// stand: drawn, a piece is a blit through its cut rather than the whole vector picture.
void PuzzleGameState::cutBoard() {
    boardClip = std::dynamic_pointer_cast<platform::Container>(newAsset(_board));
    if (!boardClip)
        throw platform::IllegalOperationError("[PuzzleGameState] o tabuleiro não é um contêiner");
    for (int n = 1; n <= _numberPieces; ++n) {
        auto p = std::dynamic_pointer_cast<platform::Container>(
            boardClip->getChildByName(puzzle::pieceName(n)));
        if (!p)
            throw platform::IllegalOperationError("[PuzzleGameState] falta a peça " +
                                                  puzzle::pieceName(n));
        auto image = containerAt(*p, puzzle::IMAGE);
        if (image->numChildren() == 0)
            throw platform::IllegalOperationError("[PuzzleGameState] a peça " +
                                                  puzzle::pieceName(n) + " não tem image");
        auto holder = std::dynamic_pointer_cast<platform::Container>(image->getChildAt(0));
        if (!holder)
            throw platform::IllegalOperationError("[PuzzleGameState] a peça " +
                                                  puzzle::pieceName(n) + " não tem image");
        holder->removeChildren();
        auto part =
            std::make_shared<platform::Bitmap>(pictureRaster, platform::PixelSnapping::Auto, true);
        // Named as the picture it is made from, for scripts and dumps.
        part->setName(pictureObjectName);
        part->setClassName(picture);
        part->setScale(1 / PICTURE_RESOLUTION);
        part->setPosition(pictureArea.x, pictureArea.y);
        holder->addChild(part);
        // A piece is drawn once: dragged, it is only moved.
        p->setCacheAsBitmap(true);
    }
    boardStand = std::make_shared<platform::Sprite>();
    boardStand->addChild(boardClip);
}

void PuzzleGameState::openStart() {
    std::weak_ptr<Component> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PuzzleGameState>(weak.lock()); };
    timeBar = _window->getChildByPath(puzzle::TIME_BAR);
    if (!timeBar) throw platform::IllegalOperationError("[PuzzleGameState] falta timeBar");
    timeBarListener =
        timeBar->addEventListener(platform::EventType::MOUSE_DOWN, [self](platform::Event&) {
            if (auto me = self(); me && !me->inputClosed()) me->startGame();
        });
    if (auto back = _window->getChildByPath(puzzle::BUTTON_BACK))
        back->addEventListener(platform::EventType::CLICK, [self](platform::Event&) {
            if (auto me = self(); me && !me->inputClosed()) {
                me->leaving = true;
                me->_dragged.reset();
                me->endState();
            }
        });

    auto world = engine::GameCore::getInstance()->getRenderManager()->getWorldCanvas();
    listenToStage();
    world->addChild(_window);
    // The board's pieces are rasterised over the frames before the deal, while the child
    // looks at the picture, standing where they will be dealt, so that the deal blits them.
    boardStand->setMatrix(pieces->concatenatedMatrix());
    if (auto stage = engine::GameCore::getInstance()->getStage()) {
        stage->prepare(boardStand);
        // The window and the place behind it are drawn straight under the loading picture:
        // their caches are made over the frames the child looks at the start, so that the
        // deal, which redraws most of the window, blits them.
        stage->warmWhereItStands(_window);
        if (backdrop) stage->warmWhereItStands(backdrop->getContent());
    }
    activate();
}

void PuzzleGameState::onUnload() {
    _dragged.reset();
    stopListeningToStage();
    MinigameGameState::onUnload();
}

void PuzzleGameState::listenToStage() {
    auto stage = engine::GameCore::getInstance()->getStage();
    if (!stage) return;
    dragStage = stage;
    std::weak_ptr<Component> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PuzzleGameState>(weak.lock()); };
    // In the capture phase nothing in the way (a window's content) can keep a release from
    // the drag; at the stage itself for a pointer off every object, off the stage too.
    for (bool capture : {true, false}) {
        stageListeners.push_back(stage->addEventListener(
            platform::EventType::MOUSE_UP,
            [self](platform::Event&) {
                if (auto me = self()) me->drop();
            },
            capture));
        stageListeners.push_back(stage->addEventListener(
            platform::EventType::MOUSE_MOVE,
            [self](platform::Event& e) {
                if (auto me = self()) me->onMove(static_cast<platform::MouseEvent&>(e));
            },
            capture));
    }
}

void PuzzleGameState::stopListeningToStage() {
    if (auto stage = dragStage.lock())
        for (platform::ListenerId id : stageListeners)
            stage->removeEventListener(id);
    stageListeners.clear();
    dragStage.reset();
}

// ---- the start ----

void PuzzleGameState::startGame() {
    if (_started) return;
    _started = true;
    timeBar->removeEventListener(timeBarListener);
    playClock().start();

    pieces->removeChildren();
    auto bar = std::dynamic_pointer_cast<platform::Container>(timeBar);
    if (!bar) throw platform::IllegalOperationError("[PuzzleGameState] timeBar não é um contêiner");
    bar->removeChildren();
    auto timer = std::dynamic_pointer_cast<platform::Container>(newAsset(puzzle::TIMER));
    bar->addChild(timer);
    progressBar = timer->getChildByPath(puzzle::PROGRESS_BAR);

    pieces->addChild(boardClip);
    boardStand.reset();
    for (const char* mount : {puzzle::MOUNT_LEFT, puzzle::MOUNT_RIGHT})
        if (auto heap = _window->getChildByPath(mount)) heap->setMouseEnabled(false);
    // A piece in hand is drawn over the time bar and the way back, which lie beside the
    // board and the heaps: the puzzle goes to the top of the window.
    if (auto puzzleClip = _window->getChildByName(puzzle::PUZZLE))
        _window->setChildIndex(puzzleClip.get(), _window->numChildren() - 1);

    homes.assign(size_t(_numberPieces), {});
    placed.assign(size_t(_numberPieces), false);
    pressListeners.assign(size_t(_numberPieces), 0);
    _piecesToPlace = 0;
    std::weak_ptr<Component> weak = weak_from_this();
    for (int n = 1; n <= _numberPieces; ++n) {
        auto p = boardClip->getChildByName(puzzle::pieceName(n));
        homes[size_t(n - 1)] = {p->x(), p->y()};
        if (n > FIXED_PIECES) {
            scatter(*p, *pieces);
            std::weak_ptr<platform::DisplayObject> weakPiece = p;
            pressListeners[size_t(n - 1)] = p->addEventListener(
                platform::EventType::MOUSE_DOWN, [weak, weakPiece](platform::Event& e) {
                    auto me = std::static_pointer_cast<PuzzleGameState>(weak.lock());
                    auto target = weakPiece.lock();
                    if (me && target)
                        me->onPiecePress(target, static_cast<platform::MouseEvent&>(e));
                });
            ++_piecesToPlace;
        }
    }
}

void PuzzleGameState::scatter(platform::DisplayObject& p, const platform::Container& parent) {
    platform::Random& random = platform::Random::global();
    const char* mount = random.next() < 0.5 ? puzzle::MOUNT_LEFT : puzzle::MOUNT_RIGHT;
    auto heap = _window->getChildByPath(mount);
    auto puzzleClip = _window->getChildByPath(puzzle::PUZZLE);
    platform::Rect area = heap->getBounds(puzzleClip.get());
    // The piece's drawn bounds (its tabs reach past its cell) lie wholly on the heap.
    platform::Rect drawn = p.getBounds(puzzleClip.get());
    double offsetX = drawn.x - p.x() - parent.x(), offsetY = drawn.y - p.y() - parent.y();
    double rx = random.next();
    double ry = random.next();
    auto along = [](double from, double room, double size, double r) {
        return room > size ? from + r * (room - size) : from + (room - size) / 2;
    };
    // Whole units: a piece at a whole position is drawn from its cached raster unblurred.
    p.setX(std::round(along(area.x, area.width, drawn.width, rx) - offsetX - parent.x()));
    p.setY(std::round(along(area.y, area.height, drawn.height, ry) - offsetY - parent.y()));
}

// ---- dragging ----

platform::Point PuzzleGameState::pointerIn(const platform::MouseEvent& event) const {
    return pieces->globalToLocal({event.stageX, event.stageY});
}

void PuzzleGameState::onPiecePress(const std::shared_ptr<platform::DisplayObject>& p,
                                   platform::MouseEvent& event) {
    if (inputClosed() || _dragged) return;
    playSoundEffect(MainGameStateManager::SOUND_CONFIRM);
    _dragged = p;
    platform::Point at = pointerIn(event);
    dragOffset = {p->x() - at.x, p->y() - at.y};
    boardClip->setChildIndex(p.get(), boardClip->numChildren() - 1);
}

void PuzzleGameState::onMove(platform::MouseEvent& event) {
    if (!_dragged) return;
    if (inputClosed()) {
        _dragged.reset();
        return;
    }
    platform::Point at = pointerIn(event);
    _dragged->setX(at.x + dragOffset.x);
    _dragged->setY(at.y + dragOffset.y);
    snapIfHome();
}

void PuzzleGameState::drop() {
    if (!_dragged) return;
    auto p = std::move(_dragged);
    _dragged.reset();
    // Wherever it was let go, the piece comes back wholly into the play area, where a
    // finger finds it.
    platform::Rect area = playArea();
    platform::Rect b = p->getBounds(nullptr);
    if (area.isEmpty() || b.isEmpty()) return;
    auto into = [](double from, double size, double lo, double hi) {
        if (size >= hi - lo) return lo + (hi - lo - size) / 2;
        return std::clamp(from, lo, hi - size);
    };
    double nx = into(b.x, b.width, area.x, area.right());
    double ny = into(b.y, b.height, area.y, area.bottom());
    if (nx == b.x && ny == b.y) return;
    platform::Point from = pieces->globalToLocal({b.x, b.y});
    platform::Point to = pieces->globalToLocal({nx, ny});
    // Rounded inwards so that the piece stays inside.
    double dx = to.x - from.x, dy = to.y - from.y;
    p->setX(dx >= 0 ? std::ceil(p->x() + dx) : std::floor(p->x() + dx));
    p->setY(dy >= 0 ? std::ceil(p->y() + dy) : std::floor(p->y() + dy));
}

std::vector<platform::DisplayObjectPtr> PuzzleGameState::draggables() const {
    std::vector<platform::DisplayObjectPtr> out;
    if (!_started || inputClosed()) return out;
    for (int n = FIXED_PIECES + 1; n <= _numberPieces; ++n)
        if (!isPlaced(n))
            if (auto p = piece(n)) out.push_back(p);
    return out;
}

platform::Rect PuzzleGameState::playArea() const {
    if (!_window) return MinigameGameState::playArea();
    auto card = _window->getChildByName(puzzle::CARD);
    if (!card) return MinigameGameState::playArea();
    // Inside the card's rim, and below the time bar and the way back.
    constexpr double RIM = 14, GAP = 6;
    platform::Rect area = card->getBounds(nullptr).inflated(-RIM, -RIM);
    double top = area.y;
    for (const char* name : {puzzle::TIME_BAR, puzzle::BUTTON_BACK})
        if (auto o = _window->getChildByPath(name))
            top = std::max(top, o->getBounds(nullptr).bottom() + GAP);
    area = platform::Rect::fromEdges(area.x, top, area.right(), area.bottom());
    return area.intersection(MinigameGameState::playArea());
}

void PuzzleGameState::snapIfHome() {
    auto p = _dragged;
    int n = std::atoi(p->name().c_str() + std::char_traits<char>::length(puzzle::PIECE_PREFIX));
    if (n < 1 || n > _numberPieces) return;
    platform::Point home = homes[size_t(n - 1)];
    if (std::abs(p->x() - home.x) >= SNAP_TOLERANCE || std::abs(p->y() - home.y) >= SNAP_TOLERANCE)
        return;
    _dragged.reset();
    p->setX(home.x);
    p->setY(home.y);
    p->removeEventListener(pressListeners[size_t(n - 1)]);
    // Under the loose pieces, above the ghost outlines of the board.
    boardClip->setChildIndex(p.get(), std::min(1, boardClip->numChildren() - 1));
    playSoundEffect(MainGameStateManager::SOUND_SUCCESS);
    placed[size_t(n - 1)] = true;
    if (placedCount() == _piecesToPlace) finish();
}

int32_t PuzzleGameState::placedCount() const {
    return int32_t(std::count(placed.begin(), placed.end(), true));
}

std::shared_ptr<platform::DisplayObject> PuzzleGameState::piece(int n) const {
    return _started && boardClip ? boardClip->getChildByName(puzzle::pieceName(n)) : nullptr;
}

// ---- the end ----

int32_t PuzzleGameState::starsFor(uint32_t elapsed) const {
    int64_t lost = int64_t(std::floor(5.0 * double(elapsed) / double(TIME_LIMIT)));
    return int32_t(5 - std::max<int64_t>(lost, 0));
}

void PuzzleGameState::finish() {
    uint32_t elapsed = playClock().elapsed();
    platform::debugLog("[PuzzleGameState] fim em " + std::to_string(elapsed) +
                       " ms: " + std::to_string(starsFor(elapsed)) + " estrelas");
    auto result = std::dynamic_pointer_cast<platform::Container>(newAsset(puzzle::RESULT));
    showPicture(*containerAt(*result, puzzle::IMAGE), picture);
    _window->setVisible(false);
    endMiniGame(starsFor(elapsed), result);
}

void PuzzleGameState::update() {
    MinigameGameState::update();
    if (!_started || !progressBar) return;
    double elapsed = double(playClock().elapsed());
    progressBar->setX(PROGRESS_START +
                      (PROGRESS_FINISH - PROGRESS_START) * elapsed / double(TIME_LIMIT));
}

} // namespace game
