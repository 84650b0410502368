// The service tests' fixture: see ServiceFixture.h.
#include "ServiceFixture.h"

#include <cstdlib>

namespace services_test {

using platform::Value;

std::filesystem::path makeTempFolder(const std::string& tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("pirulanda-" + tag + "-XXXXXX")).string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    return made;
}

std::filesystem::path shippedDatabase() {
    return std::filesystem::path(PIRULANDA_APP_DIR) / "pirulanda.db";
}

void ServiceTest::SetUp() {
    storage = makeTempFolder("services");
    working = storage / "pirulanda.db";
    game::SyncDatabase::setFolders(PIRULANDA_APP_DIR, storage);
}

void ServiceTest::TearDown() {
    game::SyncDatabase::closeConnection();
    std::error_code ignored;
    std::filesystem::remove_all(storage, ignored);
}

Value ServiceTest::call(const std::string& id, const Value& data) {
    Value reply;
    int calls = 0;
    game::PirulandaConnectManager::loadService(id, "", data, [&](const Value& r) {
        reply = r;
        ++calls;
    });
    EXPECT_EQ(calls, 1) << id;
    return reply;
}

Value ServiceTest::firstRun() {
    Value reply = call("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    return reply.get("data");
}

platform::Database ServiceTest::inspect() const {
    return platform::Database(working.string(), platform::Database::OpenMode::ReadOnly);
}

int64_t ServiceTest::count(const std::string& sql) const {
    platform::Database db = inspect();
    Value row = db.prepare(sql).one();
    return row.get(row.keys().at(0)).asInt();
}

} // namespace services_test
