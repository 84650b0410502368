// The component's life cycle, channel sharing, events and debug lines.
#include "engine/components/Component.h"

#include "engine/components/ComponentLifeCicleEvent.h"
#include "engine/components/ComponentOwner.h"
#include "engine/components/DispachAllEvent.h"
#include "platform/automation/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace engine {

void traceLine(std::string_view text) {
    platform::debugLog(std::string(TRACE_PREFIX) + std::string(text));
}

std::string qualifiedClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer that the caller must release, hence a unique_ptr
    // with std::free as its deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A name that can't be demangled comes back in its raw typeid form, so the result is never
    // null.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string unqualifiedClassName(const std::type_info& type) {
    std::string name = qualifiedClassName(type);
    // Template arguments could hold "::" too; only the class's own scope is stripped.
    size_t end = name.find('<');
    // The search runs backwards from the first '<': for "engine::List<game::Item>" it finds the
    // "::" after "engine" and yields "List<game::Item>", while a search from the end would leave
    // "Item>".
    size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void Component::update() {
    onUpdate();
}

void Component::activate() {
    active = true;
    onActivate();
}

// The hook runs with the flag still set, so code in it that asks componentIsActive() gets true.
void Component::deactivate() {
    onDeactivate();
    active = false;
}

void Component::enable() {
    active = true;
    onEnable();
}

void Component::disable() {
    onDisable();
    active = false;
}

bool Component::isActive() const {
    if (!active) return false;
    return _owner == nullptr || _owner->isActive();
}

bool Component::isChainActive() const {
    if (!isActive()) return false;
    return _owner == nullptr || _owner->isChainActive();
}

Component::Channel Component::getEventDispatcher() {
    // The owner's channel is taken on first need and then kept; detach() and orphan() drop it
    // again.
    if (!eventDispatcher && _owner) eventDispatcher = _owner->getEventDispatcher();
    return eventDispatcher;
}

void Component::dispatchEvent(platform::Event& event) {
    // This local shared_ptr keeps the dispatcher alive through the dispatch, even if a listener
    // makes the component let go of it.
    Channel channel = getEventDispatcher();
    if (!channel) return;
    channel->dispatchEvent(event);
    // A listener may have taken the channel away (a detach inside the handler).
    channel = getEventDispatcher();
    if (!channel) return;
    DispachAllEvent echo(event);
    // The echo goes straight to the channel, since sending it through this method would echo the
    // echo without end.
    channel->dispatchEvent(echo);
}

platform::ListenerId Component::addEventListener(const std::string& type,
                                                 platform::ListenerFn listener, bool useCapture,
                                                 int priority) {
    Channel channel = getEventDispatcher();
    return channel ? channel->addEventListener(type, std::move(listener), useCapture, priority) : 0;
}

bool Component::removeEventListener(platform::ListenerId id) {
    Channel channel = getEventDispatcher();
    return channel && channel->removeEventListener(id);
}

std::string Component::className() const {
    return unqualifiedClassName(typeid(*this));
}

std::string Component::toString() const {
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on "literal" + temporary.
    std::string text = "[";
    text += className();
    text += "-";
    text += _alias;
    text += "]";
    return text;
}

void Component::activityTrace(const TraceName& subject, const TraceName& object,
                              const std::string& message, const std::string& arrow) const {
    if (hideActivityTraces) return;
    static const std::map<std::string, std::string> written = {
        {"MainGameStateManager", "GameStateManager"},
        {"MenuGameState", "ManagedGameState"},
        {"SecondGenerationAssetManager", "AssetManager"},
    };
    // Keeps what follows the last ':' and then applies the table: "game::MainGameStateManager"
    // becomes "GameStateManager", and a name without an entry keeps its tail.
    auto shortName = [](const std::string& name) {
        size_t cut = name.rfind(':');
        std::string tail = cut == std::string::npos ? name : name.substr(cut + 1);
        auto it = written.find(tail);
        return it == written.end() ? tail : it->second;
    };
    platform::debugLog(shortName(subject.name) + arrow + shortName(object.name) + ":" + message);
}

void Component::attach(ComponentOwner* owner, const std::string& alias, bool activationMode) {
    // A component has one owner at a time, so an earlier one is left first, with its hook and
    // notice, before the new owner and alias are stored.
    detach();
    _owner = owner;
    _alias = alias;
    // A channel the component already has of its own is kept; otherwise the owner's is shared
    // before onAttach(), so the hook can listen and send.
    if (!eventDispatcher && _owner) eventDispatcher = _owner->getEventDispatcher();
    onAttach();
    dispatchEvent(ComponentLifeCicleEvent(ComponentLifeCicleEvent::COMPONENT_ATTACHED, self()));
    if (activationMode) activate();
}

void Component::orphan() {
    // Only a channel shared with the owner is dropped. The comparison needs _owner, so it comes
    // before the pointer is cleared.
    if (_owner && eventDispatcher && eventDispatcher == _owner->getEventDispatcher())
        eventDispatcher.reset();
    _owner = nullptr;
    _alias.clear();
}

void Component::detach() {
    if (!_owner) return;
    // The hook and the notice run while owner, alias and channel are still in place. The active
    // flag is not touched here.
    onDetach();
    dispatchEvent(ComponentLifeCicleEvent(ComponentLifeCicleEvent::COMPONENT_DETACHED, self()));
    // The hook or a listener may already have detached the component, so _owner is tested again
    // before use.
    if (_owner && eventDispatcher && eventDispatcher == _owner->getEventDispatcher())
        eventDispatcher.reset();
    _owner = nullptr;
    _alias.clear();
}

} // namespace engine
