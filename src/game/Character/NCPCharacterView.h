// A friend of the club: a CharacterView whose look is drawn at random from the club's
// catalogues (allAvatars, allItens of PlayerData) when it is attached. Records handed
// over with setAvatar/setItens before the attach are kept; the player's own are never read.
#pragma once

#include "game/Character/CharacterView.h"

#include <array>
#include <string>
#include <vector>

namespace game {

class NCPCharacterView : public CharacterView {
public:
    using CharacterView::CharacterView;

    bool HAS_AVATAR = true;  // a drawn avatar record has body parts
    bool HAS_CLOTH = true;   // a drawn clothing record has clothes
    bool HAS_MAKEUP = false; // a drawn makeup record has random colours
    // Hair colours allowed for the three lighter skins of the palette, and for the others.
    std::array<std::vector<std::string>, 2> hairExpection = {
        std::vector<std::string>{"0xf57236", "0xffbb17", "0xffdb5c", "0xfee9a1", "0x231f1c",
                                 "0x3c3c3c"},
        std::vector<std::string>{"0x371a14", "0x57271c", "0xa5533d"}};

    // The draws on their own, for callers that want a look without a view (the world map
    // keeps the friend's look for the game). Colours drawn are written into the catalogue rows.
    platform::Value drawAvatar() const;
    platform::Value drawItens() const;
    platform::Value drawMakeup() const;

    // Takes the friend the world map left under PlayerData's `client` (her avatar and
    // items, as far as the record has them) and forgets her there: a friend is taken
    // once. Without one the view keeps its random look; a broken record is written to the
    // debug log under `who` and leaves the rest of the look random. Before the attach.
    void takeFriendFromClient(const std::string& who);

protected:
    void setData() override;
};

using NCPCharacterViewPtr = std::shared_ptr<NCPCharacterView>;

} // namespace game
