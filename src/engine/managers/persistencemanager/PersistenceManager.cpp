// The persistence manager: see PersistenceManager.h.
#include "engine/managers/persistencemanager/PersistenceManager.h"

#include "engine/managers/persistencemanager/PersistenceStrategyEvent.h"
#include "engine/managers/persistencemanager/base/PersistenceStrategy.h"

namespace engine {

using platform::Value;

namespace {

// Answers that arrive after the manager is gone are dropped. A manager not held by a
// shared pointer (a test's local one) is taken to outlive its requests.
template <class F> auto guarded(PersistenceManager* self, F fn) {
    std::weak_ptr<Component> weak = self->weak_from_this();
    bool unowned = weak.expired();
    return [self, weak, unowned, fn](const auto& arg) {
        if (unowned || !weak.expired()) fn(self, arg);
    };
}

void restoreMember(Value& record, const std::string& key, bool had, const Value& value) {
    if (!record.isObject()) return;
    if (had)
        record.set(key, value);
    else
        record.remove(key);
}

} // namespace

PersistenceManager::PersistenceManager(std::shared_ptr<PersistenceStrategy> strategy)
    : persistenceStrategy(strategy ? std::move(strategy)
                                   : std::make_shared<PersistenceStrategy>()) {}

void PersistenceManager::setPersistenceStrategy(std::shared_ptr<PersistenceStrategy> strategy) {
    persistenceStrategy = std::move(strategy);
}

void PersistenceManager::cleanData() {
    data_ = Value::object();
}

void PersistenceManager::saveData() {
    busy = true;
    error = false;
    data_.set("gameid", gameid);
    data_.set("action", "save");
    persistenceStrategy->saveData(
        data_, guarded(this, [](PersistenceManager* m, const Value& a) { m->onSaved(a); }),
        guarded(this, [](PersistenceManager* m, const std::string& e) { m->onSaveError(e); }));
}

void PersistenceManager::syncData() {
    busy = true;
    error = false;
    data_.set("gameid", gameid);
    data_.set("action", "sync");
    persistenceStrategy->saveData(
        data_, guarded(this, [](PersistenceManager* m, const Value& a) { m->onLoaded(a); }),
        guarded(this, [](PersistenceManager* m, const std::string& e) { m->onSaveError(e); }));
}

void PersistenceManager::loadData() {
    busy = true;
    error = false;
    data_.set("gameid", gameid);
    data_.set("action", "load");

    // The request names the menu; the record's own id and state id come back afterwards.
    bool hadId = data_.has("id"), hadStateId = data_.has("gameStateId");
    Value id = data_.get("id"), stateId = data_.get("gameStateId");
    data_.set("id", "MENU");
    if (stateId.isNone() || stateId.asText().empty()) data_.set("gameStateId", "LOAD_DATA");

    loadMode = LOAD_MODE_REPLACE;
    persistenceStrategy->loadData(
        data_, guarded(this, [](PersistenceManager* m, const Value& a) { m->onLoaded(a); }),
        guarded(this, [](PersistenceManager* m, const std::string& e) { m->onLoadError(e); }));
    loadMode = LOAD_MODE_MERGE;

    // Into the record as it is now: the new one when the answer replaced it.
    restoreMember(data_, "id", hadId, id);
    restoreMember(data_, "gameStateId", hadStateId, stateId);
}

void PersistenceManager::onSaved(const Value&) {
    busy = false;
    error = false;
    dispatchEvent(PersistenceStrategyEvent(PersistenceStrategyEvent::SAVED));
}

void PersistenceManager::onSaveError(const std::string&) {
    error = true;
}

void PersistenceManager::onLoadError(const std::string&) {
    error = true;
}

void PersistenceManager::onLoaded(const Value& answer) {
    busy = false;
    error = false;
    if (loadMode == LOAD_MODE_MERGE) {
        for (const std::string& key : answer.keys())
            data_.set(key, answer.get(key));
    } else if (loadMode == LOAD_MODE_REPLACE) {
        // Chosen: an answer that is no record leaves an empty record, so data() is
        // always an object.
        data_ = answer.isObject() ? answer : Value::object();
    }
    dispatchEvent(PersistenceStrategyEvent(PersistenceStrategyEvent::LOADED));
}

} // namespace engine
