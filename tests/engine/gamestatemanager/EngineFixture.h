// A game core on a headless host with the trace recorded and a temporary application
// folder for libraries, shared by the state-switch tests.
#pragma once

#include "engine/gamecore/GameCore.h"
#include "engine/managers/assetmanager/SecondGenerationAssetManager.h"
#include "platform/automation/Trace.h"
#include "platform/host/headless/HeadlessHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Gives a test its own host, an installed trace and an application folder that the asset manager
// reads from. Tests write libraries into that folder, start the core and step it with frames().
// State records of the trace are kept as "name:phase" lines, so that a whole switch can be
// compared in order. Trace, core instance and application folder are process-wide, so the
// destructor resets all three.
struct EngineFixture : ::testing::Test {
    platform::HeadlessHost host;
    std::ostringstream traceOut;
    platform::Trace trace;
    std::vector<std::string> stateEvents; // "Name:phase"
    testsupport::TempFolder appDir{"engine"};

    EngineFixture() {
        trace.openStream(&traceOut);
        platform::Trace::install(&trace);
        trace.addObserver([this](const std::string& kind, const platform::Value& members) {
            if (kind == "state")
                stateEvents.push_back(members["name"].asText() + ":" + members["phase"].asText());
        });
        std::filesystem::create_directories(appDir / "assets");
        engine::SecondGenerationAssetManager::setApplicationFolder(appDir.path());
    }
    // Runs before the members are destroyed, so the core goes while the host and the trace still
    // exist.
    ~EngineFixture() override {
        engine::GameCore::destroyInstance();
        platform::Trace::install(nullptr);
        engine::SecondGenerationAssetManager::setApplicationFolder(".");
    }

    // The folder must exist already; the constructor makes only "assets". The temporary stream
    // closes at the end of the statement, so the text is on disk when this returns.
    void writeFile(const std::string& relative, const std::string& text) {
        std::ofstream(appDir / relative, std::ios::binary) << text;
    }
    // A library with one shape class per name (and padding to make it load over several ticks).
    void writeLibrary(const std::string& key, const std::vector<std::string>& classes,
                      size_t padding = 0) {
        std::string json = "{\"library\": \"" + key + "\", \"classes\": {";
        for (size_t i = 0; i < classes.size(); ++i) {
            if (i) json += ", ";
            json += "\"" + classes[i] +
                    "\": {\"type\": \"shape\", \"graphics\": [{\"rect\": [0, 0, 10, 10], \"fill\": "
                    "\"0xFF0000\"}]}";
        }
        json += "}}";
        // Spaces after the closing brace leave the JSON valid and add no class.
        json += std::string(padding, ' ');
        writeFile(key + ".json", json);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            host.frame();
    }
};
