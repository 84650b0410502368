// The club's voice over the build's voice files: keys, texts split into their pieces, and
// speaking on the running club (one utterance at a time, pieces in order, the music ducked
// while it speaks, the sound and voice switches, the mascot's mouth). The fixture's sound
// output is silent but keeps time, so the voice is made audible on it here.
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/TitleFixture.h"

#include "engine/sound/SoundEffect.h"
#include "engine/sound/SoundTrack.h"
#include "game/Character/ZuliView.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/contracts/MascotContract.h"

#include <set>

using game::Voice;

namespace {

TEST(VoiceKey, IsASlugOfTheFirstWordsAndAHashOfTheWholeText) {
    const struct {
        const char* text;
        const char* slug;
    } cases[] = {
        {"Toque na casinha!", "toque-na-casinha-"},
        {"Esta é a sua casa! Toque nela para entrar.", "esta-e-a-sua-casa-"},
        {"Óculos de Sol", "oculos-de-sol-"},
        {"Salão", "salao-"},
        {"...", "texto-"},
    };
    for (const auto& c : cases) {
        std::string key = Voice::keyOf(c.text);
        EXPECT_EQ(key.rfind(c.slug, 0), 0u) << c.text << " -> " << key;
        EXPECT_EQ(key.size(), std::string(c.slug).size() + 8) << key;
        EXPECT_EQ(key, Voice::keyOf(c.text)) << "the same text, the same key";
    }
    // Texts that begin alike keep apart.
    EXPECT_NE(Voice::keyOf("Esta é a sua casa! Toque nela para entrar."),
              Voice::keyOf("Esta é a sua casa! Toque nos móveis para brincar."));
    EXPECT_EQ(Voice::numberKey(1250), "n1250");
    EXPECT_EQ(Voice::normalized("  Vamos\n conhecer  a sua\tcasa? "), "Vamos conhecer a sua casa?");
}

class VoiceIndex : public clubtest::ClubFixture {
protected:
    void SetUp() override {
        ClubFixture::SetUp();
        ASSERT_FALSE(Voice::index().empty()) << "the build made no voice index";
    }
    static std::string key(const std::string& text) { return Voice::keyOf(text); }
};

TEST_F(VoiceIndex, ATextIsSaidWholeOrAsItsPieces) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Toque na casinha!", {key("Toque na casinha!")}},
        {"  Toque na\ncasinha! ", {key("Toque na casinha!")}},
        // The shop's question: fixed pieces, the item's name and the price.
        {"Você gostaria de comprar o item Tiara Brilhante por 12 estrelinhas?",
         {key("Você gostaria de comprar o item"), key("Tiara Brilhante"), key("por"), "n12",
          key("estrelinhas?")}},
        // A number with a thousands point.
        {"Para liberar esse item você precisa juntar 1.250 pontinhos.",
         {key("Para liberar esse item você precisa juntar"), "n1250", key("pontinhos.")}},
        {"Estrelas insuficientes para comprar Coroa de Princesa",
         {key("Estrelas insuficientes para comprar"), key("Coroa de Princesa")}},
        // Nothing the club would show: no voice rather than a wrong one.
        {"Toque na casinha amarela!", {}},
        {"Para liberar esse item você precisa juntar 7 pontinhos.", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Voice::piecesOf(c.text), c.pieces) << c.text;
    EXPECT_EQ(Voice::joinKeys({"a", "n12", "b"}), "a+n12+b");
}

TEST_F(VoiceIndex, EveryKeyHasItsFile) {
    for (const auto& [key, text] : Voice::index()) {
        std::filesystem::path file = Voice::fileOf(key);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << key << " (" << text << ")";
    }
}

// The browser's build compresses the voice and names the files' extension in the index.
TEST(VoiceFiles, AreKeyDotWavUnlessTheIndexNamesAnotherExtension) {
    const struct {
        const char* index;
        const char* file;
    } cases[] = {
        {R"({"voices": {"toque": "Toque!"}})", "toque.wav"},
        {R"({"voices": {"toque": "Toque!"}, "extension": ".ogg"})", "toque.ogg"},
    };
    for (const auto& c : cases) {
        testsupport::TempFolder app("voice_index");
        std::filesystem::create_directories(app / Voice::FOLDER);
        testsupport::writeFile((app / Voice::INDEX).string(), c.index);
        Voice::install(app.path(), false);
        EXPECT_EQ(Voice::fileOf("toque"), app / Voice::FOLDER / c.file) << c.index;
        EXPECT_EQ(Voice::fileOf("absent"), std::filesystem::path()) << c.index;
    }
    Voice::reset();
    EXPECT_EQ(Voice::fileOf("toque"), std::filesystem::path());
}

class Speaking : public clubtest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        if (HasFatalFailure()) return;
        Voice::install(PIRULANDA_APP_DIR, true);
        frames(60); // the title's music and the sound switch are in
        track = game::MainGameStateManager::globalSoundTrack();
        ASSERT_TRUE(track);
    }
    std::vector<std::string> voiceKeys() const {
        std::vector<std::string> keys;
        for (const platform::Value& e : eventsOf("voice"))
            keys.push_back(e.get("key").text());
        return keys;
    }
    engine::SoundTrack* track = nullptr;
};

TEST_F(Speaking, ANewTextStopsTheOldAndTheMusicDucksWhileItSpeaks) {
    ASSERT_DOUBLE_EQ(track->maxVolume(), 1);
    Voice::say("Esta é a sua casa! Toque nela para entrar.");
    EXPECT_TRUE(Voice::isSpeaking());
    EXPECT_DOUBLE_EQ(track->maxVolume(), Voice::MUSIC_DUCK);
    frames(10);
    Voice::say("Toque na casinha!");
    EXPECT_EQ(voiceKeys(),
              (std::vector<std::string>{Voice::keyOf("Esta é a sua casa! Toque nela para entrar."),
                                        Voice::keyOf("Toque na casinha!")}));
    EXPECT_TRUE(Voice::isSpeaking());
    // "Toque na casinha!" lasts well under three seconds.
    ASSERT_TRUE(framesUntil([] { return !Voice::isSpeaking(); }, 90));
    EXPECT_DOUBLE_EQ(track->maxVolume(), 1) << "the music comes back up";
}

TEST_F(Speaking, APriceIsSaidPieceByPieceToTheEnd) {
    const std::string text = "Para liberar esse item você precisa juntar 1.250 pontinhos.";
    Voice::say(text);
    ASSERT_EQ(voiceKeys().size(), 1u);
    EXPECT_EQ(voiceKeys()[0], Voice::joinKeys(Voice::piecesOf(text)));
    // The pieces last as long as their files together.
    double total = 0;
    for (const std::string& key : Voice::piecesOf(text)) {
        auto sound = media->loadSound(Voice::fileOf(key).string());
        total += sound->length();
    }
    int framesNeeded = 0;
    while (Voice::isSpeaking() && framesNeeded < 600) {
        frames(1);
        ++framesNeeded;
    }
    EXPECT_FALSE(Voice::isSpeaking());
    double spokenMs = framesNeeded * 1000.0 / 30;
    EXPECT_GE(spokenMs, total - 1) << "a piece was skipped or cut";
    EXPECT_LE(spokenMs, total + 3 * 1000.0 / 30 * 3) << "the pieces did not follow one another";
}

TEST_F(Speaking, TheSwitchesSilenceIt) {
    // The sound switch: the text is still traced, nothing is said, the music is left alone.
    engine::SoundEffect::setMute(true);
    engine::SoundTrack::setMute(true);
    Voice::say("Toque na casinha!");
    EXPECT_FALSE(Voice::isSpeaking());
    EXPECT_EQ(voiceKeys().size(), 1u);
    engine::SoundEffect::setMute(false);
    engine::SoundTrack::setMute(false);
    EXPECT_DOUBLE_EQ(track->maxVolume(), 1);

    // The voice switch: off stops what is being said and says nothing more.
    Voice::say("Toque na casinha!");
    EXPECT_TRUE(Voice::isSpeaking());
    Voice::setEnabled(false);
    EXPECT_FALSE(Voice::isSpeaking());
    EXPECT_DOUBLE_EQ(track->maxVolume(), 1);
    Voice::say("Toque no castelo!");
    EXPECT_FALSE(Voice::isSpeaking());
    EXPECT_EQ(voiceKeys().size(), 2u) << "a switched-off voice says nothing";
    Voice::setEnabled(true);
}

TEST_F(Speaking, TheMascotsMouthMovesWhileItSpeaks) {
    auto assets = std::dynamic_pointer_cast<engine::SecondGenerationAssetManager>(
        engine::GameCore::getInstance()->getAssetManager());
    ASSERT_TRUE(assets);
    assets->addLibraryName(game::ZuliView::LIBRARY);
    assets->loadLibraries();
    ASSERT_TRUE(framesUntil([&] {
        const auto* record = assets->library(game::ZuliView::LIBRARY);
        return record && record->isLoaded;
    }));
    auto mascot = std::make_shared<game::ZuliView>();
    manager()->addComponent(mascot);
    auto body = std::dynamic_pointer_cast<platform::Container>(
        mascot->currSkin->getChildByName(game::mascot::BODY));
    ASSERT_TRUE(body);
    auto mouth =
        std::dynamic_pointer_cast<platform::Clip>(body->getChildByName(game::mascot::MOUTH));
    ASSERT_TRUE(mouth);
    frames(3);
    EXPECT_EQ(mouth->currentFrame(), 1) << "at rest before it speaks";

    Voice::say("Esta é a sua casa! Toque nela para entrar.");
    std::set<int> shown;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        shown.insert(mouth->currentFrame());
    }
    EXPECT_EQ(shown, (std::set<int>{1, 2})) << "the mouth opens and shuts while it speaks";
    ASSERT_TRUE(framesUntil([] { return !Voice::isSpeaking(); }, 200));
    frames(2);
    EXPECT_EQ(mouth->currentFrame(), 1) << "and rests when it is done";
    manager()->removeComponent(mascot);
}

} // namespace
