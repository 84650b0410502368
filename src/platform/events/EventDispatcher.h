// Keeps listeners per event type and delivers events synchronously: higher priority
// first, then in order of registration. Display objects build the capture, target and
// bubble phases on top of it; the engine uses a plain dispatcher as its event channel.
//
// Listener identity: every registration returns a ListenerId that removes exactly it.
// A registration of an object's member function is also identified by (type, object,
// member function, capture flag), so it can be removed the way it was added; adding the
// same pair twice keeps the first registration. A weak registration holds the object
// through a weak pointer: it does not keep it alive and is dropped once it has expired.
// A listener removed while an event is being delivered is not called afterwards; one
// added during delivery first hears the next event.
#pragma once

#include "platform/events/Event.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using ListenerId = uint64_t;
using ListenerFn = std::function<void(Event&)>;

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    ListenerId addEventListener(const std::string& type, ListenerFn fn, bool useCapture = false,
                                int priority = 0);

    // A member function of a shared object. With weak true the object is not kept alive.
    template <class T, class E>
    ListenerId addEventListener(const std::string& type, const std::shared_ptr<T>& object,
                                void (T::*method)(E&), bool useCapture = false, int priority = 0,
                                bool weak = false) {
        MethodKey key = makeKey(object.get(), method);
        if (ListenerId existing = findKey(type, key, useCapture)) return existing;
        std::weak_ptr<T> w = object;
        T* raw = object.get();
        ListenerFn fn;
        if (weak) {
            fn = [w, method](Event& e) {
                if (auto o = w.lock()) call(*o, method, e);
            };
        } else {
            std::shared_ptr<T> strong = object;
            fn = [strong, method](Event& e) { call(*strong, method, e); };
        }
        (void)raw;
        std::weak_ptr<void> alive;
        if (weak) alive = std::weak_ptr<void>(std::static_pointer_cast<void>(object));
        return add(type, std::move(fn), useCapture, priority, key, weak, alive);
    }

    // A member function of an object that outlives its registration (for example a
    // display object listening to itself). The object is held by plain pointer.
    template <class T, class E>
    ListenerId addEventListener(const std::string& type, T* object, void (T::*method)(E&),
                                bool useCapture = false, int priority = 0) {
        MethodKey key = makeKey(object, method);
        if (ListenerId existing = findKey(type, key, useCapture)) return existing;
        ListenerFn fn = [object, method](Event& e) { call(*object, method, e); };
        return add(type, std::move(fn), useCapture, priority, key, false, {});
    }

    bool removeEventListener(ListenerId id);
    template <class T, class E>
    bool removeEventListener(const std::string& type, const T* object, void (T::*method)(E&),
                             bool useCapture = false) {
        ListenerId id = findKey(type, makeKey(object, method), useCapture);
        return id != 0 && removeEventListener(id);
    }
    void removeAllEventListeners(const std::string& type);
    void removeAllEventListeners();

    bool hasEventListener(const std::string& type) const;
    size_t listenerCount(const std::string& type) const;

    // Delivers the event to this dispatcher's listeners (the target phase). Display
    // objects override it to run the capture and bubble phases through their parents.
    // Answers false when the event was cancelable and a listener prevented it.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

protected:
    // Runs this dispatcher's listeners of the given phase: capture listeners in the
    // capture phase, the others in the target and bubble phases.
    void deliver(Event& event, EventPhase phase);
    static void beginDelivery(Event& event, EventDispatcher* target) {
        event.target_ = target;
        event.propagationStopped_ = event.immediateStopped_ = false;
    }
    static void endDelivery(Event& event) {
        event.phase_ = EventPhase::None;
        event.currentTarget_ = nullptr;
    }

private:
    struct MethodKey {
        const void* object = nullptr;
        char method[2 * sizeof(void*)] = {};
        bool valid = false;
        bool operator==(const MethodKey& o) const {
            return valid && o.valid && object == o.object &&
                   std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct Entry {
        ListenerId id;
        ListenerFn fn;
        bool capture;
        int priority;
        MethodKey key;
        bool weak;
        std::weak_ptr<void> alive;
        bool removed = false;
    };

    template <class T, class M> static MethodKey makeKey(const T* object, M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::method), "member pointer too large");
        MethodKey k;
        k.object = object;
        std::memcpy(k.method, &method, sizeof(M));
        k.valid = true;
        return k;
    }
    template <class T, class E> static void call(T& o, void (T::*method)(E&), Event& e) {
        if constexpr (std::is_same_v<E, Event>) {
            (o.*method)(e);
        } else if (auto* typed = dynamic_cast<E*>(&e)) {
            (o.*method)(*typed);
        }
    }

    ListenerId add(const std::string& type, ListenerFn fn, bool capture, int priority,
                   MethodKey key, bool weak, std::weak_ptr<void> alive);
    ListenerId findKey(const std::string& type, const MethodKey& key, bool capture) const;

    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listeners_;
    static ListenerId nextId_;
};

} // namespace platform
