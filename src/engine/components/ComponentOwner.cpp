// Filing, lookup and removal of children, the children-before-owner pulse and the
// subtree-wide activity operations.
#include "engine/components/ComponentOwner.h"

#include "engine/components/ComponentLifeCicleEvent.h"
#include "platform/Random.h"

#include <algorithm>
#include <sstream>

namespace engine {

// Children live in two tables that change together: components_ keeps the filing order, byAlias_
// answers alias lookups. addComponent files a child in both before calling its attach(), so the
// child can already be found while it attaches. Single removals detach first and erase afterwards,
// whereas removeAllComponents empties both tables before the first detach. Pulses and subtree
// operations walk copies of the list, and the latter recurse into children that are owners
// themselves.
void ComponentOwner::update() {
    // A snapshot keeps the pass safe while children are added and removed; a child that
    // left this owner during the pass is no longer ours and is skipped.
    std::vector<ComponentPtr> snapshot;
    snapshot.reserve(components_.size());
    for (const auto& entry : components_)
        snapshot.push_back(entry.second);
    // Activity is read at each child's turn, not when the snapshot is taken, so a child
    // deactivated by an earlier sibling misses this pulse.
    for (const auto& child : snapshot)
        if (child->_owner == this && child->isActive()) child->update();
    onUpdate();
}

std::string ComponentOwner::makeAutoAlias() const {
    std::string alias;
    do {
        std::ostringstream text;
        // The default six digits would turn 12345.678 into 12345.7 and make clashes likelier; 17
        // digits tell any two doubles apart. The loop still draws again while the alias is taken.
        text.precision(17);
        text << "Auto_" << platform::Random::global().next() * 99999.0;
        alias = text.str();
    } while (byAlias_.count(alias));
    return alias;
}

void ComponentOwner::addComponent(const ComponentPtr& component, const std::string& alias,
                                  bool activationMode) {
    if (!component) return;
    std::string name = alias.empty() ? component->alias() : alias;
    if (name.empty()) name = makeAutoAlias();
    // Must come before the filing below, or components_ would hold two entries under one alias.
    // The newcomer goes to the end of the order and does not inherit the place of the child it
    // replaces.
    if (byAlias_.count(name)) removeComponentByAlias(name);
    components_.emplace_back(name, component);
    byAlias_[name] = component;
    component->attach(this, name, activationMode);
}

bool ComponentOwner::hasComponentByAlias(const std::string& alias) const {
    return byAlias_.count(alias) > 0;
}

ComponentPtr ComponentOwner::getComponentByAlias(const std::string& alias) const {
    auto it = byAlias_.find(alias);
    return it == byAlias_.end() ? nullptr : it->second;
}

std::vector<ComponentPtr> ComponentOwner::getAllComponents() const {
    std::vector<ComponentPtr> out;
    out.reserve(components_.size());
    for (const auto& entry : components_)
        out.push_back(entry.second);
    return out;
}

// Drops the alias from both tables and does nothing for an unknown one. It does not detach, so
// callers do that first.
void ComponentOwner::erase(const std::string& alias) {
    byAlias_.erase(alias);
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& entry) { return entry.first == alias; });
    if (it != components_.end()) components_.erase(it);
}

bool ComponentOwner::removeComponent(const ComponentPtr& component) {
    if (!component) return false;
    for (const auto& [alias, child] : components_) {
        if (child != component) continue;
        std::string name = alias; // the entry goes away below
        // The loop variable refers into components_, so this copy keeps the component alive and
        // reachable even if detach() changes the table. Returning straight after the erase avoids
        // stepping an invalidated iterator.
        ComponentPtr keep = child;
        keep->detach();
        erase(name);
        return true;
    }
    return false;
}

bool ComponentOwner::removeComponentByAlias(const std::string& alias) {
    ComponentPtr child = getComponentByAlias(alias);
    if (!child) return false;
    child->detach();
    erase(alias);
    return true;
}

ComponentOwner::~ComponentOwner() {
    for (const auto& entry : components_) {
        if (entry.second) entry.second->orphan();
    }
}

void ComponentOwner::removeAllComponents() {
    // With the entries moved out first, code run by a detach() sees an owner without children, and
    // a child it adds lands in the new table, untouched by this loop.
    auto old = std::move(components_);
    components_.clear();
    byAlias_.clear();
    for (const auto& entry : old)
        entry.second->detach();
}

namespace {
// Callers pass the copy made by getAllComponents(), which lives until the call ends, so fn may add
// or remove children of the owner.
template <class Fn> void eachChild(const std::vector<ComponentPtr>& children, Fn fn) {
    for (const auto& child : children)
        fn(*child);
}
} // namespace

void ComponentOwner::activateAll() {
    activate();
    eachChild(getAllComponents(), [](Component& c) {
        // A child owner is only handed the recursive call, which activates the child itself first;
        // calling activate() here too would do it twice.
        if (auto* owner = dynamic_cast<ComponentOwner*>(&c))
            owner->activateAll();
        else
            c.activate();
    });
}

void ComponentOwner::deactivateAll() {
    deactivate();
    eachChild(getAllComponents(), [](Component& c) {
        if (auto* owner = dynamic_cast<ComponentOwner*>(&c))
            owner->deactivateAll();
        else
            c.deactivate();
    });
}

void ComponentOwner::enableAll() {
    enable();
    eachChild(getAllComponents(), [](Component& c) {
        if (auto* owner = dynamic_cast<ComponentOwner*>(&c))
            owner->enableAll();
        else
            c.enable();
    });
}

void ComponentOwner::disableAll() {
    disable();
    eachChild(getAllComponents(), [](Component& c) {
        if (auto* owner = dynamic_cast<ComponentOwner*>(&c))
            owner->disableAll();
        else
            c.disable();
    });
}

void ComponentOwner::attach(ComponentOwner* owner, const std::string& alias, bool activationMode) {
    Component::attach(owner, alias, activationMode);
    dispatchEvent(ComponentLifeCicleEvent(ComponentLifeCicleEvent::OWNER_ATTACHED, self()));
}

void ComponentOwner::detach() {
    // Without an owner there is nothing to leave, so a repeated detach sends no second
    // OWNER_DETACHED once _owner is null.
    if (!_owner) return;
    dispatchEvent(ComponentLifeCicleEvent(ComponentLifeCicleEvent::OWNER_DETACHED, self()));
    Component::detach();
}

} // namespace engine
