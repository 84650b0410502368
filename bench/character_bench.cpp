// A character's full dressing with its outline: a pose change of an attached view (one
// new pose clip, every part and the makeup of a dressed record, one outline rendering),
// on the headless host with the character library loaded. Reports the median.
#include "engine/components/ComponentOwner.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Character/CharacterView.h"
#include "game/Manager/PlayerData.h"
#include "platform/display/Sprite.h"
#include "platform/host/headless/HeadlessHost.h"

#include <benchmark/benchmark.h>

using platform::Value;

namespace {

// The alias key is a parameter because avatar parts are stored under "avatar_alias" and worn items
// under "item_alias"; the colour stays text and may be empty, as for the nose and mouth.
Value row(const char* aliasKey, const char* alias, const char* color) {
    return Value::object({{aliasKey, alias}, {"color", color}});
}

void BM_CharacterFullDressingWithOutline(benchmark::State& s) {
    platform::HeadlessHost host;
    engine::SecondGenerationAssetManager::setApplicationFolder(PIRULANDA_SOURCE_DIR);
    auto core = engine::GameCore::getInstance();
    auto assets = std::make_shared<engine::SecondGenerationAssetManager>();
    core->setAssetManager(assets);
    core->setPersistenceManager(std::make_shared<engine::PersistenceManager>());
    assets->addLibraryName("assets/character");
    assets->loadLibraries();
    // Loading advances with the host's frames, so they are run until the library is in; the limit
    // of 300 keeps a load that never ends from hanging the benchmark.
    for (int i = 0; i < 300 && assets->isLibBusy(); ++i)
        host.frame();

    // A reference to the player's record: emptying it drops what an earlier run left, and the sets
    // below write straight into it.
    Value& data = game::PlayerData::record();
    data = Value::object();
    data.set(game::PlayerData::MY_AVATAR,
             Value::object({{"skin", Value::object({{"color", "0xFABFAC"}})},
                            {"hair", row("avatar_alias", "B_penteado", "0xffbb17")},
                            {"eyes", row("avatar_alias", "A_olho", "0x3a7bd5")},
                            {"nose", row("avatar_alias", "A_nariz", "")},
                            {"mouth", row("avatar_alias", "A_boca", "")}}));
    data.set(game::PlayerData::MY_ITENS,
             Value::object({{"shi", row("item_alias", "A_vestido", "0xff5fa2")},
                            {"sho", row("item_alias", "A_sapato", "0x5bc0eb")},
                            {"acc", row("item_alias", "A_laco", "0xffd23f")}}));
    // Makeup is flat, unlike the parts above: colour texts, a flag and a number, without alias
    // rows.
    data.set(game::PlayerData::MY_MAKEUP,
             Value::object(
                 {{"base", "0xff7799"}, {"lipstick", "0xd62850"}, {"liner", true}, {"mask", 2}}));

    auto owner = std::make_shared<engine::ComponentOwner>();
    auto parent = std::make_shared<platform::Sprite>();
    auto view = std::make_shared<game::CharacterView>(0, 0, parent);
    owner->addComponent(view);
    const char* poses[] = {"pose1", "pose2", "pose3"};
    size_t i = 0;
    // Calls ask for pose1, pose2, pose3, then pose1 again, so no two in a row name the same pose.
    // No frame runs here, which leaves setPose alone in the timing.
    for (auto _ : s)
        view->setPose(poses[i++ % 3]);
    // A total, not divided by the iterations.
    s.counters["outlines"] = double(view->outlineRenderCount());
    owner.reset();
    // The function runs anew for each repetition, so the shared core is torn down for the next run
    // to build its own.
    engine::GameCore::destroyInstance();
}
BENCHMARK(BM_CharacterFullDressingWithOutline)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
BENCHMARK_MAIN();
