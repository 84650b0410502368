// The club online, for one run: at the start, the account window when the device keeps no
// session; then the journal of saves sent first, and the server's state of the player
// taken into the device's database, so that the title's play goes on with what the
// account holds on every device. Afterwards the journal's sender runs for the whole run,
// a step every frame, and the HUD's cloud shows while saves wait.
//
// The start never waits long for the network: a server that cannot be reached, refuses
// the session or does not answer within START_BUDGET_MS of the wall clock (a headless
// run's virtual frames would race past any server) leaves the device's copy as it is (the
// journal is sent later). Offline (no server configured) nothing here runs.
#pragma once

#include "engine/components/ComponentOwner.h"
#include "game/Manager/ClubServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class JournalSender;

class ClubSync {
public:
    enum class Phase {
        Offline, // no server, or not started
        Account, // the account window is open
        Sending, // the journal goes first
        Taking,  // the server's state comes in
        Ready,   // the start is done; the journal is sent on meanwhile
    };

    static constexpr uint64_t START_BUDGET_MS = 10000;
    // How often the HUD's cloud looks at the journal.
    static constexpr uint64_t CLOUD_EVERY_MS = 500;

    // Starts the online start over `owner` (the title), once a run; later calls do
    // nothing. Offline it is ready at once.
    static void start(engine::ComponentOwner* owner);
    static Phase phase() { return phase_; }
    // Offline, or the start is done.
    static bool ready() { return phase_ == Phase::Offline || phase_ == Phase::Ready; }
    // Runs `then` once ready (at once when it is).
    static void whenReady(std::function<void()> then);
    // Whether the cloud shows: saves wait for the server.
    static bool cloud() { return cloud_; }
    // Stops everything (the club's end, tests).
    static void stop();

private:
    static void beginSending(const ClubServer::Session& session, bool take);
    static void carryOver();
    static void tick(uint64_t now);
    static void take();
    static void onTaken();
    struct Taking;
    static void fetchPhoto(const std::shared_ptr<Taking>& t);
    static void finish(const char* why);
    static void updateCloud(bool force = false);

    static Phase phase_;
    static std::unique_ptr<JournalSender> sender_;
    static size_t tickHook_;
    static uint64_t now_;
    static uint64_t startedAt_; // wall clock, ms
    static uint64_t cloudAt_;
    static bool cloud_;
    static bool take_;
    static ClubServer::Session session_;
    static std::vector<std::function<void()>> waiting_;
    static std::shared_ptr<engine::Component> window_;
    static std::shared_ptr<Taking> taking_;
};

} // namespace game
