// The agreement between code and art: the classes, instance names and frame labels that
// a screen's code asks of the libraries. Each screen declares its contract in one place;
// a test loads every library and checks every contract, so missing art fails the tests
// and not a child's game.
#pragma once

#include "platform/library/ClassSpace.h"

#include <string>
#include <vector>

namespace platform {

struct ClassContract {
    std::string library; // the path key of the library that must define the class
    std::string className;
    // Children by dotted instance-name paths ("win.bar"), looked up on the first frame;
    // "label:path" looks them up on the frame of that label.
    std::vector<std::string> children;
    std::vector<std::string> labels; // frame labels the class must have
    bool sound = false;              // the class must be a sound or music
};

struct ScreenContract {
    std::string screen; // who asks, for the messages
    std::vector<ClassContract> classes;
};

// Every fault of the contract against the loaded libraries, each naming the screen, the
// library, the class and the child or label, such as
// "loading: assets/loadingLibrary: PreLoading: no child win.bar". Empty when all is there.
std::vector<std::string> checkContract(const ScreenContract& contract,
                                       const std::vector<AssetLibraryPtr>& libraries);

} // namespace platform
