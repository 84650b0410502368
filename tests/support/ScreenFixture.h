// One screen of the club in the test's process: the club started to its title with the
// HUD made, the world map replaced by a stand-in that records where it was asked to open,
// and the screen under test requested and run until it is active. Reading helpers count
// the service calls and list the shared windows of the trace.
#pragma once

#include "support/ClubFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace clubtest {

template <class Screen> class ScreenFixture : public ClubFixture {
protected:
    // What the world map factory gives: a state that only stands there.
    class MapStandIn : public engine::ManagedGameState {};

    void SetUp() override {
        ClubFixture::SetUp();
        game::MainGameStateManager::worldMapStateFactory = [this](const std::string& place,
                                                                  bool run) {
            mapRequests.push_back(place + (run ? " intro" : ""));
            return std::make_shared<MapStandIn>();
        };
        startToTitle();
        if (HasFatalFailure()) return;
        manager()->initHud();
    }
    void TearDown() override {
        screen.reset();
        ClubFixture::TearDown();
    }

    // Requests a new screen and runs until it is active and `settled` holds; the trace of
    // the opening stays in `events` when keepEvents is set.
    void openScreen(const std::string& className, const std::function<bool()>& settled,
                    bool keepEvents = false) {
        screen = std::make_shared<Screen>();
        manager()->setActiveState(screen);
        ASSERT_TRUE(framesUntil([&] { return sawState(className, "activate"); }))
            << className << " never opened";
        ASSERT_TRUE(framesUntil(settled));
        frames(20);
        if (!keepEvents) events.clear();
    }

    int serviceCalls(const std::string& name) const {
        int n = 0;
        for (const platform::Value& s : eventsOf("service"))
            n += s.get("name").text() == name;
        return n;
    }
    // The shared windows opened, as "class: text".
    std::vector<std::string> windowTexts() const {
        std::vector<std::string> out;
        for (const platform::Value& w : eventsOf("window"))
            out.push_back(w.get("class").text() + ": " + w.get("text").text());
        return out;
    }

    std::shared_ptr<Screen> screen;
    std::vector<std::string> mapRequests;
};

} // namespace clubtest
