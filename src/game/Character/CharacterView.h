// The dressed child: a body in one of three poses from the character library, with
// skin, hair, eyes, nose, mouth, clothes and makeup filled into the pose clip's slots and
// tinted, shown as one pre-rendered outlined bitmap ("bitChar") over the vector shadow.
// The records come from PlayerData and are shared with it (never copied on attach).
#pragma once

#include "engine/components/ViewComponent.h"
#include "game/contracts/CharacterContract.h"

#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Sprite.h"
#include "platform/dyn/Value.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SchedulerComponent;
}
namespace platform {
class LayerStack;
}

namespace game {

class CharacterView : public engine::ViewComponent {
public:
    static constexpr const char* POSE_1 = character::POSE_1;
    static constexpr const char* POSE_2 = character::POSE_2;
    static constexpr const char* POSE_3 = character::POSE_3;
    static constexpr const char* LIBRARY = character::LIBRARY;
    static const std::vector<std::string> ALL_POSES;

    // The character is drawn inside `parent` (when given), in a holder mirrored horizontally
    // that sits at the parent's origin; the pose clip is at (x, y) inside the holder, so x
    // counts in the mirrored space. With a parent the view's own content stays empty.
    // Needs the core's asset manager with the character library loaded. Nothing is dressed
    // until the view is attached: a pose set before only chooses the clip, so that a view
    // given its pose first is dressed (and outlined) once.
    explicit CharacterView(int x = 0, int y = 0,
                           std::shared_ptr<platform::Container> parent = nullptr);
    ~CharacterView() override;

    // Settings, fixed per instance.
    bool FORCE_AVATAR = true;      // default body parts where the avatar record lacks them
    bool FORCE_CLOTH = true;       // default shirt and pants where the clothing record lacks them
    double POSE_FADE_TIME = 0;     // seconds, each half of a faded pose change
    uint32_t POSE_INTERVAL = 6000; // ms between automatic pose changes ...
    uint32_t POSE_INTERVAL_RANDOM = 2000; // ... plus up to this much at random

    // Display. The current pose clip: callers scale, mirror, move, photograph and re-parent
    // the character through it (hides ViewComponent's, which answers the content's child).
    platform::DisplayObjectPtr getFirstContent() const { return currSkin; }
    const std::shared_ptr<platform::Clip>& getCurrSkin() const { return currSkin; }
    // Moves the mirror holder, with the first pose clip in it, into the container.
    void setParent(const std::shared_ptr<platform::Container>& parent);
    // false stops the outline rendering after changes (the last bitmap is taken away and the
    // vector parts shown again, so later changes stay visible); true, when it was false,
    // renders the outline now.
    void lineFilter(bool on);
    bool getLineFilter() const { return _lineFilter; }

    // Poses.
    const std::string& getPose() const { return currPose; }
    void setPose(const std::string& pose, bool fade = false);
    void setRandomPose();      // any of the three, possibly the current one, no fade
    void changeToRandomPose(); // one of the other two, with fade
    void setActivePose();      // a new pose every POSE_INTERVAL + random POSE_INTERVAL_RANDOM ms

    // Records. getAvatar/getItens/getHair are one-level copies: the rows are shared.
    platform::Value getAvatar() const;
    platform::Value getItens() const;
    platform::Value getHair() const;
    platform::Value getMakeup() const { return makeup; }
    // Replace the records without redrawing: they take effect at the next full dressing.
    void setAvatar(platform::Value avatarRecord) { avatar = std::move(avatarRecord); }
    void setItens(platform::Value clothingRecord) { item = std::move(clothingRecord); }
    void setMakeup(platform::Value makeupRecord) { makeup = std::move(makeupRecord); }
    // Removes "acc" from the clothing record (when there is one) and dresses again.
    void removeAcc();
    // The skin colour now shown (none before the first dressing).
    const platform::Value& getColorSkin() const { return skinColor; }
    // The last strand colour given, or none.
    const platform::Value& getStrand() const { return strandColor; }
    const platform::Value& getHairColor() const { return hairColor; }
    const platform::Value& getMouthColor() const { return mouthColor; }
    bool isPantsVisible() const { return _isPantsVisible; }
    // How many outline bitmaps this view has rendered, and how many whole dressings it has
    // made (for tests and measurements).
    uint64_t outlineRenderCount() const { return renderCount_; }
    uint64_t dressingCount() const { return dressingCount_; }

    // Parts: each changes its part, then renders the outline when it is on. Colours are
    // colour texts ("0xff8800" or decimal digits) or numbers; none counts as black unless
    // said otherwise.
    void setSkin(const platform::Value& color);
    void setHair(const std::string& alias,
                 const platform::Value& color = {}); // none: the record's hair colour
    void setEyes(const std::string& alias, const platform::Value& color);
    void setNose(const std::string& alias);
    void setMouth(const std::string& alias);
    void setShirt(const std::string& alias, const platform::Value& color);
    void setPants(const std::string& alias, const platform::Value& color);
    void setShoes(const std::string& alias, const platform::Value& color);
    void setAcc(const platform::Value& alias = {},
                const platform::Value& color = {}); // none: empties the slot

    // Makeup.
    void setBase(const platform::Value& color = {});      // blush; none draws none
    void setEyeShadow(const platform::Value& color = {}); // none: the skin colour, not remembered
    void setEyeShadowGlitter(bool on);
    void setLipstick(const platform::Value& color = {}); // none: the natural mouth colour
    void setStrand(const platform::Value& color = {});   // none: the hair colour
    void setLiner(bool applied, const platform::Value& eyeAlias = {});
    void setEyelashSize(int size = 1);
    void setEyebrow(const platform::Value& alias, const platform::Value& color); // alias ignored

    // The natural mouth colour of a skin colour (red +6, green -29, blue +4, clamped).
    static std::string mouthColorOf(const platform::Value& skin);

    // Public as in the rest of the club, which reads them.
    std::string currPose = POSE_2;
    std::shared_ptr<platform::Clip> currSkin;    // the current pose clip
    std::shared_ptr<platform::Container> holder; // the mirrored container of the first pose clip

protected:
    void onAttach() override;
    void onDetach() override;

    // Fills the records (from PlayerData here), run on attach before the full dressing.
    virtual void setData();
    // Dresses everything and renders the outline once.
    void setCharacter();
    // Renders the outline bitmap of the current pose clip.
    void setLineFilter();
    // Replaces the current pose clip by a new one in the same place and dresses it (once
    // attached).
    void changePose(const std::string& pose);

    std::shared_ptr<engine::SchedulerComponent> scheduler;
    platform::Value avatar;
    platform::Value item;
    platform::Value makeup;
    platform::DisplayObjectPtr currFrontHair, currBackHair;
    platform::DisplayObjectPtr currLeftEye, currRightEye; // olhoDireito, olhoEsquerdo
    platform::DisplayObjectPtr currMouth;
    platform::Value skinColor, hairColor, mouthColor;
    platform::Value lipstickColor, eyeshadowColor, strandColor;
    bool _lineFilter = true;
    bool _isPantsVisible = true;

private:
    struct Nest;
    CharacterView(std::shared_ptr<platform::Clip> firstPose, int x, int y,
                  std::shared_ptr<platform::Container> parent);
    // Renders the outline when it is on and no enclosing part operation is running.
    void changed();
    // The pose clip's children a part operation changed, by name, for the next outline:
    // only they are drawn again. An operation that names none redraws everything.
    void touch(std::initializer_list<const char*> children);
    void touchAll() { touchedAll_ = true; }
    // Every vector part shown again (pants as the shirt allows) and the outline bitmap gone.
    void showVectorParts();
    platform::DisplayObjectPtr create(const std::string& className,
                                      const std::string& library = "") const;
    std::shared_ptr<platform::Container> slot(const std::string& path) const;
    void fill(const std::string& slotPath, const platform::DisplayObjectPtr& clip);

    uint64_t fadeTween_ = 0;
    int depth_ = 0;
    uint64_t renderCount_ = 0;
    uint64_t dressingCount_ = 0;
    // Set at the first attach, once the records are there: from then on a pose is dressed.
    bool attached_ = false;
    // The outline's layers as last rendered, of `outlineClip_`; the children changed since.
    std::unique_ptr<platform::LayerStack> outline_;
    const platform::Clip* outlineClip_ = nullptr;
    std::vector<std::string> touched_;
    bool touchedAll_ = false;
};

using CharacterViewPtr = std::shared_ptr<CharacterView>;

} // namespace game
