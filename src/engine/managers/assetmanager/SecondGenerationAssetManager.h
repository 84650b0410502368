// The asset manager: a table of libraries by path key loaded once for the whole run, the
// data files loaded as text, the completion events, and objects made by class name.
// Library keys such as "assets/character" are the files <application folder>/<key>.json.
//
// Modes: 0 (same folder) gives each library a class space of its own that falls back to
// the program's classes; 2 (web only) loads every library into one shared space in which
// the program's classes were registered first (first definition wins); 4 (built-in) has
// no libraries at all. Mode 1 (document mode) is served as mode 0: our libraries have no
// root object with operations of its own, and a class space answers the same question.
#pragma once

#include "engine/managers/assetmanager/AssetManagerProgress.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "platform/library/ClassSpace.h"
#include "platform/library/LibraryLoader.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SecondGenerationAssetManager : public BaseAssetManager {
public:
    static constexpr int MODE_SAME_FOLDER = 0;
    static constexpr int MODE_DOCUMENT = 1;
    static constexpr int MODE_SECURITY_WEB_ONLY = 2;
    static constexpr int MODE_BUILT_IN = 4;

    // Kept and never called (the manager makes objects from its class spaces).
    using AssetFactory = std::function<Asset(const std::string& className)>;

    struct LibraryRecord {
        std::string url;
        platform::LibraryLoaderPtr loader; // none until loading starts
        bool isLoaded = false;
        platform::ClassSpacePtr space; // the space its classes are found in, once loaded
    };

    explicit SecondGenerationAssetManager(int loadLocal = MODE_SAME_FOLDER,
                                          AssetFactory factory = nullptr);

    // The program's own display classes, class-wide. Register them before making the
    // manager: in mode 2 they enter the shared space first and so win over libraries.
    static void registerProgramClass(const std::string& name,
                                     platform::ClassSpace::Factory factory);
    static const platform::ClassSpacePtr& programClasses();
    // Where library keys and data-file paths are found (default: the working folder).
    // Told of every library or file that could not be loaded (the file, the reader's
    // message) before the failure is raised; the program shows it to the person at the
    // screen, since a state waiting for that library would otherwise wait for ever.
    // Empty by default; the program sets it for its run and clears it at the end.
    using FailureObserver =
        std::function<void(const std::string& file, const std::string& problem)>;
    static void setFailureObserver(FailureObserver observer);

    static void setApplicationFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& applicationFolder();

    void addLibraryName(const std::string& path) override;
    bool loadLibraries() override;
    Asset getAssetByClassName(const std::string& className,
                              const std::string& libraryPath = "") override;
    void printLibraries() override;
    void addFileName(const std::string& path) override;
    bool loadAll() override;
    std::optional<std::string> getFileContent(const std::string& path) override;
    std::shared_ptr<AssetManagerProgress> progress() const override;
    // A library's loader reads this much of its text a frame (LibraryLoader::SLICE until set).
    void setSliceBytes(uint64_t bytes) override { sliceBytes = bytes; }
    uint64_t slice() const { return sliceBytes; }

    int securityMode() const { return mode; }
    bool isLibBusy() const { return libBusy; }
    bool isFileBusy() const { return fileBusy; }
    const std::vector<std::string>& allLoaded() const { return loadedPaths; }
    const LibraryRecord* library(const std::string& path) const;
    const AssetFactory& assetFactory() const { return factory_; }

    // Data files through the shared HTTP client when there is one, else read directly and
    // handed over on a later tick.
    bool hideTraces = true;

private:
    struct FileLoad {
        std::string path;
        std::optional<std::string> text;
    };

    void trace(const std::string& text) const;
    std::filesystem::path resolve(const std::string& key, bool isLibrary) const;
    bool loadFiles();
    void onLibraryComplete(const std::string& path, const platform::AssetLibraryPtr& library);
    void onFileComplete(size_t index, std::string text);
    [[noreturn]] void onLoadError(const std::string& file, const std::string& message,
                                  bool security);
    std::vector<std::string> libraryPaths() const;
    std::vector<std::string> filePaths() const;

    int mode;
    AssetFactory factory_;
    std::vector<LibraryRecord> libraries_; // in the order they were added
    platform::ClassSpacePtr sharedSpace;   // mode 2
    std::vector<std::string> filesToLoad;
    std::vector<FileLoad> fileLoads;
    bool libBusy = false;
    bool fileBusy = false;
    uint64_t sliceBytes = platform::LibraryLoader::SLICE;
    std::vector<std::string> loadedPaths;
};

} // namespace engine
