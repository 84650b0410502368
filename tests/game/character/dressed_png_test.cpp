// Renders a dressed character and the outlined mascot to PNG files beside the test
// program, for looking at them, and checks that the outline adds a dark rim.
#include "CharacterFixture.h"

#include "game/Character/CharacterView.h"
#include "game/Character/ZuliView.h"
#include "game/Manager/PlayerData.h"
#include "platform/render/BitmapData.h"

#include <fstream>

using platform::Value;

namespace character_test {
namespace {

using DressedPicture = CharacterFixture;

// The picture goes into the "tests" folder next to the file PIRULANDA_BINARY names. An output
// stream creates no folders, so that one must exist beforehand or nothing is written.
void writePng(const platform::BitmapData& picture, const std::string& name) {
    std::filesystem::path file =
        std::filesystem::path(PIRULANDA_BINARY).parent_path() / "tests" / name;
    std::vector<uint8_t> bytes = picture.encodePng();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(DressedPicture, ADressedCharacterHasADarkOutline) {
    Value skin = avatarRow("skin");
    skin.set("color", "0xFABFAC");
    Value hair = avatarRow("hair", "B_penteado");
    hair.set("color", "0xffbb17");
    Value eyes = avatarRow("eyes");
    eyes.set("color", "0x3a7bd5");
    Value shirt = itemRow("shi", "vestido");
    shirt.set("color", "0xff5fa2");
    Value shoes = itemRow("sho");
    shoes.set("color", "0x5bc0eb");
    Value acc = itemRow("acc", "tiara");
    acc.set("color", "0xffd23f");
    // The looks are stored before the view is made, because the view is handed only a position and
    // the spot to stand in, and has to find its looks in the record.
    record().set(game::PlayerData::MY_AVATAR,
                 Value::object({{"skin", skin}, {"hair", hair}, {"eyes", eyes}}));
    record().set(game::PlayerData::MY_ITENS,
                 Value::object({{"shi", shirt}, {"sho", shoes}, {"acc", acc}}));
    record().set(
        game::PlayerData::MY_MAKEUP,
        Value::object(
            {{"base", "0xff7799"}, {"lipstick", "0xd62850"}, {"liner", true}, {"mask", 3}}));

    auto scene = std::make_shared<platform::Sprite>();
    auto spot = std::make_shared<platform::Sprite>();
    spot->setPosition(200, 380);
    scene->addChild(spot);
    auto view = std::make_shared<game::CharacterView>(0, 0, spot);
    owner->addComponent(view);
    auto mascot = std::make_shared<game::ZuliView>(0, 0, spot);
    mascot->holder->setX(-150);
    mascot->lineFilter(true);

    platform::BitmapData picture(400, 420, true, 0xFFE8F4FF);
    picture.draw(*scene);
    writePng(picture, "character_dressed.png");

    // Somewhere the rim is nearly black: the outline glow of strength 40.
    int dark = 0;
    // The scan starts at x 200, where the spot stands. The mascot's holder is at 200 - 150 = 50,
    // so the count is aimed at the right half of the character.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 200; x < picture.width(); ++x) {
            // Red, green and blue are shifted out of the pixel and all three must be below 40;
            // alpha is ignored. The background 0xFFE8F4FF gives 232, 244 and 255, so bare
            // background does not count.
            uint32_t p = picture.getPixel(x, y);
            if (((p >> 16) & 0xff) < 40 && ((p >> 8) & 0xff) < 40 && (p & 0xff) < 40) ++dark;
        }
    // The scan covers 200 by 420 pixels, 84,000 in all, and a handful of dark ones is not enough
    // to pass.
    EXPECT_GT(dark, 200);
}

} // namespace
} // namespace character_test
