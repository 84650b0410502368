// A component that holds child components under text aliases and passes the per-frame
// pulse down to them: active children first, then its own onUpdate(). Children are held
// in the order they were filed (the order of the pulse and of the lookups by class).
#pragma once

#include "engine/components/Component.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ComponentOwner : public Component {
public:
    static constexpr bool ADD_ACTIVE = true;
    static constexpr bool ADD_INACTIVE = false;

    ComponentOwner() = default;
    // Children still attached when the owner goes forget it (no hooks run: nothing of a
    // half-destroyed owner may be called), so none is left pointing at a freed owner.
    ~ComponentOwner() override;

    // Pulses every child whose isActive() is true, then onUpdate(). Children added during
    // the pass wait for the next one; children removed during it are skipped.
    void update() override;

    // An empty alias takes the component's own alias, else a fresh "Auto_<real>" one. A
    // child already under the alias is removed (detached) first.
    void addComponent(const ComponentPtr& component, const std::string& alias = "",
                      bool activationMode = ADD_ACTIVE);

    bool hasComponentByAlias(const std::string& alias) const;
    ComponentPtr getComponentByAlias(const std::string& alias) const;

    template <class T> std::shared_ptr<T> getComponentByClass() const {
        for (const auto& [alias, child] : components_)
            if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
        return nullptr;
    }
    template <class T> bool hasComponentByClass() const {
        return getComponentByClass<T>() != nullptr;
    }
    template <class T> std::shared_ptr<T> getActiveComponentByClass() const {
        for (const auto& [alias, child] : components_)
            if (auto typed = std::dynamic_pointer_cast<T>(child); typed && typed->isActive())
                return typed;
        return nullptr;
    }
    template <class T> std::vector<std::shared_ptr<T>> getComponentsByClass() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& [alias, child] : components_)
            if (auto typed = std::dynamic_pointer_cast<T>(child)) out.push_back(std::move(typed));
        return out;
    }
    template <class T> void removeComponentsByClass() {
        for (const auto& typed : getComponentsByClass<T>())
            removeComponent(typed);
    }
    std::vector<ComponentPtr> getAllComponents() const;
    size_t numComponents() const { return components_.size(); }
    // The child table, in filing order.
    const std::vector<std::pair<std::string, ComponentPtr>>& components() const {
        return components_;
    }

    bool removeComponent(const ComponentPtr& component);
    bool removeComponentByAlias(const std::string& alias);
    void removeAllComponents();

    // The owner itself, then every child; child owners apply the same to their subtree.
    void activateAll();
    void deactivateAll();
    void enableAll();
    void disableAll();

protected:
    // An owner sends OWNER_ATTACHED after its whole attach, activation included, and
    // OWNER_DETACHED before anything else of its detach.
    void attach(ComponentOwner* owner, const std::string& alias,
                bool activationMode = true) override;
    void detach() override;

private:
    std::string makeAutoAlias() const;
    void erase(const std::string& alias);

    std::vector<std::pair<std::string, ComponentPtr>> components_;
    std::unordered_map<std::string, ComponentPtr> byAlias_;
};

} // namespace engine
