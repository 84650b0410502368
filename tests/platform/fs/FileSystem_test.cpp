// Tests of the file operations, the URL of a path, the refusals of resolveInside and the
// folders of the program.
#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempFolder.h"

using platform::FileSystem;
using platform::Folders;
using platform::IOError;
using platform::SecurityError;

namespace {

// Runs fn and returns the text of the IOError it throws. A call that throws nothing yields "(no
// IOError)", which holds none of the expected paths or reasons, so the table check fails with a
// readable message. An exception of another type is not caught here and fails the whole test.
std::string ioMessage(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const IOError& e) {
        return e.what();
    }
    return "(no IOError)";
}

} // namespace

TEST(FileSystem, WriteReadCopyRemove) {
    testsupport::TempFolder dir("fs-ops");
    auto file = dir.path() / "a.bin";
    EXPECT_FALSE(FileSystem::exists(file));

    // The zeros and the 0xFF matter: a read or write that treated the data as a C string would
    // stop at the first byte.
    const std::vector<uint8_t> bytes = {0, 1, 2, 0xFF, 0, 'x'};
    FileSystem::writeBytes(file, bytes);
    EXPECT_TRUE(FileSystem::exists(file));
    EXPECT_FALSE(FileSystem::isDirectory(file));
    EXPECT_EQ(FileSystem::readBytes(file), bytes);

    FileSystem::writeText(file, "ação\n"); // replaces the old content whole
    EXPECT_EQ(FileSystem::readText(file), "ação\n");
    // Writing nothing must still empty the file that was there, and reading an empty file is not
    // an error.
    FileSystem::writeBytes(file, {});
    EXPECT_EQ(FileSystem::readBytes(file).size(), 0u);

    // Larger than one chunk of the copy loop.
    std::string big(3 * 1024 * 1024 + 17, 'q');
    // Puts a letter that depends on the offset at every 4096th byte: 'a' at 0, 'o' at 4096 (4096 %
    // 26 is 14), 'c' at 8192. A chunk copied twice or out of order would then differ, which a run
    // of 'q' alone would hide. The extra 17 bytes make the last chunk a short one.
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = static_cast<char>('a' + i % 26);
    FileSystem::writeText(file, big);
    FileSystem::copy(file, dir.path() / "b.bin");
    EXPECT_EQ(FileSystem::readText(dir.path() / "b.bin"), big);

    // The result tells whether there was a file to remove: true the first time, false once it is
    // gone. A missing file is not an error, unlike in the other operations tested below.
    EXPECT_TRUE(FileSystem::remove(file));
    EXPECT_FALSE(FileSystem::exists(file));
    EXPECT_FALSE(FileSystem::remove(file));
    // Nothing but the files themselves is left: no temporaries.
    EXPECT_EQ(FileSystem::list(dir.path()), (std::vector<std::string>{"b.bin"}));
}

TEST(FileSystem, WritesKeepTheTargetsPermissions) {
    testsupport::TempFolder dir("fs-mode");
    auto file = dir.path() / "script.sh";
    FileSystem::writeText(file, "one");
    // The mode is set after the first write because the mode of a newly made file depends on the
    // umask. The second write must carry 0750 over; a write that renames a new file over the
    // target would otherwise leave that new file's own mode.
    ASSERT_EQ(::chmod(file.c_str(), 0750), 0);
    FileSystem::writeText(file, "two");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

TEST(FileSystem, MakeFoldersAndList) {
    testsupport::TempFolder dir("fs-folders");
    auto deep = dir.path() / "uploads" / "makeup" / "1";
    FileSystem::makeFolders(deep);
    FileSystem::makeFolders(deep); // again: nothing to do
    EXPECT_TRUE(FileSystem::isDirectory(deep));
    // Made in the order b, a, sub, so the expected list can't simply be creation order. The names
    // come back bare, sorted, with folders among the files.
    FileSystem::writeText(deep / "b.png", "b");
    FileSystem::writeText(deep / "a.png", "a");
    FileSystem::makeFolders(deep / "sub");
    EXPECT_EQ(FileSystem::list(deep), (std::vector<std::string>{"a.png", "b.png", "sub"}));
}

TEST(FileSystem, ErrorsNameThePathAndTheReason) {
    testsupport::TempFolder dir("fs-errors");
    auto missing = dir.path() / "missing" / "x.txt";
    auto file = dir.path() / "file.txt";
    FileSystem::writeText(file, "x");
    auto folder = dir.path() / "d";
    FileSystem::makeFolders(folder);
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string path;
        std::string reason;
    };
    // Each path is the one the caller passed, so a failed write has to name its target and not a
    // temporary file, and makeFolders names the whole path it was asked for. When a copy fails for
    // want of a source, the source is named. The reasons are the system's own error texts. The
    // lambdas hold references to the locals above and so must run inside this test.
    const std::vector<Case> cases = {
        {"readMissing", [&] { FileSystem::readBytes(missing); }, missing.string(),
         "No such file or directory"},
        {"readFolder", [&] { FileSystem::readText(dir.path()); }, dir.path().string(),
         "Is a directory"},
        {"writeNoFolder", [&] { FileSystem::writeText(missing, "x"); }, missing.string(),
         "No such file or directory"},
        {"writeOverFolder", [&] { FileSystem::writeText(folder, "x"); }, folder.string(),
         "Is a directory"},
        {"copyMissing", [&] { FileSystem::copy(missing, file); }, missing.string(),
         "No such file or directory"},
        {"removeFolder", [&] { FileSystem::remove(folder); }, folder.string(), "Is a directory"},
        {"listMissing", [&] { FileSystem::list(missing); }, missing.string(),
         "No such file or directory"},
        {"foldersOverFile", [&] { FileSystem::makeFolders(file / "sub"); }, (file / "sub").string(),
         "Not a directory"},
    };
    for (const auto& c : cases) {
        std::string message = ioMessage(c.run);
        EXPECT_NE(message.find(c.path), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    }
    // A failed write leaves no temporary file behind and the old file as it was.
    EXPECT_EQ(FileSystem::readText(file), "x");
    // Temporary names contain "tmp-", as in ".pirulanda.db.pirulanda-tmp-<pid>-3", and sit beside
    // their target. The write over the folder "d" would therefore have left its temporary in this
    // listing.
    for (const auto& name : FileSystem::list(dir.path())) {
        EXPECT_EQ(name.find("tmp-"), std::string::npos) << name;
    }
}

TEST(FileSystem, UrlOfAPath) {
    // Escaping works on the UTF-8 bytes, so "ç" becomes two escapes, %C3%A7. The slashes stay, and
    // "#" must be escaped or it would start a fragment.
    EXPECT_EQ(FileSystem::url("/home/ana/Meus Jogos/ação #1.png"),
              "file:///home/ana/Meus%20Jogos/a%C3%A7%C3%A3o%20%231.png");
    // "." and ".." are resolved first, turning /a/./b/../c into /a/c. The percent sign is itself
    // escaped, so that a name holding "%d" is not taken for an escape, and "?" would otherwise
    // start a query.
    EXPECT_EQ(FileSystem::url("/a/./b/../c%d?e"), "file:///a/c%25d%3Fe");
    // A relative path is taken from the working folder.
    std::string cwd = std::filesystem::current_path().string();
    // The working folder may hold characters that get escaped, so the checks look at the scheme,
    // the file name and the length against the absolute form instead of a fixed text.
    EXPECT_EQ(FileSystem::url("x.txt").rfind("file://", 0), 0u);
    EXPECT_NE(FileSystem::url("x.txt").find("/x.txt"), std::string::npos);
    EXPECT_EQ(FileSystem::url("x.txt").size(), FileSystem::url(cwd + "/x.txt").size());
}

TEST(FileSystem, ResolveInsideBuildsPathsUnderTheRoot) {
    EXPECT_EQ(FileSystem::resolveInside("/data", "uploads/makeup/1/foto.png"),
              std::filesystem::path("/data/uploads/makeup/1/foto.png"));
    // Only a name that is exactly ".." climbs. Dots inside a longer name are ordinary characters,
    // so a plain search for ".." in the text would refuse too much.
    EXPECT_EQ(FileSystem::resolveInside("/data", "..hidden/a..b"),
              std::filesystem::path("/data/..hidden/a..b"));
    EXPECT_EQ(FileSystem::resolvePartsInside("/data", {"uploads", "AvatarGame", "7", "ação.png"}),
              std::filesystem::path("/data/uploads/AvatarGame/7/ação.png"));
}

struct RefusedCase {
    const char* name;
    std::string relative;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe the
// parameter; without it the struct's raw bytes would be printed.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class ResolveInsideRefuses : public ::testing::TestWithParam<RefusedCase> {};

// The test makes no /data folder, so the refusal has to come from the relative path alone.
TEST_P(ResolveInsideRefuses, WithSecurityError) {
    EXPECT_THROW(FileSystem::resolveInside("/data", GetParam().relative), SecurityError);
}

// ".." is refused wherever it leads: "uploads/../../etc" would end in /etc, while "uploads/.."
// only comes back to the root. The NUL case gives its length, 3, because the literal would
// otherwise end at the zero and become the valid name "a". The names become part of the test
// names, so they must be unique and hold letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveInsideRefuses,
    ::testing::Values(
        RefusedCase{"parent", ".."}, RefusedCase{"parentFirst", "../etc/passwd"},
        RefusedCase{"parentInside", "uploads/../../etc"}, RefusedCase{"parentLast", "uploads/.."},
        RefusedCase{"dot", "./a"}, RefusedCase{"absolute", "/etc/passwd"}, RefusedCase{"empty", ""},
        RefusedCase{"emptyName", "uploads//a"}, RefusedCase{"trailingSlash", "uploads/"},
        RefusedCase{"backslash", "uploads\\..\\x"}, RefusedCase{"nul", std::string("a\0b", 3)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct RefusedPartsCase {
    const char* name;
    std::vector<std::string> parts;
};

void PrintTo(const RefusedPartsCase& c, std::ostream* os) {
    *os << c.name;
}

class ResolvePartsInsideRefuses : public ::testing::TestWithParam<RefusedPartsCase> {};

// Each part has to be one plain name, so a value put in one field can't add levels or change the
// folder that the others chose.
TEST_P(ResolvePartsInsideRefuses, WithSecurityError) {
    EXPECT_THROW(FileSystem::resolvePartsInside("/data", GetParam().parts), SecurityError);
}

// "makeup/../.." between "uploads" and "x.png" would give /data/x.png, still under the root but
// out of uploads, and is refused all the same. An empty list is refused too, since it would name
// the root itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolvePartsInsideRefuses,
    ::testing::Values(RefusedPartsCase{"noParts", {}},
                      RefusedPartsCase{"parentField", {"uploads", "..", "x.png"}},
                      RefusedPartsCase{"separatorInField", {"uploads", "makeup/../..", "x.png"}},
                      RefusedPartsCase{"absoluteField", {"uploads", "/etc"}},
                      RefusedPartsCase{"emptyField", {"uploads", "", "x.png"}},
                      RefusedPartsCase{"backslashField", {"uploads", "a\\b"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Folders, DefaultStorageFollowsXdg) {
    // Both folders come in as arguments, so the result doesn't depend on the environment the test
    // runs in. A null first argument means that no data folder is set, and the home folder is
    // used.
    EXPECT_EQ(Folders::defaultStorage("/x/data", "/home/ana"),
              std::filesystem::path("/x/data/pirulanda"));
    EXPECT_EQ(Folders::defaultStorage(nullptr, "/home/ana"),
              std::filesystem::path("/home/ana/.local/share/pirulanda"));
    // Empty and relative values are not to be used.
    EXPECT_EQ(Folders::defaultStorage("", "/home/ana"),
              std::filesystem::path("/home/ana/.local/share/pirulanda"));
    EXPECT_EQ(Folders::defaultStorage("rel/data", "/home/ana"),
              std::filesystem::path("/home/ana/.local/share/pirulanda"));
}

TEST(Folders, TheApplicationFolderIsFoundRelativeToTheProgram) {
    testsupport::TempFolder dir("fs-app");
    // A build folder: the program with "app" beside it.
    std::filesystem::create_directories(dir / "build/app");
    // An existing "app" beside the program wins. Without one the path is built from the program's
    // parent: usr/bin goes up to usr, then down to share/pirulanda.
    EXPECT_EQ(Folders::applicationFolderOf(dir / "build/pirulanda"), dir / "build/app");
    // An installed copy: bin/pirulanda and share/pirulanda under one prefix, found whether
    // or not it exists (the error then names where it looked).
    EXPECT_EQ(Folders::applicationFolderOf(dir / "usr/bin/pirulanda"), dir / "usr/share/pirulanda");
    // Made only now, because the expectation above must hold while the folder is still missing.
    std::filesystem::create_directories(dir / "usr/share/pirulanda");
    EXPECT_EQ(Folders::applicationFolderOf(dir / "usr/bin/pirulanda"), dir / "usr/share/pirulanda");
    // The running program is this test, wherever it was started from.
    EXPECT_EQ(Folders::runningProgram("ignored").filename(), "test_platform_fs");
}

TEST(Folders, OverridesAndPathsInside) {
    Folders folders("/opt/pirulanda/app");
    EXPECT_EQ(folders.app(), std::filesystem::path("/opt/pirulanda/app"));
    // The trailing slash must not show up as a doubled or missing separator in the paths built by
    // inApp below.
    folders.setApp("/other/app/");
    // The ".." is folded away when the folder is set or read, so storage() gives the plain path
    // /tmp/storage.
    folders.setStorage("/tmp/store/../storage");
    EXPECT_EQ(folders.storage(), std::filesystem::path("/tmp/storage"));
    EXPECT_EQ(folders.inApp("JSON/config.json"),
              std::filesystem::path("/other/app/JSON/config.json"));
    EXPECT_EQ(folders.inStorage("pirulanda.db"),
              std::filesystem::path("/tmp/storage/pirulanda.db"));
    // Names inside the storage folder follow the same rule as resolveInside: a path that climbs
    // out throws.
    EXPECT_THROW(folders.inStorage("../pirulanda.db"), SecurityError);

    // A relative folder is completed from the working folder, so callers get an absolute path.
    folders.setStorage("relative/store");
    EXPECT_EQ(folders.storage(), std::filesystem::current_path() / "relative/store");
}
