// The character view's dressing, outline rendering and pose changes: see CharacterView.h.
#include "game/Character/CharacterView.h"

#include "engine/components/ComponentOwner.h"
#include "engine/components/SchedulerComponent.h"
#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/util/vars/UtilUint.h"
#include "game/Manager/PlayerData.h"
#include "game/PirulandaUtil/Assets.h"

#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Filters.h"
#include "platform/render/LayerStack.h"
#include "platform/tween/DisplayTween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

using platform::Container;
using platform::DisplayObjectPtr;
using platform::Value;
namespace cc = character;

// setRandomPose indexes this list directly, while changeToRandomPose draws from a copy because it
// erases each pose it has tried.
const std::vector<std::string> CharacterView::ALL_POSES = {cc::POSE_1, cc::POSE_2, cc::POSE_3};

namespace {

// The dark line round the character: a hard black glow of 1.3 units.
platform::GlowFilter outlineGlow() {
    // Both ways of rendering in setLineFilter, layer by layer or the clip as a whole, take their
    // filter from here, so the line looks the same on either.
    return platform::GlowFilter(0x000000, 1, 1.3, 1.3, 40, 3, false, false);
}

// Throws instead of returning null, so callers can use the clip unchecked. changePose calls it
// before it touches the display tree, so a failure there leaves the old clip standing.
std::shared_ptr<platform::Clip> newPoseClip(const std::string& pose) {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets)
        throw platform::IllegalOperationError(
            "CharacterView: nenhum gerenciador de recursos instalado");
    // The cast gives null both for a null asset and for one of another type, so the single test
    // below covers both.
    auto clip =
        std::dynamic_pointer_cast<platform::Clip>(assets->getAssetByClassName(pose, cc::LIBRARY));
    if (!clip)
        throw platform::IllegalOperationError("CharacterView: a pose '" + pose +
                                              "' não é um clipe");
    return clip;
}

// A child reached by a dotted path of instance names, or none.
DisplayObjectPtr findPath(const DisplayObjectPtr& root, const std::string& path) {
    // Takes one name per turn: for "a.b" the first turn looks up "a" and moves start to 2, the
    // second finds no further dot, looks up "b" and ends. A null root, a missing child or a step
    // through something that is not a container gives null, so callers can pass eyes or hair not
    // yet created.
    DisplayObjectPtr at = root;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string name =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        auto* container = dynamic_cast<Container*>(at.get());
        at = container ? container->getChildByName(name) : nullptr;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}

// A layer the clip does not have is passed over silently, so one list of paths can serve clips
// that differ in their layers.
void tintLayer(const DisplayObjectPtr& root, const std::string& path, const Value& color) {
    if (DisplayObjectPtr layer = findPath(root, path)) Assets::colorAsset(*layer, color);
}

// Accepts the null that slot() gives for a pose clip without that slot.
void empty(const std::shared_ptr<Container>& slot) {
    if (slot) slot->removeChildren();
}

// Only a missing value counts as unset here; 0 is a real colour, black. isApplied is stricter.
bool isSet(const Value& v) {
    return !v.isNone();
}

// Makeup fields count only when present and not 0 (the games save 0 for "nothing").
bool isApplied(const Value& v) {
    // The number 0, an empty text and a text that reads as 0 all count as nothing, so a makeup row
    // holding plain black is skipped when setCharacter reads the record.
    if (v.isNone()) return false;
    if (v.isText()) return !v.text().empty() && v.asInt() != 0;
    return v.asNumber() != 0;
}

} // namespace

// Nested part operations render once, at the end of the outermost one.
struct CharacterView::Nest {
    // A counter, not a flag, because operations nest several deep: setCharacter, setHair and the
    // setStrand inside it make it 2 when setStrand ends, and its changed() draws nothing. The
    // destructor also counts down when a part throws. Each operation closes its Nest block before
    // its own changed(), otherwise the outermost one would not render either.
    explicit Nest(CharacterView& v) : view(v) { ++view.depth_; }
    ~Nest() { --view.depth_; }
    CharacterView& view;
};

// Delegates so that one clip is created and handed both to the base class and to currSkin.
CharacterView::CharacterView(int x, int y, std::shared_ptr<Container> parent)
    : CharacterView(newPoseClip(cc::POSE_2), x, y, std::move(parent)) {}

// The base is initialised before the members, so it gets its copy of the pointer before currSkin
// takes it by move.
CharacterView::CharacterView(std::shared_ptr<platform::Clip> firstPose, int x, int y,
                             std::shared_ptr<Container> parent)
    : engine::ViewComponent(firstPose), currSkin(std::move(firstPose)),
      holder(std::make_shared<platform::Sprite>()) {
    if (parent) parent->addChild(currSkin);
    // With the holder's scale at -1, an x of 100 appears at -100 in the parent.
    currSkin->setPosition(x, y);
    holder->setScaleX(holder->scaleX() * -1);
    // The given parent, or without one the container in which the base class put the clip; the
    // code below relies on there being one.
    Container* place = currSkin->parent();
    // The holder goes in at the clip's own index and the clip is then moved into it, so the
    // character keeps its depth among its siblings.
    place->addChildAt(holder, place->getChildIndex(currSkin.get()));
    holder->addChild(currSkin);
}

CharacterView::~CharacterView() {
    // The clip can outlive the view, since callers may hold it, so a running fade has to be
    // stopped explicitly. An id of 0 means no fade was started.
    if (fadeTween_) platform::Tweener::shared().kill(fadeTween_);
}

void CharacterView::setParent(const std::shared_ptr<Container>& parent) {
    if (parent) parent->addChild(holder);
}

// Only a real switch does anything; repeating the current setting neither renders nor shows parts
// again.
void CharacterView::lineFilter(bool on) {
    bool was = _lineFilter;
    _lineFilter = on;
    if (on && !was) {
        setLineFilter();
    } else if (!on && was) {
        // While the outline is off, touch() notes nothing, so the kept layers would go stale.
        // Dropping them makes the next setLineFilter build them all again.
        outline_.reset();
        showVectorParts();
    }
}

// ---- records ----------------------------------------------------------------------------

Value CharacterView::getAvatar() const {
    return avatar.cloneObject();
}
Value CharacterView::getItens() const {
    return item.cloneObject();
}
Value CharacterView::getHair() const {
    return avatar.get("hair").cloneObject();
}

// With "acc" gone, setCharacter takes its branch that calls setAcc() without an alias, and that
// empties the slot.
void CharacterView::removeAcc() {
    if (item.isObject()) item.remove("acc");
    setCharacter();
}

// Assigns all three records, so any given through setAvatar, setItens or setMakeup before the
// attach are replaced here. A subclass that dresses from other records overrides this.
void CharacterView::setData() {
    Value& data = PlayerData::record();
    avatar = data.get(PlayerData::MY_AVATAR);
    item = data.get(PlayerData::MY_ITENS);
    makeup = data.get(PlayerData::MY_MAKEUP);
}

// ---- attach -----------------------------------------------------------------------------

void CharacterView::onAttach() {
    engine::ViewComponent::onAttach();
    scheduler = std::make_shared<engine::SchedulerComponent>();
    if (auto* owner = dynamic_cast<engine::ComponentOwner*>(_owner)) owner->addComponent(scheduler);
    // The records must be in place before setCharacter reads them, and the scheduler made above is
    // what lets setActivePose work from now on.
    setData();
    // Not cleared on detach: a pose changed on a detached view is still dressed, from the records
    // it last had.
    attached_ = true;
    setCharacter();
}

void CharacterView::onDetach() {
    // The scheduler stays with the owner, which ends it; its pose tasks go now.
    if (scheduler) scheduler->clean();
    // With no scheduler, setActivePose returns at once, so automatic poses have to be started
    // again after another attach.
    scheduler.reset();
    engine::ViewComponent::onDetach();
}

// ---- full dressing ----------------------------------------------------------------------

void CharacterView::setCharacter() {
    ++dressingCount_;
    // Has to be said here, since the part methods below run with _lineFilter off and their touch()
    // calls then record nothing.
    touchAll(); // a whole dressing redraws everything
    {
        Nest nest(*this);
        // setBase runs below only when the record has a base colour, so blush from an earlier
        // dressing of the same clip must be taken away first.
        empty(slot(cc::BLUSH_RIGHT_SLOT));
        empty(slot(cc::BLUSH_LEFT_SLOT));
        // Saved rather than simply set back to true, because the caller may have turned the
        // outline off; in that case the changed() at the end draws nothing.
        bool outline = _lineFilter;
        _lineFilter = false;

        Value skin = avatar.get("skin"), hair = avatar.get("hair"), eyes = avatar.get("eyes");
        Value nose = avatar.get("nose"), mouth = avatar.get("mouth");
        // Skin goes first because it sets the colours later parts fall back on: setEyes tints the
        // lids with skinColor and setMouth uses mouthColor when there is no lipstick.
        if (skin.isObject())
            setSkin(skin.get("color"));
        else if (FORCE_AVATAR)
            setSkin("0x666666");
        if (hair.isObject())
            setHair(hair.get("avatar_alias").asText(), hair.get("color"));
        else if (FORCE_AVATAR)
            setHair(cc::DEFAULT_HAIR, "0xffffff");
        if (eyes.isObject())
            setEyes(eyes.get("avatar_alias").asText(), eyes.get("color"));
        else if (FORCE_AVATAR)
            setEyes(cc::DEFAULT_EYES, "0xffffff");
        if (nose.isObject())
            setNose(nose.get("avatar_alias").asText());
        else if (FORCE_AVATAR)
            setNose(cc::DEFAULT_NOSE);
        if (mouth.isObject())
            setMouth(mouth.get("avatar_alias").asText());
        else if (FORCE_AVATAR)
            setMouth(cc::DEFAULT_MOUTH);

        Value shirt = item.get("shi"), pants = item.get("pan"), shoes = item.get("sho"),
              acc = item.get("acc");
        if (shirt.isObject())
            setShirt(shirt.get("item_alias").asText(), shirt.get("color"));
        else if (FORCE_CLOTH)
            setShirt(cc::DEFAULT_SHIRT, "0xaa0000");
        if (pants.isObject())
            setPants(pants.get("item_alias").asText(), pants.get("color"));
        else if (FORCE_CLOTH)
            setPants(cc::DEFAULT_PANTS, "0x00aa00");
        // There is no default shoe: without one the slots stay as the pose clip has them.
        if (shoes.isObject()) setShoes(shoes.get("item_alias").asText(), shoes.get("color"));
        // Having no accessory is a normal state with no default, so the slot is emptied, whatever
        // FORCE_CLOTH says.
        if (acc.isObject())
            setAcc(acc.get("item_alias"), acc.get("color"));
        else
            setAcc();

        bool hasMakeup = makeup.isObject();
        // Makeup comes after the body parts because it tints the eye, mouth and hair clips created
        // above; applied earlier, it would colour the clips they replace.
        if (hasMakeup) {
            if (isApplied(makeup.get("base"))) setBase(makeup.get("base"));
            if (isApplied(makeup.get("shadow"))) setEyeShadow(makeup.get("shadow"));
            if (isApplied(makeup.get("mask")))
                setEyelashSize(static_cast<int>(makeup.get("mask").asInt()));
            if (isApplied(makeup.get("lipstick"))) setLipstick(makeup.get("lipstick"));
            if (isApplied(makeup.get("strand"))) setStrand(makeup.get("strand"));
        }
        // Liner and glitter are set even without a makeup record, so that a redressing of the same
        // clip also turns them off. The has() tests come first, so a flag is read only where the
        // record holds it.
        setLiner(hasMakeup && makeup.has("liner") && makeup.get("liner").asBool());
        setEyeShadowGlitter(hasMakeup && makeup.has("shadowGlitter") &&
                            makeup.get("shadowGlitter").asBool());

        _lineFilter = outline;
    }
    // The Nest is closed and the flag restored by now, so this is the single render of the whole
    // dressing.
    changed();
}

// ---- body parts -------------------------------------------------------------------------

void CharacterView::setSkin(const Value& color) {
    touchAll(); // the body and the head
    {
        Nest nest(*this);
        // Stored before setEyeShadow runs, which falls back on it when no eye shadow is
        // remembered.
        skinColor = color;
        tintLayer(currSkin, cc::HEAD_SKIN, color);
        tintLayer(currSkin, cc::TORSO_SKIN, color);
        for (const char* limb : cc::LIMBS)
            tintLayer(currSkin, std::string(limb) + "." + cc::COLOR_1, color);
        setEyeShadow(eyeshadowColor);
        // Likewise set before setLipstick, which paints the mouth in this colour when no lipstick
        // is remembered.
        mouthColor = mouthColorOf(color);
        setLipstick(lipstickColor);
    }
    changed();
}

// Skin 0x666666 has 102 in each channel, which gives 108, 73 and 106, so the result is "0x6c496a".
// A channel pushed out of range stops at its end: black skin gives 6, 0 and 4.
std::string CharacterView::mouthColorOf(const Value& skin) {
    uint32_t c = engine::UtilUint::toColor(skin);
    auto channel = [](int v) { return std::clamp(v, 0, 255); };
    // The channels are made signed before the arithmetic: a green of 10 must become -19 and clamp
    // to 0, where an unsigned subtraction would wrap to a huge number.
    int r = channel(int((c >> 16) & 0xff) + 6), g = channel(int((c >> 8) & 0xff) - 29),
        b = channel(int(c & 0xff) + 4);
    // Room for "0x", six digits and the terminator. The clamping above keeps each channel to two
    // digits.
    char text[9];
    std::snprintf(text, sizeof text, "0x%02x%02x%02x", r, g, b);
    return text;
}

void CharacterView::setHair(const std::string& alias, const Value& color) {
    // The head is named as well because the eyebrows take the hair colour.
    touch({cc::HAIR_FRONT_SLOT, cc::HAIR_BACK_SLOT, cc::HEAD});
    {
        Nest nest(*this);
        Value c = isSet(color) ? color : avatar.get("hair").get("color");
        // Hair classes are chosen by alias and pose together, which is one reason a new pose clip
        // has to be dressed again.
        currFrontHair = create(cc::hairFrontClass(alias, currPose));
        currBackHair = create(cc::hairBackClass(alias, currPose));
        Assets::colorByLevel(currFrontHair, {c});
        Assets::colorByLevel(currBackHair, {c});
        fill(cc::HAIR_FRONT_SLOT, currFrontHair);
        fill(cc::HAIR_BACK_SLOT, currBackHair);
        // Kept before setStrand is called, because without a strand colour that method paints the
        // strand layer in hairColor.
        hairColor = c;
        // This also replaces a colour given through setEyebrow, which is not remembered.
        tintLayer(currSkin, cc::EYEBROWS_COLOR, c);
        setStrand(strandColor);
    }
    changed();
}

void CharacterView::setEyes(const std::string& alias, const Value& color) {
    // Parts inside the head are reported as the head, because setLineFilter looks the names up
    // among the clip's direct children.
    touch({cc::HEAD});
    {
        Nest nest(*this);
        DisplayObjectPtr eyes = create(cc::eyesClass(alias));
        tintLayer(eyes, std::string(cc::RIGHT_EYE) + "." + cc::COLOR_1, color);
        tintLayer(eyes, std::string(cc::LEFT_EYE) + "." + cc::COLOR_1, color);
        fill(cc::EYES_SLOT, eyes);
        // olhoDireito is the view's left eye: the holder is mirrored.
        currLeftEye = findPath(eyes, cc::RIGHT_EYE);
        currRightEye = findPath(eyes, cc::LEFT_EYE);
        // Called without a colour, so new eyes start with skin-coloured lids. eyeshadowColor is
        // left as it was, and the next setSkin passes it in again.
        if (isSet(skinColor)) setEyeShadow();
    }
    changed();
}

void CharacterView::setNose(const std::string& alias) {
    touch({cc::HEAD});
    fill(cc::NOSE_SLOT, create(cc::noseClass(alias)));
    changed();
}

void CharacterView::setMouth(const std::string& alias) {
    touch({cc::HEAD});
    {
        Nest nest(*this);
        // Kept so that setLipstick can reach the mouth. The new clip has its own colours, hence
        // the repeat of the remembered lipstick below.
        currMouth = create(cc::mouthClass(alias));
        fill(cc::MOUTH_SLOT, currMouth);
        setLipstick(lipstickColor);
    }
    changed();
}

// ---- clothes ----------------------------------------------------------------------------

void CharacterView::setShirt(const std::string& alias, const Value& color) {
    touch({cc::SHIRT_SLOT}); // the pants shown or hidden are redrawn as such
    DisplayObjectPtr shirt = create(cc::garmentClass(alias, currPose));
    Assets::colorByLevel(shirt, {color});
    fill(cc::SHIRT_SLOT, shirt);
    // An alias with the dress mark anywhere in it covers the legs, so the pants are hidden but
    // stay in their slot, ready for the next shirt without the mark.
    _isPantsVisible = alias.find(cc::DRESS_MARK) == std::string::npos;
    // Visibility is set on the slot and not on the garment, so pants put in later by setPants are
    // hidden too and the order of the two calls does not matter.
    if (auto pants = slot(cc::PANTS_SLOT)) pants->setVisible(_isPantsVisible);
    changed();
}

void CharacterView::setPants(const std::string& alias, const Value& color) {
    touch({cc::PANTS_SLOT});
    DisplayObjectPtr pants = create(cc::garmentClass(alias, currPose));
    Assets::colorByLevel(pants, {color});
    fill(cc::PANTS_SLOT, pants);
    changed();
}

void CharacterView::setShoes(const std::string& alias, const Value& color) {
    touch({cc::SHOE_RIGHT_SLOT, cc::SHOE_LEFT_SLOT});
    // Shoe classes depend on the foot but not on the pose, unlike shirts and pants.
    DisplayObjectPtr forLeftFoot = create(cc::leftFootShoeClass(alias));
    DisplayObjectPtr forRightFoot = create(cc::rightFootShoeClass(alias));
    Assets::colorByLevel(forLeftFoot, {color});
    Assets::colorByLevel(forRightFoot, {color});
    // Crossed over: the holder is mirrored.
    fill(cc::SHOE_RIGHT_SLOT, forLeftFoot);
    fill(cc::SHOE_LEFT_SLOT, forRightFoot);
    changed();
}

void CharacterView::setAcc(const Value& alias, const Value& color) {
    touch({cc::ACCESSORY_SLOT});
    // Emptied before the alias is looked at, so a missing or empty alias leaves the slot bare.
    empty(slot(cc::ACCESSORY_SLOT));
    std::string name = alias.isNone() ? std::string() : alias.asText();
    if (!name.empty()) {
        DisplayObjectPtr acc;
        try {
            // The accessory's own class is tried first; if that throws a platform error or gives
            // null, the class for the current pose is used. An error from that second attempt
            // reaches the caller.
            acc = create(cc::accessoryClass(name));
        } catch (const platform::Error&) {
            acc = nullptr; // no class of its own: drawn per pose
        }
        if (!acc) acc = create(cc::garmentClass(name, currPose));
        Assets::colorByLevel(acc, {color});
        fill(cc::ACCESSORY_SLOT, acc);
    }
    changed();
}

// ---- makeup -----------------------------------------------------------------------------

void CharacterView::setBase(const Value& color) {
    touch({cc::HEAD});
    // Clearing first is what makes a call without a colour remove the blush.
    empty(slot(cc::BLUSH_RIGHT_SLOT));
    empty(slot(cc::BLUSH_LEFT_SLOT));
    if (isSet(color)) {
        for (const char* side : {cc::BLUSH_RIGHT_SLOT, cc::BLUSH_LEFT_SLOT}) {
            // Each cheek needs its own instance, since a display object can have only one parent.
            DisplayObjectPtr blush = create(cc::BLUSH, cc::LIBRARY);
            Assets::colorAsset(*blush, color);
            fill(side, blush);
        }
    }
    changed();
}

void CharacterView::setEyeShadow(const Value& color) {
    touch({cc::HEAD});
    if (isSet(color)) eyeshadowColor = color;
    Value c = isSet(color) ? color : skinColor;
    for (const DisplayObjectPtr& eye : {currLeftEye, currRightEye})
        if (eye) tintLayer(eye, cc::COLOR_2, c);
    changed();
}

void CharacterView::setEyeShadowGlitter(bool on) {
    touch({cc::HEAD});
    for (const DisplayObjectPtr& eye : {currLeftEye, currRightEye}) {
        // findPath takes a null eye, so eyes not yet created and eyes without a glitter slot are
        // both skipped by the test below.
        auto glitter = std::dynamic_pointer_cast<Container>(findPath(eye, cc::GLITTER_SLOT));
        if (!glitter) continue;
        // Removed even when switching on, so repeated calls do not pile up glitter clips.
        glitter->removeChildren();
        if (on) glitter->addChild(create(cc::GLITTER));
    }
    changed();
}

void CharacterView::setLipstick(const Value& color) {
    touch({cc::HEAD});
    if (isSet(color)) lipstickColor = color;
    // Without a colour the mouth turns natural, but lipstickColor keeps its value, and setSkin and
    // setMouth will pass it in again.
    if (currMouth) tintLayer(currMouth, cc::COLOR_1, isSet(color) ? color : mouthColor);
    changed();
}

void CharacterView::setStrand(const Value& color) {
    touch({cc::HAIR_FRONT_SLOT, cc::HAIR_BACK_SLOT});
    if (isSet(color)) strandColor = color;
    // Falling back on hairColor makes the strand blend into the rest of the hair.
    Value c = isSet(color) ? color : hairColor;
    for (const DisplayObjectPtr& hair : {currFrontHair, currBackHair})
        if (hair) tintLayer(hair, cc::COLOR_2, c);
    changed();
}

void CharacterView::setLiner(bool applied, const Value& eyeAlias) {
    touch({cc::HEAD});
    // The eye alias comes from the argument, else from the avatar record, else from the default
    // eyes; the text "null" counts as missing. Eyes changed through setEyes alone do not alter the
    // record, so their alias has to be passed in.
    std::string alias = eyeAlias.isNone() ? std::string() : eyeAlias.asText();
    if (alias.empty()) alias = avatar.get("eyes").get("avatar_alias").asText();
    if (alias.empty() || alias == "null") alias = cc::DEFAULT_EYES;
    // The slot is filled in both cases: applied only selects which class is drawn.
    fill(cc::LINER_SLOT, create(cc::eyelinerClass(alias, applied)));
    changed();
}

void CharacterView::setEyelashSize(int size) {
    touch({cc::HEAD});
    // The names are crossed, as in setEyes, because of the mirrored holder.
    const std::pair<DisplayObjectPtr, const char*> lashes[] = {{currRightEye, "ciliosEsquerdo"},
                                                               {currLeftEye, "ciliosDireito"}};
    // The size is the frame at which the lash clip stops. It is not remembered, so eyes replaced
    // by setEyes need this call again.
    for (const auto& [eye, name] : lashes) {
        auto lashHolder = std::dynamic_pointer_cast<Container>(findPath(eye, name));
        if (!lashHolder || lashHolder->numChildren() == 0) continue;
        if (auto clip = std::dynamic_pointer_cast<platform::Clip>(lashHolder->getChildAt(0)))
            clip->gotoAndStop(size);
    }
    changed();
}

void CharacterView::setEyebrow(const Value&, const Value& color) {
    touch({cc::HEAD});
    tintLayer(currSkin, cc::EYEBROWS_COLOR, color);
    changed();
}

// ---- outline ----------------------------------------------------------------------------

void CharacterView::changed() {
    // Part methods end here, and the render happens at once, not on a later frame. Setting several
    // parts from outside therefore renders once for each.
    if (depth_ == 0 && _lineFilter) setLineFilter();
}

void CharacterView::showVectorParts() {
    for (const DisplayObjectPtr& child : std::vector<DisplayObjectPtr>(currSkin->children()))
        child->setVisible(true);
    if (DisplayObjectPtr old = currSkin->getChildByName(cc::OUTLINE_BITMAP))
        currSkin->removeChild(old);
    // Comes after the loop, which has just shown the pants slot along with everything else.
    if (auto pants = slot(cc::PANTS_SLOT)) pants->setVisible(_isPantsVisible);
}

void CharacterView::touch(std::initializer_list<const char*> children) {
    // Without the outline nothing is kept: switching it on renders everything.
    if (!_lineFilter || touchedAll_) return;
    for (const char* name : children)
        if (std::find(touched_.begin(), touched_.end(), name) == touched_.end())
            touched_.push_back(name);
}

void CharacterView::setLineFilter() {
    // Everything is drawn again after touchAll, when no child was named, when no layers are kept,
    // or when they belong to another pose clip. outlineClip_ is only compared, not followed.
    bool all = touchedAll_ || touched_.empty() || !outline_ || outlineClip_ != currSkin.get();
    std::vector<std::string> touched = std::move(touched_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly before new names
    // are collected.
    touched_.clear();
    touchedAll_ = false;

    // The layers: every child but the shadow and the bitmap, drawn whatever its visibility
    // (they are hidden behind the bitmap); the pants only when the shirt lets them show.
    DisplayObjectPtr shadow = currSkin->getChildByName(cc::SHADOW);
    DisplayObjectPtr pants = currSkin->getChildByName(cc::PANTS_SLOT);
    DisplayObjectPtr old = currSkin->getChildByName(cc::OUTLINE_BITMAP);
    std::vector<platform::LayerStack::Layer> layers;
    // Anything drawn on the clip itself belongs to no child and would be lost in a stack of child
    // layers.
    bool stackable = currSkin->graphics().isEmpty();
    for (const DisplayObjectPtr& child : currSkin->children()) {
        if (child == shadow || child == old) continue;
        stackable = stackable && platform::LayerStack::stackable(*child);
        layers.push_back({child, child != pants || _isPantsVisible});
    }

    platform::BitmapPtr outline;
    if (stackable) {
        std::vector<const platform::DisplayObject*> changedChildren;
        for (const std::string& name : touched)
            if (DisplayObjectPtr child = currSkin->getChildByName(name))
                changedChildren.push_back(child.get());
        // The test of all comes first because it is true when outline_ is null. If redraw cannot
        // update the kept layers it returns false, and a new stack is built.
        if (all || !outline_->redraw(layers, changedChildren)) {
            outline_ = std::make_unique<platform::LayerStack>(
                std::make_shared<platform::GlowFilter>(outlineGlow()));
            outline_->build(std::move(layers));
            outlineClip_ = currSkin.get();
        }
        if (old) currSkin->removeChild(old);
        outline = std::make_shared<platform::Bitmap>(outline_->picture(),
                                                     platform::PixelSnapping::Auto, false);
        outline->setSmoothing(true);
        // The picture covers only the layers' area, so the bitmap is moved to that area's corner
        // to lie exactly over the parts.
        outline->setPosition(outline_->area().x, outline_->area().y);
    } else {
        // Children the stack cannot draw apart: the clip is drawn whole.
        outline_.reset();
        // The last render left the parts hidden, and drawing the clip whole would miss them. This
        // also removes the old bitmap, which would otherwise be drawn into the new one.
        showVectorParts();
        // Kept out of the picture so that it gets no outline; it is shown again below.
        if (shadow) shadow->setVisible(false);
        platform::GlowFilter glow = outlineGlow();
        outline = Assets::drawWithEffectMobile(*currSkin, glow);
    }
    // The next render and showVectorParts find the bitmap by this name in order to remove it.
    outline->setName(cc::OUTLINE_BITMAP);
    currSkin->addChild(outline);

    // Hides everything, the new bitmap included, and then shows just the bitmap and the shadow.
    // The parts stay in the tree as the source for the next render.
    for (const DisplayObjectPtr& child : currSkin->children())
        child->setVisible(false);
    outline->setVisible(true);
    if (shadow) shadow->setVisible(true);
    ++renderCount_;
}

// ---- poses ------------------------------------------------------------------------------

void CharacterView::setPose(const std::string& pose, bool fade) {
    // Set at once, even for a fade, so getPose reports the new pose while the old clip is still
    // fading out.
    currPose = pose;
    if (!fade || POSE_FADE_TIME <= 0) {
        changePose(pose);
        return;
    }
    // The tween must not keep the view alive, so it holds a weak pointer. shared_from_this
    // requires that the view is owned by a shared_ptr.
    std::weak_ptr<CharacterView> weak = std::static_pointer_cast<CharacterView>(shared_from_this());
    platform::TweenOptions half;
    half.onComplete = [weak, pose] {
        auto view = weak.lock();
        if (!view) return;
        view->changePose(pose); // the new clip starts as transparent as the old one ended
        // Replaces the finished first half's id, so the destructor stops whichever half is
        // running.
        view->fadeTween_ =
            platform::tweenDisplay(view->currSkin, {{"alpha", 1}}, view->POSE_FADE_TIME);
    };
    // Each half takes the full POSE_FADE_TIME: a setting of 0.5 makes the whole change last one
    // second.
    fadeTween_ = platform::tweenDisplay(currSkin, {{"alpha", 0}}, POSE_FADE_TIME,
                                        platform::DEFAULT_EASE, half);
}

// The new pose clip takes the old one's place: same parent and depth, and the position,
// scale, mirroring and opacity that callers gave the character, so nothing seen moves and
// the tree stays one pose clip deep however long the character stands there.
void CharacterView::changePose(const std::string& pose) {
    std::shared_ptr<platform::Clip> clip = newPoseClip(pose);
    clip->setMatrix(currSkin->matrix());
    clip->setAlpha(currSkin->alpha());
    clip->setVisible(currSkin->visible());
    if (Container* place = currSkin->parent()) {
        // Read before the removal, since afterwards the old clip has no index in the container.
        int index = place->getChildIndex(currSkin.get());
        place->removeChild(currSkin);
        place->addChildAt(clip, index);
    }
    // Must be switched before setCharacter, because slots and outline are looked up through
    // currSkin.
    currSkin = clip;
    // Before the attach there are no records yet: the attach dresses the clip chosen.
    if (attached_) setCharacter();
}

void CharacterView::setRandomPose() {
    setPose(ALL_POSES[platform::Random::global().nextInt(static_cast<uint32_t>(ALL_POSES.size()))]);
}

void CharacterView::changeToRandomPose() {
    // Drawing without putting back ends the search quickly: if the first draw is the current pose
    // it is erased, and the second draw must differ.
    std::vector<std::string> poses = ALL_POSES;
    std::string pose = currPose;
    while (pose == currPose && !poses.empty()) {
        size_t i = platform::Random::global().nextInt(static_cast<uint32_t>(poses.size()));
        pose = poses[i];
        poses.erase(poses.begin() + static_cast<std::ptrdiff_t>(i));
    }
    setPose(pose, true);
}

void CharacterView::setActivePose() {
    // Before attach there is no scheduler, so nothing is scheduled.
    if (!scheduler) return;
    // With the default settings a random value of 0.5 gives 6000 + 1000 = 7000 ms.
    auto delay = static_cast<uint32_t>(
        POSE_INTERVAL + std::floor(platform::Random::global().next() * POSE_INTERVAL_RANDOM));
    std::weak_ptr<CharacterView> weak = std::static_pointer_cast<CharacterView>(shared_from_this());
    // One task starts the next round and the other changes the pose, which together make an
    // endless chain until onDetach cleans the scheduler. Each call from outside starts a further
    // chain of its own.
    scheduler->setTimeout(
        [weak] {
            if (auto v = weak.lock()) v->setActivePose();
        },
        delay);
    scheduler->setTimeout(
        [weak] {
            if (auto v = weak.lock()) v->changeToRandomPose();
        },
        delay);
}

// ---- helpers ----------------------------------------------------------------------------

DisplayObjectPtr CharacterView::create(const std::string& className,
                                       const std::string& library) const {
    auto assets = engine::GameCore::getInstance()->getAssetManager();
    if (!assets)
        throw platform::IllegalOperationError(
            "CharacterView: nenhum gerenciador de recursos instalado");
    return assets->getAssetByClassName(className, library);
}

// Looked up afresh in the current pose clip on each call, so no slot of a replaced clip is used by
// mistake. Gives null when the path is missing or does not end at a container.
std::shared_ptr<Container> CharacterView::slot(const std::string& path) const {
    return std::dynamic_pointer_cast<Container>(findPath(currSkin, path));
}

void CharacterView::fill(const std::string& slotPath, const DisplayObjectPtr& clip) {
    auto target = slot(slotPath);
    if (!target) return; // a pose clip without the slot draws nothing there
    // A slot holds one part at a time, so the old one goes first; a null clip just leaves the slot
    // empty.
    target->removeChildren();
    if (clip) target->addChild(clip);
}

} // namespace game
