// The persistence manager the program installs: the same typed saves sent to the local
// services, answered within the call (onSaved has run and SAVED has been sent when a
// save returns, whatever the reply's status). It also makes the settings file
// "VuvezPirulanda.pld" in the storage folder when it is missing.
#pragma once

#include "game/Manager/PirulandaPersistenceManager.h"
#include "platform/dyn/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace game {

class PirulandaLocalPersistenceManager : public PirulandaPersistenceManager {
public:
    static constexpr const char* FILE_NAME = "VuvezPirulanda.pld";

    // Whatever strategy is given, the base strategy is used (it stores nothing).
    explicit PirulandaLocalPersistenceManager(
        std::shared_ptr<engine::PersistenceStrategy> strategy = nullptr);

    // Remembers the name and, when the file is missing from the storage folder, writes
    // it atomically: {"gameId":1}. A present file is left alone. A storage folder that
    // cannot be written is logged, not raised: the game goes on without the file.
    void setFileName(const std::string& name);
    const std::filesystem::path& file() const { return file_; }

    // One member of the settings file ("sound": the sound switch, "voice": the voice
    // switch), none when the file or
    // the member is missing or the file cannot be read. Members this program does not know
    // are left as they are by setSetting, which rewrites the file atomically (a failure is
    // logged, not raised).
    static constexpr const char* SETTING_SOUND = "sound";
    static constexpr const char* SETTING_VOICE = "voice";
    platform::Value setting(const std::string& member) const;
    void setSetting(const std::string& member, const platform::Value& value);

    // The totals the database holds (the start-up load, then every stored score save):
    // a score save that fails puts the shown totals back to them, so that the screen never
    // shows more than is stored.
    void rememberStoredScore();
    // Who shows the totals put back after a failed score save: the state manager hands
    // the HUD's setter (answering whether it wrote them). Without one, or when it answers
    // false, they go straight into the player's data.
    using TotalsWriter = std::function<bool(int64_t stars, int64_t points)>;
    void setTotalsWriter(TotalsWriter writer) { totalsWriter_ = std::move(writer); }

    void saveScore() override;
    void saveTutorial() override;
    void saveMakeup() override;
    void saveManicure() override;
    void saveZulio() override;

private:
    void sendLocal(const char* serviceId, const platform::Value& record);
    void restoreStoredScore();

    platform::Value storedScore_; // {stars, points}, or none before the start-up load
    TotalsWriter totalsWriter_;

    std::string fileName_;
    std::filesystem::path file_;
};

} // namespace game
