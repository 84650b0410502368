// Event delivery: phases through the display tree, stop rules, priorities, weak
// registrations and removal of the very listener that was added.
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Records the order in which listeners hear an event and compares it with the expected list. This
// three-level tree serves the display tests: its listeners append a tag and a phase to the shared
// log, and dispatching at the leaf sends the event down from root and, if it bubbles, back up. The
// channel tests use a bare EventDispatcher instead and look at priority, duplicates, lifetime and
// changes made during delivery.
struct Tree {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> mid = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();
    std::vector<std::string> log;
    Tree() {
        root->setName("root");
        mid->setName("mid");
        leaf->setName("leaf");
        root->addChild(mid);
        mid->addChild(leaf);
    }
    // The listener holds a pointer to this Tree, so the Tree must outlive the dispatches. Whether
    // it was a capture listener is known when it is added; target and bubble are told apart by the
    // phase of the event. The entry is logged before extra runs, so a listener that stops the
    // event still appears in the log.
    void listen(const std::shared_ptr<Sprite>& s, bool capture, const std::string& tag,
                std::function<void(Event&)> extra = nullptr) {
        s->addEventListener(
            "ping",
            [this, tag, extra, capture](Event& e) {
                log.push_back(tag + (capture                                  ? ":capture"
                                     : e.eventPhase() == EventPhase::AtTarget ? ":target"
                                                                              : ":bubble"));
                // An empty std::function tests false, so the default nullptr is skipped.
                if (extra) extra(e);
            },
            capture);
    }
};

} // namespace

TEST(DisplayEvents, PhasesRunCaptureTargetBubbleInOrder) {
    Tree t;
    for (auto* s : {&t.root, &t.mid, &t.leaf}) {
        t.listen(*s, true, (*s)->name());
        t.listen(*s, false, (*s)->name());
    }
    Event bubbling("ping", true);
    t.leaf->dispatchEvent(bubbling);
    // leaf has a capture listener too, but "leaf:capture" is missing: at the target only the plain
    // one runs. The event that does not bubble still passes the capture phase on its way down.
    EXPECT_EQ(t.log, (std::vector<std::string>{"root:capture", "mid:capture", "leaf:target",
                                               "mid:bubble", "root:bubble"}));
    t.log.clear();
    Event flat("ping", false);
    t.leaf->dispatchEvent(flat);
    EXPECT_EQ(t.log, (std::vector<std::string>{"root:capture", "mid:capture", "leaf:target"}));
}

TEST(DisplayEvents, StopRules) {
    struct Case {
        const char* name;
        bool immediate;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // stopPropagation lets the rest of mid's listeners run but no further object.
        {"stop", false, {"leaf:target", "mid:bubble", "mid:bubble2"}},
        // stopImmediatePropagation ends delivery at once.
        {"immediate", true, {"leaf:target", "mid:bubble"}},
    };
    for (const Case& c : cases) {
        // A new tree per case, since listeners and log entries would otherwise carry over.
        Tree t;
        t.listen(t.leaf, false, "leaf");
        t.listen(t.mid, false, "mid", [&](Event& e) {
            c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        });
        // Added after the stopping listener on the same object, so its entry is what tells the two
        // kinds of stop apart.
        t.mid->addEventListener("ping", [&](Event&) { t.log.push_back("mid:bubble2"); });
        t.listen(t.root, false, "root");
        Event e("ping", true);
        t.leaf->dispatchEvent(e);
        EXPECT_EQ(t.log, c.expected) << c.name;
    }
}

TEST(DisplayEvents, StopInCapturePhaseKeepsTargetFromHearing) {
    Tree t;
    // root is the first stop on the way down, so ending there leaves out the target as well as the
    // bubble phase.
    t.listen(t.root, true, "root", [](Event& e) { e.stopPropagation(); });
    t.listen(t.leaf, false, "leaf");
    Event e("ping", true);
    t.leaf->dispatchEvent(e);
    EXPECT_EQ(t.log, (std::vector<std::string>{"root:capture"}));
}

TEST(EventChannel, PriorityThenRegistrationOrder) {
    EventDispatcher d;
    std::vector<int> order;
    // The last argument is the priority. Higher goes first and equals keep the order of adding: 2
    // and 4 at 5, then 1 and 3 at 0, then 5 at -1.
    d.addEventListener(
        "x", [&](Event&) { order.push_back(1); }, false, 0);
    d.addEventListener(
        "x", [&](Event&) { order.push_back(2); }, false, 5);
    d.addEventListener(
        "x", [&](Event&) { order.push_back(3); }, false, 0);
    d.addEventListener(
        "x", [&](Event&) { order.push_back(4); }, false, 5);
    d.addEventListener(
        "x", [&](Event&) { order.push_back(5); }, false, -1);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3, 5}));
}

namespace {
// onOther adds 100 so that the sum shows which of the two ran: 100 means onOther once and onPing
// not at all.
struct Receiver {
    int heard = 0;
    void onPing(Event&) { heard++; }
    void onOther(Event&) { heard += 100; }
};
} // namespace

TEST(EventChannel, MemberListenersAreRemovedTheWayTheyWereAdded) {
    EventDispatcher d;
    auto r = std::make_shared<Receiver>();
    auto other = std::make_shared<Receiver>();
    d.addEventListener("x", r, &Receiver::onPing);
    d.addEventListener("x", r, &Receiver::onPing); // the same pair again: kept once
    d.addEventListener("x", r, &Receiver::onOther);
    d.addEventListener("x", other, &Receiver::onPing);
    // Four calls leave three registrations, because object and member function together identify a
    // listener. The same function on another object counts separately.
    EXPECT_EQ(d.listenerCount("x"), 3u);
    EXPECT_TRUE(d.removeEventListener("x", r.get(), &Receiver::onPing));
    EXPECT_FALSE(d.removeEventListener("x", r.get(), &Receiver::onPing));
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(r->heard, 100);
    EXPECT_EQ(other->heard, 1);
}

TEST(EventChannel, WeakRegistrationDoesNotKeepTheObjectAlive) {
    EventDispatcher d;
    auto strong = std::make_shared<Receiver>();
    auto weak = std::make_shared<Receiver>();
    std::weak_ptr<Receiver> watch = weak;
    d.addEventListener("x", strong, &Receiver::onPing);
    d.addEventListener("x", weak, &Receiver::onPing, false, 0, true);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(weak->heard, 1);
    // This was the last owner, so watch expires at once if the dispatcher holds none itself. The
    // dead registration also drops out of the count, while the strong one goes on hearing.
    weak.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(d.listenerCount("x"), 1u);
    d.dispatchEvent(e);
    EXPECT_EQ(strong->heard, 2);
}

TEST(EventChannel, ListenersChangedDuringDelivery) {
    EventDispatcher d;
    std::vector<std::string> log;
    // Captured by reference, because the id is known only after the first listener has been added.
    // It must be set before the dispatch.
    ListenerId second = 0;
    d.addEventListener("x", [&](Event&) {
        log.push_back("first");
        d.removeEventListener(second); // removed before its turn: not called
        // A listener added during delivery waits for the next dispatch. The second round adds one
        // more, which is not heard in that round either, so "added" appears once.
        d.addEventListener("x", [&](Event&) { log.push_back("added"); });
    });
    second = d.addEventListener("x", [&](Event&) { log.push_back("second"); });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventChannel, ListenerMayRemoveItself) {
    EventDispatcher d;
    int calls = 0;
    ListenerId self = 0;
    // self is captured by reference since the id exists only once the call returns. The listener
    // is removed while it is still running, so the dispatcher has to cope with that.
    self = d.addEventListener("x", [&](Event&) {
        calls++;
        d.removeEventListener(self);
    });
    Event e("x");
    d.dispatchEvent(e);
    d.dispatchEvent(e);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.hasEventListener("x"));
}
