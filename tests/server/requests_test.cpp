// What the server does with a request beyond its service: a request id sent again changes
// nothing, recovery through the outbox, and the limits (a body too large, a photo too big
// for its header, too many requests for one token), and which web pages may read its
// answers.
#include "server/ServerClient.h"

#include "platform/render/BitmapData.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <regex>

using platform::Value;
using servertest::Answer;
using servertest::Client;

namespace {

Value load(const Client& child) {
    return child
        .call("login/loadCharacter.php", "loadCharacter", Value::object({{"user", child.user}}))
        .reply.get("data");
}

TEST(ServerRequests, ARepeatedRequestIdGetsTheFirstReplyAndChangesNothing) {
    Client child;
    child.registerFresh("repete");
    std::string buy = servertest::unique("compra");
    Answer first = child.call("equipments/buyItem.php", "buyItem",
                              Value::object({{"user", child.user}, {"item", 40}}), buy);
    ASSERT_EQ(first.reply.get("status").asText(), "success") << first.body;
    std::string score = servertest::unique("placar");
    Value points = Value::object({{"user", child.user}, {"points", 30}, {"stars", 10}});
    Answer scored = child.call("save/saveScore.php", "getScoreSave", points, score);
    ASSERT_EQ(scored.status, 200);

    for (int again = 0; again < 3; ++again) {
        // The same purchase is no second purchase (its own second call would say "already
        // bought"), and the same score is the first reply, whatever the body says now.
        Answer repeat = child.call("equipments/buyItem.php", "buyItem",
                                   Value::object({{"user", child.user}, {"item", 40}}), buy);
        EXPECT_EQ(repeat.body, first.body);
        Value other = Value::object({{"user", child.user}, {"points", 999}, {"stars", 999}});
        EXPECT_EQ(child.call("save/saveScore.php", "getScoreSave", other, score).body, scored.body);
    }
    Value data = load(child);
    EXPECT_EQ(data.get("user").get("user_stars").asInt(), 10);
    EXPECT_EQ(data.get("user").get("user_points").asInt(), 30);
    int owned = 0;
    Value itens =
        child.call("equipments/getList.php", "loadItens", Value::object({{"user", child.user}}))
            .reply.get("data")
            .get("itens");
    for (size_t i = 0; i < itens.size(); ++i)
        owned +=
            itens.at(i).get("item_id").asInt() == 40 && itens.at(i).get("action").asText() == "OWN";
    EXPECT_EQ(owned, 1);

    // A request id is the player's own: another player's same id is a request of theirs.
    Client other;
    other.registerFresh("outro");
    Answer theirs = other.call("equipments/buyItem.php", "buyItem",
                               Value::object({{"user", other.user}, {"item", 40}}), buy);
    EXPECT_EQ(theirs.reply.get("status").asText(), "success") << theirs.body;
}

TEST(ServerRequests, ASaveWantsARequestIdOfTheProtocolsForm) {
    Client child;
    child.registerFresh("ids");
    Value score = Value::object({{"user", child.user}, {"points", 5}, {"stars", 11}});
    struct Case {
        std::string id;
        int status;
    } cases[] = {
        {"", 400},       {std::string(65, 'a'), 400}, {"tem espaço", 400},
        {"x;DROP", 400}, {std::string(64, 'a'), 200}, {"A-b-9", 200},
    };
    for (const Case& c : cases) {
        Value fields = score.cloneObject();
        fields.set("service", "getScoreSave");
        if (!c.id.empty()) fields.set("request_id", c.id);
        EXPECT_EQ(child.post("save/saveScore.php", fields).status, c.status) << c.id;
    }
    // A load needs none.
    EXPECT_EQ(
        child.call("equipments/getList.php", "loadItens", Value::object({{"user", child.user}}))
            .status,
        200);
}

std::vector<std::filesystem::path> mailsTo(const std::string& address) {
    std::vector<std::filesystem::path> found;
    std::filesystem::path outbox = servertest::fixtureFolder() + "/outbox";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(outbox, ec))
        if (testsupport::readFile(entry.path().string()).find("To: " + address + "\n") == 0)
            found.push_back(entry.path());
    return found;
}

TEST(ServerRequests, RecoveryMailsACodeThatSetsANewPasswordOnce) {
    Client child;
    std::string email = servertest::unique("mae") + "@exemplo.com.br";
    child.registerFresh("recupera", email);
    const std::string sent = "Se a conta existir, enviamos um código para o e-mail cadastrado.";

    // The same answer for an account that does not exist; only the real one gets a mail.
    for (const std::string& login : {child.login, servertest::unique("ninguem")}) {
        Answer asked = Client().call("login/request_recover.php", "request_recover",
                                     Value::object({{"login", login}}));
        EXPECT_EQ(asked.reply.get("status").asText(), "success");
        EXPECT_EQ(asked.reply.get("message").asText(), sent);
    }
    std::vector<std::filesystem::path> mails = mailsTo(email);
    ASSERT_EQ(mails.size(), 1u);
    std::smatch code;
    std::string text = testsupport::readFile(mails[0].string());
    ASSERT_TRUE(std::regex_search(text, code, std::regex("código é: ([0-9]{8})")));

    auto withCode = [&](const std::string& given, const std::string& password) {
        return Client().call(
            "login/request_recover.php", "request_recover",
            Value::object({{"login", child.login}, {"code", given}, {"password", password}}));
    };
    std::string wrong = code[1].str() == "00000000" ? "11111111" : "00000000";
    EXPECT_EQ(withCode(wrong, "nova-senha").reply.get("message").asText(),
              "Código inválido ou expirado.");
    Answer changed = withCode(code[1].str(), "nova-senha");
    ASSERT_EQ(changed.reply.get("status").asText(), "success") << changed.body;
    EXPECT_EQ(changed.reply.get("data").get("user").asInt(), child.user);
    // Spent: the code works once; the old password and the old session are gone.
    EXPECT_EQ(withCode(code[1].str(), "outra-senha").reply.get("message").asText(),
              "Código inválido ou expirado.");
    auto loginWith = [&](const std::string& password) {
        return Client()
            .call("login/login.php", "login",
                  Value::object({{"login", child.login}, {"password", password}}))
            .reply.get("status")
            .asText();
    };
    EXPECT_EQ(loginWith("segredo-" + child.login), "error");
    EXPECT_EQ(loginWith("nova-senha"), "success");
    EXPECT_EQ(child.call("album/getAlbum.php", "loadAlbum", Value::object()).status, 401);
}

// A PNG header claiming a size, with nothing behind it that could be decoded.
std::string pngHeader(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

TEST(ServerRequests, LimitsRefuseTooLargeBeforeAnythingIsDecoded) {
    Client child;
    child.registerFresh("limite");
    std::string query =
        "album/uploadImage.php?game=makeup&user=" + std::to_string(child.user) + "&request_id=";
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"huge dimensions", pngHeader(60000, 60000), 413},
        {"too wide", pngHeader(2177, 10), 413},
        {"no PNG", "GIF89a and more", 400},
        {"more bytes than a photo may have", pngHeader(100, 100) + std::string(5 << 20, 'x'), 413},
    };
    for (const Case& c : cases) {
        Answer answer = child.postBytes(query + servertest::unique("f"), c.body);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.reply.get("status").asText(), "error") << c.what << ": " << answer.body;
    }
    // A form body over its limit.
    Value big = Value::object({{"user", child.user}, {"data", std::string(70 * 1024, 'a')}});
    EXPECT_EQ(child.call("save/saveZulio.php", "saveZulio", big, servertest::unique("z")).status,
              413);
    EXPECT_EQ(child.call("album/getAlbum.php", "loadAlbum", Value::object({{"user", child.user}}))
                  .reply.get("status")
                  .asText(),
              "success");
}

TEST(ServerRequests, TooManyRequestsForOneTokenWaitTheirTurn) {
    servertest::OwnServer own({"--rate", "5"});
    Client child(own.address());
    child.registerFresh("pressa");
    Client calm(own.address());
    calm.registerFresh("calma");
    int refused = 0;
    std::string retryAfter;
    for (int i = 0; i < 30; ++i) {
        Answer answer = child.call("album/getAlbum.php", "loadAlbum", Value::object());
        if (answer.status == 429) {
            ++refused;
            retryAfter = answer.retryAfter;
            EXPECT_EQ(answer.reply.get("message").asText(), "Pedidos demais. Espere um pouco.");
        }
    }
    // A burst of twice the rate passes; what follows at once is refused.
    EXPECT_GE(refused, 10);
    EXPECT_EQ(retryAfter, "1");
    // Another token is not held back by the first one's hurry.
    EXPECT_EQ(calm.call("album/getAlbum.php", "loadAlbum", Value::object()).status, 200);
}

TEST(ServerRequests, WithoutItsDatabaseTheServerSaysSoAndKeepsNothing) {
    // The last --database wins: a socket folder where no database answers.
    servertest::OwnServer away({"--database", "host=/nonexistent/pirulanda dbname=none"});
    Client child(away.address());
    Answer registered =
        child.call("login/register.php", "register",
                   Value::object({{"login", servertest::unique("sem")}, {"password", "segredo1"}}));
    EXPECT_EQ(registered.status, 503);
    EXPECT_EQ(registered.reply.get("message").asText(),
              "O servidor está sem banco de dados agora.");
    child.token = std::string(64, 'a');
    Answer saved = child.call("save/saveScore.php", "getScoreSave",
                              Value::object({{"points", 1}, {"stars", 1}}), "r-1");
    EXPECT_EQ(saved.status, 503);
    EXPECT_NE(away.log().find("503"), std::string::npos);
}

TEST(ServerRequests, TheLogNamesEachFailureAndNoSecret) {
    servertest::OwnServer own;
    Client child(own.address());
    child.registerFresh("segredos");
    Client(own.address())
        .call("login/login.php", "login",
              Value::object({{"login", child.login}, {"password", "senha-errada-123"}}));
    Client stranger(own.address());
    stranger.token = child.token.substr(0, 63) + (child.token.back() == 'a' ? "b" : "a");
    stranger.call("album/getAlbum.php", "loadAlbum", Value::object());
    child.call("album/getAlbum.php", "loadAlbum", Value::object({{"user", child.user + 1}}));
    std::string log = own.log();
    EXPECT_NE(log.find("401"), std::string::npos) << log;
    EXPECT_NE(log.find("403"), std::string::npos) << log;
    for (const std::string& secret :
         {child.token, stranger.token, "segredo-" + child.login, std::string("senha-errada-123")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

} // namespace

// A page of another origin reads the answers only when the server was given its origin:
// the browser's preflight is answered for it alone, and every answer to it says so.
TEST(ServerRequests, OnlyThePagesOfAllowedOriginsMayReadTheAnswers) {
    const std::string page = "http://clube.test:8022";
    // Bodies over 2 KiB are refused by the HTTP library itself, before the service.
    servertest::OwnServer own(
        {"--allow-origin", page, "--max-form", "1024", "--max-photo", "1024"});
    struct Case {
        const char* what;
        std::string address;
        std::string origin;
        bool allowed;
    } cases[] = {
        {"the allowed origin", own.address(), page, true},
        {"another origin", own.address(), "http://outro.test", false},
        {"another port of the allowed host", own.address(), "http://clube.test:8023", false},
        {"a server given no origin", servertest::fixtureAddress(), page, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(c.address, parts, std::regex("http://([^:]+):([0-9]+)/")));
        httplib::Client http(parts[1].str(), std::stoi(parts[2].str()));
        httplib::Headers headers = {{"Origin", c.origin},
                                    {"Access-Control-Request-Method", "POST"},
                                    {"Access-Control-Request-Headers", "authorization"}};
        auto preflight = http.Options("/model/album/getAlbum.php", headers);
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->status, c.allowed ? 204 : 403);
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"),
                  c.allowed ? c.origin : "");
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"),
                  c.allowed ? "Authorization, Content-Type" : "");

        auto login = http.Post("/model/login/login.php", {{"Origin", c.origin}},
                               "service=login&login=ninguem&password=nada",
                               "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status, 200);
        EXPECT_EQ(login->get_header_value("Access-Control-Allow-Origin"),
                  c.allowed ? c.origin : "");
        // The library's own refusal is read by the page too: its journal drops the photo
        // instead of sending it again and again.
        if (c.address != own.address()) continue;
        auto huge =
            http.Post("/model/album/uploadImage.php?request_id=grande", {{"Origin", c.origin}},
                      std::string(8192, 'x'), "application/octet-stream");
        ASSERT_TRUE(huge);
        EXPECT_EQ(huge->status, 413);
        EXPECT_EQ(huge->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    }
}
