// What the character library must provide: the three pose clips with every slot and skin
// layer the character view fills and tints, the class-name rules by which the view and the
// avatar screens find a part's art from its alias, and the avatar creation window.
// contract() checks the fixed classes and the parts the view draws by default;
// catalogueContract() checks every part and item of the catalogue rows it is given.
#pragma once

#include "platform/library/Contract.h"

#include <array>
#include <string>
#include <vector>

namespace game::character {

inline constexpr const char* LIBRARY = "assets/character";
inline constexpr const char* POSE_1 = "pose1";
inline constexpr const char* POSE_2 = "pose2";
inline constexpr const char* POSE_3 = "pose3";
inline constexpr std::array ALL_POSES = {POSE_1, POSE_2, POSE_3};

// Children of a pose clip.
inline constexpr const char* HEAD = "cabeca";
inline constexpr const char* HEAD_SKIN = "cabeca.cor1";
inline constexpr const char* EYES_SLOT = "cabeca.eyes";
inline constexpr const char* NOSE_SLOT = "cabeca.nariz";
inline constexpr const char* MOUTH_SLOT = "cabeca.boca";
inline constexpr const char* LINER_SLOT = "cabeca.delineador";
inline constexpr const char* BLUSH_RIGHT_SLOT = "cabeca.maquiagemDireita";
inline constexpr const char* BLUSH_LEFT_SLOT = "cabeca.maquiagemEsquerda";
inline constexpr const char* EYEBROWS = "cabeca.sombrancelhas";
inline constexpr const char* EYEBROWS_COLOR = "cabeca.sombrancelhas.cor1";
inline constexpr const char* TORSO = "dorso";
inline constexpr const char* TORSO_SKIN = "dorso.cor1";
inline constexpr std::array LIMBS = {"bracoDireito",      "bracoEsquerdo", "anteBracoDireito",
                                     "antebracoEsquerdo", "maoDireita",    "maoEsquerda",
                                     "coxaDireita",       "coxaEsquerda",  "canelaDireita",
                                     "canelaEsquerda",    "peDireito",     "peEsquerdo"};
inline constexpr const char* HAIR_FRONT_SLOT = "cabeloFrente";
inline constexpr const char* HAIR_BACK_SLOT = "cabeloCostas";
inline constexpr const char* SHIRT_SLOT = "shirt";
inline constexpr const char* PANTS_SLOT = "pants";
inline constexpr const char* SHOE_RIGHT_SLOT = "sapatoDireito";
inline constexpr const char* SHOE_LEFT_SLOT = "sapatoEsquerdo";
inline constexpr const char* ACCESSORY_SLOT = "acessorio";
inline constexpr const char* SHADOW = "shadow";
inline constexpr const char* OUTLINE_BITMAP = "bitChar"; // added by the view, never drawn

// Colour layers: tinting replaces their colour and keeps their opacity.
inline constexpr const char* COLOR_1 = "cor1";
inline constexpr const char* COLOR_2 = "cor2";

// Children of an eyes clip; each eye holds one lash clip whose frame is the lash size.
inline constexpr const char* RIGHT_EYE = "olhoDireito";
inline constexpr const char* LEFT_EYE = "olhoEsquerdo";
inline constexpr const char* RIGHT_LASHES = "olhoDireito.ciliosDireito";
inline constexpr const char* LEFT_LASHES = "olhoEsquerdo.ciliosEsquerdo";
inline constexpr const char* GLITTER_SLOT = "glitter";
inline constexpr int LASH_SIZES = 3;
inline constexpr std::array EYE_CHILDREN = {"olhoDireito",
                                            "olhoDireito.cor1",
                                            "olhoDireito.cor2",
                                            "olhoDireito.glitter",
                                            "olhoDireito.ciliosDireito",
                                            "olhoEsquerdo",
                                            "olhoEsquerdo.cor1",
                                            "olhoEsquerdo.cor2",
                                            "olhoEsquerdo.glitter",
                                            "olhoEsquerdo.ciliosEsquerdo"};

inline constexpr const char* BLUSH = "blushAvatar";
inline constexpr const char* GLITTER = "GlitterTexture";

// The aliases the view draws where the records lack a part.
inline constexpr const char* DEFAULT_HAIR = "A_penteado";
inline constexpr const char* DEFAULT_EYES = "A_olho";
inline constexpr const char* DEFAULT_NOSE = "A_nariz";
inline constexpr const char* DEFAULT_MOUTH = "A_boca";
inline constexpr const char* DEFAULT_SHIRT = "A_camisa";
inline constexpr const char* DEFAULT_PANTS = "A_calca";
// A shirt alias holding this is a dress: the trousers are hidden while it is worn.
inline constexpr const char* DRESS_MARK = "vestido";

// Class names built from aliases.
inline std::string hairFrontClass(const std::string& alias, const std::string& pose) {
    return alias + "_" + pose + "_frente";
}
inline std::string hairBackClass(const std::string& alias, const std::string& pose) {
    return alias + "_" + pose + "_atras";
}
inline std::string eyesClass(const std::string& alias) {
    return alias + "s";
}
inline std::string eyelinerClass(const std::string& eyesAlias, bool applied) {
    return eyesAlias + (applied ? "_delineador2" : "_delineador1");
}
inline std::string noseClass(const std::string& alias) {
    return alias;
}
inline std::string mouthClass(const std::string& alias) {
    return alias;
}
// Shirts, dresses and trousers.
inline std::string garmentClass(const std::string& alias, const std::string& pose) {
    return alias + "_" + pose;
}
// The left-foot shoe goes into the right shoe slot and the right-foot one into the left
// slot: the view's holder is mirrored.
inline std::string leftFootShoeClass(const std::string& alias) {
    return alias + "_peEsquerdo";
}
inline std::string rightFootShoeClass(const std::string& alias) {
    return alias + "_peDireito";
}
// Accessories are drawn from the alias itself; alias + "_" + pose is the fallback.
inline std::string accessoryClass(const std::string& alias) {
    return alias;
}
inline std::string thumbnailClass(const std::string& alias) {
    return alias + "_thumb";
}
// The shop's thumbnail of an item: for an accessory the alias loses its first "Cabeca"
// (a head accessory shows the art of the accessory itself).
inline std::string shopThumbnailClass(const std::string& type, const std::string& alias) {
    std::string name = alias;
    if (type == "acc") {
        if (size_t at = name.find("Cabeca"); at != std::string::npos) name.erase(at, 6);
    }
    return thumbnailClass(name);
}
inline std::string giftClass(const std::string& alias) {
    return alias + "_gift";
}

// The avatar creation window.
inline constexpr const char* THUMB_HOLDER = "btnThumbSelect";
inline constexpr const char* THUMB_ART_SLOT = "snapSkin";
// The ring that marks the chosen thumbnail of a strip; hidden on the others.
inline constexpr const char* THUMB_CHOSEN = "escolhido";
// In an eye shape's thumbnail: the two irises, tinted in the eye colour chosen.
inline constexpr const char* THUMB_IRIS = "iris";
inline constexpr const char* THUMB_HAIR_SLOT = "snapHair"; // the makeup game's hairstyle strip
inline constexpr const char* WINDOW_AVATAR = "WindowAvatar";
inline constexpr const char* AVATAR_PLACE = "posicaoAvatar";
inline constexpr const char* AVATAR_NAME = "avatarNome";
inline constexpr const char* AVATAR_FINISH = "avatarFinalizar";
inline constexpr const char* AVATAR_BACK = "back";
inline constexpr const char* PALETTE = "pallete";
inline constexpr const char* PALETTE_MARKER = "mPicker"; // inside the palette
inline constexpr int PALETTE_SLOTS = 8; // swatches "_1".."_8" with press areas "c1".."c8"
inline constexpr const char* PALETTE_SWATCH_PREFIX = "_";
inline constexpr const char* PALETTE_AREA_PREFIX = "c";
// The five strips, in the order skin, hair, eyes, nose, mouth: strip, mask, arrows.
inline constexpr std::array STRIP_NAMES = {"Pele", "Cabelo", "Olhos", "Nariz", "Boca"};
inline std::string stripName(const std::string& category) {
    return "quadrados" + category;
}
inline std::string stripMaskName(const std::string& category) {
    return "mascara" + category;
}
inline std::string previousArrowName(const std::string& category) {
    return "ant" + category;
}
inline std::string nextArrowName(const std::string& category) {
    return "prox" + category;
}

// A content row of the avatar or item catalogue: its type ("hair", "shi", ...) and alias.
struct CatalogueRow {
    std::string type;
    std::string alias;
};

inline std::vector<std::string> poseChildren() {
    std::vector<std::string> c = {
        HEAD,       HEAD_SKIN,        EYES_SLOT,       NOSE_SLOT,      MOUTH_SLOT,
        LINER_SLOT, BLUSH_RIGHT_SLOT, BLUSH_LEFT_SLOT, EYEBROWS,       EYEBROWS_COLOR,
        TORSO,      TORSO_SKIN,       HAIR_FRONT_SLOT, HAIR_BACK_SLOT, SHIRT_SLOT,
        PANTS_SLOT, SHOE_RIGHT_SLOT,  SHOE_LEFT_SLOT,  ACCESSORY_SLOT, SHADOW};
    for (const char* limb : LIMBS) {
        c.push_back(limb);
        c.push_back(std::string(limb) + "." + COLOR_1);
    }
    return c;
}

inline std::vector<std::string> windowAvatarChildren() {
    std::vector<std::string> c = {AVATAR_PLACE,  AVATAR_NAME,
                                  AVATAR_FINISH, AVATAR_BACK,
                                  PALETTE,       std::string(PALETTE) + "." + PALETTE_MARKER};
    for (const char* s : STRIP_NAMES) {
        for (const std::string& n :
             {stripName(s), stripMaskName(s), previousArrowName(s), nextArrowName(s)}) {
            c.push_back(n);
        }
    }
    for (int i = 1; i <= PALETTE_SLOTS; ++i) {
        c.push_back(std::string(PALETTE) + "." + PALETTE_SWATCH_PREFIX + std::to_string(i));
        c.push_back(std::string(PALETTE) + "." + PALETTE_AREA_PREFIX + std::to_string(i));
    }
    return c;
}

// Every class the view may ask for one catalogue row, with the children the code reaches
// into. Avatar types: skin, hair, eyes, nose, mouth; item types: acc, shi, pan, sho.
inline std::vector<platform::ClassContract> rowClasses(const CatalogueRow& row) {
    std::vector<platform::ClassContract> c;
    auto add = [&](const std::string& name, std::vector<std::string> children = {}) {
        c.push_back({LIBRARY, name, std::move(children), {}});
    };
    const std::string& a = row.alias;
    if (row.type == "hair") {
        for (const char* pose : ALL_POSES) {
            add(hairFrontClass(a, pose), {COLOR_1});
            add(hairBackClass(a, pose), {COLOR_1});
        }
    } else if (row.type == "eyes") {
        add(eyesClass(a), {EYE_CHILDREN.begin(), EYE_CHILDREN.end()});
        add(eyelinerClass(a, false));
        add(eyelinerClass(a, true));
    } else if (row.type == "nose") {
        add(noseClass(a));
    } else if (row.type == "mouth") {
        add(mouthClass(a), {COLOR_1});
    } else if (row.type == "shi" || row.type == "pan") {
        for (const char* pose : ALL_POSES)
            add(garmentClass(a, pose), {COLOR_1});
    } else if (row.type == "sho") {
        add(leftFootShoeClass(a), {COLOR_1});
        add(rightFootShoeClass(a), {COLOR_1});
    } else if (row.type == "acc") {
        add(accessoryClass(a), {COLOR_1});
    }
    add(thumbnailClass(a));
    if (shopThumbnailClass(row.type, a) != thumbnailClass(a)) add(shopThumbnailClass(row.type, a));
    return c;
}

// The fixed classes, and the parts the view draws for a child without records.
inline platform::ScreenContract contract() {
    platform::ScreenContract c{"character", {}};
    for (const char* pose : ALL_POSES)
        c.classes.push_back({LIBRARY, pose, poseChildren(), {}});
    c.classes.push_back({LIBRARY, BLUSH, {}, {}});
    c.classes.push_back({LIBRARY, GLITTER, {}, {}});
    c.classes.push_back(
        {LIBRARY, THUMB_HOLDER, {THUMB_ART_SLOT, THUMB_HAIR_SLOT, THUMB_CHOSEN}, {}});
    c.classes.push_back({LIBRARY, WINDOW_AVATAR, windowAvatarChildren(), {}});
    for (const CatalogueRow& row : std::initializer_list<CatalogueRow>{{"hair", DEFAULT_HAIR},
                                                                       {"eyes", DEFAULT_EYES},
                                                                       {"nose", DEFAULT_NOSE},
                                                                       {"mouth", DEFAULT_MOUTH},
                                                                       {"shi", DEFAULT_SHIRT},
                                                                       {"pan", DEFAULT_PANTS}}) {
        for (auto& cc : rowClasses(row))
            c.classes.push_back(std::move(cc));
    }
    return c;
}

// Every part and item of the catalogue, and the gift picture of every prize shoe.
inline platform::ScreenContract catalogueContract(const std::vector<CatalogueRow>& avatars,
                                                  const std::vector<CatalogueRow>& items,
                                                  const std::vector<std::string>& prizeShoes) {
    platform::ScreenContract c{"character catalogue", {}};
    for (const auto* rows : {&avatars, &items}) {
        for (const CatalogueRow& row : *rows) {
            for (auto& cc : rowClasses(row))
                c.classes.push_back(std::move(cc));
        }
    }
    for (const std::string& alias : prizeShoes)
        c.classes.push_back({LIBRARY, giftClass(alias), {}, {}});
    return c;
}

} // namespace game::character
