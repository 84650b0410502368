// The core, libraries and catalogues of the character tests: see CharacterFixture.h.
#include "CharacterFixture.h"

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "engine/managers/persistencemanager/PersistenceManager.h"
#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PlayerData.h"
#include "platform/display/Clip.h"

namespace character_test {

using platform::Value;

// The runtime comes first, then the managers and libraries, then the catalogues in the record. A
// failed ASSERT in SetUp keeps the test body from running.
void CharacterFixture::SetUp() {
    game::RuntimeOptions options;
    options.application = PIRULANDA_APP_DIR;
    options.storage = storage.path();
    runtime = std::make_unique<game::Runtime>(options, &host);

    auto core = engine::GameCore::getInstance();
    auto assets = std::make_shared<engine::SecondGenerationAssetManager>();
    core->setAssetManager(assets);
    core->setPersistenceManager(std::make_shared<engine::PersistenceManager>());
    assets->addLibraryName("assets/character");
    assets->addLibraryName("assets/zuliLibrary");
    assets->loadLibraries();
    // Loading goes on while frames run, so the host is stepped until the manager is idle. The
    // limit of 300 turns a library that never loads into a failure instead of an endless wait.
    for (int i = 0; i < 300 && assets->isLibBusy(); ++i)
        host.frame();
    ASSERT_FALSE(assets->isLibBusy()) << "the libraries never loaded";

    game::SyncDatabase::openConnection();
    // data refers to the record that PlayerData itself holds, so assigning an empty object clears
    // what an earlier test left there.
    Value& data = record();
    data = Value::object();
    data.set(game::PlayerData::ALL_AVATARS,
             game::SyncDatabase::openQuery(
                 "SELECT avatar_id, avatar_type, avatar_alias, avatar_palette FROM avatar "
                 "ORDER BY avatar_type, avatar_id"));
    data.set(game::PlayerData::ALL_ITENS,
             game::SyncDatabase::openQuery("SELECT * FROM item ORDER BY item_type, item_id"));
    ASSERT_GT(data.get(game::PlayerData::ALL_AVATARS).size(), 0u);

    owner = std::make_shared<engine::ComponentOwner>();
    parent = std::make_shared<platform::Sprite>();
}

// The owner goes first, so that it lets go of its views while the runtime still stands.
void CharacterFixture::TearDown() {
    owner.reset();
    runtime.reset();
}

Value& CharacterFixture::record() {
    return game::PlayerData::record();
}

// Takes one name per round: "cabeca.eyes" looks up cabeca, then eyes inside it. A missing child,
// or a step into something that is no container, ends the walk with null.
platform::DisplayObjectPtr CharacterFixture::at(const platform::DisplayObjectPtr& root,
                                                const std::string& path) {
    platform::DisplayObjectPtr found = root;
    size_t start = 0;
    while (found) {
        size_t dot = path.find('.', start);
        auto* c = dynamic_cast<platform::Container*>(found.get());
        found =
            c ? c->getChildByName(path.substr(start, dot == std::string::npos ? dot : dot - start))
              : nullptr;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return found;
}

// A missing slot gives "" just as an empty one does.
std::string CharacterFixture::in(const platform::DisplayObjectPtr& root, const std::string& slot) {
    auto c = std::dynamic_pointer_cast<platform::Container>(at(root, slot));
    if (!c || c->numChildren() == 0) return "";
    return c->getChildAt(0)->name();
}

// A layer counts as tinted when all three colour multipliers are 0, so that only the added colour
// is left. A path that leads nowhere gives -2, which keeps a wrong path apart from an untinted
// layer.
int64_t CharacterFixture::tint(const platform::DisplayObjectPtr& root, const std::string& path) {
    platform::DisplayObjectPtr layer = at(root, path);
    if (!layer) return -2;
    const auto& ct = layer->colorTransform();
    if (ct.redMultiplier != 0 || ct.greenMultiplier != 0 || ct.blueMultiplier != 0) return -1;
    return ct.color();
}

// An empty alias takes the first row of the type, which is the one with the lowest id because the
// catalogues are sorted by it. With exact false, a part of the alias is enough. No match gives an
// empty Value.
static Value findRow(const Value& rows, const char* typeColumn, const char* aliasColumn,
                     const std::string& type, const std::string& alias, bool exact) {
    for (size_t i = 0; i < rows.size(); ++i) {
        Value row = rows.at(i);
        if (row.get(typeColumn).asText() != type) continue;
        std::string a = row.get(aliasColumn).asText();
        if (alias.empty() || (exact ? a == alias : a.find(alias) != std::string::npos)) return row;
    }
    return {};
}

Value CharacterFixture::avatarRow(const std::string& type, const std::string& alias) {
    return findRow(record().get(game::PlayerData::ALL_AVATARS), "avatar_type", "avatar_alias", type,
                   alias, true);
}

Value CharacterFixture::itemRow(const std::string& type, const std::string& aliasPart) {
    return findRow(record().get(game::PlayerData::ALL_ITENS), "item_type", "item_alias", type,
                   aliasPart, false);
}

} // namespace character_test
