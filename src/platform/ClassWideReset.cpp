// The registry of class-wide resets: see ClassWideReset.h.
#include "platform/ClassWideReset.h"

#include <utility>

namespace platform {

namespace {

struct Entry {
    const char* name;
    ClassWideReset::Reset reset;
};

// Made on first use: registrations run at static initialisation, in any file's order.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

ClassWideReset::ClassWideReset(const char* name, Reset reset) {
    registry().push_back({name, reset});
}

void ClassWideReset::resetAll() {
    for (const Entry& e : registry())
        e.reset();
}

std::vector<std::string> ClassWideReset::names() {
    std::vector<std::string> out;
    for (const Entry& e : registry())
        out.emplace_back(e.name);
    return out;
}

} // namespace platform
