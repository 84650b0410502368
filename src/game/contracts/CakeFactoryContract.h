// What the castle's cake factory asks of assets/cakefactoryLibrary: the machine window
// with its conveyor, pulley, lever, arms, menus and the friend's wish; the parts every
// cake is assembled from; the result picture of the comparison.
#pragma once

#include "game/contracts/CompareContract.h"
#include "platform/library/Contract.h"

#include <array>
#include <string>
#include <vector>

namespace game::cake {

inline constexpr const char* LIBRARY = "assets/cakefactoryLibrary";

// The machine window. Its direct children:
inline constexpr const char* WINDOW = "CakePopup";
inline constexpr const char* BUTTON_BACK = "back";
inline constexpr const char* LEVER = "alavanca"; // plays from frame 1 when pulled
inline constexpr const char* CHARACTER = "character";
inline constexpr const char* NPC = "npc";
// The wish: the holder `cake` inside `cakeArea` inside the balloon.
inline constexpr const char* BALLOON = "expectedBalloon";
inline constexpr const char* BALLOON_AREA = "expectedBalloon.cakeArea";
inline constexpr const char* BALLOON_CAKE = "expectedBalloon.cakeArea.cake";
// The conveyor: "step" + n (1..5) carries the cake to its next station; the animation of
// a step has ended when the current label is another one.
inline constexpr const char* CONVEYOR = "cakeArea";
inline constexpr const char* CONVEYOR_STEP_PREFIX = "step";
inline constexpr int STEPS = 5;
inline constexpr const char* CAKE_CLIP = "cakeArea.cakeClip";
inline constexpr const char* CAKE_HOLDER = "cakeArea.cakeClip.cake";
inline constexpr const char* SMOKE = "cakeArea.cakeClip.smoke";
inline constexpr const char* PULLEY = "esteira";
inline constexpr const char* PULLEY_WHEEL = "esteira.roldana";
// The menus, one per step 1..4; the first child of each holds the choice buttons, each
// named by its value.
inline constexpr std::array MENUS = {"flavor", "form", "topping", "ornaments"};
// The arms, one per step 1..4, with their labels.
inline constexpr std::array ARMS = {"flavorArm", "formArm", "toppingArm", "ornamentsArm"};
inline constexpr const char* ARM_DOWN = "DESCENDO";
inline constexpr const char* ARM_WORKING = "TRABALHANDO";
inline constexpr const char* ARM_DONE = "SUCESSO";

// The cake parts: "Pasta" + flavour for the raw dough; otherwise "Template" + form with the
// holders below, filled with "Cake" + form + flavour, "Topping" + form + topping and
// "Decoration" + form + ornament.
inline constexpr const char* TEMPLATE_CAKE = "Template";
inline constexpr const char* PART_CAKE = "Cake";
inline constexpr const char* PART_TOPPING = "Topping";
inline constexpr const char* PART_DECORATION = "Decoration";
inline constexpr const char* TYPE_PASTA = "Pasta";
inline constexpr const char* CAKE_REGULAR = "Regular";
inline constexpr const char* TEMPLATE_CAKE_HOLDER = "cake";
inline constexpr const char* TEMPLATE_TOPPING_HOLDER = "topping";
inline constexpr const char* TEMPLATE_ORNAMENT_HOLDER = "ornament";

// The values, in the order of the lists.
inline constexpr std::array FORMS = {"Heart", "Star", "Square", "Circle"};
inline constexpr std::array FLAVORS = {"Chocolate", "Cream", "Strawberry"};
inline constexpr std::array TOPPINGS = {"Black", "Blue",   "Green", "Orange",
                                        "Pink",  "Purple", "White", "Yellow"};
inline constexpr std::array ORNAMENTS = {
    "BlackGranulado",  "BlueBall",  "Border",        "Candle",    "Cherry",     "Chips",
    "CreamStrawberry", "Granulado", "GreenMerengue", "GreenBall", "OrangeBall", "PurpleBall",
    "RedMerengue",     "RedBall",   "RedStars",      "Strawberry"};

// The result picture of the comparison, with four items: 1 flavour, 2 form, 3 topping,
// 4 ornament.
inline constexpr const char* RESULT = "CakeResult";
inline constexpr int ITEMS = 4;
// In each item's mark: the holder of one small picture per value, named after the value.
inline constexpr const char* ITEM_ICON = "itemIcon";

inline std::string stepLabel(int n) {
    return numberedName(CONVEYOR_STEP_PREFIX, n);
}

// The classes the window places, named so that their labels and choices are checked too:
// the conveyor, each arm (same order as ARMS) and each menu (same order as MENUS), whose
// first child is MENU_CHOICES.
inline constexpr const char* CONVEYOR_CLASS = "CakeConveyor";
inline constexpr std::array ARM_CLASSES = {"FlavorArm", "FormArm", "ToppingArm", "OrnamentsArm"};
inline constexpr std::array MENU_CLASSES = {"FlavorMenu", "FormMenu", "ToppingMenu",
                                            "OrnamentsMenu"};
inline constexpr const char* MENU_CHOICES = "choices";

inline platform::ScreenContract contract() {
    platform::ScreenContract c{"cake factory", {}};
    platform::ClassContract window{LIBRARY, WINDOW, {}, {}};
    window.children = {BUTTON_BACK, LEVER,       CHARACTER, NPC,         BALLOON_CAKE,
                       CONVEYOR,    CAKE_HOLDER, SMOKE,     PULLEY_WHEEL};
    for (size_t i = 0; i < MENUS.size(); ++i) {
        window.children.push_back(MENUS[i]);
        window.children.push_back(ARMS[i]);
    }
    c.classes.push_back(window);

    platform::ClassContract conveyor{
        LIBRARY, CONVEYOR_CLASS, {"cakeClip.cake", "cakeClip.smoke"}, {}};
    for (int n = 1; n <= STEPS; ++n)
        conveyor.labels.push_back(stepLabel(n));
    c.classes.push_back(conveyor);
    for (const char* arm : ARM_CLASSES)
        c.classes.push_back({LIBRARY, arm, {}, {ARM_DOWN, ARM_WORKING, ARM_DONE}});
    auto choices = [](auto values) {
        std::vector<std::string> paths;
        for (const char* value : values)
            paths.push_back(std::string(MENU_CHOICES) + "." + value);
        return paths;
    };
    c.classes.push_back({LIBRARY, MENU_CLASSES[0], choices(FLAVORS), {}});
    c.classes.push_back({LIBRARY, MENU_CLASSES[1], choices(FORMS), {}});
    c.classes.push_back({LIBRARY, MENU_CLASSES[2], choices(TOPPINGS), {}});
    c.classes.push_back({LIBRARY, MENU_CLASSES[3], choices(ORNAMENTS), {}});

    for (const char* form : FORMS) {
        c.classes.push_back(
            {LIBRARY,
             TEMPLATE_CAKE + std::string(form),
             {TEMPLATE_CAKE_HOLDER, TEMPLATE_TOPPING_HOLDER, TEMPLATE_ORNAMENT_HOLDER},
             {}});
        for (const char* flavor : FLAVORS)
            c.classes.push_back({LIBRARY, PART_CAKE + std::string(form) + flavor, {}, {}});
        for (const char* topping : TOPPINGS)
            c.classes.push_back({LIBRARY, PART_TOPPING + std::string(form) + topping, {}, {}});
        for (const char* ornament : ORNAMENTS)
            c.classes.push_back({LIBRARY, PART_DECORATION + std::string(form) + ornament, {}, {}});
    }
    c.classes.push_back({LIBRARY, TYPE_PASTA + std::string(CAKE_REGULAR), {}, {}});
    for (const char* flavor : FLAVORS)
        c.classes.push_back({LIBRARY, TYPE_PASTA + std::string(flavor), {}, {}});

    platform::ClassContract result{LIBRARY, RESULT, {compare::REPLACE, compare::CORRECT}, {}};
    for (int n = 1; n <= ITEMS; ++n) {
        result.children.push_back(compare::itemLabel(n));
        result.children.push_back(compare::itemMark(n));
        result.children.push_back(compare::itemMark(n) + "." + compare::ITEM_MARK_ICON);
        result.children.push_back(compare::itemMark(n) + "." + ITEM_ICON);
    }
    for (const char* value : FLAVORS)
        result.children.push_back(compare::itemMark(1) + "." + ITEM_ICON + "." + value);
    for (const char* value : FORMS)
        result.children.push_back(compare::itemMark(2) + "." + ITEM_ICON + "." + value);
    for (const char* value : TOPPINGS)
        result.children.push_back(compare::itemMark(3) + "." + ITEM_ICON + "." + value);
    for (const char* value : ORNAMENTS)
        result.children.push_back(compare::itemMark(4) + "." + ITEM_ICON + "." + value);
    c.classes.push_back(result);
    return c;
}

} // namespace game::cake
