// The tween list and its clock. Tweens are never erased while update() walks the list:
// kills inside callbacks only mark them, and the list is swept when the walk ends, so a
// callback may start or kill tweens without invalidating anything.
#include "platform/tween/Tweener.h"

#include <algorithm>

namespace platform {

struct Tweener::Tween {
    struct Channel {
        TweenProp prop;
        double from = 0;
        bool gone = false; // taken away by an overwrite or a kill of the property
    };

    TweenId id = 0;
    TweenTarget target{nullptr};
    std::vector<Channel> channels;
    double beginMs = 0; // start plus delay
    double durationMs = 0;
    Ease ease = DEFAULT_EASE;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool began = false;
    bool paused = false;
    bool dead = false;
    bool waitsForClock = false; // made before the first update: times are relative to it
    double pausedAt = 0;

    double endMs() const { return beginMs + durationMs; }
    bool hasChannels() const {
        return std::any_of(channels.begin(), channels.end(),
                           [](const Channel& c) { return !c.gone; });
    }
};

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

Tweener& Tweener::shared() {
    static Tweener tweener;
    return tweener;
}

bool Tweener::live(const Tween& t) const {
    return !t.dead && !(t.target.held && t.target.life.expired());
}

TweenId Tweener::to(TweenTarget target, std::vector<TweenProp> props, double durationSeconds,
                    Ease ease, TweenOptions options) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->target = std::move(target);
    for (TweenProp& p : props)
        t->channels.push_back({std::move(p)});
    double delayMs = std::max(0.0, options.delay) * 1000;
    t->waitsForClock = !options.startMs && !sawUpdate_;
    t->beginMs = (options.startMs ? *options.startMs : now_) + delayMs;
    t->durationMs = std::max(0.0, durationSeconds) * 1000;
    t->ease = ease;
    t->onUpdate = std::move(options.onUpdate);
    t->onComplete = std::move(options.onComplete);

    overwrite(*t);
    TweenId id = t->id;
    // Nothing to wait for: the end values hold as soon as the call returns.
    if (t->durationMs == 0 && t->beginMs <= now_) {
        if (live(*t)) advance(*t);
        return id;
    }
    tweens_.push_back(std::move(t));
    return id;
}

// Spans are half-open; an instant tween counts as a sliver at its moment so that it still
// overwrites a tween running across that moment.
void Tweener::overwrite(const Tween& incoming) {
    constexpr double SLIVER = 1e-3;
    double inBegin = incoming.beginMs;
    double inEnd = std::max(incoming.endMs(), inBegin + SLIVER);
    for (auto& other : tweens_) {
        if (other->dead || other->target.key != incoming.target.key) continue;
        double otherEnd = std::max(other->endMs(), other->beginMs + SLIVER);
        if (!(other->beginMs < inEnd && inBegin < otherEnd)) continue;
        for (auto& oc : other->channels) {
            if (oc.gone || oc.prop.name.empty()) continue;
            for (const auto& ic : incoming.channels)
                if (ic.prop.name == oc.prop.name) oc.gone = true;
        }
        if (!other->hasChannels()) other->dead = true;
    }
    sweep();
}

void Tweener::advance(Tween& t) {
    if (now_ < t.beginMs) return;
    if (!t.began) {
        t.began = true;
        for (auto& c : t.channels)
            if (!c.gone && c.prop.get) c.from = c.prop.get();
    }
    double progress = t.durationMs > 0 ? (now_ - t.beginMs) / t.durationMs : 1;
    bool done = progress >= 1;
    double eased = done ? 1 : easeValue(t.ease, progress);
    // Channels are only ever marked gone, never erased, so a setter that starts or kills
    // tweens cannot shift this walk.
    for (size_t i = 0; i < t.channels.size(); ++i) {
        auto& c = t.channels[i];
        if (c.gone || !c.prop.set) continue;
        c.prop.set(done ? c.prop.to : c.from + (c.prop.to - c.from) * eased);
        if (t.dead) return;
    }
    if (t.onUpdate) t.onUpdate();
    if (done && !t.dead) {
        t.dead = true;
        if (auto complete = std::move(t.onComplete)) complete();
    }
}

void Tweener::update(uint32_t nowMs) {
    if (updating_) return;
    if (!sawUpdate_) {
        sawUpdate_ = true;
        for (auto& t : tweens_)
            if (t->waitsForClock) {
                t->beginMs += nowMs;
                t->pausedAt += nowMs;
            }
    }
    now_ = nowMs;

    // A callback that throws ends this walk; the host reports it and the next tick goes on.
    struct Walk {
        Tweener& tweener;
        explicit Walk(Tweener& t) : tweener(t) { tweener.updating_ = true; }
        ~Walk() {
            tweener.updating_ = false;
            tweener.sweep();
        }
    } walk(*this);

    // Tweens added by callbacks go to the end and wait for the next update.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.dead || t.paused) continue;
        if (t.target.held && t.target.life.expired()) {
            t.dead = true; // the target is gone: end silently
            continue;
        }
        advance(t);
    }
}

void Tweener::sweep() {
    if (updating_) return;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

void Tweener::kill(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) t->dead = true;
    sweep();
}

void Tweener::killTweensOf(const void* target) {
    for (auto& t : tweens_)
        if (t->target.key == target) t->dead = true;
    sweep();
}

void Tweener::killTweensOf(const void* target, const std::string& property) {
    for (auto& t : tweens_) {
        if (t->target.key != target) continue;
        for (auto& c : t->channels)
            if (c.prop.name == property) c.gone = true;
        if (!t->hasChannels()) t->dead = true;
    }
    sweep();
}

void Tweener::killAll() {
    for (auto& t : tweens_)
        t->dead = true;
    sweep();
}

void Tweener::pauseTweensOf(const void* target) {
    for (auto& t : tweens_)
        if (t->target.key == target && !t->paused) {
            t->paused = true;
            t->pausedAt = now_;
        }
}

void Tweener::resumeTweensOf(const void* target) {
    for (auto& t : tweens_)
        if (t->target.key == target && t->paused) {
            t->paused = false;
            t->beginMs += now_ - t->pausedAt;
        }
}

bool Tweener::isTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->target.key == target && live(*t); });
}

bool Tweener::isActive(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->id == id && live(*t); });
}

size_t Tweener::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) { return live(*t); }));
}

} // namespace platform
