// The strip with the child's stars (the club's currency) and points (the score), shown on
// every screen after login. It is the only writer of stars and points: every award,
// purchase and photo fee goes through addStars/addPoints, which write the new totals into
// PlayerData and count the displayed numbers towards them (stars with a tick per new
// number and the star animation). Saving the totals is left to the callers.
#pragma once

#include "engine/managers/windowmanager2/WindowObject2.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"

#include <cstdint>
#include <memory>

namespace game {

class HUDWindow : public engine::WindowObject2 {
public:
    // A number on display, tweened towards its total.
    struct ShownValue {
        double value = 0;
    };

    // Built from "WindowHUD" with the totals of PlayerData on display (no tick: the HUD is
    // not attached yet).
    HUDWindow();
    ~HUDWindow() override;

    int64_t stars() const { return qtdStars; }
    int64_t points() const { return qtdPoints; }

    // Stars := stars + amount, animated; a positive amount also adds 5 points per star.
    void addStars(int32_t amount, bool updateDisplay = true);
    // Points := points + amount, animated; then the points ladder is checked.
    void addPoints(int32_t amount, bool updateDisplay = true);
    // Writes the total to PlayerData and the HUD; with updateDisplay it is counted up to
    // (animate) or shown at once.
    void setStars(int64_t total, bool animate = true, bool updateDisplay = true);
    void setPoints(int64_t total, bool animate = true, bool updateDisplay = true);
    // The count-ups from the shown value to PlayerData's total over |1 - 1/d| seconds.
    void playStars();
    void playPoints();
    // Whether a count-up is still running.
    bool isCounting() const;
    // Both totals from PlayerData, shown at once, the star animation hidden. Nothing
    // without userData.
    void updateHudValues();
    // To the front of the window canvas, shown, and faded in from transparent over 1 s.
    void fadeIn();
    // The small cloud beside the counters: saves wait for the club's server.
    void setSyncCloud(bool shown);
    bool syncCloudShown() const;
    // The per-state reset: the HUD keeps nothing per state.
    void clean() {}

    // The seconds a count-up of d takes: |1 - 1/d| (0 for d = 0, which changes nothing).
    static double countUpSeconds(double d);
    // The shown value as the HUD writes it: its integer part, thousands grouped by ".".
    static std::string formatShown(double value);

    const ShownValue& shownStars() const { return showStars; }
    const ShownValue& shownPoints() const { return showPoints; }
    const std::shared_ptr<platform::TextField>& getTextStars() const { return textStars; }
    const std::shared_ptr<platform::TextField>& getTextPoints() const { return textPoints; }
    const std::shared_ptr<platform::Clip>& getAnim() const { return anim; }

protected:
    int64_t qtdStars = 0;
    int64_t qtdPoints = 0;
    ShownValue showStars;
    ShownValue showPoints;
    std::shared_ptr<platform::TextField> textStars;
    std::shared_ptr<platform::TextField> textPoints;
    std::shared_ptr<platform::Clip> anim;
    platform::DisplayObjectPtr cloud;

private:
    void updateStarText();
    void updatePointsText();
    void stopCounting();
};

} // namespace game
