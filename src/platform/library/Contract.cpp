// Checking a screen's contract against loaded libraries.
#include "platform/library/Contract.h"

#include "platform/display/Clip.h"

#include <sstream>

namespace platform {

namespace {

// Checks what a screen's code expects of the art by building the named classes and looking inside
// them. The libraries are first gathered in one class space, then a contract entry goes through
// finding its library, its definition, making an object, and probing labels and child paths on it.
// A failure is added to a list and the loop goes on, so one run reports many faults. Child paths
// are walked name by name through containers, giving none at the first missing step.
DisplayObjectPtr findPath(DisplayObjectPtr from, const std::string& path) {
    std::stringstream parts(path);
    std::string name;
    while (from && std::getline(parts, name, '.')) {
        auto* c = dynamic_cast<Container*>(from.get());
        from = c ? c->getChildByName(name) : nullptr;
    }
    return from;
}

} // namespace

std::vector<std::string> checkContract(const ScreenContract& contract,
                                       const std::vector<AssetLibraryPtr>& libraries) {
    // Classes placed inside others may come from any of the libraries.
    auto space = std::make_shared<ClassSpace>();
    for (const auto& l : libraries)
        space->addLibrary(l);
    std::vector<std::string> faults;
    for (const ClassContract& cc : contract.classes) {
        std::string where = contract.screen + ": " + cc.library + ": " + cc.className;
        AssetLibraryPtr lib;
        // Matched by library key, not through the class space, so a class of the same name in
        // another library cannot satisfy the contract.
        for (const auto& l : libraries) {
            if (l->key() == cc.library) lib = l;
        }
        if (!lib) {
            faults.push_back(where + ": the library is not there");
            continue;
        }
        auto def = lib->classDef(cc.className);
        if (!def) {
            faults.push_back(where + ": no such class");
            continue;
        }
        // A sound is not placed on a display list, so its entry ends here: labels and children are
        // not looked at.
        if (cc.sound) {
            if (def->kind != ClassDef::Kind::Sound) faults.push_back(where + ": not a sound");
            continue;
        }
        DisplayObjectPtr object;
        // An object that cannot be made becomes one more fault, and the remaining classes are
        // still checked.
        try {
            AssetLibrary::Resolver resolver = [&](const std::string& n) {
                return space->create(n);
            };
            object = lib->create(cc.className, resolver);
        } catch (const std::exception& e) {
            faults.push_back(where + ": cannot be made: " + e.what());
            continue;
        }
        auto clip = std::dynamic_pointer_cast<Clip>(object);
        for (const std::string& label : cc.labels) {
            if (!clip || !clip->hasLabel(label))
                faults.push_back(where + ": no frame label " + label);
        }
        for (const std::string& entry : cc.children) {
            std::string path = entry;
            auto colon = entry.find(':');
            // "open:win.bar" splits at the first colon into label "open" and path "win.bar".
            if (colon != std::string::npos) {
                std::string label = entry.substr(0, colon);
                path = entry.substr(colon + 1);
                if (!clip || !clip->hasLabel(label)) {
                    faults.push_back(where + ": no frame label " + label + " (for child " + path +
                                     ")");
                    continue;
                }
                try {
                    clip->gotoAndStop(label);
                } catch (const std::exception& e) {
                    faults.push_back(where + ": frame " + label +
                                     " cannot be entered: " + e.what());
                    continue;
                }
            } else if (clip) {
                // One object serves all entries, and an earlier one may have left the clip on a
                // labelled frame; this returns it to the first.
                clip->gotoAndStop(1);
            }
            if (!findPath(object, path)) faults.push_back(where + ": no child " + entry);
        }
    }
    return faults;
}

} // namespace platform
