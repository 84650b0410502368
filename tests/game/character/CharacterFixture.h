// A core with the character and mascot libraries loaded on a headless host, a persistence
// manager whose record holds the club's catalogues from the shipped database, and an owner
// to attach views to. No screens run: the views are driven directly.
#pragma once

#include "engine/components/ComponentOwner.h"
#include "game/Runtime.h"
#include "platform/display/Sprite.h"
#include "platform/dyn/Value.h"
#include "platform/host/headless/HeadlessHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace character_test {

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Value& record();
    // A child reached by a dotted path of instance names (none when missing).
    static platform::DisplayObjectPtr at(const platform::DisplayObjectPtr& root,
                                         const std::string& path);
    // The class name of the only child of a slot ("" when empty).
    static std::string in(const platform::DisplayObjectPtr& root, const std::string& slot);
    // The tint colour of the layer, or -1 when it is not tinted.
    static int64_t tint(const platform::DisplayObjectPtr& root, const std::string& path);
    // A catalogue row of the given type and alias from the record's catalogues.
    platform::Value avatarRow(const std::string& type, const std::string& alias = "");
    platform::Value itemRow(const std::string& type, const std::string& aliasPart = "");

    platform::HeadlessHost host;
    testsupport::TempFolder storage{"character"};
    std::unique_ptr<game::Runtime> runtime;
    std::shared_ptr<engine::ComponentOwner> owner;
    std::shared_ptr<platform::Sprite> parent;
};

} // namespace character_test
