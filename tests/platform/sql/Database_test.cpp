// Tests of the SQLite layer: bound parameters, rows as records, insert ids, transactions
// and the database's own error messages.
#include "platform/Errors.h"
#include "platform/sql/Database.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using platform::ArgumentError;
using platform::Database;
using platform::IOError;
using platform::Value;

namespace {

// Exercises the SQLite layer against a real database file that is made afresh for each fixture
// test. The fixture opens the file in its own folder and creates one users table, whose unique,
// non-null names and default of 0 stars the tests lean on. Tests prepare a statement, bind values
// and then run it or fetch rows, judging the outcome by reading the table back or by the exception
// raised. The last test stands outside the fixture because it must choose the open mode itself and
// begin with no file.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.open((folder_ / "test.db").string());
        db_.exec("CREATE TABLE users (user_id INTEGER PRIMARY KEY, user_name TEXT NOT NULL UNIQUE,"
                 " user_stars INTEGER DEFAULT 0, user_weight REAL, user_photo BLOB);");
    }
    void TearDown() override { db_.close(); }

    // COUNT(*) yields one row even for an empty table, so one() has a record to read here and an
    // empty table gives 0.
    int64_t countUsers() {
        return db_.prepare("SELECT COUNT(*) AS n FROM users").one().get("n").asInt();
    }

    // Declared before db_ because members are destroyed in reverse order: the folder must outlive
    // the connection to the file inside it.
    testsupport::TempFolder folder_{"sql"};
    Database db_;
};

// Only IOError is turned into text; another exception type passes through and fails the test. When
// nothing is thrown, the fallback text contains none of the expected pieces, so the caller's
// search fails and prints it.
std::string messageOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const IOError& e) {
        return e.what();
    }
    return "(no IOError)";
}

} // namespace

TEST_F(DatabaseTest, NamedParametersBindEveryKindAndRowsComeBackAsRecords) {
    auto insert = db_.prepare("INSERT INTO users (user_name, user_stars, user_weight, user_photo)"
                              " VALUES (:name, @stars, $weight, :photo)");
    // The name may carry the prefix used in the SQL or leave it out, as "weight" does for $weight.
    // An empty Value binds NULL, which comes back as none.
    insert.bind(":name", "Ana").bind("@stars", 12).bind("weight", 21.5).bind(":photo", Value());
    EXPECT_EQ(insert.run(), 1);

    Value row = db_.prepare("SELECT * FROM users").one();
    // Keys follow the column order of the table, since SELECT * returns columns as declared.
    // user_id was never bound: SQLite assigns an INTEGER PRIMARY KEY by itself.
    EXPECT_EQ(row.keys(), (std::vector<std::string>{"user_id", "user_name", "user_stars",
                                                    "user_weight", "user_photo"}));
    EXPECT_TRUE(row.get("user_id").isInteger());
    EXPECT_EQ(row.get("user_name").text(), "Ana");
    EXPECT_TRUE(row.get("user_stars").isInteger());
    EXPECT_EQ(row.get("user_stars").asInt(), 12);
    EXPECT_TRUE(row.get("user_weight").isReal());
    EXPECT_EQ(row.get("user_weight").asNumber(), 21.5);
    EXPECT_TRUE(row.get("user_photo").isNone());
}

TEST_F(DatabaseTest, ValuesWithQuotesAndSqlAreStoredAsTheyAreNotRun) {
    // Each text would end the string literal or start a new statement if it were pasted into the
    // SQL. The last one mixes both quote kinds with non-ASCII letters.
    const std::vector<std::string> hostile = {
        "O'Brien",
        "'; DROP TABLE users; --",
        "\"); DELETE FROM users; --",
        "Robert'); DROP TABLE users;--",
        "ação \"entre aspas\" e 'apóstrofos'",
    };
    auto insert = db_.prepare("INSERT INTO users (user_name) VALUES (:name)");
    for (const auto& name : hostile)
        insert.bind(":name", name).run();

    auto find = db_.prepare("SELECT user_name FROM users WHERE user_name = :name");
    for (const auto& name : hostile) {
        // Finding the row by the same bound text shows that the value is also compared unaltered
        // in a WHERE clause, not just stored.
        Value row = find.bind(":name", name).one();
        ASSERT_TRUE(row.isObject()) << name;
        EXPECT_EQ(row.get("user_name").text(), name);
    }
    // The table is still there with every row.
    EXPECT_EQ(countUsers(), static_cast<int64_t>(hostile.size()));
}

TEST_F(DatabaseTest, BindAllFromARecordWithOrWithoutPrefixes) {
    auto insert =
        db_.prepare("INSERT INTO users (user_name, user_stars) VALUES (@user_name, :stars)");
    // The statement's parameters decide what is read from the record: "@user_name" matches with
    // its prefix, "stars" matches :stars without one, and "unused" has no parameter and is
    // ignored.
    insert.bindAll(Value::object({{"@user_name", "Bia"}, {"stars", 3}, {"unused", 1}})).run();
    Value row = db_.prepare("SELECT user_name, user_stars FROM users").one();
    EXPECT_EQ(row, Value::object({{"user_name", "Bia"}, {"user_stars", 3}}));

    try {
        // :stars still had 3 from the earlier call, yet a record without it is refused, so a stale
        // value cannot slip into the next row. The message must name the missing parameter.
        insert.bindAll(Value::object({{"user_name", "Caio"}}));
        FAIL() << "a missing parameter was bound";
    } catch (const ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find(":stars"), std::string::npos) << e.what();
    }
    EXPECT_THROW(insert.bind(":nothing", 1), ArgumentError);
    // An object has no SQL counterpart, so it is refused when bound, before the statement runs.
    EXPECT_THROW(insert.bind(":stars", Value::object()), ArgumentError);
}

TEST_F(DatabaseTest, AllOneAndNoRow) {
    auto insert = db_.prepare("INSERT INTO users (user_name, user_stars) VALUES (:n, :s)");
    insert.bind(":n", "a").bind(":s", 1).run();
    insert.bind(":n", "b").bind(":s", 2).run(); // rebinding replaces the values

    auto byStars =
        db_.prepare("SELECT user_name FROM users WHERE user_stars >= :min ORDER BY user_name");
    // Both rows have at least 1 star, and ORDER BY fixes which comes first, so the checks by index
    // do not depend on storage order.
    Value rows = byStars.bind(":min", 1).all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0).get("user_name").text(), "a");
    EXPECT_EQ(rows.at(1).get("user_name").text(), "b");
    // The same statement runs again from its start.
    EXPECT_EQ(byStars.all().size(), 2u);

    // No row reaches 10 stars. one() reports that as none, while all(), run next with the same
    // binding still in place, gives an empty list.
    EXPECT_TRUE(byStars.bind(":min", 10).one().isNone());
    Value none = byStars.all();
    EXPECT_TRUE(none.isList());
    EXPECT_EQ(none.size(), 0u);
}

TEST_F(DatabaseTest, BlobsKeepTheirBytes) {
    // The zero bytes matter: handling the blob as a C string would stop after the first four of
    // the seven bytes.
    const std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xFF, 0x00};
    db_.prepare("INSERT INTO users (user_name, user_photo) VALUES ('x', :p)")
        .bindBlob(":p", bytes)
        .run();
    std::string stored = db_.prepare("SELECT user_photo FROM users").one().get("user_photo").text();
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), bytes);
}

TEST_F(DatabaseTest, LastInsertIdAndChanges) {
    auto insert = db_.prepare("INSERT INTO users (user_name) VALUES (:n)");
    insert.bind(":n", "a").run();
    int64_t first = db_.lastInsertRowId();
    insert.bind(":n", "b").run();
    // With no AUTOINCREMENT, SQLite picks the largest existing id plus one, so two inserts in a
    // row give consecutive ids.
    EXPECT_EQ(db_.lastInsertRowId(), first + 1);
    Value row = db_.prepare("SELECT user_id FROM users WHERE user_name = 'b'").one();
    EXPECT_EQ(row.get("user_id").asInt(), db_.lastInsertRowId());

    // Without a WHERE clause the update touches both rows, and run() returns the same count that
    // changes() reports afterwards.
    EXPECT_EQ(db_.prepare("UPDATE users SET user_stars = 5").run(), 2);
    EXPECT_EQ(db_.changes(), 2);
}

TEST_F(DatabaseTest, TransactionHelperCommitsOnReturn) {
    // The callable's result becomes the result of transaction(), which lets the id be read inside
    // and used after the commit.
    int64_t id = db_.transaction([&] {
        db_.prepare("INSERT INTO users (user_name) VALUES ('a')").run();
        return db_.lastInsertRowId();
    });
    EXPECT_GT(id, 0);
    EXPECT_FALSE(db_.inTransaction());
    EXPECT_EQ(countUsers(), 1);
}

TEST_F(DatabaseTest, AnExceptionInsideTheTransactionLeavesTheTableAsItWas) {
    db_.prepare("INSERT INTO users (user_name, user_stars) VALUES ('kept', 1)").run();
    // Whole rows are kept, in a fixed order, so the later comparisons notice a changed star count
    // as well as a missing or extra row.
    Value before = db_.prepare("SELECT * FROM users ORDER BY user_id").all();

    // A failure of the database half-way (the second insert breaks UNIQUE)...
    EXPECT_THROW(db_.transaction([&] {
        db_.prepare("UPDATE users SET user_stars = 99").run();
        db_.prepare("INSERT INTO users (user_name) VALUES ('new')").run();
        // SQLite undoes only the failing statement on a broken constraint and leaves the
        // transaction open. The update to 99 and the row 'new' vanish only because the helper
        // rolls back before passing the error on.
        db_.prepare("INSERT INTO users (user_name) VALUES ('kept')").run();
    }),
                 IOError);
    EXPECT_FALSE(db_.inTransaction());
    EXPECT_EQ(db_.prepare("SELECT * FROM users ORDER BY user_id").all(), before);

    // ...and an error of the caller's own.
    EXPECT_THROW(db_.transaction([&] {
        // The delete itself succeeds, so the rows return only through the rollback. The caller's
        // exception arrives with its own type, not wrapped in an IOError.
        db_.prepare("DELETE FROM users").run();
        throw std::runtime_error("the caller gave up");
    }),
                 std::runtime_error);
    EXPECT_EQ(db_.prepare("SELECT * FROM users ORDER BY user_id").all(), before);
}

TEST_F(DatabaseTest, GuardRollsBackUnlessCommittedAndNestedGuardsAreSavepoints) {
    {
        // The guard needs a name: a discarded temporary would end at once and roll back before the
        // insert, which would then be kept on its own.
        auto guard = db_.begin();
        db_.exec("INSERT INTO users (user_name) VALUES ('dropped')");
    }
    EXPECT_EQ(countUsers(), 0);

    db_.transaction([&] {
        db_.exec("INSERT INTO users (user_name) VALUES ('outer')");
        // The inner error is caught here, inside the outer callable, so the outer transaction sees
        // a normal return and commits. Only 'inner' is undone.
        EXPECT_THROW(db_.transaction([&] {
            db_.exec("INSERT INTO users (user_name) VALUES ('inner')");
            throw std::runtime_error("inner fails");
        }),
                     std::runtime_error);
        EXPECT_TRUE(db_.inTransaction()); // the outer one goes on
    });
    Value rows = db_.prepare("SELECT user_name FROM users").all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).get("user_name").text(), "outer");
}

TEST_F(DatabaseTest, ErrorsCarryTheDatabaseMessageAndTheSql) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> expected; // pieces the message must hold
    };
    // The cases run in order on one table. The "unique" case leaves a row 'x' behind, and the
    // check after the loop depends on it.
    const std::vector<Case> cases = {
        {"syntax",
         [&] { db_.prepare("SELEC * FROM users"); },
         {"near \"SELEC\": syntax error", "SELEC * FROM users"}},
        {"missingTable", [&] { db_.prepare("SELECT * FROM nowhere"); }, {"no such table: nowhere"}},
        {"missingColumn",
         [&] { db_.prepare("SELECT user_age FROM users"); },
         {"no such column: user_age"}},
        {"execScript",
         [&] { db_.exec("CREATE TABLE t (a); CREATE TABLE t (a);"); },
         {"table t already exists"}},
        {"unique",
         [&] {
             // This first insert must succeed, so that the message captured comes from the
             // prepared one and its SQL.
             db_.exec("INSERT INTO users (user_name) VALUES ('x')");
             db_.prepare("INSERT INTO users (user_name) VALUES (:n)").bind(":n", "x").run();
         },
         {"UNIQUE constraint failed: users.user_name", "INSERT INTO users"}},
        {"notNull",
         [&] {
             db_.prepare("INSERT INTO users (user_name) VALUES (:n)").bind(":n", Value()).run();
         },
         {"NOT NULL constraint failed: users.user_name"}},
    };
    for (const auto& c : cases) {
        std::string message = messageOf(c.run);
        for (const auto& piece : c.expected) {
            EXPECT_NE(message.find(piece), std::string::npos) << c.name << ": " << message;
        }
    }
    // After a failed step the statement can be used again.
    auto insert = db_.prepare("INSERT INTO users (user_name) VALUES (:n)");
    // 'x' is already in the table from the "unique" case, so this step fails. The same statement
    // must then accept a new value without being prepared again.
    EXPECT_THROW(insert.bind(":n", "x").run(), IOError);
    EXPECT_NO_THROW(insert.bind(":n", "y").run());
}

TEST_F(DatabaseTest, PreparedStatementsRefuseASecondStatement) {
    // The refusal is an ArgumentError rather than a database error. A trailing comment holds no
    // statement and is accepted; the count below would throw if the table had been dropped.
    EXPECT_THROW(db_.prepare("SELECT 1; DROP TABLE users"), ArgumentError);
    EXPECT_NO_THROW(db_.prepare("SELECT 1; -- a note"));
    EXPECT_EQ(countUsers(), 0);
}

TEST(DatabaseOpen, ModesAndMissingFiles) {
    testsupport::TempFolder folder("sql-open");
    std::string path = (folder / "made.db").string();

    // ReadWrite expects an existing file. The failed open must report the path with SQLite's own
    // reason and must not leave an empty file behind.
    std::string message = messageOf([&] { Database(path, Database::OpenMode::ReadWrite); });
    EXPECT_NE(message.find("cannot open database " + path), std::string::npos) << message;
    EXPECT_NE(message.find("unable to open database file"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(path));

    {
        // The block ends the writing connection before the same file is opened read-only.
        Database db(path, Database::OpenMode::Create);
        db.exec("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (7);");
    }
    Database readOnly(path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(readOnly.prepare("SELECT a FROM t").one().get("a").asInt(), 7);
    // Opening read-only and reading both work; the refusal comes only when a statement tries to
    // write.
    message = messageOf([&] { readOnly.exec("INSERT INTO t VALUES (8)"); });
    EXPECT_NE(message.find("readonly database"), std::string::npos) << message;

    // Statements may outlive close(): the connection stays until they are gone.
    auto statement = readOnly.prepare("SELECT a FROM t");
    // Closing with a statement still alive must not fail, but the object counts as closed at once
    // and prepares nothing more.
    readOnly.close();
    EXPECT_FALSE(readOnly.isOpen());
    EXPECT_THROW(readOnly.prepare("SELECT 1"), IOError);
}
