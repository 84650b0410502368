// The timeline of a clip: frames entered, children placed by frame range, keyframes
// applied and frame actions run.
#include "platform/display/Clip.h"

#include "platform/Errors.h"

#include <algorithm>

namespace platform {

// Moves a clip through the frames of a shared, read-only timeline. Jumps, single steps, the
// per-frame advance and a change of timeline all go through enterFrame, which records the frame
// number, has placeChildren bring the child list in line with it, then has runActions carry out
// the frame's actions and script. Listeners called on the way may send the clip to another frame
// before the outer call returns, so the number is stored first and compared again between actions.
// Placed objects are held weakly here; the container's child list owns them.
Clip::Clip() = default;

Clip::Clip(std::shared_ptr<const Timeline> timeline) {
    setTimeline(std::move(timeline));
}

void Clip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    // Old objects go first, while placed_ still belongs to the old timeline; one that code moved
    // to another parent stays there. Scripts and the playing state carry over.
    for (auto& w : placed_) {
        if (auto live = w.lock(); live && live->parent() == this) removeChild(live.get());
    }
    timeline_ = std::move(timeline);
    placed_.assign(timeline_ ? timeline_->children.size() : 0, {});
    enterFrame(1);
}

int Clip::totalFrames() const {
    // Never below 1, so the std::clamp calls in the goto methods get a valid range.
    return timeline_ ? std::max(1, timeline_->totalFrames) : 1;
}

std::optional<std::string> Clip::currentFrameLabel() const {
    if (!timeline_) return std::nullopt;
    for (const auto& [label, frame] : timeline_->labels) {
        if (frame == currentFrame_) return label;
    }
    return std::nullopt;
}

std::optional<std::string> Clip::currentLabel() const {
    if (!timeline_) return std::nullopt;
    std::optional<std::string> best;
    int bestFrame = 0;
    // The list need not be sorted: with labels at 9, 1 and 5 and the clip at 7, the search settles
    // on 5. Of two labels on one frame the first listed wins.
    for (const auto& [label, frame] : timeline_->labels) {
        if (frame <= currentFrame_ && frame > bestFrame) {
            best = label;
            bestFrame = frame;
        }
    }
    return best;
}

bool Clip::hasLabel(std::string_view label) const {
    if (!timeline_) return false;
    return std::any_of(timeline_->labels.begin(), timeline_->labels.end(),
                       [&](const auto& l) { return l.first == label; });
}

int Clip::frameOfLabel(std::string_view label) const {
    if (timeline_) {
        for (const auto& [name, frame] : timeline_->labels) {
            if (name == label) return frame;
        }
    }
    std::string who = this->name().empty() ? std::string("(unnamed)") : this->name();
    if (!className().empty()) who += " of class " + className();
    throw ArgumentError("frame label \"" + std::string(label) + "\" not found in clip " + who);
}

void Clip::play() {
    playing_ = true;
}
void Clip::stop() {
    playing_ = false;
}

void Clip::gotoAndPlay(int frame) {
    // Set before the frame is entered, so that a stop action on the target frame has the last
    // word.
    playing_ = true;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_) enterFrame(frame);
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_) enterFrame(frame);
}

void Clip::gotoAndPlay(std::string_view label) {
    gotoAndPlay(frameOfLabel(label));
}
void Clip::gotoAndStop(std::string_view label) {
    gotoAndStop(frameOfLabel(label));
}
void Clip::nextFrame() {
    gotoAndStop(currentFrame_ + 1);
}
void Clip::prevFrame() {
    gotoAndStop(currentFrame_ - 1);
}

// Storing a script does not run it: one set for the frame now shown waits until that frame is next
// entered.
void Clip::addFrameScript(int frame, std::function<void()> script) {
    if (script) {
        scripts_[frame] = std::move(script);
    } else {
        scripts_.erase(frame);
    }
}

void Clip::advanceFrame() {
    // Without the second test a clip of one frame would re-enter frame 1 and repeat its actions on
    // each call.
    if (!playing_ || totalFrames() <= 1) return;
    int next = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    enterFrame(next);
}

void Clip::enterFrame(int frame) {
    currentFrame_ = frame;
    placeChildren(frame);
    runActions(frame);
}

void Clip::placeChildren(int frame) {
    if (!timeline_) return;
    const auto& entries = timeline_->children;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TimelineChild& entry = entries[i];
        bool present = frame >= entry.firstFrame && frame <= entry.lastFrame;
        DisplayObjectPtr live = placed_[i].lock();
        if (live && live->parent() != this) live = nullptr; // taken away by code
        if (!present) {
            if (live) removeChild(live.get());
            placed_[i].reset();
            continue;
        }
        if (!live) {
            if (!entry.create) continue;
            live = entry.create();
            if (!live) continue;
            if (!entry.name.empty()) live->setName(entry.name);
            applyKeyframes(*live, entry, frame);
            // Timeline children keep their order among themselves, beneath the children
            // that code added.
            int index = 0;
            // The last match counts, so index ends just above the highest placed child of a lower
            // entry, or at 0 if there is none. With entry 0 at index 0 and entry 2 at index 1,
            // entry 1 goes in at 1 and pushes entry 2 up.
            for (int c = 0; c < numChildren(); ++c) {
                DisplayObject* child = getChildAt(c).get();
                for (size_t j = 0; j < i; ++j) {
                    if (placed_[j].lock().get() == child) {
                        index = c + 1;
                        break;
                    }
                }
            }
            // Recorded before the add, whose events may re-enter this method; the entry then finds
            // its object instead of creating a second one.
            placed_[i] = live;
            addChildAt(live, index);
        } else {
            applyKeyframes(*live, entry, frame);
        }
    }
}

void Clip::applyKeyframes(DisplayObject& obj, const TimelineChild& entry, int frame) {
    const auto& kfs = entry.keyframes;
    if (kfs.empty()) return;
    size_t a = 0;
    bool found = false;
    for (size_t k = 0; k < kfs.size(); ++k) {
        if (kfs[k].frame <= frame) {
            a = k;
            found = true;
        }
    }
    if (!found) a = 0;
    const Keyframe& ka = kfs[a];
    const Keyframe* kb = a + 1 < kfs.size() ? &kfs[a + 1] : nullptr;
    double t = 0;
    // Keyframes at 1 (x 0, tween) and 11 (x 100) give t = 5/10 at frame 6, so x is 50. Without
    // tween the earlier value holds until the next keyframe.
    if (ka.tween && kb && kb->frame > ka.frame && frame > ka.frame) {
        t = std::min(1.0, double(frame - ka.frame) / double(kb->frame - ka.frame));
    }
    auto value = [&](const std::optional<double>& va, const std::optional<double>& vb) {
        // A property the current keyframe leaves out is not touched, so a value set by code
        // survives.
        if (!va) return va;
        if (t > 0 && vb) return std::optional<double>(*va + (*vb - *va) * t);
        return va;
    };
    if (auto v = value(ka.x, kb ? kb->x : std::nullopt)) obj.setX(*v);
    if (auto v = value(ka.y, kb ? kb->y : std::nullopt)) obj.setY(*v);
    if (auto v = value(ka.scaleX, kb ? kb->scaleX : std::nullopt)) obj.setScaleX(*v);
    if (auto v = value(ka.scaleY, kb ? kb->scaleY : std::nullopt)) obj.setScaleY(*v);
    if (auto v = value(ka.rotation, kb ? kb->rotation : std::nullopt)) obj.setRotation(*v);
    if (auto v = value(ka.alpha, kb ? kb->alpha : std::nullopt)) obj.setAlpha(*v);
}

void Clip::runActions(int frame) {
    // A remove-self action may drop the last reference to this clip.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    if (timeline_) {
        for (const FrameAction& action : timeline_->actions) {
            if (action.frame != frame) continue;
            switch (action.kind) {
            case FrameAction::Kind::Stop:
                playing_ = false;
                break;
            case FrameAction::Kind::Notice: {
                NoticeEvent e(action.notice);
                dispatchEvent(e);
                break;
            }
            case FrameAction::Kind::RemoveSelf:
                if (Container* p = parent()) p->removeChild(this);
                break;
            }
            // A listener sent the clip elsewhere: the rest of this frame is not entered.
            if (currentFrame_ != frame) return;
        }
    }
    auto it = scripts_.find(frame);
    if (it != scripts_.end()) {
        auto script = it->second; // the script may replace itself
        script();
    }
}

// Nothing to record: placeChildren checks each object's parent when the next frame is entered.
void Clip::childRemoved(DisplayObject*) {}

} // namespace platform
