// Library table, loading and completion, data files, and objects made by class name.
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"

#include "engine/managers/assetmanager/AssetManagerEvent.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/display/DisplayObject.h"
#include "platform/fs/FileSystem.h"
#include "platform/net/HttpClient.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

// The observer is static and outlives each manager, so it is tied to the class-wide reset, whose
// callback clears it.
const platform::ClassWideReset
    resetsFailureObserver("SecondGenerationAssetManager failure observer",
                          [] { SecondGenerationAssetManager::setFailureObserver(nullptr); });

namespace {
std::filesystem::path& folderSetting() {
    static std::filesystem::path folder = ".";
    return folder;
}

// Keeps the name and factory pairs beside programClasses(), because a manager in shared mode fills
// a registry of its own from them. Being a function-local static, the list is made on first use,
// so static initialisers in other source files can already register classes.
std::vector<std::pair<std::string, platform::ClassSpace::Factory>>& programFactories() {
    static std::vector<std::pair<std::string, platform::ClassSpace::Factory>> list;
    return list;
}

SecondGenerationAssetManager::FailureObserver& failureObserver() {
    static SecondGenerationAssetManager::FailureObserver observer;
    return observer;
}

const char* const ERROR_TAG = "[AssetManager] ";
} // namespace

const platform::ClassSpacePtr& SecondGenerationAssetManager::programClasses() {
    static platform::ClassSpacePtr space = std::make_shared<platform::ClassSpace>();
    return space;
}

void SecondGenerationAssetManager::registerProgramClass(const std::string& name,
                                                        platform::ClassSpace::Factory factory) {
    // Only names that the registry accepts enter the list. The factory is passed on by name here
    // and moved only afterwards, so the move cannot empty it too early.
    if (programClasses()->registerClass(name, factory))
        programFactories().emplace_back(name, std::move(factory));
}

void SecondGenerationAssetManager::setApplicationFolder(const std::filesystem::path& folder) {
    folderSetting() = folder;
}
const std::filesystem::path& SecondGenerationAssetManager::applicationFolder() {
    return folderSetting();
}

SecondGenerationAssetManager::SecondGenerationAssetManager(int loadLocal, AssetFactory factory)
    : mode(loadLocal), factory_(std::move(factory)) {
    if (mode == MODE_SECURITY_WEB_ONLY) {
        // One registry for the program and every library: the program's classes first.
        sharedSpace = std::make_shared<platform::ClassSpace>();
        // The list is read once, at construction: a program class registered later does not reach
        // this manager's shared space.
        for (const auto& [name, make] : programFactories())
            sharedSpace->registerClass(name, make);
    }
}

void SecondGenerationAssetManager::trace(const std::string& text) const {
    if (!hideTraces) traceLine(ERROR_TAG + text);
}

std::filesystem::path SecondGenerationAssetManager::resolve(const std::string& key,
                                                            bool isLibrary) const {
    std::string relative = key;
    // The test looks at the last extension only: "ui" becomes "ui.json", "ui.json" stays as it is,
    // and "ui.v2" becomes "ui.v2.json".
    if (isLibrary && std::filesystem::path(key).extension() != ".json") relative += ".json";
    // Keys come from the program, but a key that leads outside the application folder is
    // refused all the same (SecurityError).
    return platform::FileSystem::resolveInside(applicationFolder(), relative);
}

// Keys are compared exactly as they were added, so "ui" and "ui.json" are two entries. The result
// points into libraries_ and should not be held across a call that adds to the table.
const SecondGenerationAssetManager::LibraryRecord*
SecondGenerationAssetManager::library(const std::string& path) const {
    for (const auto& record : libraries_)
        if (record.url == path) return &record;
    return nullptr;
}

void SecondGenerationAssetManager::addLibraryName(const std::string& path) {
    // A key already in the table is ignored, and with built-in classes there is no table to fill.
    if (mode == MODE_BUILT_IN || library(path)) return;
    libraries_.push_back(LibraryRecord{path, nullptr, false, nullptr});
}

// Starts each library that has no loader yet and answers whether some library is still not loaded.
// A second call during loading therefore starts nothing twice but still answers true.
bool SecondGenerationAssetManager::loadLibraries() {
    if (mode == MODE_BUILT_IN) return false;
    bool loading = false;
    // The callbacks hold the manager weakly: a load under way does not keep it alive, and a result
    // that arrives after its end is dropped. This needs a manager owned by a shared_ptr, since
    // otherwise the weak pointer is empty.
    std::weak_ptr<Component> weak = weak_from_this();
    for (auto& record : libraries_) {
        if (record.isLoaded) continue;
        loading = true;
        if (record.loader) continue; // still under way
        std::string url = record.url;
        std::filesystem::path file;
        std::string refusal;
        try {
            file = resolve(url, true);
        } catch (const platform::SecurityError& e) {
            // The refusal is kept as text so that the loop can go on to the other libraries.
            refusal = e.what();
        }
        platform::LibraryLoader::Callbacks callbacks;
        callbacks.onComplete = [weak, url](platform::AssetLibraryPtr loaded) {
            if (auto self = std::static_pointer_cast<SecondGenerationAssetManager>(weak.lock()))
                self->onLibraryComplete(url, loaded);
        };
        std::string shown = refusal.empty() ? file.string() : url;
        callbacks.onError = [weak, shown](const std::string& message) {
            if (auto self = std::static_pointer_cast<SecondGenerationAssetManager>(weak.lock()))
                self->onLoadError(shown, message, false);
        };
        // A refused library gets a loader too, though it is never started. With loader set, a
        // later loadLibraries() passes over the record instead of reporting the refusal again.
        record.loader = platform::LibraryLoader::create(refusal.empty() ? file.string() : url,
                                                        callbacks, sliceBytes);
        if (refusal.empty()) {
            record.loader->start();
        } else {
            // The refusal is reported like a failed load: on a later tick, from the handler.
            platform::setTimeout(0, [weak, url, refusal] {
                if (auto self = std::static_pointer_cast<SecondGenerationAssetManager>(weak.lock()))
                    self->onLoadError(url, refusal, true);
            });
        }
    }
    // This can only raise busy. It is lowered in the completion methods, once both libBusy and
    // fileBusy are down.
    busy = busy || loading;
    libBusy = loading;
    return loading;
}

std::vector<std::string> SecondGenerationAssetManager::libraryPaths() const {
    std::vector<std::string> out;
    for (const auto& record : libraries_)
        out.push_back(record.url);
    return out;
}

std::vector<std::string> SecondGenerationAssetManager::filePaths() const {
    std::vector<std::string> out;
    for (const auto& load : fileLoads)
        out.push_back(load.path);
    return out;
}

void SecondGenerationAssetManager::onLibraryComplete(const std::string& path,
                                                     const platform::AssetLibraryPtr& loaded) {
    auto it = std::find_if(libraries_.begin(), libraries_.end(),
                           [&](const auto& r) { return r.url == path; });
    // A result for a key that is not in the table is ignored.
    if (it == libraries_.end()) return;
    it->isLoaded = true;
    if (mode == MODE_SECURITY_WEB_ONLY) {
        // In this mode all libraries add their classes to one space, whereas in the other each
        // gets its own space built on the program's classes.
        it->space = sharedSpace;
    } else {
        it->space = std::make_shared<platform::ClassSpace>(programClasses());
    }
    it->space->addLibrary(loaded);
    trace("Biblioteca carregada: " + path);

    // The events wait for the whole table, so a library added while others load holds them back
    // until it is loaded as well.
    bool allDone =
        std::all_of(libraries_.begin(), libraries_.end(), [](const auto& r) { return r.isLoaded; });
    if (!allDone) return;
    libBusy = false;
    std::vector<std::string> paths = libraryPaths();
    loadedPaths.insert(loadedPaths.end(), paths.begin(), paths.end());
    // Libraries and files finish independently, and whichever group ends last sends
    // LOADING_COMPLETE, ahead of its own group event. The flags are settled before the first
    // event, so a listener that starts another load finds them up to date.
    busy = libBusy || fileBusy;
    if (!busy) dispatchEvent(AssetManagerEvent(AssetManagerEvent::LOADING_COMPLETE, loadedPaths));
    dispatchEvent(AssetManagerEvent(AssetManagerEvent::LOADING_COMPLETE_LIBRARY, paths));
}

void SecondGenerationAssetManager::setFailureObserver(FailureObserver observer) {
    failureObserver() = std::move(observer);
}

// This never returns normally. It writes the trace line, tells the observer and then throws, so
// the observer hears of the failure even if the exception is caught further up.
void SecondGenerationAssetManager::onLoadError(const std::string& file, const std::string& message,
                                               bool security) {
    std::string kind = security ? "onSecurityError: " : "onLoadError: ";
    // Written whatever the trace switch says.
    traceLine(ERROR_TAG + kind + message);
    if (const FailureObserver& observer = failureObserver()) observer(file, message);
    // The loader reports a text only; it has no error number of its own to append.
    if (security) throw platform::SecurityError(ERROR_TAG + kind + message);
    throw platform::IOError(ERROR_TAG + kind + message);
}

void SecondGenerationAssetManager::addFileName(const std::string& path) {
    // filesToLoad doubles as the list of files still outstanding. A name added now would have no
    // load of its own to take it off again, and the completion would wait for it.
    if (fileBusy) {
        trace("addFileName: arquivos em carregamento, '" + path + "' ignorado.");
        return;
    }
    filesToLoad.push_back(path);
}

bool SecondGenerationAssetManager::loadAll() {
    // Both calls are made before the results are joined; writing them directly around || would
    // skip the files whenever libraries are loading.
    bool libs = loadLibraries();
    bool files = loadFiles();
    return libs || files;
}

bool SecondGenerationAssetManager::loadFiles() {
    // A round under way is not started again, but the caller still learns that files are loading.
    if (fileBusy) return true;
    if (filesToLoad.empty()) {
        fileBusy = false;
        return false;
    }
    busy = true;
    fileBusy = true;
    std::weak_ptr<Component> weak = weak_from_this();
    for (const std::string& path : filesToLoad) {
        auto fail = [weak, path](std::string message, bool security) {
            // Raised from a timer so that the error leaves through the host's guard, never
            // through the HTTP client's poll.
            platform::setTimeout(0, [weak, path, message, security] {
                if (auto self = std::static_pointer_cast<SecondGenerationAssetManager>(weak.lock()))
                    self->onLoadError(path, message, security);
            });
        };
        // The completion finds its entry by index, not by path: the same path may have been loaded
        // before, and an index stays right while entries are appended.
        size_t index = fileLoads.size();
        fileLoads.push_back(FileLoad{path, std::nullopt});
        std::filesystem::path file;
        try {
            file = resolve(path, false);
        } catch (const platform::SecurityError& e) {
            // A refused path is reported from the timer like other failures, and the loop goes on
            // with the remaining files.
            fail(e.what(), true);
            continue;
        }
        auto complete = [weak, index](std::string text) {
            if (auto self = std::static_pointer_cast<SecondGenerationAssetManager>(weak.lock()))
                self->onFileComplete(index, std::move(text));
        };
        if (auto* http = platform::HttpClient::shared()) {
            platform::HttpCallbacks callbacks;
            callbacks.onComplete = [complete](const platform::HttpResponse& response) {
                complete(response.text());
            };
            callbacks.onFailure = [fail](const std::string& message) { fail(message, false); };
            http->loadFile(file.string(), callbacks);
        } else {
            // The direct read, used when there is no shared HTTP client, must wait for the timer:
            // onFileComplete() erases from filesToLoad, which this loop is still walking.
            platform::setTimeout(0, [complete, fail, file] {
                // Binary mode keeps the bytes as they are, without any change of line ends.
                std::ifstream in(file, std::ios::binary);
                if (!in) return fail("cannot read file " + file.string(), false);
                std::ostringstream text;
                // An empty file yields an empty string, which still counts as loaded, unlike an
                // unset text.
                text << in.rdbuf();
                complete(text.str());
            });
        }
    }
    return true;
}

void SecondGenerationAssetManager::onFileComplete(size_t index, std::string text) {
    if (index >= fileLoads.size()) return;
    // The reference is used only until the path is off the queue. Listeners of the events below
    // may start new loads, which can grow fileLoads and move its entries.
    FileLoad& load = fileLoads[index];
    load.text = std::move(text);
    auto queued = std::find(filesToLoad.begin(), filesToLoad.end(), load.path);
    // Takes off one entry only, so a path queued twice needs both of its loads to complete before
    // the round ends.
    if (queued != filesToLoad.end()) filesToLoad.erase(queued);
    if (!filesToLoad.empty()) return;
    fileBusy = false;
    std::vector<std::string> paths = filePaths();
    loadedPaths.insert(loadedPaths.end(), paths.begin(), paths.end());
    busy = libBusy || fileBusy;
    if (!busy) dispatchEvent(AssetManagerEvent(AssetManagerEvent::LOADING_COMPLETE, loadedPaths));
    dispatchEvent(AssetManagerEvent(AssetManagerEvent::LOADING_COMPLETE_FILES, paths));
}

// There are three outcomes: the text once a load of the path has completed, no value when a load
// was started but has no text, and an exception when none was started. A path that is merely
// queued by addFileName() falls under the last case.
std::optional<std::string> SecondGenerationAssetManager::getFileContent(const std::string& path) {
    bool started = false;
    for (const auto& load : fileLoads) {
        if (load.path != path) continue;
        started = true;
        // An entry without text does not end the search, since another load of the same path may
        // already have one.
        if (load.text) return load.text;
    }
    if (!started)
        throw platform::IllegalOperationError("[AssetManager.getFileContent] O arquivo '" + path +
                                              "' não foi encontrado.");
    return std::nullopt;
}

BaseAssetManager::Asset
SecondGenerationAssetManager::getAssetByClassName(const std::string& className,
                                                  const std::string& libraryPath) {
    Asset asset;
    // With built-in classes the program's registry is the only source, and libraryPath is not
    // looked at.
    if (mode == MODE_BUILT_IN) {
        asset = programClasses()->create(className);
        if (!asset)
            throw platform::IllegalOperationError("[AssetManager.getAssetByClassName] A classe '" +
                                                  className +
                                                  "' não foi encontrada em nenhuma biblioteca.");
    } else {
        const LibraryRecord* chosen = nullptr;
        if (libraryPath.empty()) {
            // The loop has no break, so the last match wins: if the table holds a and then b, and
            // both define the class, b makes the object. Libraries that are not loaded have no
            // space yet and are passed over.
            for (const auto& record : libraries_)
                if (record.space && record.space->hasClass(className)) chosen = &record;
            if (!chosen)
                throw platform::IllegalOperationError(
                    "[AssetManager.getAssetByClassName] A classe '" + className +
                    "' não foi encontrada em nenhuma biblioteca.");
        } else {
            // The path must be the key given to addLibraryName(), not the resolved file name.
            chosen = library(libraryPath);
            if (!chosen) {
                printLibraries();
                throw platform::IllegalOperationError(
                    "[AssetManager.getAssetByClassName] A biblioteca '" + libraryPath +
                    "' não foi encontrada.");
            }
        }
        // The search above yields only loaded libraries, so this mainly stops a library named by
        // the caller that is still waiting or loading.
        if (!(chosen->loader && chosen->isLoaded && chosen->space)) {
            printLibraries();
            throw platform::IllegalOperationError(
                "[AssetManager.getAssetByClassName] A biblioteca " + libraryPath +
                " não está carregada.");
        }
        std::string failure;
        try {
            asset = chosen->space->create(className);
            if (!asset) failure = "ArgumentError: a classe '" + className + "' não está definida";
        } catch (const std::exception& e) {
            // An exception from the object's own construction is turned into the same error as an
            // undefined class, with its text in the brackets.
            failure = e.what();
        }
        if (!asset)
            throw platform::IllegalOperationError(
                "[AssetManager.getAssetByClassName] Não foi possível criar objeto da  classe '" +
                className + "' encontrada na biblioteca '" + chosen->url + "'. (" + failure + ")");
    }
    // The asset cannot be null here, as each branch throws if it made none.
    asset->setName(className);
    return asset;
}

void SecondGenerationAssetManager::printLibraries() {
    // Uses traceLine() and not trace(), so the table is written before the errors above even when
    // hideTraces is set.
    traceLine(std::string(ERROR_TAG) + "Bibliotecas atuais:");
    for (const auto& record : libraries_) {
        platform::debugLog(std::string(33, ' ') + "url=" + record.url +
                           ", isLoaded=" + (record.isLoaded ? "true" : "false") +
                           ", loader=" + (record.loader ? record.loader->toString() : "null"));
    }
}

// Adds up the libraries only; data files are not counted. Loaders at 300 of 400 and 100 of 600
// bytes give 400 of 1000, which reads as "40%". A library without a loader adds nothing, so the
// total grows when its load starts.
std::shared_ptr<AssetManagerProgress> SecondGenerationAssetManager::progress() const {
    // The sums are kept in 64 bits and narrowed at the end, because AssetManagerProgress holds
    // 32-bit figures; a sum of 2^32 bytes or more would keep only its low 32 bits.
    uint64_t total = 0, loaded = 0;
    for (const auto& record : libraries_) {
        if (!record.loader) continue;
        total += record.loader->bytesTotal();
        loaded += record.loader->bytesLoaded();
    }
    return std::make_shared<AssetManagerProgress>(static_cast<uint32_t>(total),
                                                  static_cast<uint32_t>(loaded));
}

} // namespace engine
