// The tutorial: see TutorialManager.h.
#include "game/Manager/TutorialManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Voice.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/ClassWideReset.h"
#include "platform/automation/Log.h"
#include "platform/display/TextField.h"

#include <algorithm>

namespace game {

// Walks the player through the House, the Salon and the Castle by one saved stage number and a
// step counter for the visit under way. The world map calls setTutorial() for itself and a place
// method for each place. A visit raises tutorial_step above 0; the next setTutorial() takes that
// as the sign to advance and save the stage, then clears the step. The mini-games' hint methods
// set flags that the Salon and Castle speeches read when the child comes back. All of this state
// is static, so reset() has to cover every field.
const platform::ClassWideReset resetsTutorial("TutorialManager", &TutorialManager::reset);

// At 0, no place has started its tutorial since setTutorial() last ran. The House counts up to 4,
// the Salon and the Castle up to 2. setTutorial() asks only whether the value is nonzero, so a
// visit counts from its first box, even if the later texts never came up.
int TutorialManager::tutorial_step = 0;
// Until setTutorial() fills it this is not an object and stage() answers -1, which matches no
// stage, so the place and hint methods do nothing.
platform::Value TutorialManager::record;
// The four flags are set by showHints() and read through placeTutorial(). They are not part of the
// saved record, so in a new run at the same stage the hints appear again.
bool TutorialManager::manicureShown = false;
bool TutorialManager::makeupShown = false;
bool TutorialManager::cakeShown = false;
bool TutorialManager::memoryShown = false;

namespace {

constexpr const char* CASTLE_INVITE = "Vamos visitar o castelo agora. Podemos ir?";
constexpr const char* HOUSE_GOODBYE =
    "O Vuvez tem várias outras brincadeiras. Vamos sair que eu quero te mostrar o meu "
    "novo Salão de Beleza.";
constexpr const char* SALON_BOTH =
    "No vuvez, as estrelinhas são importantes. Com elas, você pode comprar novas "
    "roupinhas, itens e liberar novas brincadeiras.";
// The ONLY texts are named after the game already tried, while their words point to the other one:
// this text follows the manicure hints and offers the makeup game.
constexpr const char* SALON_ONLY_MANICURE =
    "Agora você pode escolher entre brincar com a maquiagem ou ver o resto do "
    "mundinho.";
constexpr const char* SALON_ONLY_MAKEUP =
    "Agora você pode escolher entre brincar com a manicure ou ver o resto do "
    "mundinho.";
constexpr const char* CASTLE_BOTH =
    "O mundo agora está livre para você aproveitar e se divertir. Vamos brincar!";
constexpr const char* CASTLE_ONLY_CAKE = "Experimente agora a brincadeira de doces lembranças.";
constexpr const char* CASTLE_ONLY_MEMORY = "Experimente agora a brincadeira da fábrica de bolos.";

constexpr const char* MANICURE_1 =
    "O seu objetivo é pintar as unhas da amiguinha conforme ela está imaginando.";
constexpr const char* MANICURE_2 =
    "Quando mais parecido, mais estrelinhas você ganha. Dica, não esqueça de aplicar o "
    "spray secante antes de decorar as unhas.";
constexpr const char* MAKEUP_1 =
    "O seu objetivo é pentear, pintar e maquiar a amiguinha conforme ela está "
    "imaginando.";
constexpr const char* MAKEUP_2 =
    "Quando mais parecido, mais estrelinhas você ganha. Dica: atenção para a cor do blush.";
constexpr const char* CAKE_1 =
    "Sua amiguinha está de aniversário e espera ganhar um lindo bolo. Seu objetivo é "
    "fabricar o bolo dos sonhos dela.";
constexpr const char* CAKE_2 = "Dica: preste atenção na decoração, para não se confundir.";
constexpr const char* MEMORY_1 =
    "Teste sua memória nesta brincadeira de encontrar os pares dos bolinhos.";
constexpr const char* MEMORY_2 = "Dica: seja rápido para não perder estrelas e passar de nível.";

const char* STAGE = "tutorial_stage";

platform::Value playerData() {
    auto persistence = engine::GameCore::getInstance()->getPersistenceManager();
    // Without a persistence manager the result is an empty Value, which setTutorial() treats like
    // a player who has no tutorial record yet.
    return persistence ? persistence->data() : platform::Value();
}

} // namespace

std::vector<TutorialManager::Speech> TutorialManager::speeches() {
    using namespace worldmap;
    // The world map is paired with the Salon's box because setTutorial() borrows that box for the
    // castle invitation. The rows have to stay in step with the texts that the showBox() calls
    // pass.
    return {
        {PLACE_WORLD_MAP, SALON_TUTORIAL_BOX, CASTLE_INVITE},
        {PLACE_HOUSE, HOUSE_TUTORIAL_BOX, HOUSE_GOODBYE},
        {PLACE_SALON, SALON_TUTORIAL_BOX, SALON_BOTH},
        {PLACE_SALON, SALON_TUTORIAL_BOX, SALON_ONLY_MANICURE},
        {PLACE_SALON, SALON_TUTORIAL_BOX, SALON_ONLY_MAKEUP},
        {PLACE_CASTLE, CASTLE_TUTORIAL_BOX, CASTLE_BOTH},
        {PLACE_CASTLE, CASTLE_TUTORIAL_BOX, CASTLE_ONLY_CAKE},
        {PLACE_CASTLE, CASTLE_TUTORIAL_BOX, CASTLE_ONLY_MEMORY},
    };
}

std::vector<const char*> TutorialManager::hints() {
    // Kept in pairs, the first and second message of each game, as the four hint methods hand them
    // to showHints().
    return {MANICURE_1, MANICURE_2, MAKEUP_1, MAKEUP_2, CAKE_1, CAKE_2, MEMORY_1, MEMORY_2};
}

std::string TutorialManager::lockedText(const std::string& place) {
    using namespace worldmap;
    struct Place {
        const char* name;
        int opens;           // the stage that opens it
        const char* subject; // as the sentence begins
        const char* visit;   // "depois da sua visita ..."
    };
    // The order carries meaning: the visit to entry i ends stage i, so the place to visit before
    // stage n opens is PLACES[n - 1]. The Petshop stands last because no stage of the tour belongs
    // to it.
    static const Place PLACES[] = {
        {PLACE_HOUSE, TUTORIAL_HOUSE, "A Casa", "à Casa"},
        {PLACE_SALON, TUTORIAL_SALON, "O Salão de Beleza", "ao Salão de Beleza"},
        {PLACE_CASTLE, TUTORIAL_CASTLE, "O Castelo", "ao Castelo"},
        {PLACE_PETSHOP, TUTORIAL_DONE, "O Petshop", "ao Petshop"},
    };
    const Place* locked = nullptr;
    for (const Place& p : PLACES)
        if (place == p.name) locked = &p;
    if (!locked) return "";
    // A place visited already opens again when the tour is done.
    int now = std::max(stage(), int(TUTORIAL_HOUSE));
    // At stage 0 the Salon (opens 1) is still ahead, so its text names the House, PLACES[0]. At
    // stage 2 the Salon lies behind, opens becomes 3 and the text names the Castle, PLACES[2]. A
    // stage of -1 counts as 0, so the House is always spoken of as opening again.
    bool again = locked->opens <= now;
    int opens = again ? int(TUTORIAL_DONE) : locked->opens;
    const Place& before = PLACES[std::clamp(opens - 1, 0, 2)];
    return std::string(locked->subject) + (again ? " abre de novo" : " abre") +
           " depois da sua visita " + before.visit + "!";
}

int TutorialManager::stage() {
    if (!record.isObject()) return -1;
    return int(record.get(STAGE).asInt());
}

std::vector<std::string> TutorialManager::texts() {
    // These are the strings of speeches() and hints() plus the window title. A new text has to be
    // entered here as well as in its own list.
    return {CASTLE_INVITE,
            HOUSE_GOODBYE,
            SALON_BOTH,
            SALON_ONLY_MANICURE,
            SALON_ONLY_MAKEUP,
            CASTLE_BOTH,
            CASTLE_ONLY_CAKE,
            CASTLE_ONLY_MEMORY,
            MANICURE_1,
            MANICURE_2,
            MAKEUP_1,
            MAKEUP_2,
            CAKE_1,
            CAKE_2,
            MEMORY_1,
            MEMORY_2,
            HINT_TITLE};
}

void TutorialManager::reset() {
    tutorial_step = 0;
    record = platform::Value();
    manicureShown = makeupShown = cakeShown = memoryShown = false;
}

void TutorialManager::showBox(WorldMapGameState& map, const char* box, const char* text) {
    // A map without a scene or without this box is passed over silently, and the callers still
    // advance tutorial_step. With a null text the field keeps the words it has. The voice comes
    // last because it reads the field, so it speaks what the box now shows.
    if (!map.scene) return;
    auto child = map.scene->getChildByName(box);
    if (!child) return;
    child->setVisible(true);
    if (text)
        if (auto container = std::dynamic_pointer_cast<platform::Container>(child))
            if (auto field =
                    container->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT))
                field->setText(text);
    sayBox(*child);
}

void TutorialManager::sayBox(const platform::DisplayObject& box) {
    if (auto container = dynamic_cast<const platform::Container*>(&box))
        if (auto field = container->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT))
            Voice::say(field->text());
}

void TutorialManager::setTutorial(WorldMapGameState& map) {
    platform::Value data = playerData();
    record = data.get(PlayerData::MY_TUTORIAL);
    if (!record.isObject()) {
        // A player record without the member starts the tutorial at its first stage.
        record = platform::Value::object({{STAGE, 0}});
        // Attached to the player's data, the new record becomes the one whose later stage changes
        // are saved.
        if (data.isObject()) data.set(PlayerData::MY_TUTORIAL, record);
    }
    int current = int(record.get(STAGE).asInt());
    record.set(STAGE, current); // stored as an integer, also when it came as text
    // A nonzero step means a place was visited since the last call. Back from the House with step
    // 1 and stage 0, the stage becomes 1, is saved, and the Salon is highlighted in this same
    // call. The record must hold the new number before saveTutorial() runs.
    if (tutorial_step != 0) {
        ++current;
        record.set(STAGE, current);
        auto& pirulanda = PirulandaPersistenceManager::installed();
        pirulanda.saveTutorial();
        if (pirulanda.lastSaveStored()) {
            platform::debugLog("TutorialManager: etapa " + std::to_string(current) + " salva");
        } else {
            // Not stored: the map goes on showing the stage the database holds.
            platform::debugLog("TutorialManager: etapa " + std::to_string(current) +
                               " não foi salva");
            // With the old stage back and the step cleared below, the child has to visit the place
            // again before another advance is tried.
            record.set(STAGE, --current);
        }
    }
    switch (current) {
    case TUTORIAL_HOUSE:
        map.highlight = worldmap::PLACE_HOUSE;
        map.setIntroMessage();
        break;
    case TUTORIAL_SALON:
        map.highlight = worldmap::PLACE_SALON;
        showBox(map, worldmap::SALON_TUTORIAL_BOX);
        break;
    case TUTORIAL_CASTLE:
        map.highlight = worldmap::PLACE_CASTLE;
        showBox(map, worldmap::SALON_TUTORIAL_BOX, CASTLE_INVITE);
        // The invitation moves next to the castle, its tail pointing at it.
        if (map.scene)
            if (auto box = map.scene->getChildByName(worldmap::SALON_TUTORIAL_BOX))
                if (auto spot = map.scene->getChildByName(worldmap::CASTLE_TUTORIAL_SPOT))
                    box->setPosition(spot->x(), spot->y());
        break;
    default:
        break;
    }
    // Left nonzero, the step would make the next setTutorial() advance another stage without a
    // visit, and the next place would start in the middle of its sequence.
    tutorial_step = 0;
    map.setHighLight();
}

void TutorialManager::setHouseTutorial(WorldMapGameState& map) {
    // Each call is one beat of the visit: the first shows the box as drawn, the second and third
    // only count, the fourth says goodbye (0, 1, 2, 3, 4). Further calls change nothing.
    if (stage() != TUTORIAL_HOUSE) return;
    switch (tutorial_step) {
    case 0:
        showBox(map, worldmap::HOUSE_TUTORIAL_BOX);
        tutorial_step = 1;
        break;
    case 1:
    case 2:
        ++tutorial_step;
        break;
    case 3:
        showBox(map, worldmap::HOUSE_TUTORIAL_BOX, HOUSE_GOODBYE);
        tutorial_step = 4;
        break;
    default:
        break;
    }
}

// The Salon and the Castle share one pattern: the box at the first visit, then texts by
// which of the place's two games has shown its hints.
void TutorialManager::placeTutorial(WorldMapGameState& map, const PlaceTutorial& place) {
    if (stage() != place.atStage) return;
    if (tutorial_step == 0) {
        showBox(map, place.box);
        tutorial_step = 1;
    } else if (tutorial_step == 1) {
        // Only the case with both games shown moves on to step 2, so its text comes once in a
        // visit. The one-game texts leave the step at 1 and are repeated at each return until the
        // other game has shown its hints too.
        if (place.firstShown && place.secondShown) {
            showBox(map, place.box, place.bothText);
            tutorial_step = 2;
        } else if (place.firstShown) {
            showBox(map, place.box, place.onlyFirstText);
        } else if (place.secondShown) {
            showBox(map, place.box, place.onlySecondText);
        }
    }
}

void TutorialManager::setSalonTutorial(WorldMapGameState& map) {
    placeTutorial(map, {.atStage = TUTORIAL_SALON,
                        .box = worldmap::SALON_TUTORIAL_BOX,
                        .firstShown = manicureShown,
                        .secondShown = makeupShown,
                        .bothText = SALON_BOTH,
                        .onlyFirstText = SALON_ONLY_MANICURE,
                        .onlySecondText = SALON_ONLY_MAKEUP});
}

void TutorialManager::setCastleTutorial(WorldMapGameState& map) {
    placeTutorial(map, {.atStage = TUTORIAL_CASTLE,
                        .box = worldmap::CASTLE_TUTORIAL_BOX,
                        .firstShown = cakeShown,
                        .secondShown = memoryShown,
                        .bothText = CASTLE_BOTH,
                        .onlyFirstText = CASTLE_ONLY_CAKE,
                        .onlySecondText = CASTLE_ONLY_MEMORY});
}

void TutorialManager::showHints(engine::ComponentOwner& game, int atStage, bool& shown,
                                const char* first, const char* second) {
    // A call at another stage leaves the flag false, so the hints can still come once the tour
    // reaches this game's stage.
    if (shown || stage() != atStage) return;
    shown = true;
    engine::ComponentOwner* owner = &game;
    // The second message opens when the first is closed (the window is gone by then).
    Windows::showMessage(
        owner, first,
        [owner, second] { Windows::showMessage(owner, second, nullptr, false, HINT_TITLE); }, false,
        HINT_TITLE);
}

void TutorialManager::setSalonManicure(engine::ComponentOwner& game) {
    showHints(game, TUTORIAL_SALON, manicureShown, MANICURE_1, MANICURE_2);
}

void TutorialManager::setSalonMakeup(engine::ComponentOwner& game) {
    showHints(game, TUTORIAL_SALON, makeupShown, MAKEUP_1, MAKEUP_2);
}

void TutorialManager::setCastleCake(engine::ComponentOwner& game) {
    showHints(game, TUTORIAL_CASTLE, cakeShown, CAKE_1, CAKE_2);
}

void TutorialManager::setCastleMemory(engine::ComponentOwner& game) {
    showHints(game, TUTORIAL_CASTLE, memoryShown, MEMORY_1, MEMORY_2);
}

} // namespace game
