// Tweens of numeric properties driven by the host's clock. A tween moves one or more
// properties of a target from the values they hold when it begins to given end values
// over a duration, along an easing curve, after an optional delay.
//
// Time is only what update(nowMs) is told: the host calls update on Tweener::shared() at
// every tick with its clock (real or virtual). Nothing here reads a clock of its own, so a
// run with a virtual clock is repeatable.
//
// Overwriting: a new tween of a named property of a target takes that property away from
// the other tweens of the same target whose time spans overlap its own (a tween left with
// no property ends without its completion callback). Other properties keep running, and
// a tween that starts after another one has ended (a delayed follow-up) does not cancel it.
#pragma once

#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// 0 is no tween.
using TweenId = uint64_t;

// One numeric property: how to read and write it and where it goes. `get` is read once,
// when the tween begins (after its delay). The name identifies the property on its target
// for overwriting; an empty name never overwrites nor is overwritten.
// Accessors should capture the target by plain pointer (or weakly): capturing it by
// shared_ptr would keep it alive and defeat the weak hold below.
struct TweenProp {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
    double to = 0;
};

// A property that is a plain double (the caller keeps it alive while it is tweened).
inline TweenProp fieldProp(std::string name, double& field, double to) {
    return {std::move(name), [&field] { return field; }, [&field](double v) { field = v; }, to};
}

struct TweenOptions {
    double delay = 0; // seconds before the tween begins
    // Called after every update that moved the values, including the last one.
    std::function<void()> onUpdate;
    // Called once, after the final values were set. Not called when killed or overwritten.
    std::function<void()> onComplete;
    // When the tween's clock starts; by default the time of the last update.
    std::optional<uint32_t> startMs;
};

// What a tween is about. Made from a shared_ptr the target is held weakly: once it is
// destroyed its tweens end silently at the next update. Made from a plain pointer the
// target is only a key, and the caller kills its tweens before destroying it.
// Kill, pause and query by the same pointer that made the target (same type, so the same
// address when there are several bases).
struct TweenTarget {
    const void* key = nullptr;
    std::weak_ptr<const void> life;
    bool held = false;

    TweenTarget(const void* k) : key(k) {}
    template <class T>
    TweenTarget(const std::shared_ptr<T>& p) : key(p.get()), life(p), held(true) {}
};

class Tweener {
public:
    Tweener();
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // The program's tweener; the host advances it at every tick.
    static Tweener& shared();

    // Starts a tween and returns its id. With no duration and no delay the end values,
    // onUpdate and onComplete are applied before this returns. A tween made before the
    // first update starts its clock at that update (unless startMs says otherwise).
    TweenId to(TweenTarget target, std::vector<TweenProp> props, double durationSeconds,
               Ease ease = DEFAULT_EASE, TweenOptions options = {});

    // Advances every tween to nowMs. Callbacks run inside; they may start, kill, pause
    // and resume tweens freely. Tweens started by a callback first move at the next
    // update. A call from inside a callback does nothing.
    void update(uint32_t nowMs);

    // Ends tweens without their completion callbacks (values stay where they are).
    void kill(TweenId id);
    void killTweensOf(const void* target);
    // Only the named property is taken away from the target's tweens.
    void killTweensOf(const void* target, const std::string& property);
    void killAll();

    // Paused tweens keep their place in time: on resume they go on from where they were.
    void pauseTweensOf(const void* target);
    void resumeTweensOf(const void* target);

    // Whether the target has a running, delayed or paused tween.
    bool isTweening(const void* target) const;
    bool isActive(TweenId id) const;
    size_t activeCount() const;
    // The time of the last update.
    uint32_t now() const { return static_cast<uint32_t>(now_); }

private:
    struct Tween;
    bool live(const Tween& t) const;
    void overwrite(const Tween& incoming);
    void advance(Tween& t);
    void sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId nextId_ = 1;
    double now_ = 0;
    bool sawUpdate_ = false;
    bool updating_ = false;
};

} // namespace platform
