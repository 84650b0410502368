// A fresh storage folder per test with the built shipped database as the application's,
// and a helper that calls a service and hands back its reply.
#pragma once

#include "game/Manager/PirulandaConnectManager.h"
#include "game/Runtime.h"
#include "platform/dyn/Value.h"
#include "platform/sql/Database.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace services_test {

class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture();

    // The reply handed to the callback (which must be called exactly once).
    platform::Value call(const std::string& id, const platform::Value& data = {});
    // A player 1 on the shipped database (the first run).
    platform::Value firstRun();
    // A second connection on the working copy, for looking at rows directly.
    platform::Database inspect() const;
    int64_t count(const std::string& sql) const;

    testsupport::TempFolder storage{"services"};
    std::filesystem::path working = storage / "pirulanda.db";
    game::Runtime runtime;
};

std::filesystem::path shippedDatabase();

} // namespace services_test
