// The club online in the test's process: the club's fixture pointed at a club server (a
// stand-in of the test's own or the real one), with the adult's typing into the account
// window, frames that give the loopback answers real time to come, and a look into the
// device's database. Each start may use a storage folder of its own: one folder a device.
#pragma once

#include "support/ClubFixture.h"

#include "game/ConnectManager.h"
#include "game/MainGameStates/ClubSync.h"
#include "game/PirulandaUtil/AccountWindow.h"
#include "platform/display/DisplayEvents.h"
#include "platform/sql/Database.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace clubtest {

class OnlineFixture : public ClubFixture {
protected:
    void TearDown() override {
        ClubFixture::TearDown();
        game::ConnectManager::setServerOverride("");
    }

    // A start of the club on `folder` (a device) pointed at `server`, up to its title.
    void startDevice(const std::string& folder, const std::string& server) {
        if (club || runtime) ClubFixture::TearDown();
        events.clear();
        storage = folder;
        game::ConnectManager::setServerOverride(server);
        makeRuntime();
        startToTitle();
    }

    // Frames, with the loopback answers given real time to come, until `done` (or the
    // time is up: false).
    bool until(const std::function<bool()>& done, int seconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host.frame();
            runtime->http().wait(5);
        }
        return true;
    }
    std::shared_ptr<game::AccountWindow> accountWindow() const {
        auto main = manager();
        if (!main || !main->activeState()) return nullptr;
        return main->activeState()->getComponentByClass<game::AccountWindow>();
    }
    // Whether the account window said the text.
    bool said(const std::string& text) const {
        for (const platform::Value& w : eventsOf("window"))
            if (w.get("class").asText() == "WindowAccount" && w.get("text").asText() == text)
                return true;
        return false;
    }
    void type(const std::string& text) { host.textInput(text); }
    void key(uint32_t code) {
        host.keyDown(code);
        host.keyUp(code);
    }
    // Fills the first two fields of the step and sends them with enter.
    void fillTwo(const std::string& first, const std::string& second) {
        tap("field1");
        type(first);
        key(platform::Keyboard::ENTER);
        type(second);
        key(platform::Keyboard::ENTER);
    }
    platform::Database database() const {
        return platform::Database((std::filesystem::path(storage) / "pirulanda.db").string(),
                                  platform::Database::OpenMode::ReadOnly);
    }
    int64_t scalar(const std::string& sql) const {
        platform::Value row = database().prepare(sql).one();
        return row.get(row.keys().at(0)).asInt();
    }
    int64_t journalled() const { return scalar("SELECT count(*) FROM club_journal"); }
};

} // namespace clubtest
