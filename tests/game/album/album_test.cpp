// The photo album on the running club: a photo bought for five stars through the result
// window's photo button (its PNG under uploads/<game>/<user>/ and its row), refused
// without enough stars, declined, taken free when forced, listed and loaded back as a
// picture, a missing file left out, pages, and deletion.
#include "support/MinigameFixture.h"

#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "game/Album/AlbumComponent.h"
#include "game/ConnectEvent.h"
#include "game/Manager/SaveFailure.h"
#include "game/contracts/WindowsContract.h"
#include "platform/display/Shape.h"
#include "platform/fs/FileSystem.h"

#include <filesystem>

namespace minigametest {
namespace {

namespace result = game::windows::result;
namespace shared = game::windows::shared;
namespace fs = std::filesystem;
using game::AlbumComponent;

class Album : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        if (HasFatalFailure()) return;
        startGame();
    }
    fs::path folder() const { return fs::path(storage) / "uploads" / "testGame" / "1"; }
    size_t files() const {
        if (!fs::exists(folder())) return 0;
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(folder()), fs::directory_iterator()));
    }
    int64_t rows() const {
        platform::Database db((fs::path(storage) / "pirulanda.db").string(),
                              platform::Database::OpenMode::ReadOnly);
        return db.prepare("SELECT count(*) AS n FROM userphotos WHERE userPhotos_game = 'testGame'")
            .one()
            .get("n")
            .asInt();
    }
    // A picture to photograph: a filled square on the world canvas.
    std::shared_ptr<platform::Shape> subject() {
        auto square = std::make_shared<platform::Shape>();
        square->graphics().beginFill(0xFF5FA2);
        square->graphics().drawRect(0, 0, 40, 30);
        square->graphics().endFill();
        square->setScale(2);
        return square;
    }
    // The result window with the photo button on, then a press on it.
    void pressPhotoButton(int32_t starsInHud) {
        keepShared();
        auto window = gameState->endMiniGame(1);
        dismissUnlock();
        hud->setStars(starsInHud, false);
        picture = subject();
        gameState->enablePicture(picture);
        ASSERT_TRUE(window->findChild(result::SAVE_ALBUM)->visible());
        press(*window, result::SAVE_ALBUM);
    }
    // Runs frames until the album says it has loaded; answers how many completions came.
    int loadAlbum(AlbumComponent& album) {
        int completions = 0;
        platform::ListenerId id =
            album.addEventListener(game::ConnectEvent::ON_COMPLETE, [&](platform::Event& e) {
                if (static_cast<game::ConnectEvent&>(e).name == "loadAlbum") ++completions;
            });
        album.loadAlbum("album/loadAlbum.php");
        framesUntil([&] { return completions > 0; }, 60);
        frames(3);
        album.removeEventListener(id);
        return completions;
    }

    std::shared_ptr<platform::Shape> picture;
};

TEST_F(Album, APhotoCostsFiveStarsAndIsStored) {
    pressPhotoButton(5);
    ASSERT_TRUE(game::Windows::window());
    ASSERT_FALSE(eventsOf("window").empty());
    EXPECT_EQ(eventsOf("window").back().get("title").text(), "Tirar Foto");
    EXPECT_EQ(eventsOf("window").back().get("text").text(),
              "Cada foto custa 5 estrelinhas. Deseja confirmar?");
    EXPECT_EQ(files(), 0u) << "nothing is stored before the child says yes";
    events.clear();
    answerShared(shared::BUTTON_YES);

    EXPECT_EQ(hud->stars(), 0);
    EXPECT_EQ(stored("user_stars"), 0);
    EXPECT_EQ(userRow().get("user_stars").asInt(), 0);
    EXPECT_EQ(countPlayed("EffectPhotoFlash"), 1);
    EXPECT_EQ(serviceCalls("SaveAlbum"), 1);
    EXPECT_EQ(serviceCalls("getScoreSave"), 1);
    ASSERT_EQ(files(), 1u);
    EXPECT_EQ(rows(), 1);
    // The picture is the subject at scale 1, and the subject keeps its scale.
    auto png = platform::BitmapData::loadPng(fs::directory_iterator(folder())->path().string());
    EXPECT_EQ(png->width(), 40);
    EXPECT_EQ(png->height(), 30);
    EXPECT_EQ(picture->scaleX(), 2);
    EXPECT_EQ(gameState->getAlbum()->uploadAddress(), "album/uploadImage.php?game=testGame&user=1");

    // The flash covers the stage, ignores the pointer and fades away in two seconds.
    auto canvas = engine::GameCore::getInstance()->getRenderManager()->getWorldCanvas();
    auto flash = canvas->getChildByName("photoFlash");
    ASSERT_TRUE(flash);
    EXPECT_FALSE(flash->mouseEnabled());
    EXPECT_NEAR(flash->getBounds(canvas.get()).width, 1088, 1);
    frames(65);
    EXPECT_FALSE(canvas->getChildByName("photoFlash"));

    // Loaded back as a picture.
    auto album = gameState->getAlbum();
    EXPECT_EQ(loadAlbum(*album), 1);
    ASSERT_EQ(album->photos().size(), 1u);
    const auto& photo = *album->photos()[0];
    EXPECT_EQ(photo.game, "testGame");
    EXPECT_EQ(photo.userId, "1");
    ASSERT_TRUE(photo.bitmap);
    EXPECT_EQ(photo.bitmap->width(), 40);
}

TEST_F(Album, APhotoTheStorageRefusesIsToldAndCostsNothing) {
    // Where the photo's folder should be there is a file: the PNG cannot be written.
    fs::create_directories(folder().parent_path());
    platform::FileSystem::writeText(folder().string(), "not a folder");
    pressPhotoButton(5);
    int64_t storedBefore = userRow().get("user_stars").asInt();
    events.clear();
    answerShared(shared::BUTTON_YES);
    EXPECT_EQ(hud->stars(), 5);
    EXPECT_EQ(userRow().get("user_stars").asInt(), storedBefore) << "the stored stars stay";
    EXPECT_EQ(serviceCalls("getScoreSave"), 0);
    EXPECT_EQ(rows(), 0);
    ASSERT_FALSE(eventsOf("window").empty());
    EXPECT_EQ(eventsOf("window").back().get("class").text(), "WindowMessageError");
    EXPECT_EQ(eventsOf("window").back().get("text").text(), game::SaveFailure::MESSAGE);
}

TEST_F(Album, RefusedOrDeclinedPhotosCostNothing) {
    struct Case {
        int32_t stars;
        const char* answer;
        bool refusal;
    } cases[] = {{4, shared::BUTTON_YES, true},
                 {0, shared::BUTTON_YES, true},
                 {9, shared::BUTTON_NO, false}};
    for (const Case& c : cases) {
        pressPhotoButton(c.stars);
        ASSERT_TRUE(game::Windows::window());
        events.clear();
        answerShared(c.answer);
        EXPECT_EQ(hud->stars(), c.stars);
        EXPECT_EQ(stored("user_stars"), c.stars);
        EXPECT_EQ(serviceCalls("SaveAlbum"), 0);
        EXPECT_EQ(countPlayed("EffectPhotoFlash"), 0);
        auto windowsOpened = eventsOf("window");
        if (c.refusal) {
            ASSERT_EQ(windowsOpened.size(), 1u) << c.stars;
            EXPECT_EQ(windowsOpened[0].get("class").text(), shared::MESSAGE_ERROR);
            EXPECT_EQ(windowsOpened[0].get("title").text(), "Tirar Foto");
            EXPECT_EQ(windowsOpened[0].get("text").text(),
                      "Que pena! Você não tem estrelinhas suficientes para tirar uma foto.");
        } else {
            EXPECT_TRUE(windowsOpened.empty());
        }
        dismissUnlock();
    }
    EXPECT_EQ(files(), 0u);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Album, AForcedPhotoIsFreeAndAsksNothing) {
    hud->setStars(2, false);
    auto square = subject();
    gameState->takePicture(*square, std::nullopt, true);
    EXPECT_FALSE(game::Windows::window());
    EXPECT_TRUE(eventsOf("window").empty());
    EXPECT_EQ(hud->stars(), 2);
    EXPECT_EQ(serviceCalls("SaveAlbum"), 1);
    EXPECT_EQ(serviceCalls("getScoreSave"), 0);
    EXPECT_EQ(files(), 1u);
    EXPECT_EQ(rows(), 1);
}

TEST_F(Album, PagesMissingFilesAndDeletion) {
    auto album = gameState->getAlbum();
    album->photoPerPage = 8;
    EXPECT_EQ(loadAlbum(*album), 1) << "an empty album completes once";
    EXPECT_EQ(album->totalPages(), 0);

    auto square = subject();
    for (int i = 0; i < 9; ++i)
        gameState->takePicture(*square, std::nullopt, true);
    ASSERT_EQ(files(), 9u);
    EXPECT_EQ(loadAlbum(*album), 1);
    EXPECT_EQ(album->totalPages(), 2);
    EXPECT_EQ(album->getPage(0).size(), 8u);
    EXPECT_EQ(album->getPage(1).size(), 1u);
    EXPECT_TRUE(album->getPage(2).empty());
    album->photoPerPage = 0;
    EXPECT_EQ(album->totalPages(), 1);
    EXPECT_EQ(album->getPage().size(), 9u);

    // A file gone from its folder: the photo is left out, logged, and the album completes.
    fs::remove(folder() / album->photos()[3]->fileName);
    EXPECT_EQ(loadAlbum(*album), 1);
    EXPECT_EQ(album->photos().size(), 8u);
    EXPECT_FALSE(logLines("Uma imagem não pode ser carregada.").empty());

    // Deleting removes the file and the row.
    auto victim = album->photos()[0];
    bool answered = false;
    album->deletePicture(*victim, "album/deleteImage.php", [&](const platform::Value& reply) {
        answered = true;
        EXPECT_EQ(reply.get("status").text(), "success");
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(fs::exists(folder() / victim->fileName));
    EXPECT_EQ(rows(), 8); // the row of the removed file is still listed
    EXPECT_EQ(loadAlbum(*album), 1);
    EXPECT_EQ(album->photos().size(), 7u);
}

TEST_F(Album, WithoutAPathNothingHappens) {
    AlbumComponent album("1");
    album.loadAlbum();
    album.addPicture(nullptr);
    EXPECT_FALSE(
        logLines("Adicione a url para pegar os dados do algum antes de chamar o loadAlbum.")
            .empty());
    EXPECT_FALSE(logLines("Adicione uma url antes de adicionar uma imagem.").empty());
    EXPECT_FALSE(game::Windows::window());
}

} // namespace
} // namespace minigametest
