// The album screen in the whole club: an empty album, pages of eight photos and their
// arrows, enlarging and shrinking (one at a time, none while one moves), deleting the
// enlarged photo once after the question (file and row gone, the page kept in range),
// the bin with nothing enlarged, and the way back to the house.
#include "support/ScreenFixture.h"

#include "game/Album/AlbumComponent.h"
#include "game/Album/AlbumGameState.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/AlbumContract.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using game::AlbumGameState;
using platform::Value;
namespace fs = std::filesystem;
namespace album = game::album;

namespace {

class AlbumScreen : public clubtest::ScreenFixture<AlbumGameState> {
protected:
    // Stores `count` photos through the album's own service, each a different colour.
    void addPhotos(int count) {
        for (int i = 0; i < count; ++i) {
            auto picture = std::make_shared<platform::BitmapData>(
                120, 90, false, 0xFF000000u | uint32_t(0x203040 * (i + 1)));
            game::PirulandaConnectManager::loadService(
                game::PirulandaConnectManager::SERVICE_ALBUM_SAVE, "album/uploadImage.php",
                Value::object({{"info", Value::object({{"game", "makeup"}, {"user", "1"}})}}), {},
                {}, picture);
        }
    }
    // The pictures load between frames.
    void open(bool keepEvents = false) {
        openScreen(
            "AlbumGameState", [this] { return !screen->isBusy(); }, keepEvents);
    }
    platform::DisplayObjectPtr part(const char* name) const {
        return screen->getWindow()->getChildByName(name);
    }
    int excludeFrame() const {
        return std::dynamic_pointer_cast<platform::Clip>(part(album::BUTTON_EXCLUDE))
            ->currentFrame();
    }
    int64_t photoRows() const {
        platform::Database db(storage + "/pirulanda.db", platform::Database::OpenMode::ReadOnly);
        return db.prepare("SELECT count(*) AS n FROM userphotos WHERE user_id = 1")
            .one()
            .get("n")
            .asInt();
    }
    size_t photoFiles() const {
        fs::path folder = fs::path(storage) / "uploads" / "makeup" / "1";
        if (!fs::exists(folder)) return 0;
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    int played(const std::string& sound) const {
        int n = 0;
        for (const Value& s : eventsOf("sound"))
            n += s.get("name").text() == sound && s.get("action").text() == "play";
        return n;
    }
    // The tween of half a second, and a little more.
    void settle() { frames(20); }
};

TEST_F(AlbumScreen, AnEmptyAlbumShowsItsNoticeWithoutArrowsAndTheBinOnlyComplains) {
    open(true);
    EXPECT_EQ(screen->getGameId(), "album");
    EXPECT_EQ(screen->getCurrentArea(), "PlaceHouse");
    EXPECT_TRUE(screen->frames().empty());
    EXPECT_TRUE(part(album::MESSAGE)->visible());
    // The notice is said as it shows, and again at a press on its speaker.
    const std::string key =
        game::Voice::keyOf("Seu álbum está vazio. Tire fotos nas brincadeiras!");
    auto saidTimes = [&] {
        size_t n = 0;
        for (const platform::Value& e : eventsOf("voice"))
            n += e.get("key").text() == key;
        return n;
    };
    EXPECT_EQ(saidTimes(), 1u);
    auto notice = std::dynamic_pointer_cast<platform::Container>(part(album::MESSAGE));
    ASSERT_TRUE(notice);
    tapAtCentre(*notice->getChildByName(album::MESSAGE_SPEAK));
    EXPECT_EQ(saidTimes(), 2u);
    EXPECT_FALSE(part(album::BUTTON_PREV)->visible());
    EXPECT_FALSE(part(album::BUTTON_NEXT)->visible());
    EXPECT_EQ(excludeFrame(), album::EXCLUDE_FRAME_IDLE);
    for (const char* holder : album::HOLDERS)
        EXPECT_FALSE(part(holder)->visible()) << holder;
    events.clear();
    screen->deletePressed();
    EXPECT_EQ(played("EffectFail"), 1);
    EXPECT_TRUE(eventsOf("window").empty());
}

TEST_F(AlbumScreen, NinePhotosMakeTwoPagesThatTheArrowsTurn) {
    addPhotos(9);
    open();
    ASSERT_EQ(screen->frames().size(), 8u);
    EXPECT_FALSE(part(album::MESSAGE)->visible());
    // Two rows of four from the first marker, by the markers' steps.
    auto first = part(album::HOLDERS[0]);
    double stepX = part(album::HOLDERS[1])->x() - first->x();
    double stepY = part(album::HOLDERS[4])->y() - first->y();
    for (size_t i = 0; i < 8; ++i) {
        auto frame = screen->frames()[i].frame;
        EXPECT_DOUBLE_EQ(frame->x(), first->x() + stepX * double(i % 4)) << i;
        EXPECT_DOUBLE_EQ(frame->y(), first->y() + stepY * double(i / 4)) << i;
    }
    struct Step {
        void (AlbumGameState::*turn)();
        int page;
        size_t photos;
        bool prev, next;
    } steps[] = {
        {&AlbumGameState::nextPage, 1, 1, true, false},
        {&AlbumGameState::nextPage, 1, 1, true, false}, // no page beyond
        {&AlbumGameState::previousPage, 0, 8, false, true},
        {&AlbumGameState::previousPage, 0, 8, false, true},
    };
    for (const Step& s : steps) {
        (screen.get()->*s.turn)();
        EXPECT_EQ(screen->getPage(), s.page);
        EXPECT_EQ(screen->frames().size(), s.photos);
        EXPECT_EQ(part(album::BUTTON_PREV)->visible(), s.prev);
        EXPECT_EQ(part(album::BUTTON_NEXT)->visible(), s.next);
    }
}

TEST_F(AlbumScreen, APhotoGrowsToTheMiddleAndBackOneAtATime) {
    addPhotos(3);
    open();
    const auto& frames0 = screen->frames();
    ASSERT_EQ(frames0.size(), 3u);
    auto a = frames0[0].frame, b = frames0[1].frame;
    double w = frames0[0].restWidth, h = frames0[0].restHeight;
    platform::Point restA{a->x(), a->y()};

    screen->pressFrame(0);
    EXPECT_EQ(excludeFrame(), album::EXCLUDE_FRAME_ENLARGED);
    screen->pressFrame(1); // while it moves: ignored
    settle();
    EXPECT_DOUBLE_EQ(a->scaleX(), AlbumGameState::IMAGE_ZOOM);
    EXPECT_DOUBLE_EQ(a->x(), std::trunc(540 - w * 3 / 2));
    EXPECT_DOUBLE_EQ(a->y(), std::trunc(335 - h * 3 / 2));
    ASSERT_TRUE(screen->enlarged());
    EXPECT_EQ(screen->enlarged()->frame, a);

    // Another photo: the first goes back, the second comes up on top.
    screen->pressFrame(1);
    settle();
    EXPECT_DOUBLE_EQ(a->scaleX(), 1);
    EXPECT_DOUBLE_EQ(a->x(), restA.x);
    EXPECT_DOUBLE_EQ(a->y(), restA.y);
    EXPECT_DOUBLE_EQ(b->scaleX(), AlbumGameState::IMAGE_ZOOM);
    EXPECT_EQ(screen->enlarged()->frame, b);
    auto holder = std::dynamic_pointer_cast<platform::Container>(
        screen->getWindow()->getChildByName(AlbumGameState::PHOTO_HOLDER));
    EXPECT_EQ(holder->getChildAt(holder->numChildren() - 1), b);

    // The same photo again: back to rest, the bin at rest.
    screen->pressFrame(1);
    settle();
    EXPECT_DOUBLE_EQ(b->scaleX(), 1);
    EXPECT_FALSE(screen->enlarged());
    EXPECT_EQ(excludeFrame(), album::EXCLUDE_FRAME_IDLE);
}

TEST_F(AlbumScreen, TurningThePageWithAPhotoEnlargedLeavesTheBinAtRest) {
    addPhotos(9);
    open();
    screen->pressFrame(0);
    settle();
    ASSERT_EQ(excludeFrame(), album::EXCLUDE_FRAME_ENLARGED);
    screen->nextPage();
    // Nothing is enlarged on the new page, and the bin says so.
    EXPECT_FALSE(screen->enlarged());
    EXPECT_EQ(excludeFrame(), album::EXCLUDE_FRAME_IDLE);
    screen->previousPage();
    EXPECT_EQ(excludeFrame(), album::EXCLUDE_FRAME_IDLE);
}

TEST_F(AlbumScreen, TheEnlargedPhotoIsDeletedOnceAfterTheQuestion) {
    addPhotos(9);
    open();
    screen->nextPage();
    screen->pressFrame(0);
    settle();
    screen->deletePressed();
    auto windows = eventsOf("window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].get("title").text(), "Álbum");
    EXPECT_EQ(windows[0].get("text").text(), "Deseja realmente excluir essa imagem?");
    // "No" keeps it.
    screen->answerDelete(false);
    EXPECT_EQ(photoRows(), 9);
    // Two answers of "yes": one deletion.
    screen->answerDelete(true);
    screen->answerDelete(true);
    ASSERT_TRUE(framesUntil([this] { return !screen->isBusy(); }));
    frames(3);
    EXPECT_EQ(serviceCalls("deleteImage"), 1);
    EXPECT_EQ(photoRows(), 8);
    EXPECT_EQ(photoFiles(), 8u);
    // The only photo of the last page went: the view moves to the new last page.
    EXPECT_EQ(screen->getPage(), 0);
    EXPECT_EQ(screen->frames().size(), 8u);
    EXPECT_FALSE(part(album::BUTTON_NEXT)->visible());
    EXPECT_EQ(excludeFrame(), album::EXCLUDE_FRAME_IDLE);
}

// Only the pictures near the page shown are read: the page and the next on opening, and
// as the pages turn, those of pages farther than one away are given back; a page turned
// to before its pictures were read shows them as they come.
TEST_F(AlbumScreen, OnlyThePicturesNearThePageShownAreDecoded) {
    addPhotos(40); // five pages
    open();
    auto album = screen->getAlbum();
    ASSERT_EQ(album->photos().size(), 40u);
    ASSERT_EQ(screen->frames().size(), 8u);
    for (const auto& f : screen->frames())
        EXPECT_TRUE(f.pictured);
    EXPECT_EQ(album->decodedCount(), 16u) << "the page shown and the next";

    // Two pages on at once: the third page's pictures were not read yet.
    screen->nextPage();
    screen->nextPage();
    ASSERT_EQ(screen->getPage(), 2);
    EXPECT_FALSE(screen->frames()[7].pictured);
    frames(20);
    for (const auto& f : screen->frames())
        EXPECT_TRUE(f.pictured);
    for (const auto& photo : album->getPage(0))
        EXPECT_FALSE(photo->bitmap) << "a page two away kept its pictures";
    EXPECT_LE(album->decodedCount(), size_t(game::AlbumComponent::PAGES_KEPT * 8));

    for (int i = 0; i < 4; ++i) {
        screen->nextPage();
        frames(20);
        EXPECT_LE(album->decodedCount(), size_t(game::AlbumComponent::PAGES_KEPT * 8));
    }
    EXPECT_EQ(screen->getPage(), 4);
    ASSERT_EQ(screen->frames().size(), 8u);
    for (const auto& f : screen->frames())
        EXPECT_TRUE(f.pictured);
}

// A photo whose file is damaged is found when its page is read: left out, logged, and the
// page laid out without it.
TEST_F(AlbumScreen, ADamagedPhotoIsLeftOutWhenItsPageIsRead) {
    addPhotos(3);
    std::vector<fs::path> pngs;
    for (const auto& entry : fs::directory_iterator(fs::path(storage) / "uploads/makeup/1"))
        pngs.push_back(entry.path());
    ASSERT_EQ(pngs.size(), 3u);
    std::sort(pngs.begin(), pngs.end());
    std::ofstream(pngs[1], std::ios::trunc) << "not a picture";
    openScreen(
        "AlbumGameState", [this] { return !screen->isBusy(); }, true);
    EXPECT_EQ(screen->frames().size(), 2u);
    EXPECT_EQ(screen->getAlbum()->photos().size(), 2u);
    EXPECT_FALSE(logLines("Uma imagem não pode ser carregada.").empty());
    for (const auto& f : screen->frames())
        EXPECT_TRUE(f.pictured);
}

TEST_F(AlbumScreen, BackReturnsToTheHouseOnce) {
    open();
    screen->backPressed();
    screen->backPressed();
    frames(3);
    EXPECT_EQ(mapRequests, (std::vector<std::string>{"PlaceHouse"}));
}

} // namespace
