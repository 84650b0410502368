// The tutorial: see TutorialManager.h.
#include "game/Manager/TutorialManager.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Manager/PirulandaPersistenceManager.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Windows.h"
#include "game/WorldMap/WorldMapGameState.h"
#include "game/contracts/WorldMapContract.h"
#include "platform/automation/Log.h"
#include "platform/display/TextField.h"

namespace game {

int TutorialManager::tutorial_step = 0;
platform::Value TutorialManager::record;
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
    return persistence ? persistence->data() : platform::Value();
}

} // namespace

std::vector<TutorialManager::Speech> TutorialManager::speeches() {
    using namespace worldmap;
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
    return {MANICURE_1, MANICURE_2, MAKEUP_1, MAKEUP_2, CAKE_1, CAKE_2, MEMORY_1, MEMORY_2};
}

int TutorialManager::stage() {
    if (!record.isObject()) return -1;
    return int(record.get(STAGE).asInt());
}

void TutorialManager::reset() {
    tutorial_step = 0;
    record = platform::Value();
    manicureShown = makeupShown = cakeShown = memoryShown = false;
}

void TutorialManager::showBox(WorldMapGameState& map, const char* box, const char* text) {
    if (!map.scene) return;
    auto child = map.scene->getChildByName(box);
    if (!child) return;
    child->setVisible(true);
    if (!text) return;
    if (auto container = std::dynamic_pointer_cast<platform::Container>(child))
        if (auto field = container->getChildAs<platform::TextField>(worldmap::TUTORIAL_BOX_TEXT))
            field->setText(text);
}

void TutorialManager::setTutorial(WorldMapGameState& map) {
    platform::Value data = playerData();
    record = data.get(PlayerData::MY_TUTORIAL);
    if (!record.isObject()) {
        // A player record without the member starts the tutorial at its first stage.
        record = platform::Value::object({{STAGE, 0}});
        if (data.isObject()) data.set(PlayerData::MY_TUTORIAL, record);
    }
    int current = int(record.get(STAGE).asInt());
    record.set(STAGE, current); // stored as an integer, also when it came as text
    if (tutorial_step != 0) {
        ++current;
        record.set(STAGE, current);
        auto persistence = engine::GameCore::getInstance()->getPersistenceManager();
        auto pirulanda = std::dynamic_pointer_cast<PirulandaPersistenceManager>(persistence);
        if (pirulanda) pirulanda->saveTutorial();
        if (pirulanda && pirulanda->lastSaveStored()) {
            platform::debugLog("TutorialManager: etapa " + std::to_string(current) + " salva");
        } else {
            // Not stored: the map goes on showing the stage the database holds.
            platform::debugLog("TutorialManager: etapa " + std::to_string(current) +
                               " não foi salva");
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
    tutorial_step = 0;
    map.setHighLight();
}

void TutorialManager::setHouseTutorial(WorldMapGameState& map) {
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
void TutorialManager::placeTutorial(WorldMapGameState& map, int atStage, const char* box,
                                    bool firstShown, bool secondShown, const char* bothText,
                                    const char* onlyFirstText, const char* onlySecondText) {
    if (stage() != atStage) return;
    if (tutorial_step == 0) {
        showBox(map, box);
        tutorial_step = 1;
    } else if (tutorial_step == 1) {
        if (firstShown && secondShown) {
            showBox(map, box, bothText);
            tutorial_step = 2;
        } else if (firstShown) {
            showBox(map, box, onlyFirstText);
        } else if (secondShown) {
            showBox(map, box, onlySecondText);
        }
    }
}

void TutorialManager::setSalonTutorial(WorldMapGameState& map) {
    placeTutorial(map, TUTORIAL_SALON, worldmap::SALON_TUTORIAL_BOX, manicureShown, makeupShown,
                  SALON_BOTH, SALON_ONLY_MANICURE, SALON_ONLY_MAKEUP);
}

void TutorialManager::setCastleTutorial(WorldMapGameState& map) {
    placeTutorial(map, TUTORIAL_CASTLE, worldmap::CASTLE_TUTORIAL_BOX, cakeShown, memoryShown,
                  CASTLE_BOTH, CASTLE_ONLY_CAKE, CASTLE_ONLY_MEMORY);
}

void TutorialManager::showHints(engine::ComponentOwner& game, int atStage, bool& shown,
                                const char* first, const char* second) {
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
