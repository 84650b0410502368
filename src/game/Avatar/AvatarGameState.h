// The avatar screen: the child builds the character's body (skin colour, hairstyle and hair
// colour, eyes and eye colour, nose, mouth) from thumbnail strips and a colour palette,
// and "finalizar" saves it through "saveAvatar" and goes back to the world map. Coming
// from the title screen it also takes a free photo of the new character for the album.
// It awards no stars and never opens the result window.
#pragma once

#include "game/Components/SwatchPalette.h"
#include "game/MainGameStates/MinigameGameState.h"
#include "game/contracts/CharacterContract.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/dyn/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class CharacterView;

class AvatarGameState : public MinigameGameState {
public:
    static constexpr int32_t ITENS_PER_PAGE = 5;
    static constexpr double ITEM_OFFSET = 59;
    static constexpr const char* TYPE_SKIN = "skin";
    static constexpr const char* TYPE_HAIR = "hair";
    static constexpr const char* TYPE_EYES = "eyes";
    static constexpr const char* TYPE_NOSE = "nose";
    static constexpr const char* TYPE_MOUTH = "mouth";
    static constexpr const char* GAME_ID = "AvatarGame";
    static constexpr const char* SAVE_LINK = "avatar/equipSet.php";
    // The colour of a thumbnail whose row has no palette.
    static constexpr const char* NO_PALETTE_COLOR = "0xffffff";

    // The look of a child without avatar: skin row alias and colour, and so on.
    static constexpr const char* START_SKIN = "pele";
    static constexpr const char* START_SKIN_COLOR = "0xFABFAC";
    static constexpr const char* START_HAIR = character::DEFAULT_HAIR;
    static constexpr const char* START_HAIR_COLOR = "0xffbb17";
    static constexpr const char* START_EYES = character::DEFAULT_EYES;
    static constexpr const char* START_EYES_COLOR = "0xb38647";
    static constexpr const char* START_NOSE = "B_nariz";
    static constexpr const char* START_MOUTH = "E_boca";

    // fromLoginScreen: a new player straight from the title screen (no way back, the world
    // map opens with its intro and a free photo is taken); false: opened from the house.
    explicit AvatarGameState(bool fromLoginScreen = true);
    ~AvatarGameState() override;

    // One thumbnail strip's category, in the order skin, hair, eyes, nose, mouth.
    enum Kind { SKIN, HAIR, EYES, NOSE, MOUTH, KIND_COUNT };
    static const char* typeOf(Kind kind);

    // A thumbnail with its colour and catalogue row.
    struct Thumb {
        std::shared_ptr<platform::Container> button;
        platform::Value color;
        platform::Value row;
    };

    // Reading the screen (tests and the dump).
    bool isFromLoginScreen() const { return fromLoginScreen; }
    bool isWaitingServer() const { return waitingServer; }
    const std::shared_ptr<platform::Clip>& getScene() const { return scene; }
    const std::shared_ptr<CharacterView>& getCharacter() const { return character; }
    double getStartX() const { return startXHolder; }
    const std::vector<platform::Value>& itens(Kind kind) const { return sets_[kind].itens; }
    int32_t offset(Kind kind) const { return sets_[kind].offset; }
    int32_t equiped(Kind kind) const { return sets_[kind].equiped; }
    const platform::Value& color(Kind kind) const { return sets_[kind].color; }
    const std::vector<Thumb>& thumbnails(Kind kind) const { return sets_[kind].thumbs; }
    const std::shared_ptr<platform::Container>& strip(Kind kind) const { return sets_[kind].strip; }

    // What the strip arrows and thumbnails do (also reached by a press on them).
    void previousPage(Kind kind);
    void nextPage(Kind kind);
    void chooseThumb(Kind kind, size_t index);
    // A press on palette area "c" + n (1-based): the mapped colour for the mapped row.
    void pickColor(int n);
    // The finish button: from the title screen the free photo, then the save.
    void finishPressed();

protected:
    void onActivate() override;

private:
    struct CategorySet {
        std::vector<platform::Value> itens; // the catalogue rows, in catalogue order
        int32_t offset = 0;                 // index of the first visible thumbnail
        int32_t equiped = 1;                // avatar_id of the chosen row
        platform::Value color;              // the chosen colour
        std::shared_ptr<platform::Container> strip;
        platform::DisplayObjectPtr previous, next;
        std::vector<Thumb> thumbs;
    };

    void buildLists();
    void buildStrips();
    void fillStrip(Kind kind);
    void showPage(Kind kind);
    void updateArrows(Kind kind);
    void wireButtons();
    void setitem(Kind kind, const platform::Value& row, const platform::Value& color);
    void openPalette(const platform::Value& row, const platform::Value& colors);
    void hidePalette();
    void takeCurrentLook();
    // The hairstyle thumbnails in the hair colour now chosen, the eye shapes' irises in
    // the eye colour: a thumbnail shows what a press on it gives.
    void tintThumbs(Kind kind);
    // The ring on the thumbnail of the strip that the character wears (the skin strip by
    // its colour, the others by their row), none on the others.
    void markChosen(Kind kind);
    // The marker on the swatch of the colour worn, hidden when the palette lacks it.
    void markWornColor(Kind kind);
    void save();
    void onSaved(const platform::Value& response);
    void finish();
    platform::Value rowByAlias(Kind kind, const std::string& alias) const;
    static platform::Value paletteOf(const platform::Value& row);
    // A press on the object runs fn while this state lives.
    void onPress(const platform::DisplayObjectPtr& object,
                 std::function<void(AvatarGameState&)> fn);

    bool fromLoginScreen;
    bool waitingServer = false;
    bool built_ = false;
    std::shared_ptr<platform::Clip> scene;
    std::shared_ptr<CharacterView> character;
    double startXHolder = 0;
    std::array<CategorySet, KIND_COUNT> sets_;
    SwatchPalette palette_;
    platform::Value paletteRow_; // the catalogue row whose colours the palette shows
};

} // namespace game
