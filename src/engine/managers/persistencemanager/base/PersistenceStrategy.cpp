// The base persistence strategy: see PersistenceStrategy.h.
#include "engine/managers/persistencemanager/base/PersistenceStrategy.h"

namespace engine {

// The callback runs before this returns, so the manager's busy flag, raised just before the call,
// is normally down again when its own saveData returns.
void PersistenceStrategy::saveData(const platform::Value&, Callback callback,
                                   ErrorCallback onError) {
    saveCallback = std::move(callback);
    errorCallback = std::move(onError);
    if (saveCallback) saveCallback(platform::Value());
}

void PersistenceStrategy::loadData(const platform::Value& record, Callback callback,
                                   ErrorCallback onError) {
    loadCallback = std::move(callback);
    errorCallback = std::move(onError);
    // When the manager calls this, the answer is its own record, so LOAD_MODE_REPLACE assigns that
    // record to itself.
    if (loadCallback) loadCallback(record);
}

} // namespace engine
