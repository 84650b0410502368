// The places of the map that the tour has not opened yet: each wears a padlock beside its
// name tag, and a tap on one makes the padlock wobble (the map has the mascot say when the
// place opens). Belongs to the scene it locks: the map clears it with every new scene.
#pragma once

#include "platform/display/Clip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

class LockedPlaces {
public:
    static constexpr int WOBBLE_FRAMES = 24; // 0.8 s
    static constexpr double WOBBLE_DEGREES = 16;
    static constexpr double PADLOCK_GAP = 2;         // between the name tag and the padlock
    static constexpr double PADLOCK_HALF_WIDTH = 21; // of the padlock's body
    static constexpr double PADLOCK_RISE = 14;       // how far the padlock stands above the tag

    LockedPlaces() = default;
    LockedPlaces(const LockedPlaces&) = delete;
    LockedPlaces& operator=(const LockedPlaces&) = delete;
    ~LockedPlaces() { clear(); }

    // Hangs a padlock on the scene's place of that name (nothing when it has none); a
    // press on the place then calls onTap. The place leads nowhere while locked.
    void lock(const platform::ClipPtr& scene, const std::string& place,
              std::function<void()> onTap);
    bool isLocked(const std::string& place) const { return locks_.count(place) > 0; }
    // The padlock of the place, or none.
    platform::DisplayObjectPtr padlock(const std::string& place) const;
    // Starts the padlock's wobble again from its beginning.
    void wobble(const std::string& place);
    bool wobbling(const std::string& place) const;
    // One frame of every wobble.
    void update();
    // Stops listening to the places and forgets the padlocks (their scene goes with them).
    void clear();

private:
    struct Lock {
        platform::DisplayObjectPtr padlock;
        platform::DisplayObjectPtr spot;
        platform::ListenerId listener = 0;
        int frame = 0; // 0 when resting
    };
    std::map<std::string, Lock> locks_;
};

} // namespace game
