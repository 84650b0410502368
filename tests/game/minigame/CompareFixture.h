// The comparison and palette games on the running club: a test game built on the palette
// state (and so on the comparison state), result pictures made in code with the children
// the comparison looks for, and a record of when each sound and log line came, on the
// host's virtual clock.
#pragma once

#include "support/MinigameFixture.h"

#include "engine/components/ViewComponent.h"
#include "game/MainGameStates/ColorPallet2.h"
#include "game/contracts/CompareContract.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/time/Time.h"

#include <string>
#include <vector>

namespace minigametest {

// A palette game in the castle whose window is given by the test before it starts.
class PaletteGame : public game::ColorPallet2 {
public:
    using ColorPallet2::changeColor;
    using ColorPallet2::hexToRGB;
    using ColorPallet2::hidePicker;
    using ColorPallet2::loadColorCollectionPage;
    using ColorPallet2::loadColors;
    using ColorPallet2::onDataLoaded;
    using ColorPallet2::setColorEvents;
    using ColorPallet2::showPicker;

    int activations = 0;
    int colorChanges = 0;

protected:
    void onReady() override {
        gameId = "paletteGame";
        setArea(PLACE_CASTLE);
        if (window) {
            view = std::make_shared<engine::ViewComponent>(window, 0, 1);
            addComponent(view, "window");
            view->show();
        }
        ColorPallet2::onReady();
        activate();
    }
    void onActivate() override {
        ColorPallet2::onActivate();
        ++activations;
    }
    void onColorChanged() override { ++colorChanges; }

private:
    std::shared_ptr<engine::ViewComponent> view;
};

// A clip of `frames` frames that stops at each of `stops`.
inline std::shared_ptr<platform::Clip> stoppingClip(const std::string& name, int frames,
                                                    std::vector<int> stops) {
    auto timeline = std::make_shared<platform::Timeline>();
    timeline->totalFrames = frames;
    for (int f : stops)
        timeline->actions.push_back({platform::FrameAction::Kind::Stop, f, ""});
    auto clip = std::make_shared<platform::Clip>(timeline);
    clip->setName(name);
    return clip;
}

inline std::shared_ptr<platform::Sprite> namedSprite(const std::string& name) {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->setName(name);
    return sprite;
}

// The pictures of a game with `items` numbered items. The result's marks: for the list
// layout frame 1 right and frame 2 wrong with an animated `icon`; an animation otherwise.
struct Pictures {
    std::shared_ptr<platform::Sprite> expected, result;

    static Pictures make(int items, bool withCorrect = true, bool listMarks = true) {
        namespace cmp = game::compare;
        Pictures p{namedSprite("expected"), namedSprite("result")};
        for (int n = 1; n <= items; ++n) {
            p.expected->addChild(namedSprite(cmp::itemLabel(n)));
            p.expected->addChild(stoppingClip(cmp::itemMark(n), 2, {1, 2}));
            std::shared_ptr<platform::Clip> mark =
                listMarks ? stoppingClip(cmp::itemMark(n), 2, {1, 2})
                          : stoppingClip(cmp::itemMark(n), 12, {1, 12});
            mark->addChild(stoppingClip(cmp::ITEM_MARK_ICON, 6, {1, 6}));
            p.result->addChild(mark);
        }
        p.expected->addChild(stoppingClip(cmp::CORRECT, 10, {10}));
        if (withCorrect) p.result->addChild(stoppingClip(cmp::CORRECT, 10, {10}));
        for (const auto& picture : {p.expected, p.result}) {
            auto replace = namedSprite(cmp::REPLACE);
            auto dot = std::make_shared<platform::Shape>();
            dot->graphics().beginFill(0xFF66AA, 1);
            dot->graphics().drawCircle(0, 0, 60);
            dot->graphics().endFill();
            replace->addChild(dot);
            picture->addChild(replace);
        }
        return p;
    }
    std::shared_ptr<platform::Clip> resultChild(const std::string& name) const {
        return result->getChildAs<platform::Clip>(name);
    }
};

// A sound played or a log line written, with its time after the reveal began.
struct Moment {
    std::string what; // the sound's name or the log line's text
    int64_t atMs;
};

class CompareFixture : public MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        trace.addObserver([this](const std::string& kind, const platform::Value& members) {
            int64_t at = int64_t(platform::getTimer()) - origin;
            if (kind == "sound" && members.get("action").text() == "play")
                moments.push_back({members.get("name").text(), at});
            else if (kind == "log" && members.get("text").text().rfind("CompareGameState:", 0) == 0)
                moments.push_back({members.get("text").text(), at});
        });
    }

    void startPaletteGame(std::shared_ptr<platform::Clip> window = nullptr) {
        palette = std::make_shared<PaletteGame>();
        palette->window = std::move(window);
        startState(palette);
    }
    // Marks the start of the reveal and forgets what came before.
    void beginReveal() {
        origin = int64_t(platform::getTimer());
        moments.clear();
    }
    void runMs(int64_t ms) {
        int64_t until = int64_t(platform::getTimer()) + ms;
        while (int64_t(platform::getTimer()) < until)
            host.frame();
    }
    // What came, in order, with the times each is expected at: each must come in the frame
    // in which its time falls due (timers run at the first frame at or after their time).
    void expectMoments(const std::vector<Moment>& expected) {
        ASSERT_EQ(moments.size(), expected.size()) << describe();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(moments[i].what, expected[i].what) << i << "\n" << describe();
            EXPECT_GE(moments[i].atMs, expected[i].atMs) << moments[i].what;
            EXPECT_LT(moments[i].atMs, expected[i].atMs + FRAME_MS) << moments[i].what;
        }
    }
    std::string describe() const {
        std::string out;
        for (const Moment& m : moments)
            out += "  " + m.what + " at " + std::to_string(m.atMs) + "\n";
        return out;
    }

    static constexpr int64_t FRAME_MS = 34;
    std::shared_ptr<PaletteGame> palette;
    std::vector<Moment> moments;
    int64_t origin = 0;
};

} // namespace minigametest
