// The club's services over HTTP: see ClubService.h and docs/server.md.
#include "server/ClubService.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/LocalLoginService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "game/Manager/PirulandaLocalConnectManager.h"
#include "game/Manager/SaveFailure.h"
#include "game/Manager/ServiceCall.h"
#include "platform/Errors.h"
#include "platform/fs/FileSystem.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>
#include <regex>

namespace server {

using game::SyncDatabase;
using platform::ServerReply;
using platform::ServerRequest;
using platform::Value;

namespace {

using C = game::PirulandaConnectManager;

// Decides how service() treats a route: Account answers before a token is asked for, Service reads
// its fields from a form body, and Photo reads them from the query because the body is the PNG
// itself.
enum class Kind { Account, Service, Photo };

} // namespace

// One row of routeTable(). answerRequest() keeps a pointer to the row it matched, which stays
// valid because the table is a function-local static.
struct ClubService::Route {
    const char* path;
    // The service ids the path accepts. For a Photo route the first one is also the default when
    // the request names none, so that list must not be empty.
    std::vector<const char*> services;
    Kind kind;
};

// Thrown to leave the handling of a request at once with a status and a message. It does not
// derive from std::exception, so a handler for std::exception lets it pass, and it reaches its own
// catch in answerRequest().
struct ClubService::Failure {
    int status;
    std::string message;
};

namespace {

// A refusal of the protocol: the status and the ServiceResponse saying why.
ServerReply replyOf(int status, const std::string& text) {
    ServerReply reply;
    reply.status = status;
    reply.body = text;
    return reply;
}

// compare() cuts the range to the text's length, so a text shorter than the start is simply
// unequal and nothing throws. An empty start matches any text.
bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// Ties the two ends together: openSession() makes a token from TOKEN_HEX / 2 random bytes, and
// playerOf() turns away a token of any other length before it asks the database.
constexpr size_t TOKEN_HEX = 64; // 32 random bytes

// True for an empty text as well, so playerOf() checks the length first. The cast matters because
// isxdigit is undefined for a negative char.
bool hexText(const std::string& text) {
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The next transaction of this thread's connection: whatever a failure left open is
// undone first.
void rollbackAll(platform::PgConnection& db) {
    // The transaction SyncDatabase holds is ended through its own call, before the levels still
    // open on the connection are undone directly. Failures are swallowed because this also runs
    // inside catch blocks, where a second exception would hide the first.
    if (SyncDatabase::is_trans()) {
        try {
            SyncDatabase::finishTrans(false);
        } catch (const std::exception&) {
        }
    }
    while (db.depth() > 0) {
        try {
            db.rollback();
        } catch (const std::exception&) {
        }
    }
}

} // namespace

// Path (under the prefix) -> the services it answers. "login/loadCharacter.php" is the
// player load; the saves whose catalogue path is empty answer at their server form.
const std::vector<ClubService::Route>& ClubService::routeTable() {
    // Built at the first call and shared by the worker threads afterwards; C++ guarantees that a
    // local static is initialised once even when several threads arrive together.
    static const std::vector<ClubService::Route> table = {
        {"login/register.php", {C::SERVICE_LOGIN_REGISTER}, Kind::Account},
        {"login/login.php", {C::SERVICE_LOGIN_LOGIN}, Kind::Account},
        {"login/request_recover.php", {C::SERVICE_LOGIN_RECOVER}, Kind::Account},
        {"login/loadCharacter.php",
         {game::PirulandaLocalConnectManager::SERVICE_LOAD_CHAR},
         Kind::Service},
        {"login/update.php", {C::SERVICE_SIDEMENU_UPDATE}, Kind::Service},
        {"equipments/getList.php", {C::SERVICE_DRESSUP_LOADITENS}, Kind::Service},
        {"equipments/equipSet.php", {C::SERVICE_DRESSUP_SAVEEQUIP}, Kind::Service},
        {"equipments/buyItem.php", {C::SERVICE_DRESSUP_BUY}, Kind::Service},
        {"avatar/equipSet.php", {C::SERVICE_AVATAR_SAVE}, Kind::Service},
        {"album/getAlbum.php", {C::SERVICE_ALBUM_LOAD}, Kind::Service},
        {"album/deleteImage.php", {C::SERVICE_ALBUM_DELETE}, Kind::Service},
        {"album/uploadImage.php", {C::SERVICE_ALBUM_SAVE}, Kind::Photo},
        {"achievement/completeAchievement.php",
         {C::SERVICE_ACHIEVEMENT_COMPLETE, C::SERVICE_ACHIEVEMENT_SHOES},
         Kind::Service},
        {"save/saveAge.php", {C::SERVICE_ACHIEVEMENT_AGE}, Kind::Service},
        {"manicure/getList.php", {C::SERVICE_MANICURE_DATA}, Kind::Service},
        {"save/saveNails.php", {C::SERVICE_MANICURE_SAVE}, Kind::Service},
        {"save/saveMakeup.php", {C::SERVICE_MAKEUP_SAVE}, Kind::Service},
        {"save/saveScore.php", {C::SERVICE_SCORE_SAVE}, Kind::Service},
        {"save/saveTutorial.php", {C::SERVICE_TUTORIAL_SAVE}, Kind::Service},
        {"save/saveZulio.php", {C::SERVICE_SAVE_ZULIO}, Kind::Service},
    };
    return table;
}

// Brings the prefix to a form with a slash at both ends, which answerRequest() relies on when it
// cuts it off: "api" becomes "/api/", and an empty prefix becomes "/".
ClubService::ClubService(ServiceOptions options) : options_(std::move(options)) {
    if (options_.prefix.empty() || options_.prefix.front() != '/')
        options_.prefix = "/" + options_.prefix;
    if (options_.prefix.back() != '/') options_.prefix += '/';
    // A hash of a random password that nobody is told. loginAccount() verifies against it when the
    // login is unknown, so it must be made with the same costs as the real hashes to take the same
    // time.
    dummyHash_ =
        platform::Secrets::hashPassword(platform::Secrets::randomHex(16), options_.passwordCosts);
}

// Turns the text fields of a form or query into typed values. A name ending in "[]" gathers its
// values in a list, so "id[]=3" and "id[]=5" give id = [3, 5]; a plain name sent twice is set
// twice.
Value ClubService::recordOf(const platform::Fields& fields) {
    // At most 18 digits, so stoll cannot overflow an int64_t. Leading zeros do not match: "42"
    // becomes the integer 42, while "007" stays text and keeps its zeros, as a recovery code such
    // as "01234567" must.
    static const std::regex integer(R"(-?(0|[1-9][0-9]{0,17}))");
    auto valueOf = [](const std::string& text) -> Value {
        if (std::regex_match(text, integer)) return Value(int64_t(std::stoll(text)));
        if (text == "null") return Value();
        if (text == "true") return Value(true);
        if (text == "false") return Value(false);
        // Only text that parses to a JSON object becomes a record. Broken JSON is not an error
        // here: the exception is dropped and the value stays the text that was sent.
        if (!text.empty() && text.front() == '{') {
            try {
                Value record = Value::parseJson(text);
                if (record.isObject()) return record;
            } catch (const platform::Error&) {
            }
        }
        return Value(text);
    };
    Value record = Value::object();
    for (const auto& [name, text] : fields) {
        // The size test leaves a field named just "[]" as a plain field, since cutting the
        // brackets off would give it an empty name.
        if (name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0) {
            std::string key = name.substr(0, name.size() - 2);
            Value list = record.get(key);
            if (!list.isList()) {
                list = Value::list();
                record.set(key, list);
            }
            // The push comes after the set and the list is not written back, so this relies on the
            // record and this Value sharing one list.
            list.push(valueOf(text));
        } else {
            record.set(name, valueOf(text));
        }
    }
    return record;
}

// Reads the size from the first 24 bytes without decoding the picture: signature at 0 to 7, chunk
// length at 8, chunk name at 12, width at 16 and height at 20. False leaves both outputs
// untouched.
bool ClubService::pngSize(const std::string& bytes, uint32_t& width, uint32_t& height) {
    // The signature, then the IHDR chunk first: its length (13), its name, width, height.
    static const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, SIGNATURE, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto big = [&](size_t at) {
        uint32_t v = 0;
        // PNG numbers put the high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. Without the
        // cast, a byte such as 0x80 could be a negative char and fill the upper bits with ones.
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
        return v;
    };
    width = big(16);
    height = big(20);
    return true;
}

// Accepts 1 to 64 letters, digits and hyphens, which leaves room for a UUID and its 36 characters.
bool ClubService::validRequestId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

// Gives this thread's connection with no transaction open. Because it rolls back whatever is open,
// call it before begin() and not between begin() and commit(), where it would undo the caller's
// work. The reference lasts until a later call on the same thread finds the connection closed and
// replaces it.
platform::PgConnection& ClubService::connection() {
    // One connection a worker thread, made at its first request and again after the
    // database went away.
    thread_local std::unique_ptr<platform::PgConnection> db;
    if (!db || !db->isOpen()) {
        // SyncDatabase lets go of the old connection before it is destroyed. If making the new one
        // throws, no pointer to a dead connection is left behind, and the next request tries
        // again.
        SyncDatabase::useConnection(nullptr);
        db.reset();
        db = std::make_unique<platform::PgConnection>(options_.database);
        db->setSpellings(options_.spellings);
    }
    SyncDatabase::useConnection(db.get());
    // Whatever an earlier request's failure left open ends here.
    rollbackAll(*db);
    return *db;
}

// Builds a reply without going through answer(), so it adds the origin headers itself. A status
// other than 413 and 404 is kept as given and carries the MALFORMED text.
ServerReply ClubService::refusal(int status, const ServerRequest& request) const {
    ServerReply reply;
    if (status == 413)
        reply = replyOf(413, SyncDatabase::makeError(TOO_LARGE));
    else if (status == 404)
        reply = replyOf(404, SyncDatabase::makeError("Não existe o serviço."));
    else
        reply = replyOf(status, SyncDatabase::makeError(MALFORMED));
    // A page must read it too: a photo too large is then dropped, not sent again forever.
    addOriginHeaders(request, reply);
    return reply;
}

void ClubService::log(const ServerRequest& request, int status, const std::string& why) const {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    // gmtime_r fills this call's own struct; plain gmtime would share one buffer between the
    // worker threads.
    gmtime_r(&now, &parts);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &parts);
    // Shared with the notice in recover(), so that lines from several threads follow one another.
    std::lock_guard<std::mutex> lock(logMutex_);
    std::fprintf(stderr, "pirulanda-server: %s %s %s %s %d %s\n", when, request.remote.c_str(),
                 request.method.c_str(), request.path.c_str(), status, why.c_str());
}

// An exact comparison of the whole origin, scheme and port included, with "*" in the list
// accepting any. A request without an Origin header is not allowed even by "*", as there is
// nothing to echo.
bool ClubService::originAllowed(const std::string& origin) const {
    if (origin.empty()) return false;
    for (const std::string& allowed : options_.allowedOrigins)
        if (allowed == "*" || allowed == origin) return true;
    return false;
}

void ClubService::addOriginHeaders(const ServerRequest& request, ServerReply& reply) const {
    std::string origin = request.header("origin");
    if (originAllowed(origin)) reply.headers.emplace_back("Access-Control-Allow-Origin", origin);
    // Sent even when the origin was refused: the reply depends on the Origin header either way,
    // and a cache must not hand one origin's reply to another.
    if (!options_.allowedOrigins.empty()) reply.headers.emplace_back("Vary", "Origin");
}

// The way in for a request. OPTIONS is answered here without looking at path or token, since a
// browser sends its preflight without credentials; the rest goes to answerRequest(). Both get the
// origin headers at the end, refusals included, so a page of an allowed origin can read why it was
// refused.
ServerReply ClubService::answer(const ServerRequest& request) {
    bool allowed = originAllowed(request.header("origin"));
    ServerReply reply;
    if (request.method == "OPTIONS") {
        // A browser's question before a call from a page of another origin: the call is
        // allowed only to the origins the server was given, and carries only its token.
        reply.status = allowed ? 204 : 403;
        reply.contentType = "text/plain";
        if (allowed) {
            reply.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST");
            // Authorization has to be named here, or the browser would not let a page of another
            // origin send its session token.
            reply.headers.emplace_back("Access-Control-Allow-Headers",
                                       "Authorization, Content-Type");
            // The browser may reuse this answer for 600 seconds, ten minutes, before it asks
            // again.
            reply.headers.emplace_back("Access-Control-Max-Age", "600");
        }
    } else {
        reply = answerRequest(request);
    }
    addOriginHeaders(request, reply);
    return reply;
}

// Finds the route and turns what is thrown below into a reply: a Failure keeps its own status,
// running out of memory gives 503 and other exceptions give 500. The bad_alloc handler must stand
// before the one for std::exception, its base, or it would not be reached.
ServerReply ClubService::answerRequest(const ServerRequest& request) {
    ServerReply reply;
    try {
        if (!startsWith(request.path, options_.prefix))
            throw Failure{404, "Não existe o serviço: " + request.path};
        // With the prefix "/api/", "/api/login/login.php" becomes "login/login.php", the form in
        // which routeTable() lists its paths.
        std::string path = request.path.substr(options_.prefix.size());
        // Photos are not in the route table. This returns straight away because the check at the
        // end parses the body as JSON, which a PNG is not.
        if (request.method == "GET" && startsWith(path, PHOTO_FOLDER))
            return photo(request, path.substr(std::string(PHOTO_FOLDER).size()));
        const Route* route = nullptr;
        for (const Route& r : routeTable())
            if (path == r.path) route = &r;
        if (!route) throw Failure{404, "Não existe o serviço: " + path};
        if (request.method != "POST") throw Failure{400, MALFORMED};
        reply = service(request, *route, path);
    } catch (const std::bad_alloc&) {
        log(request, 503, "sem memória");
        return replyOf(503, SyncDatabase::makeError(FAILED));
    } catch (const Failure& failure) {
        reply = replyOf(failure.status, SyncDatabase::makeError(failure.message));
        // Tells the client to wait a second, during which its bucket in allow() refills.
        if (failure.status == 429) reply.headers.emplace_back("Retry-After", "1");
        log(request, failure.status, failure.message);
        return reply;
    } catch (const std::exception& e) {
        log(request, 500, e.what());
        return replyOf(500, SyncDatabase::makeError(FAILED));
    }
    if (reply.status == 200) {
        // A service's own refusal (too few stars, an item already bought) is the child's
        // to see; the line says which.
        Value parsed = Value::parseJson(reply.body);
        if (parsed.get("status").asText() != SyncDatabase::MSG_SUCCESS)
            log(request, 200, "error reply: " + parsed.get("message").asText());
    }
    return reply;
}

// Runs one service for a route. The order is deliberate: size, service name, token, rate, player
// and request id are checked before the database transaction begins, so a request refused on those
// grounds holds no player lock.
ServerReply ClubService::service(const ServerRequest& request, const Route& route,
                                 const std::string& path) {
    bool photo = route.kind == Kind::Photo;
    if (request.body.size() > (photo ? options_.maxPhoto : options_.maxForm))
        throw Failure{413, TOO_LARGE};
    Value fields = recordOf(photo ? request.query : platform::HttpServer::parseForm(request.body));
    // A photo upload may leave the service out. For a form the id then stays empty, belongs to no
    // route, and ends in the 400 below.
    std::string serviceId = fields.get("service").isNone() ? (photo ? route.services[0] : "")
                                                           : fields.get("service").asText();
    std::string requestId =
        fields.get("request_id").isNone() ? "" : fields.get("request_id").asText();
    // These two belong to the protocol, not to the rule, so the handler gets a record without
    // them.
    fields.remove("service");
    fields.remove("request_id");
    bool belongs = false;
    for (const char* id : route.services)
        belongs |= serviceId == id;
    if (!belongs) throw Failure{400, "O serviço " + serviceId + " não pertence a " + path};

    // Registering, logging in and recovering are how a token is obtained, so they must branch off
    // before playerOf() demands one.
    if (route.kind == Kind::Account) return replyOf(200, account(path, fields));

    std::string tokenHash;
    int64_t player = playerOf(request, tokenHash);
    // Comes after playerOf(), so buckets are made only for sessions that exist and made-up tokens
    // cannot fill the map.
    if (!allow(tokenHash)) throw Failure{429, TOO_MANY};

    // The player of every rule is the token's: a record naming another is refused.
    const char* playerField = serviceId == C::SERVICE_ALBUM_DELETE ? "id" : "user";
    // A record may leave the player out. When it names one, recordOf() has already turned "42"
    // into the integer 42, so the comparison is between numbers; text such as "042" is not an
    // integer and is refused.
    if (Value named = fields.get(playerField); !named.isNone()) {
        if (!named.isInteger() || named.asInt() != player) throw Failure{403, OTHER_PLAYER};
    }
    // From here on the handler finds the token's player in the record, whether or not the client
    // sent one.
    fields.set(playerField, player);

    bool save = game::SaveFailure::isSave(serviceId);
    if (!requestId.empty() && !validRequestId(requestId)) throw Failure{400, MALFORMED};
    // Without an id, a save sent again after a lost reply could not be told from a new one and
    // would be carried out twice.
    if (save && requestId.empty()) throw Failure{400, "Falta o request_id do pedido."};

    game::ServiceCall call{serviceId, path, fields, nullptr};
    if (photo) {
        uint32_t width = 0, height = 0;
        // The limits are checked on the size the header declares, before the bytes are handed to
        // the handler.
        if (!pngSize(request.body, width, height)) throw Failure{400, "A foto não é um PNG."};
        if (width == 0 || height == 0 || width > options_.maxPhotoWidth ||
            height > options_.maxPhotoHeight)
            throw Failure{413, "A foto é grande demais."};
        Value info = Value::object({{"game", fields.get("game")}, {"user", player}});
        call.data = Value::object({{"info", info}, {"bitData", request.body}});
    }

    game::PirulandaLocalConnectManager::Handler handler =
        game::PirulandaLocalConnectManager::handlerFor(serviceId);
    if (!handler)
        return replyOf(200, SyncDatabase::makeError("Não existe o serviço: " + serviceId));

    // Declared outside the try so that the catch can tell a connection that could not be made,
    // where this is still null, from a failure that came later.
    platform::PgConnection* db = nullptr;
    try {
        db = &connection();
        db->begin();
        // One player's requests one after the other, in every server process: a purchase
        // reads the stars it pays with, and a repeated request id finds its first reply.
        platform::SqlStatement& lock = db->statement("SELECT pg_advisory_xact_lock(@user)");
        lock.clearBindings();
        // The lock lasts until the transaction ends, by commit or rollback. It must come before
        // the lookup below: otherwise two copies of one request could both find no stored reply
        // and both run.
        lock.bind("@user", player).all();
        if (save) {
            platform::SqlStatement& stored =
                db->statement("SELECT reply FROM request_replies WHERE user_id = @user AND "
                              "request_id = @request");
            // The lookup goes by player and request id without the service, so a client must not
            // use one id for two different saves.
            stored.clearBindings();
            Value rows = stored.bind("@user", player).bind("@request", requestId).all();
            if (rows.size() > 0) {
                // Nothing was changed; the commit ends the transaction and frees the player's
                // lock.
                db->commit();
                return replyOf(200, rows.at(0).get("reply").asText());
            }
        }
        std::string text;
        try {
            text = handler(call);
        } catch (const platform::IOError&) {
            // A database or file failure is not a rule's answer: it goes to the outer catch, which
            // decides between 503, 200 and 500.
            throw;
        } catch (const std::exception& e) {
            // A rule's own failure, answered as the device answers it; nothing it began
            // is kept.
            rollbackAll(*db);
            // Returns before the reply is stored, so the same request id may run again. An error
            // the handler returns as text, instead of throwing, does get stored for a save.
            return replyOf(200, SyncDatabase::makeError(e.what()));
        }
        // The reply is written in the same transaction as the rule's own changes, so both are kept
        // or neither. If the first reply is lost on its way, the repeat finds this row and gets
        // the same text: a purchase sent twice takes the stars once.
        if (save) {
            platform::SqlStatement& keep = db->statement(
                "INSERT INTO request_replies (user_id, request_id, service, reply) VALUES "
                "(@user, @request, @service, @reply)");
            keep.clearBindings();
            keep.bind("@user", player)
                .bind("@request", requestId)
                .bind("@service", serviceId)
                .bind("@reply", text)
                .all();
        }
        db->commit();
        return replyOf(200, text);
    } catch (const platform::IOError& e) {
        // Both questions are asked before rollbackAll(), which uses the connection itself and
        // could change the answers.
        bool away = !db || !db->isOpen() || db->lastFailureTransient();
        bool statement = db && db->isOpen() && !db->lastState().empty();
        if (db) rollbackAll(*db);
        if (away) {
            log(request, 503, e.what());
            return replyOf(503, SyncDatabase::makeError(DATABASE_AWAY));
        }
        // A statement the database refused for its values: the device would answer the
        // same error, and sending it again would not help.
        if (statement) return replyOf(200, SyncDatabase::makeError(e.what()));
        log(request, 500, e.what());
        return replyOf(500, SyncDatabase::makeError(FAILED));
    }
}

// Gives a player one of their own photos. A path with the wrong number of parts, a path the checks
// reject and a file that does not exist get the same 404 text.
ServerReply ClubService::photo(const ServerRequest& request, const std::string& rest) {
    std::string tokenHash;
    int64_t player = playerOf(request, tokenHash);
    if (!allow(tokenHash)) throw Failure{429, TOO_MANY};
    // GAME/USER/FILE, each part checked on its own as the device's album checks it.
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t slash = rest.find('/', start);
        // "7/42/a.png" gives three parts. A missing part gives fewer and a trailing slash adds an
        // empty one, so both fail the count below.
        parts.push_back(rest.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.size() != 3) throw Failure{404, "Foto não encontrada."};
    // Compared as text, so the folder must be spelled exactly as the number is printed: "042" is
    // not player 42.
    if (parts[1] != std::to_string(player)) throw Failure{403, OTHER_PLAYER};
    std::filesystem::path file;
    try {
        file = game::LocalAlbumService::photoPath(parts[0], parts[1], parts[2]);
        platform::FileSystem::refuseLinks(SyncDatabase::storageFolder(), file);
    } catch (const platform::Error&) {
        throw Failure{404, "Foto não encontrada."};
    }
    if (!platform::FileSystem::exists(file)) throw Failure{404, "Foto não encontrada."};
    std::vector<uint8_t> bytes = platform::FileSystem::readBytes(file);
    ServerReply reply;
    reply.body.assign(bytes.begin(), bytes.end());
    reply.contentType = "image/png";
    return reply;
}

// Finds the account of the bearer token. A missing header, a malformed token and an unknown or
// expired session give the same 401. The hash handed back is the key allow() uses for its buckets.
int64_t ClubService::playerOf(const ServerRequest& request, std::string& tokenHash) {
    std::string header = request.header("authorization");
    static const std::string BEARER = "Bearer ";
    if (!startsWith(header, BEARER)) throw Failure{401, NO_SESSION};
    std::string token = header.substr(BEARER.size());
    if (token.size() != TOKEN_HEX || !hexText(token)) throw Failure{401, NO_SESSION};
    tokenHash = platform::Secrets::hashToken(token);
    Value rows;
    try {
        platform::PgConnection& db = connection();
        // The table holds the token's hash, not the token. Expiry is judged by the database's
        // clock, the same one that set it in openSession(), so server processes with differing
        // clocks agree.
        platform::SqlStatement& find = db.statement(
            "SELECT account_id FROM sessions WHERE token_hash = @hash AND expires_at > now()");
        find.clearBindings();
        rows = find.bind("@hash", tokenHash).all();
    } catch (const platform::IOError&) {
        throw Failure{503, DATABASE_AWAY};
    }
    if (rows.size() == 0) throw Failure{401, NO_SESSION};
    return rows.at(0).get("account_id").asInt();
}

// A token bucket for each session: time refills it up to rateBurst, and a request takes one token.
// With a rate of 5 a second and a burst of 20, a bucket at 0.5 after 0.3 seconds holds 2.0; the
// request passes and leaves 1.0.
bool ClubService::allow(const std::string& tokenHash) {
    auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(bucketsMutex_);
    if (buckets_.size() > 100000) {
        // Buckets full again are as good as new: forget them.
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            double seconds = std::chrono::duration<double>(now - it->second.at).count();
            if (it->second.tokens + seconds * options_.ratePerSecond >= options_.rateBurst)
                it = buckets_.erase(it);
            else
                ++it;
        }
    }
    // try_emplace leaves an existing bucket as it is. A new one starts full, so a session's first
    // requests may come in a burst.
    auto [it, made] = buckets_.try_emplace(tokenHash, Bucket{options_.rateBurst, now});
    Bucket& bucket = it->second;
    double seconds = std::chrono::duration<double>(now - bucket.at).count();
    bucket.tokens = std::min(options_.rateBurst, bucket.tokens + seconds * options_.ratePerSecond);
    bucket.at = now;
    // The refill was already recorded above, so a refused request loses no fraction it had
    // gathered.
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

// ---- accounts ----

std::string ClubService::account(const std::string& path, const Value& fields) {
    // Stays null when the connection itself fails, which the catch below counts as the database
    // being away.
    platform::PgConnection* db = nullptr;
    try {
        db = &connection();
        if (path == "login/register.php") return registerAccount(fields);
        if (path == "login/login.php") return loginAccount(fields);
        // Anything but the two paths above is taken for a recovery, so a new Account route needs a
        // branch of its own before this.
        return recover(fields);
    } catch (const platform::IOError&) {
        bool away = !db || !db->isOpen() || db->lastFailureTransient();
        if (db) rollbackAll(*db);
        throw Failure{away ? 503 : 500, away ? DATABASE_AWAY : FAILED};
    }
}

// Makes a session and returns the only readable copy of its token, as the table gets the hash.
// Registering and recovering call it inside their transaction, so there the session exists only if
// the rest is committed too.
Value ClubService::openSession(platform::PgConnection& db, int64_t account,
                               const std::string& name) {
    std::string token = platform::Secrets::randomHex(TOKEN_HEX / 2);
    // The account's sessions that ended are forgotten as a new one begins.
    platform::SqlStatement& ended =
        db.statement("DELETE FROM sessions WHERE account_id = @account AND expires_at <= now()");
    ended.clearBindings();
    ended.bind("@account", account).all();
    platform::SqlStatement& insert =
        db.statement("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES (@hash, "
                     "@account, now() + make_interval(days => @days))");
    insert.clearBindings();
    insert.bind("@hash", platform::Secrets::hashToken(token))
        .bind("@account", account)
        .bind("@days", options_.sessionDays)
        .all();
    return Value::object({{"token", token}, {"user", account}, {"name", name}});
}

namespace {

// A missing value and one made of blanks both give an empty text, which lets callers test with
// empty(). Digits that recordOf() made an integer come back as text through asText().
std::string trimmed(const Value& value) {
    if (value.isNone()) return "";
    std::string text = value.asText();
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The form under which a login is looked up: "Ana" and "ANA" share the key "ana". Registering,
// logging in and recovering must all go through it, or an account would not be found again.
std::string keyOf(const std::string& login) {
    std::string key;
    for (char c : login)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// This limit and the next are compared with std::string::size(), so they count bytes.
constexpr size_t MIN_PASSWORD = 6;
constexpr size_t MAX_TEXT = 128;

} // namespace

// Makes the account, its player and its first session in one transaction, so a failure half way
// leaves no account without a player. Bad fields are answered with an error text, before any
// hashing is done.
std::string ClubService::registerAccount(const Value& fields) {
    std::string login = trimmed(fields.get("login"));
    std::string password = fields.get("password").isNone() ? "" : fields.get("password").asText();
    std::string name = trimmed(fields.get("name"));
    std::string email = trimmed(fields.get("email"));
    if (login.empty() || login.size() > MAX_TEXT)
        return SyncDatabase::makeError("Escolha um nome para a conta.");
    if (password.size() < MIN_PASSWORD || password.size() > MAX_TEXT)
        return SyncDatabase::makeError("A senha precisa de ao menos 6 letras ou números.");
    if (name.size() > MAX_TEXT || email.size() > MAX_TEXT)
        return SyncDatabase::makeError("Nome ou e-mail longo demais.");
    if (!email.empty() && email.find('@') == std::string::npos)
        return SyncDatabase::makeError("E-mail inválido.");
    // The slow part before any lock is taken.
    std::string hash = platform::Secrets::hashPassword(password, options_.passwordCosts);

    platform::PgConnection& db = connection();
    db.begin();
    platform::SqlStatement& insert = db.statement(
        "INSERT INTO accounts (login, login_key, password_hash, name, email) VALUES (@login, "
        "@key, @hash, @name, @email) ON CONFLICT (login_key) DO NOTHING RETURNING account_id");
    insert.clearBindings();
    Value rows = insert.bind("@login", login)
                     .bind("@key", keyOf(login))
                     .bind("@hash", hash)
                     .bind("@name", name)
                     .bind("@email", email)
                     .all();
    // ON CONFLICT DO NOTHING returns no row when the key is taken. Letting the insert decide means
    // two people registering one name at the same moment cannot both succeed, as they could with a
    // lookup first.
    if (rows.size() == 0) {
        db.rollback();
        return SyncDatabase::makeError(NAME_TAKEN);
    }
    int64_t account = rows.at(0).get("account_id").asInt();
    // The player of the account, as the device registers its own: the starter outfit.
    game::LocalLoginService::login_register(login, account);
    Value data = openSession(db, account, name);
    db.commit();
    return SyncDatabase::makeSuccess("Conta criada.", data);
}

std::string ClubService::loginAccount(const Value& fields) {
    std::string login = trimmed(fields.get("login"));
    std::string password = fields.get("password").isNone() ? "" : fields.get("password").asText();
    platform::PgConnection& db = connection();
    platform::SqlStatement& find =
        db.statement("SELECT account_id, password_hash, name FROM accounts WHERE login_key = @key");
    find.clearBindings();
    Value rows = find.bind("@key", keyOf(login)).all();
    // An unknown login costs what a wrong password does, and answers the same.
    bool known = rows.size() > 0;
    std::string stored = known ? rows.at(0).get("password_hash").asText() : dummyHash_;
    // Verified on a line of its own, not inside the condition below, where an unknown login would
    // skip the slow check and answer sooner.
    bool right = platform::Secrets::verifyPassword(password, stored);
    if (!known || !right) return SyncDatabase::makeError(WRONG_LOGIN);
    Value row = rows.at(0);
    Value data = openSession(db, row.get("account_id").asInt(), row.get("name").asText());
    return SyncDatabase::makeSuccess("Tudo certo", data);
}

// Works in two steps told apart by the code field: without a code it writes a fresh one to the
// outbox, and with a code and a new password it changes the password and opens a session.
std::string ClubService::recover(const Value& fields) {
    std::string login = trimmed(fields.get("login"));
    std::string code = trimmed(fields.get("code"));
    platform::PgConnection& db = connection();
    platform::SqlStatement& find =
        db.statement("SELECT account_id, name, email FROM accounts WHERE login_key = @key");
    find.clearBindings();
    Value accounts = find.bind("@key", keyOf(login)).all();

    if (code.empty()) {
        // The same answer whether the account exists or not.
        if (accounts.size() > 0) {
            Value row = accounts.at(0);
            std::string email = row.get("email").asText();
            if (email.empty()) {
                std::lock_guard<std::mutex> lock(logMutex_);
                std::fprintf(stderr, "pirulanda-server: recuperação pedida para uma conta sem "
                                     "e-mail; nenhum código enviado\n");
            } else {
                std::string fresh = platform::Secrets::randomDigits(8);
                // An account has one code at a time. Asking again replaces it, so the earlier code
                // stops working, and the count of tries starts over at 0.
                platform::SqlStatement& keep = db.statement(
                    "INSERT INTO recovery_codes (account_id, code_hash, expires_at, tries) VALUES "
                    "(@account, @hash, now() + interval '30 minutes', 0) ON CONFLICT (account_id) "
                    "DO UPDATE SET code_hash = EXCLUDED.code_hash, expires_at = "
                    "EXCLUDED.expires_at, tries = 0");
                keep.clearBindings();
                keep.bind("@account", row.get("account_id"))
                    .bind("@hash", platform::Secrets::hashPassword(fresh, options_.passwordCosts))
                    .all();
                // Written only after the code was stored, so a message does not carry a code the
                // database failed to keep.
                writeMail(email, fresh);
            }
        }
        return SyncDatabase::makeSuccess(RECOVER_SENT);
    }

    std::string password = fields.get("password").isNone() ? "" : fields.get("password").asText();
    // Checked before the code is looked at, so a password that is too short does not use up a try.
    if (password.size() < MIN_PASSWORD || password.size() > MAX_TEXT)
        return SyncDatabase::makeError("A senha precisa de ao menos 6 letras ou números.");
    if (accounts.size() == 0) return SyncDatabase::makeError(BAD_CODE);
    int64_t account = accounts.at(0).get("account_id").asInt();
    db.begin();
    // FOR UPDATE makes guesses for one account wait for each other. Otherwise two sent together
    // could both read the same count and slip past the limit.
    platform::SqlStatement& codes = db.statement(
        "SELECT code_hash, tries FROM recovery_codes WHERE account_id = @account AND expires_at > "
        "now() FOR UPDATE");
    codes.clearBindings();
    Value rows = codes.bind("@account", account).all();
    constexpr int64_t MAX_TRIES = 5;
    // Five wrong codes bring tries from 0 to 5; a sixth attempt stops here without being verified,
    // even if its code is right.
    if (rows.size() == 0 || rows.at(0).get("tries").asInt() >= MAX_TRIES) {
        db.rollback();
        return SyncDatabase::makeError(BAD_CODE);
    }
    if (!platform::Secrets::verifyPassword(code, rows.at(0).get("code_hash").asText())) {
        platform::SqlStatement& tried =
            db.statement("UPDATE recovery_codes SET tries = tries + 1 WHERE account_id = @account");
        tried.clearBindings();
        tried.bind("@account", account).all();
        // A commit, although the answer is an error: rolling back would undo the count just
        // raised.
        db.commit();
        return SyncDatabase::makeError(BAD_CODE);
    }
    // The new password; the code is spent and every older session ends.
    std::string hash = platform::Secrets::hashPassword(password, options_.passwordCosts);
    platform::SqlStatement& change =
        db.statement("UPDATE accounts SET password_hash = @hash WHERE account_id = @account");
    change.clearBindings();
    change.bind("@account", account).bind("@hash", hash).all();
    // The old sessions must go before openSession() below, or the new one would be deleted with
    // them. The password, the spent code and the sessions change together at the commit.
    for (const char* sql : {"DELETE FROM recovery_codes WHERE account_id = @account",
                            "DELETE FROM sessions WHERE account_id = @account"}) {
        platform::SqlStatement& spent = db.statement(sql);
        spent.clearBindings();
        spent.bind("@account", account).all();
    }
    Value data = openSession(db, account, accounts.at(0).get("name").asText());
    db.commit();
    return SyncDatabase::makeSuccess("Senha trocada.", data);
}

// Writes the message as a text file in the outbox folder: address and subject, an empty line, then
// the body. The 30 minutes it promises must match the interval recover() stores with the code.
void ClubService::writeMail(const std::string& to, const std::string& code) {
    // The random part keeps apart two messages written within the same second.
    std::string name =
        std::to_string(std::time(nullptr)) + "-" + platform::Secrets::randomHex(4) + ".txt";
    std::string text = "To: " + to +
                       "\nSubject: Pirulanda: código para trocar a senha\n\n"
                       "Olá! Alguém pediu para trocar a senha da conta do clube.\n"
                       "O código é: " +
                       code + "\nEle vale por 30 minutos. Se não foi você, ignore esta mensagem.\n";
    platform::FileSystem::makeFolders(options_.outbox);
    platform::FileSystem::writeText(options_.outbox / name, text);
}

} // namespace server
