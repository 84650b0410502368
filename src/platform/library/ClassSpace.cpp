// Class lookup in program classes and libraries, first definition winning.
#include "platform/library/ClassSpace.h"

namespace platform {

bool ClassSpace::registerClass(const std::string& name, Factory factory) {
    return entries_.emplace(name, Entry{std::move(factory), nullptr}).second;
}

void ClassSpace::addLibrary(AssetLibraryPtr library) {
    for (const std::string& name : library->classNames())
        entries_.emplace(name, Entry{nullptr, library});
    libraries_.push_back(std::move(library));
}

const ClassSpace::Entry* ClassSpace::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

bool ClassSpace::hasClass(const std::string& name) const {
    return find(name) || (fallback_ && fallback_->hasClass(name));
}

AssetLibraryPtr ClassSpace::libraryOf(const std::string& name) const {
    if (const Entry* e = find(name)) return e->library;
    return fallback_ ? fallback_->libraryOf(name) : nullptr;
}

DisplayObjectPtr ClassSpace::create(const std::string& name) const {
    const Entry* e = find(name);
    if (!e) return fallback_ ? fallback_->create(name) : nullptr;
    if (e->factory) {
        DisplayObjectPtr o = e->factory();
        if (o && o->className().empty()) o->setClassName(name);
        return o;
    }
    // Nested classes resolve through this space; the space outlives the objects' making
    // only as long as someone holds it, so keep it alive in the resolver.
    std::shared_ptr<const ClassSpace> self = weak_from_this().lock();
    AssetLibrary::Resolver resolver = [self, this](const std::string& n) { return create(n); };
    return e->library->create(name, resolver);
}

} // namespace platform
