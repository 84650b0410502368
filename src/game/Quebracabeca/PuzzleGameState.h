// The petshop's jigsaw puzzle. A picture chosen at random waits on a start screen; a
// press on the time bar cuts it into the level's board (15, 28 or 35 pieces), keeps the
// first two pieces in place and scatters the others over the two heaps. The child drags
// each piece home, where it snaps in; the quicker the whole picture is done against the
// level's time limit, the more stars. "Play again" starts the next level.
#pragma once

#include "game/MainGameStates/MinigameGameState.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class BitmapData;
class Container;
class MouseEvent;
class Stage;
} // namespace platform

namespace game {

class PuzzleGameState : public MinigameGameState {
public:
    static constexpr const char* GAME_ID = "puzzleGame";
    static constexpr double PROGRESS_START = 120;
    static constexpr double PROGRESS_FINISH = -190;
    // A piece snaps home when it is less than this far from it on both axes (board units).
    static constexpr double SNAP_TOLERANCE = 5;
    // The pieces that stay in place from the start.
    static constexpr int FIXED_PIECES = 2;
    // Pixels a unit of the pieces' picture: sharp up to a view twice the stage's size.
    static constexpr double PICTURE_RESOLUTION = 2;

    // Level 1 and 2: 15 pieces in 180 s; 3 and 4: 28 in 600 s; 5 and more: 35 in 900 s.
    explicit PuzzleGameState(int32_t level = 1);
    ~PuzzleGameState() override;

    // Base update first (components, star reveal), then the time bar.
    void update() override;

    int32_t getLevel() const { return level; }
    int32_t numberPieces() const { return _numberPieces; }
    uint32_t timeLimit() const { return TIME_LIMIT; }
    const char* boardName() const { return _board; }
    const std::string& pictureName() const { return picture; }
    bool started() const { return _started; }
    int32_t piecesToPlace() const { return _piecesToPlace; }
    int32_t placedCount() const;
    bool isPlaced(int n) const {
        return n >= 1 && size_t(n) <= placed.size() && placed[size_t(n - 1)];
    }
    // Where the board has piece n (in the coordinates of `puzzle.pieces`).
    platform::Point homeOf(int n) const { return homes.at(size_t(n - 1)); }
    // Piece n of the board once dealt; none before the press on the time bar.
    std::shared_ptr<platform::DisplayObject> piece(int n) const;
    const std::shared_ptr<platform::DisplayObject>& dragged() const { return _dragged; }
    const std::shared_ptr<platform::Container>& window() const { return _window; }
    // Stars for a finish after `elapsed` ms at this level (before the 1..5 clamp).
    int32_t starsFor(uint32_t elapsed) const;

    // The loose pieces.
    std::vector<platform::DisplayObjectPtr> draggables() const override;
    // The window's card below the time bar and the way back, on the stage: a piece let go
    // anywhere (on the HUD, off an edge, outside the window) comes back wholly inside it.
    platform::Rect playArea() const override;

protected:
    void onLoad() override;
    void onReady() override;
    void onUnload() override;

private:
    void startGame();
    void scatter(platform::DisplayObject& pieceObject, const platform::Container& parent);
    void onPiecePress(const std::shared_ptr<platform::DisplayObject>& pieceObject,
                      platform::MouseEvent& event);
    void onMove(platform::MouseEvent& event);
    // The piece let go lands in the play area.
    void drop();
    void snapIfHome();
    // After onReady, each in a pulse of its own under the loading picture: the picture
    // drawn once into a raster, the board cut with a piece of the raster in each piece,
    // then the time bar and the way back wired, the window shown and the game started.
    void drawPicture();
    void cutBoard();
    void openStart();
    void listenToStage();
    void stopListeningToStage();
    void finish();
    // Pieces take no presses once the result window is open or the game is leaving.
    bool inputClosed() const { return leaving || winResult != nullptr; }
    platform::Point pointerIn(const platform::MouseEvent& event) const;

    int32_t level;
    int32_t _numberPieces;
    uint32_t TIME_LIMIT;
    const char* _board;
    std::string picture;
    bool _started = false;
    bool leaving = false;
    int32_t _piecesToPlace = 0;
    std::vector<platform::Point> homes;
    std::vector<bool> placed;
    std::vector<platform::ListenerId> pressListeners;
    std::shared_ptr<platform::DisplayObject> _dragged;
    platform::Point dragOffset;
    std::shared_ptr<platform::Container> _window;
    std::shared_ptr<platform::Container> pieces;
    // Dealt at the press on the time bar, built before it and held off the stage until
    // then by `boardStand`, which stands where `puzzle.pieces` does.
    std::shared_ptr<platform::Container> boardClip;
    std::shared_ptr<platform::Container> boardStand;
    // The picture drawn once, at PICTURE_RESOLUTION pixels a unit, and the area it covers.
    std::shared_ptr<platform::BitmapData> pictureRaster;
    platform::Rect pictureArea;
    std::string pictureObjectName; // the picture object's own name
    std::shared_ptr<platform::DisplayObject> timeBar;
    std::shared_ptr<platform::DisplayObject> progressBar;
    platform::ListenerId timeBarListener = 0;
    // A drag follows the pointer over the whole stage and ends at a release anywhere, off
    // the stage too (the host lets go of a press when the program goes to the background).
    std::weak_ptr<platform::Stage> dragStage;
    std::vector<platform::ListenerId> stageListeners;
};

} // namespace game
