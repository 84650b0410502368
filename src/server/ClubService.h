// The club's services over HTTP: a request's path and its `service` field choose the
// handler, the session token names the player, and the same handlers as on the device
// answer over this thread's PostgreSQL connection. Accounts (register, login, recovery)
// are the server's own. Nothing is kept between requests but in the database: several
// servers may serve one database. The protocol is written down in docs/server.md.
//
// answer() runs on the HTTP server's worker threads, several at once.
#pragma once

#include "platform/crypto/Secrets.h"
#include "platform/dyn/Value.h"
#include "platform/server/HttpServer.h"
#include "platform/sql/PgConnection.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace server {

struct ServiceOptions {
    std::string database;               // libpq connection string
    std::string prefix = "/model/";     // the folder the service paths lie under
    std::filesystem::path outbox;       // where recovery mails are written
    std::vector<std::string> spellings; // of the club's mixed-case column names
    size_t maxForm = 64 * 1024;         // bytes of a form body
    size_t maxPhoto = 4 * 1024 * 1024;
    uint32_t maxPhotoWidth = 2176; // twice the stage: a photo of a sharp screen
    uint32_t maxPhotoHeight = 1360;
    double ratePerSecond = 20; // requests per token, per process
    double rateBurst = 40;
    int sessionDays = 90;
    platform::Secrets::Costs passwordCosts = platform::Secrets::Costs::interactive();
    // The web origins (scheme, host and port, as a browser's Origin header names them)
    // whose pages may call the services from another origin; "*" for any. None by
    // default: a browser then lets only the server's own origin read its answers.
    std::vector<std::string> allowedOrigins;
};

class ClubService {
public:
    explicit ClubService(ServiceOptions options);

    // The answer to a request; to a page of an allowed origin, with the headers that let
    // it read the answer (and the answer to a browser's preflight of such a call).
    platform::ServerReply answer(const platform::ServerRequest& request);
    // What a request the HTTP library refused gets (413 too large, 400 unreadable), with
    // the headers an allowed page needs to read it.
    platform::ServerReply refusal(int status, const platform::ServerRequest& request) const;

    // The messages of the protocol's own refusals.
    static constexpr const char* MALFORMED = "Pedido malformado.";
    static constexpr const char* NO_SESSION = "Sessão inválida ou expirada. Entre de novo.";
    static constexpr const char* OTHER_PLAYER = "Este pedido é de outro jogador.";
    static constexpr const char* TOO_LARGE = "Pedido grande demais.";
    static constexpr const char* TOO_MANY = "Pedidos demais. Espere um pouco.";
    static constexpr const char* DATABASE_AWAY = "O servidor está sem banco de dados agora.";
    static constexpr const char* FAILED = "O servidor não conseguiu salvar agora.";
    static constexpr const char* NAME_TAKEN = "Esse nome já está em uso.";
    static constexpr const char* WRONG_LOGIN = "Nome ou senha incorretos.";
    static constexpr const char* RECOVER_SENT =
        "Se a conta existir, enviamos um código para o e-mail cadastrado.";
    static constexpr const char* BAD_CODE = "Código inválido ou expirado.";
    // Under the prefix, GET uploads/GAME/USER/FILE gives the token's player's photo file.
    static constexpr const char* PHOTO_FOLDER = "uploads/";

    // A form's pairs as the record the handlers take: "key[]" pairs as a list, texts of
    // integers as integers, "null" as none, "true"/"false" as booleans, a text that reads
    // as a JSON record as that record.
    static platform::Value recordOf(const platform::Fields& fields);
    // Width and height from a PNG's header; false when the bytes are no PNG.
    static bool pngSize(const std::string& bytes, uint32_t& width, uint32_t& height);
    // Whether a request id is of the protocol's form (1 to 64 of [A-Za-z0-9-]).
    static bool validRequestId(const std::string& id);

private:
    struct Route;
    struct Failure; // a refusal of the protocol, with its status
    static const std::vector<Route>& routeTable();
    platform::PgConnection& connection();
    platform::ServerReply answerRequest(const platform::ServerRequest& request);
    bool originAllowed(const std::string& origin) const;
    void addOriginHeaders(const platform::ServerRequest& request,
                          platform::ServerReply& reply) const;
    platform::ServerReply photo(const platform::ServerRequest& request, const std::string& rest);
    platform::ServerReply service(const platform::ServerRequest& request, const Route& route,
                                  const std::string& path);
    // The reply texts of the account services.
    std::string account(const std::string& path, const platform::Value& fields);
    std::string registerAccount(const platform::Value& fields);
    std::string loginAccount(const platform::Value& fields);
    std::string recover(const platform::Value& fields);
    platform::Value openSession(platform::PgConnection& db, int64_t account,
                                const std::string& name);
    int64_t playerOf(const platform::ServerRequest& request, std::string& tokenHash);
    bool allow(const std::string& tokenHash);
    void writeMail(const std::string& to, const std::string& code);
    void log(const platform::ServerRequest& request, int status, const std::string& why) const;

    ServiceOptions options_;
    std::string dummyHash_; // verified against when a login is unknown, in the same time

    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point at;
    };
    std::mutex bucketsMutex_;
    std::map<std::string, Bucket> buckets_;
    mutable std::mutex logMutex_;
};

} // namespace server
