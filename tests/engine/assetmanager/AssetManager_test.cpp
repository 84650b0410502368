// The asset manager: the library table, loading with its completion events, modes,
// objects by class name and their failures, data files and the progress figures.
#include "engine/gamestatemanager/EngineFixture.h"

#include "engine/managers/assetmanager/AssetManagerEvent.h"
#include "platform/Errors.h"
#include "platform/display/Sprite.h"

using namespace engine;

namespace {

// Builds asset managers whose completion events are written down as text, so that a test can
// compare what was announced, and in which order, with plain strings. A test writes its library or
// data files, names them to a manager, calls loadAll and then drives host frames, because loading
// moves on only as frames pass. The `events` list belongs to the fixture, not to a manager: two
// managers made in one test write to the same list, and a test that looks at a second load clears
// it first.
struct Assets : EngineFixture {
    std::vector<std::string> events;
    std::shared_ptr<SecondGenerationAssetManager> make(int mode) {
        auto m = std::make_shared<SecondGenerationAssetManager>(mode);
        m->setEventDispatcher(std::make_shared<platform::EventDispatcher>());
        for (const char* type :
             {AssetManagerEvent::LOADING_COMPLETE, AssetManagerEvent::LOADING_COMPLETE_LIBRARY,
              AssetManagerEvent::LOADING_COMPLETE_FILES})
            m->addEventListener(type, [this](platform::Event& e) {
                // The cast is unchecked: it holds because the listener is registered only for the
                // three AssetManagerEvent types above. A type carried by another event class must
                // not join that list.
                auto& a = static_cast<AssetManagerEvent&>(e);
                // Keeps what follows the last dot of the type, then the loaded names, each closed
                // by a semicolon, as in "loadingCompleteAll(a.txt;b.txt;)". A type without a dot
                // is kept whole, since npos + 1 wraps to 0.
                std::string text = e.type().substr(e.type().rfind('.') + 1) + "(";
                for (const auto& p : a.loadedElements)
                    text += p + ";";
                events.push_back(text + ")");
            });
        return m;
    }
    // Gives up silently after `limit` frames, so returning does not prove that loading ended; the
    // caller's own checks must show it.
    void runUntilIdle(SecondGenerationAssetManager& m, int limit = 50) {
        for (int i = 0; i < limit && m.isBusy(); ++i)
            host.frame();
    }
    // Catches only IllegalOperationError; another exception leaves the helper and fails the test.
    // The fixed text for "nothing thrown" makes a missing error show up as a readable difference.
    std::string errorOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const platform::IllegalOperationError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(Assets, TwoLibrariesCompleteOnceWithTheAllEventFirst) {
    writeLibrary("assets/one", {"A"});
    writeLibrary("assets/two", {"B"}, 2 * platform::LibraryLoader::SLICE);
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    m->addLibraryName("assets/one");
    m->addLibraryName("assets/two");
    // The repeated name must not load twice: the expected events list assets/one once.
    m->addLibraryName("assets/one");
    EXPECT_TRUE(m->loadAll());
    EXPECT_TRUE(m->isBusy());
    runUntilIdle(*m);
    EXPECT_EQ(events, (std::vector<std::string>{"loadingCompleteAll(assets/one;assets/two;)",
                                                "loadingCompleteLibrary(assets/one;assets/two;)"}));
    EXPECT_FALSE(m->isBusy());
    events.clear();
    m->addLibraryName("assets/one");
    EXPECT_FALSE(m->loadAll()) << "everything loaded: nothing starts, no event";
    host.frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(m->progress()->percentLoaded(), 100);
}

TEST_F(Assets, LibraryAddedWhileOthersLoadHoldsBackTheEvents) {
    writeLibrary("assets/one", {"A"});
    writeLibrary("assets/late", {"L"});
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    m->addLibraryName("assets/one");
    m->loadAll();
    m->addLibraryName("assets/late");
    // A fixed number of frames, because the manager is expected to stay busy here: waiting for
    // idle would only use up its limit.
    for (int i = 0; i < 10; ++i)
        host.frame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(m->isBusy());
    EXPECT_EQ(m->library("assets/late")->loader, nullptr) << "starts only at the next loadAll";
    EXPECT_TRUE(m->loadAll());
    runUntilIdle(*m);
    // One pair of events for the whole load, not a pair for each library.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Assets, ObjectsByClassNameAndTheirFailures) {
    writeLibrary("assets/one", {"Star", "Both"});
    writeLibrary("assets/two", {"Both"});
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    m->addLibraryName("assets/one");
    // A library that is named but not yet loaded has its own message, different from the one for a
    // name never added.
    EXPECT_EQ(errorOf([&] { m->getAssetByClassName("Star", "assets/one"); }),
              "[AssetManager.getAssetByClassName] A biblioteca assets/one não está carregada.");
    m->loadAll();
    runUntilIdle(*m);
    auto star = m->getAssetByClassName("Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->name(), "Star");
    // `star` is still held, so the second object cannot reuse its address and the comparison means
    // something.
    EXPECT_NE(m->getAssetByClassName("Star"), star) << "every call makes a new object";

    struct Case {
        std::string className, library, message;
    };
    // An empty library name searches all the loaded ones. The other two cases name a library: one
    // never added, one loaded but without the class, where the inner ArgumentError is quoted in
    // the message. Texts are compared whole, spacing included.
    const Case cases[] = {
        {"Nope", "",
         "[AssetManager.getAssetByClassName] A classe 'Nope' não foi encontrada em nenhuma "
         "biblioteca."},
        {"Star", "assets/never",
         "[AssetManager.getAssetByClassName] A biblioteca 'assets/never' não foi encontrada."},
        {"Nope", "assets/one",
         "[AssetManager.getAssetByClassName] Não foi possível criar objeto da  classe 'Nope' "
         "encontrada na biblioteca "
         "'assets/one'. (ArgumentError: a classe 'Nope' não está definida)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { m->getAssetByClassName(c.className, c.library); }), c.message);
}

TEST_F(Assets, SharedRegistryPrefersProgramClassesAndBuiltInModeHasNoLibraries) {
    SecondGenerationAssetManager::registerProgramClass("ProgramWindow", [] {
        auto s = std::make_shared<platform::Sprite>();
        s->setX(42);
        return s;
    });
    writeLibrary("assets/one", {"ProgramWindow", "Star"});
    auto shared = make(SecondGenerationAssetManager::MODE_SECURITY_WEB_ONLY);
    shared->addLibraryName("assets/one");
    shared->loadAll();
    runUntilIdle(*shared);
    auto made = shared->getAssetByClassName("ProgramWindow");
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Sprite>(made))
        << "the program's class, not the library's shape";
    // The 42 is set only by the registered factory, so it tells the program's class from the
    // library's class of the same name.
    EXPECT_EQ(made->x(), 42);
    EXPECT_EQ(made->name(), "ProgramWindow");
    EXPECT_NE(shared->getAssetByClassName("Star", "assets/one"), nullptr);

    auto builtIn = make(SecondGenerationAssetManager::MODE_BUILT_IN);
    builtIn->addLibraryName("assets/one");
    // In this mode adding a name leaves no entry in the table, so loadAll has nothing to start.
    EXPECT_EQ(builtIn->library("assets/one"), nullptr);
    EXPECT_FALSE(builtIn->loadAll());
    EXPECT_EQ(builtIn->getAssetByClassName("ProgramWindow")->x(), 42);
}

TEST_F(Assets, DataFilesArriveOnALaterTick) {
    writeFile("a.txt", "alpha");
    writeFile("b.txt", "beta");
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    EXPECT_EQ(errorOf([&] { m->getFileContent("a.txt"); }),
              "[AssetManager.getFileContent] O arquivo 'a.txt' não foi encontrado.");
    m->addFileName("a.txt");
    m->addFileName("b.txt");
    EXPECT_TRUE(m->loadAll());
    // Unlike a library added during a load, which waits for the next loadAll, this name is dropped
    // and later counts as unknown.
    m->addFileName("dropped.txt");
    // An empty optional means known but still loading; an unknown name throws instead.
    EXPECT_EQ(m->getFileContent("a.txt"), std::nullopt) << "not yet arrived";
    runUntilIdle(*m);
    EXPECT_EQ(m->getFileContent("a.txt"), "alpha");
    EXPECT_EQ(m->getFileContent("b.txt"), "beta");
    EXPECT_EQ(events, (std::vector<std::string>{"loadingCompleteAll(a.txt;b.txt;)",
                                                "loadingCompleteFiles(a.txt;b.txt;)"}));
    EXPECT_EQ(errorOf([&] { m->getFileContent("dropped.txt"); }),
              "[AssetManager.getFileContent] O arquivo 'dropped.txt' não foi encontrado.")
        << "a file added while files load is not loaded";
}

TEST_F(Assets, ProgressCountsEveryLibraryWithALoader) {
    struct Case {
        uint32_t total, loaded;
        double percent;
        const char* text;
    };
    // A total of 0 gives 0 percent rather than a division by zero. One of three is rounded to
    // 33.33, and the text carries no trailing zeros: 37.5%, not 37.50%.
    for (auto c : {Case{0, 0, 0, "0%"}, Case{3, 1, 33.33, "33.33%"}, Case{8, 3, 37.5, "37.5%"},
                   Case{7, 7, 100, "100%"}}) {
        AssetManagerProgress p(c.total, c.loaded);
        EXPECT_DOUBLE_EQ(p.percentLoaded(), c.percent) << c.total << "/" << c.loaded;
        EXPECT_EQ(p.percentLoadedAsString(), c.text);
    }
    // 5000 bytes over 3 MB is about 3.0048, which is rounded to 3.0.
    EXPECT_DOUBLE_EQ(AssetManagerProgress(3 * 1024 * 1024 + 5000, 0).bytesTotalInMb(), 3.0);

    writeLibrary("assets/first", {"A"}, 1000);
    writeLibrary("assets/second", {"B"}, 1000);
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    m->addLibraryName("assets/first");
    m->loadAll();
    runUntilIdle(*m);
    m->addLibraryName("assets/second");
    m->loadAll();
    EXPECT_EQ(m->progress()->percentLoaded(), 100) << "the second has a loader but no bytes yet";
    host.frame();
    auto p = m->progress();
    EXPECT_EQ(p->bytesLoaded, p->bytesTotal);
    EXPECT_GT(p->bytesTotal, 2000u);
}

TEST_F(Assets, AKeyLeadingOutsideTheApplicationFolderIsRefused) {
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    m->addLibraryName("../outside");
    EXPECT_TRUE(m->loadAll());
    for (int i = 0; i < 5; ++i)
        host.frame(); // the security error is raised from its handler
    // A refused library never counts as loaded, so the manager stays busy and sends no completion
    // event.
    EXPECT_TRUE(m->isBusy());
    EXPECT_FALSE(m->library("../outside")->isLoaded);
    EXPECT_TRUE(events.empty());
}

// A library that cannot be loaded would keep the state that waits for it waiting: the
// program's observer hears of it (file, reader's message) before the error is raised.
TEST_F(Assets, TheFailureObserverHearsOfEveryLibraryAndFileThatFails) {
    std::vector<std::pair<std::string, std::string>> told;
    SecondGenerationAssetManager::setFailureObserver(
        [&](const std::string& file, const std::string& problem) {
            told.push_back({file, problem});
        });
    auto m = make(SecondGenerationAssetManager::MODE_SAME_FOLDER);
    m->addLibraryName("assets/missing");
    m->addLibraryName("../outside");
    m->addFileName("data/missing.txt");
    m->loadAll();
    for (int i = 0; i < 10; ++i)
        host.frame();
    // The observer is static and holds `told` by reference, so it is removed before `told` goes
    // away, and before the ASSERT below, which could leave the test early.
    SecondGenerationAssetManager::setFailureObserver(nullptr);
    ASSERT_EQ(told.size(), 3u);
    // Sorting makes the checks independent of the order in which the failures arrive.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told[0].first, "../outside");
    EXPECT_NE(told[1].first.find("assets/missing.json"), std::string::npos) << told[1].first;
    EXPECT_NE(told[1].second.find("No such file"), std::string::npos) << told[1].second;
    EXPECT_EQ(told[2].first, "data/missing.txt");
    EXPECT_TRUE(events.empty());
}

} // namespace
