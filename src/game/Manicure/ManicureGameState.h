// The nail game. In the salon (compareHands true) a friend shows her hands and a thought
// balloon shows the nails she wishes for; the child paints them with the brush, dries
// them with the spray until they glow, decorates them, and confirms: a nail is right when
// its colour and decoration match and it was dried before it was decorated. At home
// (false) the child does her own nails; confirming saves them and goes back home.
//
// The colours and decorations come from the service "getManicureData"; when it fails the
// child is told so and taken back (the game has nothing to show without them).
//
// The brush, the spray and the remover work while the pointer is held over the work
// area (one step per frame); a decoration is put on by releasing over a nail.
#pragma once

#include "game/MainGameStates/ColorPallet2.h"
#include "game/Manicure/ManicureRules.h"

#include "platform/display/Clip.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ViewComponent;
}

namespace game {

class NCPCharacterView;

class ManicureGameState : public ColorPallet2 {
public:
    static constexpr const char* SELECT_COLORS = "SelectColor";
    static constexpr const char* SELECT_SPRAY = "SelectSpray";
    static constexpr const char* SELECT_CLEANER = "SelectCleaner";
    static constexpr const char* SELECT_DECORATION = "SelectDecoration";
    static constexpr const char* GAME_ID = "manicure";
    static constexpr const char* DATA_LINK = "manicure/getList.php";
    static constexpr uint32_t REMOVED_COLOR = 0xFFFFFF; // a nail after the remover
    static constexpr uint32_t DECORATION_BACKGROUND = 0x666666;
    // The decorations of the small hands, enlarged: the balloon's, the result's.
    static constexpr double WISH_DECORATION_ZOOM = 2;
    static constexpr double RESULT_DECORATION_ZOOM = 2;
    // Drying: the finish grows by this much per frame of spray until it passes the mark.
    static constexpr double DRY_STEP = 0.04;
    static constexpr double DRY_DONE = 0.9;
    static constexpr const char* ERROR_TITLE = "Manicure";
    static constexpr const char* ERROR_TEXT =
        "Puxa! Não conseguimos abrir os esmaltes agora. Vamos voltar e tentar de novo?";

    explicit ManicureGameState(bool compareHands = true);
    ~ManicureGameState() override;

    bool compareHands() const { return _compareHands; }
    const std::string& currSelected() const { return _currSelected; }
    const std::array<Nail, ManicureRules::NAILS>& nails() const { return applied; }
    const std::array<Nail, ManicureRules::NAILS>& expected() const { return _expected; }
    const std::vector<std::string>& decorationList() const { return decorations; }
    const std::string& getSelectedDecoration() const { return selectedDecoration; }
    uint32_t getSelectedColor() const { return selectedColor; }
    uint32_t cleanColor() const { return _cleanColor; }
    bool activeCursor() const { return _activeCursor; }
    const platform::ClipPtr& popup() const { return window; }
    const platform::ClipPtr& working() const { return _working; }
    // The detail (dried finish) opacity of nail n, from 1.
    double dryness(int nail) const;

protected:
    void onLoad() override;
    void onReady() override;
    void onUpdate() override;
    void onClickBoxCollectionBrush(platform::Event& event) override;
    void onColorChanged() override;

private:
    void onColorsLoaded(const platform::Value& reply);
    void onColorsFailed(const platform::Value& reply);
    // The screen, in pulses of their own under the loading picture: the window, the hands
    // and the wish, then the friend dressed, her outline, then the decorations, the
    // palette and the start (buildTools).
    void build();
    void buildTools();
    void enlargeDecorations(const platform::ClipPtr& hand, double zoom);
    void cleanHand(const platform::ClipPtr& hand, bool keepApplied);
    void wireControls();
    void onRelease(const platform::DisplayObjectPtr& control,
                   std::function<void(ManicureGameState&)> fn);
    void drawWish();
    void placeFriend();
    void playerHand();
    void fillDecorations();
    void wirePalette();
    void toggleColorPanel();
    void toggleDecorationPanel();
    void chooseDecoration(int slot);
    void chooseDryer();
    void chooseCleaner();
    void nailAction(int n);
    void spray(bool held);
    void setCursor();
    void onIconArea(bool over);
    void confirm();
    void confirmHouse();
    void confirmSalon();
    void photo();
    void stopSpray();
    void paintNail(const platform::ClipPtr& hand, int n, std::optional<uint32_t> color,
                   const std::string& decoration, double detail, bool smudged);
    void setSkin(const platform::ClipPtr& hand, const platform::Value& color);
    platform::DisplayObjectPtr part(const platform::DisplayObjectPtr& from,
                                    const std::string& path) const;
    platform::DisplayObjectPtr part(const std::string& path) const { return part(window, path); }
    platform::ClipPtr cursorOfTool() const;

    bool _compareHands;
    std::string _currSelected;
    std::string selectedDecoration;
    std::vector<std::string> decorations;
    uint32_t _cleanColor = 0xFFFFFF;
    std::array<Nail, ManicureRules::NAILS> applied{};
    std::array<Nail, ManicureRules::NAILS> _expected{};
    platform::Value friendSkin;
    bool _activeCursor = false;
    struct PointerRecord {
        double x = 0, y = 0;
        bool held = false;
    } pointer;
    int clickedSlot = 0;
    bool spraying = false;
    bool confirmed = false;
    platform::ClipPtr _working, expectedHand;
    platform::ClipPtr dryer, cleaner, brush;
    std::shared_ptr<engine::ViewComponent> windowView;
    std::shared_ptr<NCPCharacterView> npc;
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> stageListeners;
};

} // namespace game
