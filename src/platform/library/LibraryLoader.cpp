// Reading a library at once on the frame loop, then parsing it a few classes a tick.
#include "platform/library/LibraryLoader.h"

#include "platform/Errors.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {

// Created by the first step(), so a null `file_` means that the file has not been opened yet.
struct LibraryLoader::File {
    std::ifstream in;
};

std::shared_ptr<LibraryLoader> LibraryLoader::create(std::string path, Callbacks callbacks,
                                                     uint64_t slice) {
    return std::shared_ptr<LibraryLoader>(
        new LibraryLoader(std::move(path), std::move(callbacks), std::max<uint64_t>(1, slice)));
}

void LibraryLoader::start() {
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    auto self = shared_from_this();
    // The timer's copy of `self` keeps the loader alive between ticks, even when the caller lets
    // go of it.
    setTimeout(0, [self] { self->step(); });
}

// State and error are set before the callback runs, so that onError can already query them.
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
    while (file_->in) {
        file_->in.read(buffer, sizeof buffer);
        std::streamsize got = file_->in.gcount();
        if (got <= 0) break;
        content_.append(buffer, static_cast<size_t>(got));
    }
    file_.reset();
    if (content_.size() > total_) total_ = content_.size(); // the file grew while it was read
    // Its cut and first classes in this tick (all of a small library), the rest a slice a
    // tick. The read and the cut take their share of this tick's slice: a byte of them
    // costs about an eighth of a byte parsed.
    uint64_t size = content_.size();
    parse_ = std::make_shared<LibraryParse>(path_, std::move(content_));
    content_ = std::string();
    uint64_t cut = size / CUT_SHARE;
    if (cut >= slice_) {
        auto self = shared_from_this();
        setTimeout(0, [self] { self->parseStep(); });
        return;
    }
    parseStep(slice_ - cut);
}

void LibraryLoader::parseStep(uint64_t bytes) {
    if (state_ != State::Loading || !parse_) return;
    try {
        bool done = parse_->step(bytes ? bytes : slice_);
        loaded_ = done ? total_ : std::min<uint64_t>(parse_->position(), total_);
        if (callbacks_.onProgress) callbacks_.onProgress(loaded_, total_);
        if (!done) {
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
