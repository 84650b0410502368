// The castle's cake factory. A friend has a birthday and a thought balloon shows the cake
// she dreams of; the child builds a cake on a conveyor machine in four steps (flavour,
// form, topping, ornament): at each step a menu offers the choices, the chosen one is
// applied by a hydraulic arm, and the conveyor moves on. A lever restarts the cake from
// the raw dough while it is allowed. After the fourth step the cake is compared with the
// wish item by item (1 flavour, 2 form, 3 topping, 4 ornament) and earns 5 stars less one
// per wrong item.
//
// Time runs on the state's scheduler (it pauses while a modal window, such as a tutorial
// hint, is open): 2 s before the first step, 1 s after an arm is done, 0.5 s after the
// lever, 1.5 s from the last conveyor move to the result. The conveyor and the arms are
// watched every frame by their labels.
//
// The lever is allowed from the start until the first choice and whenever a menu is open;
// from a choice until the next menu opens, and after the fourth choice, it only plays
// "EffectFail".
#pragma once

#include "engine/components/SchedulerComponent.h"
#include "game/MainGameStates/CompareGameState.h"
#include "platform/dyn/Value.h"
#include "platform/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ViewComponent;
} // namespace engine

namespace platform {
class Clip;
class Container;
} // namespace platform

namespace game {

class CharacterView;

class CakeMountGameState : public CompareGameState {
public:
    static constexpr const char* GAME_ID = "CakeMount";
    static constexpr const char* TEMPLATE_CAKE = "Template";
    static constexpr const char* PART_CAKE = "Cake";
    static constexpr const char* PART_TOPPING = "Topping";
    static constexpr const char* PART_DECORATION = "Decoration";
    static constexpr const char* TYPE_PASTA = "Pasta";
    static constexpr const char* CAKE_REGULAR = "Regular";

    static constexpr uint32_t FIRST_STEP_DELAY = 2000; // ms from the ready step to step 1
    static constexpr uint32_t NEXT_STEP_DELAY = 1000;  // ms from an arm's "SUCESSO"
    static constexpr uint32_t RESTART_DELAY = 500;     // ms from the lever to step 1
    static constexpr uint32_t FINISH_DELAY = 1500;     // ms from the last move to the result
    static constexpr int LAST_STEP = 5;                // the conveyor's move to the end
    static constexpr double PEOPLE_Y = 130, PEOPLE_SCALE = 0.45;

    CakeMountGameState();
    ~CakeMountGameState() override;

    // Fills the four choice lists (forms, flavours, toppings, ornaments) in their order.
    void setLists();
    // A record {flavor, form, topping, ornament}, each drawn uniformly from its list.
    platform::Value sortExpected() const;
    // The cake picture: "Pasta" + flavour for the raw form, else "Template" + form with its
    // holders filled by the body, the topping (when not empty) and the ornament (when not
    // empty). Needs the library loaded; raises the asset manager's error for a part it
    // does not have.
    static platform::DisplayObjectPtr mountCake(const std::string& form, const std::string& flavor,
                                                const std::string& topping = "",
                                                const std::string& ornament = "");

    std::vector<std::string> availableForms;
    std::vector<std::string> availableFlavors;
    std::vector<std::string> availableToppings;
    std::vector<std::string> availableOrnaments;

    // For tests and tools.
    int getCurrentStep() const { return currentStep; }
    bool isLeverLocked() const { return blockReset; }
    const platform::Value& getExpected() const { return expectedCake; }
    // The selection so far, in the wish's members.
    platform::Value getSelection() const;
    const std::shared_ptr<platform::Clip>& getWindow() const { return window; }

protected:
    void onLoad() override;
    void onReady() override;
    void onUpdate() override;

private:
    // Each dresses its character without the outline, which the next pulse renders.
    void placePlayer();
    void placeFriend();
    void outlineLastPlaced();
    // The wish, the first step waited for, the activation and the parts drawn once.
    void buildWishAndStart();
    void startStep(int step);
    void openMenu(int step);
    void onChoice(int step, const std::string& value);
    void onLever();
    void finish();
    void showCake();
    void hideMenus();
    void unwireMenus();
    // Runs fn after ms on the state's scheduler (gone with the state).
    engine::SchedulerComponent::TaskPtr after(uint32_t ms,
                                              std::function<void(CakeMountGameState&)> fn);
    std::shared_ptr<platform::Clip> windowClip(const std::string& path) const;
    std::shared_ptr<platform::Container> windowHolder(const std::string& path) const;

    std::shared_ptr<platform::Clip> window;
    std::shared_ptr<engine::ViewComponent> windowView;
    std::shared_ptr<CharacterView> lastPlaced; // dressed, still to be outlined
    int currentStep = 0;
    std::string flavor = CAKE_REGULAR, form = TYPE_PASTA, topping, ornament;
    platform::Value expectedCake;
    bool blockReset = false;
    bool watchingStep = false;
    bool watchingArm = false;
    std::string armState; // the last arm label handled
    // The pending start of a step (one at a time: the lever replaces it).
    engine::SchedulerComponent::TaskPtr pendingStart;
    // The listeners of the open menu's buttons.
    std::vector<std::pair<platform::DisplayObjectPtr, platform::ListenerId>> menuListeners;
};

} // namespace game
