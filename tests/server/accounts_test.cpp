// Accounts on the club's server: registration, login, the session token every other path
// needs, and the refusals (a wrong password, no or an unknown token, another player's id).
#include "server/ServerClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using platform::Value;
using servertest::Answer;
using servertest::Client;

namespace {

// Checks accounts from the outside, by sending service calls and reading what comes back. Each
// reply has two layers: the HTTP status, and the "status" and "message" inside the JSON, and a
// refused login is still an HTTP 200 with "error" inside. The tests make accounts with
// registerFresh, whose unique logins let them share one database. The login helper asks through a
// new Client without a token and hands back only the Answer, so a test that wants to go on with
// that session must copy token and user into a Client itself.
Answer login(const std::string& name, const std::string& password) {
    return Client().call("login/login.php", "login",
                         Value::object({{"login", name}, {"password", password}}));
}

// Follows a new account from registration to its first load, using the token and user that
// registerFresh stored. The starting state expected is 10 stars and the shoe "A_sapato".
TEST(ServerAccounts, RegisterGivesASessionAndTheStarterPlayer) {
    Client ana;
    Value registered = ana.registerFresh("ana");
    EXPECT_EQ(registered.get("message").asText(), "Conta criada.");
    EXPECT_EQ(ana.token.size(), 64u);
    EXPECT_EQ(registered.get("data").get("name").asText(), "ana");

    Answer load =
        ana.call("login/loadCharacter.php", "loadCharacter", Value::object({{"user", ana.user}}));
    // Stops the test here with the body shown, as the checks below would only fail confusingly on
    // a reply without data.
    ASSERT_EQ(load.status, 200) << load.body;
    EXPECT_EQ(load.reply.get("status").asText(), "success");
    Value data = load.reply.get("data");
    EXPECT_EQ(data.get("id").asInt(), ana.user);
    EXPECT_EQ(data.get("user").get("user_stars").asInt(), 10);
    EXPECT_EQ(data.get("myItens").get("sho").get("item_alias").asText(), "A_sapato");
    // Column names keep their spelling though PostgreSQL folds them.
    EXPECT_TRUE(data.get("allAchievements").at(0).has("achievement_id"));
}

// The second registration repeats the login exactly but changes the password and the display name,
// so the refusal can rest only on the login.
TEST(ServerAccounts, ANameIsTakenOnceWhateverItsCase) {
    Client first;
    first.registerFresh("Bia");
    Answer again = Client().call(
        "login/register.php", "register",
        Value::object({{"login", first.login}, {"password", "outra-senha"}, {"name", "x"}}));
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.reply.get("message").asText(), "Esse nome já está em uso.");
    // The same name in capitals is the same account's.
    std::string upper = first.login;
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only the name is put in capitals; the password keeps the spelling it was registered with.
    Answer in = login(upper, "segredo-" + first.login);
    EXPECT_EQ(in.reply.get("status").asText(), "success") << in.body;
    EXPECT_EQ(in.reply.get("data").get("user").asInt(), first.user);
    // Each login opens a session of its own and does not hand out the earlier token again.
    EXPECT_NE(in.reply.get("data").get("token").asText(), first.token);
}

// Tablet A goes on using its first token after B has logged in, so the test also needs a new login
// to leave older sessions valid.
TEST(ServerAccounts, TwoDevicesOfOneAccountSeeTheSameProgress) {
    Client tabletA;
    tabletA.registerFresh("familia");
    Answer in = login(tabletA.login, "segredo-" + tabletA.login);
    Client tabletB;
    tabletB.token = in.reply.get("data").get("token").asText();
    tabletB.user = in.reply.get("data").get("user").asInt();
    ASSERT_EQ(tabletB.user, tabletA.user);

    // B plays a game and buys; A, at its next start, loads what B did.
    Value score = Value::object({{"user", tabletB.user}, {"points", 40}, {"stars", 18}});
    // The save carries the new total and not a gain. The account starts with 10 stars, 18 are
    // sent, item 41 costs 12, and 6 must remain; adding to the 10 would leave 16.
    ASSERT_EQ(tabletB.call("save/saveScore.php", "getScoreSave", score, "b-1").status, 200);
    Answer bought = tabletB.call("equipments/buyItem.php", "buyItem",
                                 Value::object({{"user", tabletB.user}, {"item", 41}}), "b-2");
    ASSERT_EQ(bought.reply.get("status").asText(), "success") << bought.body;
    Value seen = tabletA
                     .call("login/loadCharacter.php", "loadCharacter",
                           Value::object({{"user", tabletA.user}}))
                     .reply.get("data");
    EXPECT_EQ(seen.get("user").get("user_stars").asInt(), 18 - 12);
    EXPECT_EQ(seen.get("user").get("user_points").asInt(), 40);
    // And A may not buy it again, whichever device asks.
    Answer again = tabletA.call("equipments/buyItem.php", "buyItem",
                                Value::object({{"user", tabletA.user}, {"item", 41}}), "a-1");
    EXPECT_EQ(again.reply.get("status").asText(), "error");
}

// Checks that the server settles purchases one after another even when they arrive together. The
// 30 stars would pay for item 41 twice, so a single success among eight shows that owning the item
// is checked, not just the price.
TEST(ServerAccounts, DevicesBuyingAtOnceBuyOnceAndPayOnce) {
    Client child;
    child.registerFresh("pressa");
    Value score = Value::object({{"user", child.user}, {"points", 40}, {"stars", 30}});
    ASSERT_EQ(child.call("save/saveScore.php", "getScoreSave", score, "s-1").status, 200);
    // Eight devices ask for the same item (12 stars) in the same moment, and then for two
    // items at once that together cost more than what is left.
    std::vector<std::string> results(8);
    // The threads share one Client, whose call() is const. Each writes only its own element of
    // results, sized beforehand, so no lock is needed.
    std::vector<std::thread> devices;
    for (int i = 0; i < 8; ++i)
        devices.emplace_back([&, i] {
            // Every device sends its own request id, "d-0" to "d-7", so these are eight separate
            // purchases and not one request repeated. i is captured by value because the loop
            // moves on while the thread runs.
            results[size_t(i)] = child
                                     .call("equipments/buyItem.php", "buyItem",
                                           Value::object({{"user", child.user}, {"item", 41}}),
                                           "d-" + std::to_string(i))
                                     .reply.get("status")
                                     .asText();
        });
    for (auto& device : devices)
        device.join();
    // Read only after every join, when no thread can still be writing to results.
    EXPECT_EQ(std::count(results.begin(), results.end(), "success"), 1);
    // 30 - 12 leaves 18 stars, enough for either item but not for the 31 both cost. The items
    // differ, so only the balance can refuse the second one.
    std::vector<std::thread> pair;
    std::string first, second;
    pair.emplace_back([&] {
        first = child
                    .call("equipments/buyItem.php", "buyItem",
                          Value::object({{"user", child.user}, {"item", 4}}), "p-1")
                    .reply.get("status")
                    .asText();
    });
    pair.emplace_back([&] {
        second = child
                     .call("equipments/buyItem.php", "buyItem",
                           Value::object({{"user", child.user}, {"item", 23}}), "p-2")
                     .reply.get("status")
                     .asText();
    });
    for (auto& device : pair)
        device.join();
    // 18 stars left: the hat (15) or the skirt (16), never both.
    EXPECT_EQ((first == "success") + (second == "success"), 1);
    Value user =
        child
            .call("login/loadCharacter.php", "loadCharacter", Value::object({{"user", child.user}}))
            .reply.get("data")
            .get("user");
    // Taken from a fresh load, so it is the stored balance: 3 after the hat or 2 after the skirt.
    // Had both gone through, it would be 18 - 31 = -13.
    int64_t stars = user.get("user_stars").asInt();
    EXPECT_TRUE(stars == 18 - 15 || stars == 18 - 16) << stars;
}

// A refused login must not tell whether the name exists. The unknown name comes from unique(), so
// no earlier test can have registered it.
TEST(ServerAccounts, AWrongPasswordAndAnUnknownNameAreRefusedAlike) {
    Client cai;
    cai.registerFresh("cai");
    Answer wrong = login(cai.login, "nao-e-esta");
    Answer unknown = login(servertest::unique("ninguem"), "qualquer-uma");
    for (const Answer& refused : {wrong, unknown}) {
        EXPECT_EQ(refused.status, 200);
        EXPECT_EQ(refused.reply.get("status").asText(), "error");
        EXPECT_EQ(refused.reply.get("message").asText(), "Nome ou senha incorretos.");
        EXPECT_FALSE(refused.reply.has("data"));
    }
    // Comparing whole bodies also catches a difference in a field the loop does not look at.
    EXPECT_EQ(wrong.body, unknown.body);
}

// Each case has one fault: the empty name comes with a password long enough, and "12345" is one
// character short of the six required. The fixed login "curta" can be used on every run because
// its registration is refused.
TEST(ServerAccounts, RegistrationRefusesWhatCannotBeAnAccount) {
    struct Case {
        const char* login;
        const char* password;
        const char* message;
    } cases[] = {
        {"", "segredo1", "Escolha um nome para a conta."},
        {"curta", "12345", "A senha precisa de ao menos 6 letras ou números."},
    };
    for (const Case& c : cases) {
        Answer answer = Client().call(
            "login/register.php", "register",
            Value::object({{"login", c.login}, {"password", c.password}, {"name", "x"}}));
        EXPECT_EQ(answer.reply.get("message").asText(), c.message) << c.login;
    }
}

// Sends the same request with different pairs of token and player id. A token without a session
// gives 401, and a good token with an id not its own gives 403.
TEST(ServerAccounts, EveryOtherPathWantsTheTokenOfItsOwnPlayer) {
    Client dani;
    dani.registerFresh("dani");
    Client eva;
    eva.registerFresh("eva");

    struct Case {
        const char* what;
        std::string token;
        // A Value and not a number, because one case sends text as the id.
        Value user;
        int status;
        const char* message;
    } cases[] = {
        {"no token", "", Value(dani.user), 401, "Sessão inválida ou expirada. Entre de novo."},
        {"an unknown token", std::string(64, 'a'), Value(dani.user), 401,
         "Sessão inválida ou expirada. Entre de novo."},
        {"a token not of hex", std::string(64, 'z'), Value(dani.user), 401,
         "Sessão inválida ou expirada. Entre de novo."},
        {"another player's id", dani.token, Value(eva.user), 403,
         "Este pedido é de outro jogador."},
        {"an id that is no number", dani.token, Value("1 OR 1=1"), 403,
         "Este pedido é de outro jogador."},
        {"its own id", dani.token, Value(dani.user), 200, "Sucesso"},
    };
    for (const Case& c : cases) {
        Client client;
        client.token = c.token;
        Answer answer =
            client.call("album/getAlbum.php", "loadAlbum", Value::object({{"user", c.user}}));
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.reply.get("message").asText(), c.message) << c.what;
    }
}

// Uses a valid session, so the refusals come from the address. buyItem is a real service, but sent
// to another service's path it gives 400, while a path that does not exist gives 404.
TEST(ServerAccounts, AServiceThatIsNotItsPathsIsRefused) {
    Client fia;
    fia.registerFresh("fia");
    Answer wrong = fia.call("equipments/getList.php", "buyItem",
                            Value::object({{"user", fia.user}, {"item", 5}}), "r-1");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.reply.get("status").asText(), "error");
    Answer unknown = fia.call("nada/nada.php", "loadItens", Value::object());
    EXPECT_EQ(unknown.status, 404);
}

} // namespace
