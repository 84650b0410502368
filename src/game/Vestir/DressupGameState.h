// The wardrobe and the shop in one screen: the child stands in a mirror, four strips of
// thumbnails list the club's accessories, shirts and dresses, pants and shoes. An owned item
// is worn with a press and recoloured from its palette; an item on sale shows a padlock and
// its price and is bought with stars after a confirmation; a blocked item says how it is
// won. The camera zooms onto the chosen item's body part, and the mirror lights up for
// shoes. "finalizar" saves the outfit ("saveEquip") and returns to the house; "back"
// returns without saving. It awards no stars and never opens the result window.
//
// Presses that would act twice are ignored: a second "finalizar" once a save or the way
// out has begun, a second "yes" to a purchase whose reply has come or is on its way.
#pragma once

#include "game/Components/SwatchPalette.h"
#include "game/MainGameStates/MinigameGameState.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/dyn/Value.h"
#include "platform/tween/Tweener.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class CharacterView;

class DressupGameState : public MinigameGameState {
public:
    static constexpr int32_t ITENS_PER_PAGE = 5;
    static constexpr double ITEM_OFFSET = 74.4;
    static constexpr const char* TYPE_ACC = "acc";
    static constexpr const char* TYPE_SHIRT = "shi";
    static constexpr const char* TYPE_PANTS = "pan";
    static constexpr const char* TYPE_SHOES = "sho";
    static constexpr const char* TYPE_DRESS = "dress";
    static constexpr const char* GAME_ID = "Dressup";

    static constexpr const char* LIST_LINK = "equipments/getList.php";
    static constexpr const char* SAVE_LINK = "equipments/equipSet.php";
    static constexpr const char* BUY_LINK = "equipments/buyItem.php";
    // The shop's actions on an entry.
    static constexpr const char* ACTION_OWN = "OWN";
    static constexpr const char* ACTION_BUY = "BUY";
    static constexpr const char* ACTION_BLOCKED = "BLO";
    // The colour of an item without palette (its thumbnail, and its wearing when the
    // category has no colour yet).
    static constexpr const char* NO_PALETTE_COLOR = "0xffffff";

    static constexpr const char* BUY_TITLE = "Casa";
    static constexpr const char* BUY_QUESTION = "Você gostaria de comprar o item ";
    static constexpr const char* BUY_PRICE = " por ";
    static constexpr const char* BUY_UNIT = " estrelinhas?";
    static constexpr const char* BUY_DONE = "Compra efetuada com sucesso.";
    static constexpr const char* SECRET_ITEM = "Como ganhar esse item é um segredo.";
    static constexpr const char* PRIZE_ITEM = "Para liberar esse item você precisa juntar ";
    static constexpr const char* PRIZE_UNIT = " pontinhos.";

    static constexpr double ZOOM_SECONDS = 0.5;
    static constexpr double WHOLE_BODY_SCALE = 0.6;

    // Where the pose clip goes for each zoom, the same for every instance. The pose
    // stands on its feet, so y is how far the feet drop below the mirror's floor mark. Each
    // one is cut to the glass: the part it shows lies wholly inside it, and the face is
    // either seen whole or lies wholly above the name plate, never sliced by it.
    struct Zoom {
        double y, scale;
    };
    static constexpr Zoom ZOOM_ACC{255, 1.35};      // the head and its accessory, filling the glass
    static constexpr Zoom ZOOM_SHI{180 / 1.1, 1.1}; // the whole child, larger
    static constexpr Zoom ZOOM_DRESS{50, 0.8};      // the whole dress, head to shoes
    static constexpr Zoom ZOOM_PAN{80, 2.2};        // from the chin down: the legs
    static constexpr Zoom ZOOM_SHO{78, 2.6};        // the feet, as wide as the glass

    DressupGameState();
    ~DressupGameState() override;

    // One strip's category, in the order of the screen.
    enum Kind { ACC, SHI, PAN, SHO, KIND_COUNT };
    static const char* typeOf(Kind kind);

    // A thumbnail with its colour and shop entry.
    struct Thumb {
        std::shared_ptr<platform::Container> button;
        platform::Value color;
        platform::Value entry;
    };

    // Reading the screen (tests, the dump, the benchmark).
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
    const platform::Value& getItemToBuy() const { return itemToBuy; }
    // The zoom last asked for: a type, TYPE_DRESS, or "" for the whole body.
    const std::string& currentZoom() const { return zoom_; }
    bool isMirrorLit() const { return mirrorLit_; }

    // What the controls do (also reached by a press on them).
    void previousPage(Kind kind);
    void nextPage(Kind kind);
    // A press on a thumbnail: wears an owned item, offers one on sale, explains a blocked one.
    void pressThumb(Kind kind, size_t index);
    // A press on palette area "c" + n (1-based): the mapped colour for the mapped entry.
    void pickColor(int n);
    // The answer to the purchase question for that entry.
    void answerPurchase(bool yes, const platform::Value& entry);
    void finishPressed();
    void backPressed();
    void zoomOut();
    void photoPressed();

protected:
    void onLoad() override;
    void onReady() override;

private:
    // The pieces of the build after onReady, each in a pulse of its own.
    void placeCharacter();
    void fillAndStart();
    struct CategorySet {
        std::vector<platform::Value> itens; // shop entries, in the order of the shop list
        int32_t offset = 0;                 // index of the first visible thumbnail
        int32_t equiped = 1;                // item_id of the worn item
        bool worn = false;     // the child wears something of it (saved, or chosen here)
        platform::Value color; // colour of the worn item
        std::shared_ptr<platform::Container> strip;
        platform::DisplayObjectPtr previous, next;
        std::vector<Thumb> thumbs;
    };

    void requestShopList();
    void onShopList(const platform::Value& response);
    void buildStrips();
    void fillStrip(Kind kind);
    void showPage(Kind kind);
    void wireButtons();
    void wear(Kind kind, const platform::Value& entry);
    void setitem(Kind kind, const platform::Value& entry, platform::Value color);
    void zoomTo(const std::string& zoom);
    void setMirrorLight(bool on);
    void offerPurchase(const platform::Value& entry);
    void onPurchase(const platform::Value& entry, const platform::Value& response);
    void explainBlocked(const platform::Value& entry);
    void openPalette(Kind kind, const platform::Value& entry, const platform::Value& colors);
    void hidePalette();
    void takeCurrentOutfit();
    void save();
    void onSaved(const platform::Value& response);
    void finish();
    bool isDress(const platform::Value& entry) const;
    static platform::Value paletteOf(const platform::Value& entry);
    static bool hasPalette(const platform::Value& entry);
    // A press on the object runs fn while this state lives.
    void onPress(const platform::DisplayObjectPtr& object,
                 std::function<void(DressupGameState&)> fn);

    bool waitingServer = false;
    bool purchasePending_ = false;
    bool mirrorLit_ = false;
    std::string zoom_;
    platform::DisplayObjectPtr floor_; // the floor under the character, zoomed with it
    std::shared_ptr<platform::Clip> scene;
    std::shared_ptr<CharacterView> character;
    std::shared_ptr<platform::Clip> light_;
    double startXHolder = 0;
    std::array<CategorySet, KIND_COUNT> sets_;
    platform::Value itemToBuy;
    SwatchPalette palette_;
    Kind paletteKind_ = ACC;       // the strip whose item the palette recolours
    platform::Value paletteEntry_; // and that item's shop entry
    platform::TweenId zoomTween_ = 0;
};

} // namespace game
