// The keeper of the game's data: one shared record that every screen reads and writes,
// and the load, save and sync requests that hand it to a strategy and apply its answer.
// The core keeps one under "persistenceManager" for the whole run.
#pragma once

#include "engine/components/Component.h"
#include "platform/dyn/Value.h"

#include <memory>
#include <string>

namespace engine {

class PersistenceStrategy;

class PersistenceManager : public Component {
public:
    static constexpr int LOAD_MODE_MERGE = 0;
    static constexpr int LOAD_MODE_REPLACE = 1;
    static constexpr int LOAD_MODE_IGNORE = 2;

    // Without a strategy a new base strategy is used (it answers at once, stores nothing).
    explicit PersistenceManager(std::shared_ptr<PersistenceStrategy> strategy = nullptr);

    void setPersistenceStrategy(std::shared_ptr<PersistenceStrategy> strategy);
    std::shared_ptr<PersistenceStrategy> getPersistenceStrategy() const {
        return persistenceStrategy;
    }

    // The shared record (reference semantics: holders of it see every change).
    platform::Value& data() { return data_; }
    // Replaces the record with a new empty one.
    void cleanData();

    // Busy from the request to its answer; "gameid" and "action" are written first.
    virtual void saveData();
    // As saveData with action "sync"; the answer is applied like loaded data.
    virtual void syncData();
    // Keeps "id" and "gameStateId" across the request; an answer during the call replaces
    // the record, a later one is merged.
    virtual void loadData();

    bool isBusy() const { return busy; }
    bool hasError() const { return error; }

    // Answers of the strategy.
    virtual void onSaved(const platform::Value& answer);
    virtual void onSaveError(const std::string& message);
    virtual void onLoadError(const std::string& message);
    virtual void onLoaded(const platform::Value& answer);

    // The core makes a fresh one of the same kind only for secondary managers; this one
    // lives for the run, so renewing it is never asked for.
    std::string gameid = "gameid";
    int loadMode = LOAD_MODE_MERGE;

protected:
    std::shared_ptr<PersistenceStrategy> persistenceStrategy;
    platform::Value data_ = platform::Value::object();
    bool busy = false;
    bool error = false;
};

} // namespace engine
