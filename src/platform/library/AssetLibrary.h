// A loaded asset library: its class definitions, its pictures and the paths of its
// sounds. Creating an object of a class gives a new, independent display object every
// time; classes that place instances of other classes find them through a resolver, so
// that a class may use classes of any loaded library.
#pragma once

#include "platform/library/LibraryParser.h"
#include "platform/render/BitmapData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class AssetLibrary : public std::enable_shared_from_this<AssetLibrary> {
public:
    // Makes an object of a class by name, or none when no library defines it.
    using Resolver = std::function<DisplayObjectPtr(const std::string& className)>;

    // `folder` is where the library's pictures and sounds lie.
    AssetLibrary(ParsedLibrary parsed, std::string folder);

    // Reads, parses and checks a library file: its pictures are decoded and its sound
    // files must exist. Throws ArgumentError or IOError naming the file.
    static std::shared_ptr<AssetLibrary> loadFile(const std::string& path);
    static std::shared_ptr<AssetLibrary> fromText(const std::string& fileLabel,
                                                  std::string_view text, std::string folder);
    // A library already parsed (LibraryParse): its pictures are decoded as fromText does.
    static std::shared_ptr<AssetLibrary> fromParsed(const std::string& fileLabel,
                                                    ParsedLibrary parsed, std::string folder);

    const std::string& key() const { return parsed_.key; }
    const std::vector<std::string>& classNames() const { return parsed_.order; }
    bool hasClass(const std::string& name) const { return parsed_.classes.count(name) > 0; }
    std::shared_ptr<const ClassDef> classDef(const std::string& name) const;
    // The file of a sound or music class, or "" when the class is not a sound.
    std::string soundPath(const std::string& name) const;

    // A new object of the class, or none when this library lacks it. References to other
    // classes go through `resolver` (this library alone when none); a reference that
    // nothing resolves throws ArgumentError naming the class and the child.
    DisplayObjectPtr create(const std::string& name, const Resolver& resolver = nullptr) const;

private:
    DisplayObjectPtr build(const ClassDef& def, const Resolver& resolver) const;
    DisplayObjectPtr buildChild(const ChildDef& c, const std::string& owner,
                                const Resolver& resolver) const;
    void loadPictures();
    // The class's figures into g, shared with every other object of the class.
    void drawInto(Graphics& g, const ClassDef& def) const;

    ParsedLibrary parsed_;
    std::string folder_;
    std::map<std::string, BitmapDataPtr> pictures_;                         // by class name
    mutable std::map<const ClassDef*, std::shared_ptr<Graphics>> graphics_; // made on first use
};

using AssetLibraryPtr = std::shared_ptr<AssetLibrary>;

} // namespace platform
