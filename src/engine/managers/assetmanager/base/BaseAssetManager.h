// The operations of an asset manager: the table of libraries to load, data files, the
// busy flag and objects made by class name. The library operations raise their
// " não implantado" message here; the file operations write a debug line and answer none.
#pragma once

#include "engine/components/Component.h"
#include "platform/Errors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
}

namespace engine {

class AssetManagerProgress;

class BaseAssetManager : public Component {
public:
    using Asset = std::shared_ptr<platform::DisplayObject>;

    virtual void addLibraryName(const std::string& path) {
        (void)path;
        throw platform::Error("addLibrary não implantado");
    }
    // Starts what is not yet loaded; answers whether anything is loading.
    virtual bool loadLibraries() { throw platform::Error("loadLibraries não implantado"); }
    // A new object of the class, named after it; from the given library, or from the last
    // library that defines it when libraryPath is empty.
    virtual Asset getAssetByClassName(const std::string& className,
                                      const std::string& libraryPath = "") {
        (void)className;
        (void)libraryPath;
        throw platform::Error("getAssetByClassName não implantado");
    }
    virtual Asset getAssetById(const std::string& id, const std::string& libraryPath) {
        (void)id;
        (void)libraryPath;
        throw platform::Error("getAssetById não implantado");
    }
    virtual void printLibraries() { throw platform::Error("printLibraries não implantado"); }

    virtual void addFileName(const std::string& path);
    // Libraries and files; answers whether anything is loading.
    virtual bool loadAll();
    // The text received for the path; none while it has not arrived.
    virtual std::optional<std::string> getFileContent(const std::string& path);
    // Every text received; none in the base class.
    virtual std::optional<std::vector<std::string>> getAllFilesContent();

    // Bytes of a library's text read per frame by the loads started from now on; the
    // base class reads none itself and keeps nothing.
    virtual void setSliceBytes(uint64_t bytes) { (void)bytes; }

    bool isBusy() const { return busy; }
    // Bytes of the libraries; none in the base class.
    virtual std::shared_ptr<AssetManagerProgress> progress() const { return nullptr; }

protected:
    bool busy = false;
};

} // namespace engine
