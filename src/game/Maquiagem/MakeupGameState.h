// The makeup game. In the salon (compareMakeup true) a friend sits in the chair, a thought
// balloon shows how she wishes to look, and the child copies the hairstyle, the strand
// colour, the blush, the eye shadow (with or without glitter), the lipstick and the
// eyeliner; confirming scores the copy item by item. At home (false) the child makes up
// her own avatar; confirming saves the makeup and the hairstyle and goes back home.
//
// A tool is chosen, then a colour from the palette, then the colour is stroked on with the
// tool's cursor over its part of the face (the strand anywhere over the mirror). A new tool
// starts with the colour already worn, so strokes change nothing until another colour is
// picked.
#pragma once

#include "game/MainGameStates/ColorPallet2.h"
#include "game/Maquiagem/MakeupRules.h"

#include "platform/display/Clip.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ViewComponent;
}

namespace game {

class CharacterView;

class MakeupGameState : public ColorPallet2 {
public:
    static constexpr int HAIR_SELECTED = 1;
    static constexpr int BASE_SELECTED = 2;
    static constexpr int LIPSTICK_SELECTED = 3;
    static constexpr int SHADOW_SELECTED = 4;
    static constexpr int STYLE_SELECTED = 6;
    static constexpr int STYLE_OFFSET = 62; // vertical step of the hairstyle list
    static constexpr int STYLE_QTD = 6;     // hairstyles visible at once
    static constexpr double STYLE_LIST_TOP = -107;
    static constexpr const char* GAME_ID = "makeup";
    static constexpr const char* SAVE_AVATAR_LINK = "avatar/equipSet.php";

    explicit MakeupGameState(bool compareMakeup = true);
    ~MakeupGameState() override;

    bool compareMakeup() const { return _compareMakeup; }
    int currentSelection() const { return _currentSelection; }
    uint32_t getSelectedColor() const { return selectedColor; }
    bool getSelectedGlitter() const { return selectedGlitter; }
    // What the child has made so far, and (salon) the friend's wish.
    MakeupLook applied() const;
    const MakeupLook& expected() const { return _expected; }
    int hairOffset() const { return _hairOffset; }
    int skinIndex() const { return _skinIndex; }
    const std::vector<platform::Value>& styleList() const { return _styleList; }
    const std::shared_ptr<CharacterView>& character() const { return _character; }
    const std::shared_ptr<CharacterView>& expectedCharacter() const { return _expectedCharacter; }
    const platform::ClipPtr& currCursor() const { return _currCursor; }
    const platform::ClipPtr& popup() const { return window; }

protected:
    void onLoad() override;
    void onReady() override;
    void onClickBoxCollectionBrush(platform::Event& event) override;
    void onColorChanged() override;

private:
    // The screen's build, each in a pulse of its own: the characters (salon or house),
    // the wish drawn on the friend's copy (outlined by the next pulse), then the strip,
    // the tools, the palette and the start.
    void buildSalon();
    void buildHouse();
    void drawWish();
    void buildTools();
    void buildStyleList();
    platform::Value defaultStyle(const platform::Value& color) const;
    void placeStyleList();
    void showStyleArrows();
    void showStyleThumb();
    void wireControls();
    void onRelease(const std::string& name, void (MakeupGameState::*handler)());
    void onPress(const platform::DisplayObjectPtr& object,
                 std::function<void(MakeupGameState&)> fn);
    void chooseTool(int tool);
    void chooseStyle() { chooseTool(STYLE_SELECTED); }
    void chooseHair() { chooseTool(HAIR_SELECTED); }
    void chooseBase() { chooseTool(BASE_SELECTED); }
    void chooseLipstick() { chooseTool(LIPSTICK_SELECTED); }
    void chooseShadow() { chooseTool(SHADOW_SELECTED); }
    void rebuildPalette(const std::vector<uint32_t>& list, size_t glitterFrom);
    void paintAt(double stageX, double stageY);
    void pickStyle(size_t index);
    void moveStyles(int step);
    void toggleLiner();
    void zoom();
    void cleanFace();
    void confirm();
    void confirmHouse();
    void confirmSalon();
    void photo();
    void leave();
    void showToolCursor(bool over);
    platform::DisplayObjectPtr part(const std::string& path) const;

    bool _compareMakeup;
    int _currentSelection = 0;
    bool selectedGlitter = false;
    platform::Value appliedStyle;
    uint32_t appliedHair = 0, appliedBase = 0, appliedLipstick = 0, appliedShadow = 0;
    bool appliedShadowGlitter = false, appliedLiner = false;
    platform::Value appliedMascara;
    MakeupLook _expected;
    std::vector<platform::Value> _styleList;
    int _hairOffset = 0;
    int _skinIndex = 0;
    std::shared_ptr<CharacterView> _character;
    std::shared_ptr<CharacterView> _expectedCharacter;
    std::shared_ptr<engine::ViewComponent> windowView;
    platform::ClipPtr _currCursor;
    std::vector<platform::ClipPtr> cursors; // CurHair, CurBase, CurShadow, CurLipstick
    bool overWorkArea = false;
    bool confirmed = false;
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> stageListeners;
};

} // namespace game
