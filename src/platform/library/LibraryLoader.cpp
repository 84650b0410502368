// Reading a library in slices on the frame loop, then parsing it a few classes a tick.
#include "platform/library/LibraryLoader.h"

#include "platform/Errors.h"
#include "platform/time/Time.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {

struct LibraryLoader::File {
    std::ifstream in;
};

std::shared_ptr<LibraryLoader> LibraryLoader::create(std::string path, Callbacks callbacks) {
    return std::shared_ptr<LibraryLoader>(new LibraryLoader(std::move(path), std::move(callbacks)));
}

void LibraryLoader::start() {
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    auto self = shared_from_this();
    setTimeout(0, [self] { self->step(); });
}

void LibraryLoader::fail(const std::string& message) {
    state_ = State::Failed;
    error_ = message;
    file_.reset();
    content_.clear();
    if (callbacks_.onError) callbacks_.onError(message);
}

void LibraryLoader::step() {
    if (state_ != State::Loading) return;
    if (!file_) {
        std::error_code ec;
        auto size = std::filesystem::file_size(path_, ec);
        if (ec) return fail("cannot read asset library " + path_ + ": " + ec.message());
        file_ = std::make_shared<File>();
        file_->in.open(path_, std::ios::binary);
        if (!file_->in)
            return fail("cannot read asset library " + path_ + ": " + std::strerror(errno));
        total_ = size;
        content_.reserve(size);
    }
    char buffer[16384];
    uint64_t slice = 0;
    while (slice < SLICE && file_->in) {
        file_->in.read(buffer, sizeof buffer);
        std::streamsize got = file_->in.gcount();
        if (got <= 0) break;
        content_.append(buffer, static_cast<size_t>(got));
        slice += static_cast<uint64_t>(got);
    }
    loaded_ = content_.size();
    if (loaded_ > total_) total_ = loaded_; // the file grew while it was read
    if (callbacks_.onProgress) callbacks_.onProgress(loaded_, total_);
    if (file_->in && !file_->in.eof()) {
        auto self = shared_from_this();
        setTimeout(0, [self] { self->step(); });
        return;
    }
    file_.reset();
    // Its cut and first classes in this tick (all of a small library), the rest a slice a tick.
    parse_ = std::make_shared<LibraryParse>(path_, std::move(content_));
    content_ = std::string();
    parseStep();
}

void LibraryLoader::parseStep() {
    if (state_ != State::Loading || !parse_) return;
    try {
        if (!parse_->step(PARSE_SLICE)) {
            auto self = shared_from_this();
            setTimeout(0, [self] { self->parseStep(); });
            return;
        }
        std::string folder = std::filesystem::path(path_).parent_path().string();
        library_ = AssetLibrary::fromParsed(path_, parse_->take(), folder);
    } catch (const std::exception& e) {
        parse_.reset();
        return fail(e.what());
    }
    parse_.reset();
    state_ = State::Loaded;
    if (callbacks_.onComplete) callbacks_.onComplete(library_);
}

} // namespace platform
