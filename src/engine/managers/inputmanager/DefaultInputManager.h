// The game core's fallback input manager: keys, the one pointer and the queue of scheduled
// events. Targets are tried in order of registration against their view's whole content
// (drawn shape) and every hit target gets the pointer events. It does not call the
// targets' key handlers. SecondGenerationInputManager refines it.
#pragma once

#include "engine/managers/inputmanager/base/BaseInputManager.h"

#include "engine/managers/inputmanager/InputPointer.h"
#include "engine/managers/inputmanager/ScheduledEvent.h"

#include "platform/display/Container.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ViewComponent;

class DefaultInputManager : public BaseInputManager {
public:
    // The root container whose reports are watched (the stage).
    explicit DefaultInputManager(std::shared_ptr<platform::Container> root);
    ~DefaultInputManager() override;

    // Raises for none; a registered target is moved to the end.
    void addTarget(const std::shared_ptr<TargetComponent>& target) override;
    void removeTarget(const std::shared_ptr<TargetComponent>& target) override;
    bool hasTarget(const std::shared_ptr<TargetComponent>& target) override;
    // Removes every occurrence of the key; answers whether there was one.
    bool getKeyPressed(uint32_t keyCode) override;
    bool keyIsPressed(uint32_t keyCode) override;
    std::shared_ptr<InputPointer> getPointer() override;
    std::vector<std::shared_ptr<InputPointer>> getCurrentPointers() override;
    // Sent through the component at the next pulse if it is active then; dropped if not.
    void scheduleEvent(const std::shared_ptr<Component>& component,
                       std::shared_ptr<platform::Event> event) override;
    // Empties the lists in place; the same pointer goes back to state 0 with flags clear.
    void reset() override;

    const std::vector<std::shared_ptr<TargetComponent>>& getTargets() const { return targets; }
    const std::vector<uint32_t>& getKeyDownList() const { return keyDownList; }
    size_t queuedEvents() const { return eventQueue.size(); }
    int32_t getLastAction() const { return lastAction; }

protected:
    void onAttach() override;
    void onDetach() override;
    // Newness, the pointer events of this pulse, then the scheduled events.
    void onUpdate() override;

    // Host reports, handled at once between pulses.
    virtual void onPointerReport(platform::Event& e);
    virtual void onKeyReport(platform::Event& e);
    // Sends this pulse's pointer events (the state is already made new or old).
    virtual void deliverPointerEvents();

    // Step 2 of the pulse: a state equal to the previous pulse's is no longer new.
    void ageState();
    void sendScheduledEvents();
    void send(const char* type, const std::shared_ptr<TargetComponent>& target);
    // The owner's first view (any), or none.
    static std::shared_ptr<ViewComponent> viewOf(const TargetComponent& target);
    void listen(bool on);

    std::shared_ptr<platform::Container> root;
    std::vector<std::shared_ptr<TargetComponent>> targets;
    std::vector<uint32_t> keyDownList;
    std::vector<std::shared_ptr<InputPointer>> currentPointers;
    std::vector<ScheduledEvent> eventQueue;
    int32_t lastAction = 0;

private:
    std::vector<platform::ListenerId> rootListeners_;
};

} // namespace engine
