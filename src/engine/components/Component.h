// The base of everything the engine runs: an alias, an owner (a back pointer that never
// owns), an activity flag, an event channel shared with the owner unless the component
// made its own, and the hooks that subclasses override. Components live in shared_ptrs.
#pragma once

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The prefix of every engine debug line: eleven blanks, six underscores and a blank.
extern const char* const TRACE_PREFIX;

// Writes TRACE_PREFIX + text to the debug log.
void traceLine(std::string_view text);

// The unqualified class name of an object's dynamic type ("GameCore" for engine::GameCore).
std::string unqualifiedClassName(const std::type_info& type);
// The qualified name ("engine::GameCore").
std::string qualifiedClassName(const std::type_info& type);

class ComponentOwner;

class Component : public std::enable_shared_from_this<Component> {
public:
    using Channel = std::shared_ptr<platform::EventDispatcher>;

    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // One pulse: runs onUpdate(). The owner calls it once per frame while isActive().
    virtual void update();

    ComponentOwner* getOwner() const { return _owner; }
    ComponentOwner* owner() const { return _owner; }
    // Writing the alias does not re-file the component in its owner's table.
    const std::string& alias() const { return _alias; }
    void setAlias(std::string alias) { _alias = std::move(alias); }
    bool isAttached() const { return _owner != nullptr; }

    // activate/enable set the flag then run their hook; deactivate/disable run their hook
    // then clear it. All four act on the one flag.
    virtual void activate();
    virtual void deactivate();
    virtual void enable();
    virtual void disable();

    // The own flag and, when attached, the owner's isActive().
    bool isActive() const;
    bool isChainActive() const;
    // The own flag alone.
    bool componentIsActive() const { return active; }

    // The channel; without one of its own an attached component takes its owner's now.
    void setEventDispatcher(Channel channel) { eventDispatcher = std::move(channel); }
    Channel getEventDispatcher();

    // Sends the event on the channel, then a DispachAllEvent carrying it. Nothing without
    // a channel.
    void dispatchEvent(platform::Event& event);
    void dispatchEvent(platform::Event&& event) { dispatchEvent(event); }

    // Registration on the current channel; without a channel nothing happens and 0 comes
    // back. Higher priority first, then order of registration.
    platform::ListenerId addEventListener(const std::string& type, platform::ListenerFn listener,
                                          bool useCapture = false, int priority = 0);
    template <class T, class E>
    platform::ListenerId addEventListener(const std::string& type, const std::shared_ptr<T>& object,
                                          void (T::*method)(E&), bool useCapture = false,
                                          int priority = 0, bool useWeakReference = false) {
        Channel channel = getEventDispatcher();
        if (!channel) return 0;
        return channel->addEventListener(type, object, method, useCapture, priority,
                                         useWeakReference);
    }
    bool removeEventListener(platform::ListenerId id);
    template <class T, class E>
    bool removeEventListener(const std::string& type, const T* object, void (T::*method)(E&),
                             bool useCapture = false) {
        Channel channel = getEventDispatcher();
        return channel && channel->removeEventListener(type, object, method, useCapture);
    }

    // "[" + unqualified class name + "-" + alias + "]".
    virtual std::string toString() const;
    std::string className() const;

    // A new object of the same class made without arguments, for the core's reset of
    // secondary managers. Classes that can be made that way override it; none means the
    // class cannot be renewed and the reset re-adds the same object.
    virtual std::shared_ptr<Component> newInstance() const { return nullptr; }

    bool hideActivityTraces = true;

protected:
    friend class ComponentOwner;

    // Used by activityTrace: a text taken as is, or an object's qualified class name.
    struct TraceName {
        TraceName(const char* text) : name(text) {}
        TraceName(std::string text) : name(std::move(text)) {}
        TraceName(const Component& object) : name(qualifiedClassName(typeid(object))) {}
        std::string name;
    };

    virtual void onUpdate() {}
    virtual void onAttach() {}
    virtual void onDetach() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}

    // subject + arrow + object + ":" + message to the debug log, only with
    // hideActivityTraces false.
    void activityTrace(const TraceName& subject, const TraceName& object,
                       const std::string& message, const std::string& arrow = "->") const;

    // Only ComponentOwner calls these (addComponent and the removals).
    virtual void attach(ComponentOwner* owner, const std::string& alias,
                        bool activationMode = true);
    virtual void detach();
    // The owner is going away: forget it without running hooks or sending events (no
    // code of the owner may run while it is destroyed).
    void orphan();

    // A shared pointer to this component, or none while it is not held by one.
    std::shared_ptr<Component> self() { return weak_from_this().lock(); }

    Channel eventDispatcher;
    ComponentOwner* _owner = nullptr;
    bool active = false;
    std::string _alias;
};

using ComponentPtr = std::shared_ptr<Component>;

} // namespace engine
