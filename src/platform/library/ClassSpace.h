// Where class names are looked up. A space holds the program's own display classes
// (registered by name with a factory) and loaded libraries. In a shared space the first
// definition of a name wins: program classes are registered before any library, and a
// library loaded later never replaces a name that is already known. A space may fall back
// to another one (a library's own space that also sees the program's classes).
#pragma once

#include "platform/library/AssetLibrary.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ClassSpace : public std::enable_shared_from_this<ClassSpace> {
public:
    using Factory = std::function<DisplayObjectPtr()>;

    explicit ClassSpace(std::shared_ptr<const ClassSpace> fallback = nullptr)
        : fallback_(std::move(fallback)) {}

    // A class of the program itself. An existing name is kept (first definition wins).
    bool registerClass(const std::string& name, Factory factory);
    // The library's classes become known, except names already defined.
    void addLibrary(AssetLibraryPtr library);

    bool hasClass(const std::string& name) const;
    // A new object of the class, or none when neither this space nor its fallback knows it.
    // Classes placed inside it are looked up in this space too.
    DisplayObjectPtr create(const std::string& name) const;
    // The library that defines a name in this space (none for program classes).
    AssetLibraryPtr libraryOf(const std::string& name) const;
    const std::vector<AssetLibraryPtr>& libraries() const { return libraries_; }

private:
    struct Entry {
        Factory factory;         // a program class
        AssetLibraryPtr library; // or a library class
    };
    const Entry* find(const std::string& name) const;

    std::shared_ptr<const ClassSpace> fallback_;
    std::map<std::string, Entry> entries_;
    std::vector<AssetLibraryPtr> libraries_;
};

using ClassSpacePtr = std::shared_ptr<ClassSpace>;

} // namespace platform
