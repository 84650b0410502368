// The component model: attach and detach order with their events, aliases, activity
// through owners, channel sharing, the children-before-owner pulse and class lookups.
#include "engine/components/ComponentLifeCicleEvent.h"
#include "engine/components/ComponentOwner.h"
#include "engine/components/DispachAllEvent.h"
#include "engine/gamecore/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes every hook it runs into a shared log, prefixed with its name.
template <class Base> class Recording : public Base {
public:
    // Several components are given the same log, so the order of hooks across the whole tree can
    // be compared as one list.
    Recording(std::string n, std::shared_ptr<Log> l) : name(std::move(n)), log(std::move(l)) {}
    std::string name;
    std::shared_ptr<Log> log;
    // Optional callback run inside onUpdate, after the note is written. Tests use it to change the
    // tree in the middle of a pass.
    std::function<void()> onPulse;

protected:
    void note(const std::string& what) { log->push_back(name + "." + what); }
    void onUpdate() override {
        note("onUpdate");
        // Calling an empty std::function throws std::bad_function_call, so components without a
        // callback must skip it.
        if (onPulse) onPulse();
    }
    void onAttach() override { note("onAttach"); }
    void onDetach() override { note("onDetach"); }
    void onActivate() override { note("onActivate"); }
    void onDeactivate() override { note("onDeactivate"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
};

using Leaf = Recording<Component>;
using Owner = Recording<ComponentOwner>;
// Behaves like Leaf but has its own type, so class lookups can pick it out while it still counts
// as a Leaf.
class OtherLeaf : public Leaf {
public:
    using Leaf::Leaf;
};

// A root owner with a channel of its own that records every event type sent on it.
struct Tree {
    // Must stay declared before root: members are initialised in declaration order, and root's
    // initialiser copies this pointer.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Owner> root = std::make_shared<Owner>("root", log);
    // The channel has to be set before the listeners are added, because a component without a
    // channel registers nothing and returns 0. Activation comes last and the log is then cleared,
    // so that root.onActivate does not show up in any expected list.
    Tree() {
        root->setEventDispatcher(std::make_shared<platform::EventDispatcher>());
        for (const char* type :
             {ComponentLifeCicleEvent::COMPONENT_ATTACHED,
              ComponentLifeCicleEvent::COMPONENT_DETACHED, ComponentLifeCicleEvent::OWNER_ATTACHED,
              ComponentLifeCicleEvent::OWNER_DETACHED}) {
            // The lambda captures this, so a Tree must stay where it was built while its listeners
            // can run. The type is copied because the loop variable changes with each round.
            root->addEventListener(type, [this, type](platform::Event& e) {
                // The cast is unchecked: it relies on these four types being sent only as
                // ComponentLifeCicleEvent objects.
                auto& life = static_cast<ComponentLifeCicleEvent&>(e);
                // Leaf and Owner are separate instantiations of the template with no common named
                // base, so each needs its own cast. A component that is neither, such as a
                // GameObject, is logged as "?".
                auto* rec = dynamic_cast<Leaf*>(life.component.get());
                auto* own = dynamic_cast<Owner*>(life.component.get());
                std::string who = rec ? rec->name : own ? own->name : "?";
                std::string t = type;
                // Keeps what follows the last dot, so "a.b" would give "b". With no dot, rfind
                // returns npos, npos + 1 wraps to 0 and the whole type is kept.
                log->push_back("event:" + t.substr(t.rfind('.') + 1) + ":" + who);
            });
        }
        root->activate();
        log->clear();
    }
    std::shared_ptr<Leaf> leaf(const std::string& name) {
        return std::make_shared<Leaf>(name, log);
    }
    std::shared_ptr<Owner> owner(const std::string& name) {
        return std::make_shared<Owner>(name, log);
    }
};

// Every case starts from a fresh Tree, so no log entry or alias carries over from one case to the
// next.
TEST(ComponentAttach, HooksAndEventsRunInOrder) {
    struct Case {
        const char* what;
        bool owner;
        bool active;
        Log expected;
    };
    // The attach hook runs before the attached event, and activation follows that event. An
    // owner's own event closes the sequence, whether or not it was added active.
    const Case cases[] = {
        {"leaf added active",
         false,
         true,
         {"c.onAttach", "event:componentattachedevent:c", "c.onActivate"}},
        {"leaf added inactive", false, false, {"c.onAttach", "event:componentattachedevent:c"}},
        {"owner added active",
         true,
         true,
         {"c.onAttach", "event:componentattachedevent:c", "c.onActivate",
          "event:ownerattachedevent:c"}},
        {"owner added inactive",
         true,
         false,
         {"c.onAttach", "event:componentattachedevent:c", "event:ownerattachedevent:c"}},
    };
    for (const auto& c : cases) {
        Tree t;
        // Both branches are converted to ComponentPtr because the conditional operator finds no
        // common type for two unrelated shared_ptr types.
        ComponentPtr child = c.owner ? ComponentPtr(t.owner("c")) : ComponentPtr(t.leaf("c"));
        t.root->addComponent(child, "x", c.active);
        EXPECT_EQ(*t.log, c.expected) << c.what;
        EXPECT_EQ(child->componentIsActive(), c.active) << c.what;
    }
}

// The expected log has no c.onDeactivate: removal does not run the deactivate hook, which fits the
// activity flag staying set.
TEST(ComponentDetach, OwnerSendsItsNoticeFirstAndFlagSurvives) {
    Tree t;
    auto child = t.owner("c");
    t.root->addComponent(child, "x");
    t.log->clear();
    EXPECT_TRUE(t.root->removeComponent(child));
    EXPECT_EQ(*t.log,
              (Log{"event:ownerdetachedevent:c", "c.onDetach", "event:componentdetachedevent:c"}));
    EXPECT_EQ(child->alias(), "");
    EXPECT_EQ(child->getOwner(), nullptr);
    EXPECT_TRUE(child->componentIsActive()) << "detach leaves the flag alone";
    EXPECT_EQ(child->getEventDispatcher(), nullptr) << "a borrowed channel is given up";
    EXPECT_FALSE(t.root->removeComponent(child)) << "no longer a child";
}

// Counterpart of the borrowed channel that is given up on detach: a channel the component had
// before attaching survives both addComponent and removeComponent.
TEST(ComponentDetach, OwnChannelIsKept) {
    Tree t;
    auto object = std::make_shared<GameObject>();
    auto own = object->getEventDispatcher();
    // Stops here on null, since two null pointers would compare equal below and the test would
    // pass without proving anything.
    ASSERT_NE(own, nullptr);
    t.root->addComponent(object, "obj");
    EXPECT_EQ(object->getEventDispatcher(), own)
        << "a game object keeps its own space when attached";
    t.root->removeComponent(object);
    EXPECT_EQ(object->getEventDispatcher(), own);
}

// An alias names one child at a time. The old child is fully detached, event included, before the
// new one gets its first hook, so listeners never see both under the same alias.
TEST(ComponentAlias, ReplacementDetachesTheOldChildFirst) {
    Tree t;
    auto first = t.leaf("a");
    auto second = t.leaf("b");
    t.root->addComponent(first, "same");
    t.log->clear();
    t.root->addComponent(second, "same");
    EXPECT_EQ(*t.log, (Log{"a.onDetach", "event:componentdetachedevent:a", "b.onAttach",
                           "event:componentattachedevent:b", "b.onActivate"}));
    EXPECT_EQ(t.root->getComponentByAlias("same"), second);
    // The replaced child leaves the owner altogether; it does not stay on without an alias.
    EXPECT_EQ(t.root->numComponents(), 1u);
    EXPECT_FALSE(first->isAttached());
}

TEST(ComponentAlias, PresetAndAutomaticAliases) {
    Tree t;
    auto preset = t.leaf("p");
    preset->setAlias("myAlias");
    t.root->addComponent(preset);
    EXPECT_EQ(preset->alias(), "myAlias");
    EXPECT_TRUE(t.root->hasComponentByAlias("myAlias"));

    std::vector<std::string> seen;
    // Fifty children give a repeated alias a fair chance to show.
    for (int i = 0; i < 50; ++i) {
        auto c = t.leaf("auto");
        t.root->addComponent(c);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. "Auto_" has five characters, hence substr(5) below: "Auto_12" gives 12.
        EXPECT_EQ(c->alias().rfind("Auto_", 0), 0u) << c->alias();
        double number = std::stod(c->alias().substr(5));
        EXPECT_GE(number, 0.0);
        EXPECT_LT(number, 99999.0);
        seen.push_back(c->alias());
    }
    // std::unique only drops equal neighbours, so the list must be sorted first. If it returns the
    // end iterator, nothing was dropped.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end())
        << "two automatic aliases never collide";
    // Fifty automatic children plus the preset one. A repeated alias would have replaced an
    // earlier child and lowered this count.
    EXPECT_EQ(t.root->numComponents(), 51u);
}

// Tells the two questions apart: componentIsActive reads the component's own flag, while isActive
// also needs the owners above it to be active. Switching the root back on therefore revives the
// leaf without touching the leaf itself.
TEST(ComponentActivity, OwnerFlagGatesDescendantsWithoutTouchingTheirFlags) {
    Tree t;
    auto middle = t.owner("m");
    auto leaf = t.leaf("l");
    t.root->addComponent(middle, "m");
    middle->addComponent(leaf, "l");
    EXPECT_TRUE(leaf->isActive());
    t.log->clear();
    t.root->deactivate();
    EXPECT_EQ(*t.log, (Log{"root.onDeactivate"})) << "an owner's deactivate acts on itself alone";
    EXPECT_FALSE(middle->isActive());
    EXPECT_FALSE(leaf->isActive());
    EXPECT_FALSE(leaf->isChainActive());
    EXPECT_TRUE(leaf->componentIsActive());
    t.root->activate();
    EXPECT_TRUE(leaf->isActive());
    EXPECT_TRUE(leaf->isChainActive());
}

// The All variants visit an owner before its children, the reverse of the update order.
TEST(ComponentActivity, SubtreeOperationsReachEveryDescendant) {
    Tree t;
    auto middle = t.owner("m");
    auto leaf = t.leaf("l");
    t.root->addComponent(middle, "m");
    middle->addComponent(leaf, "l", ComponentOwner::ADD_INACTIVE);
    t.log->clear();
    t.root->deactivateAll();
    // l.onDeactivate is logged although the leaf was added inactive, so the hook runs even when
    // the flag does not change.
    EXPECT_EQ(*t.log, (Log{"root.onDeactivate", "m.onDeactivate", "l.onDeactivate"}));
    t.log->clear();
    t.root->enableAll();
    EXPECT_EQ(*t.log, (Log{"root.onEnable", "m.onEnable", "l.onEnable"}));
    // The leaf had never been active: enableAll switches on every descendant and does not restore
    // an earlier state.
    EXPECT_TRUE(leaf->componentIsActive());
    t.log->clear();
    t.root->disableAll();
    EXPECT_EQ(*t.log, (Log{"root.onDisable", "m.onDisable", "l.onDisable"}));
    EXPECT_FALSE(leaf->componentIsActive());
    t.root->activateAll();
    EXPECT_TRUE(leaf->isActive());
}

// Children run in the order they were added, and an owner's whole subtree runs before its own
// hook. That is why deep comes between a and m, while idle is left out.
TEST(ComponentPulse, ChildrenBeforeOwnerAndOnlyActiveOnes) {
    Tree t;
    auto a = t.leaf("a");
    auto idle = t.leaf("idle");
    auto middle = t.owner("m");
    auto deep = t.leaf("deep");
    t.root->addComponent(a, "a");
    t.root->addComponent(idle, "idle", ComponentOwner::ADD_INACTIVE);
    t.root->addComponent(middle, "m");
    middle->addComponent(deep, "deep");
    t.log->clear();
    t.root->update();
    EXPECT_EQ(*t.log, (Log{"a.onUpdate", "deep.onUpdate", "m.onUpdate", "root.onUpdate"}));

    // The leaf's own flag stays on, yet the root's pass skips it together with its inactive owner.
    middle->deactivate();
    t.log->clear();
    deep->update(); // a direct call still runs the hook; the owner's pass is what skips it
    t.root->update();
    EXPECT_EQ(*t.log, (Log{"deep.onUpdate", "a.onUpdate", "root.onUpdate"}));
}

TEST(ComponentPulse, ToleratesRemovalAndAdditionDuringThePass) {
    Tree t;
    auto first = t.leaf("first");
    auto second = t.leaf("second");
    auto added = t.leaf("added");
    t.root->addComponent(first, "1");
    t.root->addComponent(second, "2");
    // The test still holds a pointer to second after its removal, so its missing update comes from
    // the pass skipping it and not from the object being gone.
    first->onPulse = [&] {
        t.root->removeComponent(second);
        t.root->addComponent(added, "3");
    };
    t.log->clear();
    t.root->update();
    EXPECT_EQ(std::count(t.log->begin(), t.log->end(), "second.onUpdate"), 0)
        << "removed earlier in the pass";
    EXPECT_EQ(std::count(t.log->begin(), t.log->end(), "added.onUpdate"), 0)
        << "added during the pass waits";
    // Without this the callback would remove and add again during the next pass and disturb the
    // order checked below.
    first->onPulse = nullptr;
    t.log->clear();
    t.root->update();
    // The newcomer joins at the end of the child order, and the removed child does not return.
    EXPECT_EQ(*t.log, (Log{"first.onUpdate", "added.onUpdate", "root.onUpdate"}));
}

// The idle OtherLeaf is added before the active one on purpose: the plain lookup returns the first
// match in adding order, and the active lookup has to step over it.
TEST(ComponentLookup, ByClassAliasAndRemovals) {
    Tree t;
    auto a = t.leaf("a");
    auto other = std::make_shared<OtherLeaf>("o", t.log);
    auto idleOther = std::make_shared<OtherLeaf>("io", t.log);
    t.root->addComponent(a, "a");
    t.root->addComponent(idleOther, "io", ComponentOwner::ADD_INACTIVE);
    t.root->addComponent(other, "o");
    EXPECT_EQ(t.root->getComponentByClass<OtherLeaf>(), idleOther);
    EXPECT_EQ(t.root->getActiveComponentByClass<OtherLeaf>(), other);
    EXPECT_EQ(t.root->getComponentsByClass<Leaf>().size(), 3u) << "subclasses count";
    EXPECT_FALSE(t.root->hasComponentByClass<Owner>());
    EXPECT_EQ(t.root->getComponentByAlias("missing"), nullptr);
    EXPECT_FALSE(t.root->removeComponentByAlias("missing"));

    // Removes both matches, the inactive one too, and leaves the plain Leaf because it is not an
    // OtherLeaf.
    t.root->removeComponentsByClass<OtherLeaf>();
    EXPECT_EQ(t.root->getAllComponents(), (std::vector<ComponentPtr>{a}));
    EXPECT_FALSE(other->isAttached());
    t.root->removeAllComponents();
    EXPECT_EQ(t.root->numComponents(), 0u);
    EXPECT_FALSE(a->isAttached());
}

// The listeners sit on b while a sends, so anything heard proves that siblings use one channel.
TEST(ComponentChannel, SharedWithOwnerAndEchoedAfterEverySend) {
    Tree t;
    auto a = t.leaf("a");
    auto b = t.leaf("b");
    t.root->addComponent(a, "a");
    t.root->addComponent(b, "b");
    EXPECT_EQ(a->getEventDispatcher(), t.root->getEventDispatcher());

    std::vector<std::string> heard;
    b->addEventListener("ping", [&](platform::Event& e) { heard.push_back(e.type()); });
    // The echo carries the original event, which is how a catch-all listener learns the real type.
    b->addEventListener(DispachAllEvent::DISPACH_ALL, [&](platform::Event& e) {
        heard.push_back(std::string("echo:") + static_cast<DispachAllEvent&>(e).event->type());
    });
    a->dispatchEvent(platform::Event("ping"));
    // The echo comes after the event's own listeners and is not echoed itself, otherwise a third
    // entry would appear.
    EXPECT_EQ(heard, (std::vector<std::string>{"ping", "echo:ping"}));

    auto loose = t.leaf("loose");
    heard.clear();
    loose->dispatchEvent(platform::Event("ping")); // no channel: nothing is sent
    EXPECT_EQ(loose->addEventListener("ping", [](platform::Event&) {}), 0u);
    EXPECT_TRUE(heard.empty());
}

// The namespace is left out, and an object without an alias leaves nothing after the dash.
TEST(ComponentText, ToStringUsesUnqualifiedClassAndAlias) {
    Tree t;
    auto object = std::make_shared<GameObject>();
    EXPECT_EQ(object->toString(), "[GameObject-]");
    t.root->addComponent(object, "x");
    EXPECT_EQ(object->toString(), "[GameObject-x]");
}

} // namespace
