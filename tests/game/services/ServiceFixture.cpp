// The service tests' fixture: see ServiceFixture.h.
#include "ServiceFixture.h"

#include "support/TestRuntime.h"

namespace services_test {

using platform::Value;

std::filesystem::path shippedDatabase() {
    return std::filesystem::path(PIRULANDA_APP_DIR) / "pirulanda.db";
}

// The header declares storage before runtime, and members are built in that order, so the folder
// exists when its path goes into the runtime options.
ServiceFixture::ServiceFixture() : runtime(testsupport::runtimeOptions(storage.path())) {}

Value ServiceFixture::call(const std::string& id, const Value& data) {
    Value reply;
    int calls = 0;
    game::PirulandaConnectManager::loadService(id, "", data, [&](const Value& r) {
        reply = r;
        ++calls;
    });
    // The callback writes to locals of this method, so the reply must arrive before loadService
    // returns: a late or missing one leaves calls at 0, a repeated one makes it 2.
    EXPECT_EQ(calls, 1) << id;
    return reply;
}

Value ServiceFixture::firstRun() {
    Value reply = call("loadCharacter", Value::object({{"user", "1"}}));
    EXPECT_EQ(reply.get("status").asText(), "success") << reply.toJson();
    return reply.get("data");
}

platform::Database ServiceFixture::inspect() const {
    return platform::Database(working.string(), platform::Database::OpenMode::ReadOnly);
}

int64_t ServiceFixture::count(const std::string& sql) const {
    platform::Database db = inspect();
    Value row = db.prepare(sql).one();
    return row.get(row.keys().at(0)).asInt();
}

} // namespace services_test
