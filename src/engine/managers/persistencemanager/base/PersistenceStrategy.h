// Where the persistence manager's data goes. This base strategy stores nothing and
// answers at once, inside the call: a save with none, a load with the record it was given.
// Strategies are shared objects; an answer that arrives later must not outlive them.
#pragma once

#include "platform/dyn/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class PersistenceStrategy : public std::enable_shared_from_this<PersistenceStrategy> {
public:
    // A save's answer (none for the strategies here) and a load's answer (a record).
    using Callback = std::function<void(const platform::Value& answer)>;
    // The error's text ("kind: message").
    using ErrorCallback = std::function<void(const std::string& message)>;

    PersistenceStrategy() = default;
    virtual ~PersistenceStrategy() = default;
    PersistenceStrategy(const PersistenceStrategy&) = delete;
    PersistenceStrategy& operator=(const PersistenceStrategy&) = delete;

    virtual void saveData(const platform::Value& record, Callback callback,
                          ErrorCallback errorCallback);
    virtual void loadData(const platform::Value& record, Callback callback,
                          ErrorCallback errorCallback);

    // The JSON text last sent ("" when nothing was).
    const std::string& getJsonData() const { return jsonData; }

    // Silences the strategy's debug lines (its error reports are always written).
    bool hideTraces = false;

protected:
    Callback saveCallback;
    Callback loadCallback;
    ErrorCallback errorCallback;
    std::string jsonData;
};

} // namespace engine
