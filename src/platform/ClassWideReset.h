// Class-wide state that one run leaves behind (hooks that tests replace, a run's flags, a
// notifier and its listeners) registers how to put itself back, beside its own definition:
//
//     const platform::ClassWideReset resetsTutorial("TutorialManager", &TutorialManager::reset);
//
// at namespace scope in the file that defines the state, so the registration is linked in
// whenever the state is. The runtime's end runs every reset; nothing keeps a list by hand.
// The resets run in an order nobody chose, so each puts back its own state only. Services
// that the runtime installs itself (core, sounds, clock hooks, folders) it removes itself.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ClassWideReset {
public:
    using Reset = void (*)();

    // Registers the reset under a name (for the log and the tests). At static initialisation
    // only: never from a run.
    ClassWideReset(const char* name, Reset reset);
    ClassWideReset(const ClassWideReset&) = delete;
    ClassWideReset& operator=(const ClassWideReset&) = delete;

    // Runs every registered reset; what one raises is not caught (a reset does not fail).
    static void resetAll();
    // The names registered, in the order of registration.
    static std::vector<std::string> names();
};

} // namespace platform
