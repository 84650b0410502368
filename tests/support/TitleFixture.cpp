// The club at its title screen: see TitleFixture.h.
#include "support/TitleFixture.h"

namespace clubtest {

// Brings the club to its title screen while a trace observer copies sound and window events into
// two lists, which played and the tests read after a tap.
void TitleFixture::SetUp() {
    ClubFixture::SetUp();
    trace.addObserver([this](const std::string& kind, const platform::Value& members) {
        if (kind == "sound") sounds.push_back(members);
        if (kind == "window") windows.push_back(members);
    });
    startToTitle();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(manager());
    // Events from the way to the title are dropped, so a test counts only what it causes itself.
    sounds.clear();
    windows.clear();
}

void TitleFixture::tapOn(const platform::DisplayObjectPtr& object) {
    ASSERT_TRUE(object);
    platform::Rect r = object->getBounds(nullptr);
    platform::Point centre{r.x + r.width / 2, r.y + r.height / 2};
    host.pointerDown(centre);
    host.pointerUp(centre);
    host.frame();
}

int TitleFixture::played(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds)
        if (s["name"].asText() == name && s["action"].asText() == "play") ++n;
    return n;
}

} // namespace clubtest
