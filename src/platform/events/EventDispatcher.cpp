/*
 * Keeps one list of listeners per event type, sorted at insertion, so that delivery only has to
 * walk it. Dispatching sets the event's target, runs the listeners that fit the phase, then clears
 * the phase. Delivery walks a copy of the list whose entries are shared with the stored one, so
 * the removal methods mark an entry as well as erasing it, and a running delivery sees the mark.
 * Expired weak entries stay stored until they are removed or a delivery meets them.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

// Shared by all dispatchers, so an id is unique across them. It starts at 1 because findKey
// answers 0 for no match.
ListenerId EventDispatcher::nextId_ = 1;

ListenerId EventDispatcher::addEventListener(const std::string& type, ListenerFn fn,
                                             bool useCapture, int priority) {
    // An empty key equals no other key, so adding the same function twice makes two registrations.
    return add(type, std::move(fn), useCapture, priority, MethodKey{}, false, {});
}

ListenerId EventDispatcher::add(const std::string& type, ListenerFn fn, bool capture, int priority,
                                MethodKey key, bool weak, std::weak_ptr<void> alive) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->fn = std::move(fn);
    entry->capture = capture;
    entry->priority = priority;
    entry->key = key;
    entry->weak = weak;
    entry->alive = std::move(alive);
    auto& list = listeners_[type];
    // Higher priority first; equal priorities keep their registration order.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const auto& e) { return e->priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 goes before the first 0 and a new 0 goes to the
    // end.
    list.insert(pos, entry);
    return entry->id;
}

ListenerId EventDispatcher::findKey(const std::string& type, const MethodKey& key,
                                    bool capture) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    for (const auto& e : it->second) {
        if (!e->removed && e->capture == capture && e->key == key) return e->id;
    }
    return 0;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    // The id does not tell the type, so the lists are searched in turn. Dropping an emptied list
    // invalidates the iterator, hence the immediate return.
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& list = it->second;
        auto pos =
            std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->id == id; });
        if (pos != list.end()) {
            (*pos)->removed = true;
            list.erase(pos);
            if (list.empty()) listeners_.erase(it);
            return true;
        }
    }
    return false;
}

void EventDispatcher::removeAllEventListeners(const std::string& type) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    for (auto& e : it->second)
        e->removed = true;
    listeners_.erase(it);
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [type, list] : listeners_) {
        for (auto& e : list)
            e->removed = true;
    }
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

size_t EventDispatcher::listenerCount(const std::string& type) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& e) {
            return !e->removed && !(e->weak && e->alive.expired());
        }));
}

bool EventDispatcher::dispatchEvent(Event& event) {
    beginDelivery(event, this);
    deliver(event, EventPhase::AtTarget);
    endDelivery(event);
    return !event.isDefaultPrevented();
}

void EventDispatcher::deliver(Event& event, EventPhase phase) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return;
    // A snapshot: listeners added now wait for the next event; removed ones are skipped.
    std::vector<std::shared_ptr<Entry>> snapshot = it->second;
    bool expired = false;
    event.phase_ = phase;
    event.currentTarget_ = this;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        // A capture listener is skipped at the target too, even when the event was dispatched on
        // this very object.
        if ((phase == EventPhase::Capturing) != entry->capture) continue;
        if (entry->weak && entry->alive.expired()) {
            expired = true;
            continue;
        }
        // Keep the entry (and its function) alive even if the listener removes itself.
        std::shared_ptr<Entry> hold = entry;
        hold->fn(event);
        if (event.isImmediatePropagationStopped()) break;
    }
    if (expired) {
        // A listener may have changed the map, so the iterator from the start may be stale.
        // Marking the dropped entries makes an outer delivery of the same type skip them.
        auto again = listeners_.find(event.type());
        if (again != listeners_.end()) {
            auto& list = again->second;
            std::erase_if(list, [](const auto& e) {
                if (e->weak && e->alive.expired()) {
                    e->removed = true;
                    return true;
                }
                return false;
            });
            if (list.empty()) listeners_.erase(again);
        }
    }
}

} // namespace platform
