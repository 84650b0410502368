// The in-process club of the window tests: see ClubFixture.h.
#include "ClubFixture.h"

namespace windows_test {

// Starts the base club, files the trace's sound and window events into two lists through an
// observer, and runs on to the title. The lists are emptied last, so a test finds in them only
// what happened after set-up.
void ClubFixture::SetUp() {
    clubtest::ClubFixture::SetUp();
    trace.addObserver([this](const std::string& kind, const platform::Value& members) {
        if (kind == "sound") sounds.push_back(members);
        if (kind == "window") windows.push_back(members);
    });
    startToTitle();
    // A failed assertion inside a called helper ends just that helper, so the caller has to look
    // for it.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(manager());
    sounds.clear();
    windows.clear();
}

void ClubFixture::tapOn(const platform::DisplayObjectPtr& object) {
    ASSERT_TRUE(object);
    platform::Rect r = object->getBounds(nullptr);
    platform::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    host.pointerDown(centre);
    host.pointerUp(centre);
    host.frame();
}

int ClubFixture::played(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds)
        if (s["name"].asText() == name && s["action"].asText() == "play") ++n;
    return n;
}

} // namespace windows_test
