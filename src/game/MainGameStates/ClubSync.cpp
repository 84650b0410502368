// The club online for one run: see ClubSync.h.
#include "game/MainGameStates/ClubSync.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/MainGameStateManager.h"
#include "game/Manager/JournalSender.h"
#include "game/Manager/PirulandaLocalConnectManager.h"
#include "game/Manager/PlayerData.h"
#include "game/Manager/SaveJournal.h"
#include "game/Manager/ServerCopy.h"
#include "game/PirulandaUtil/AccountWindow.h"
#include "game/PirulandaUtil/HUDWindow.h"
#include "platform/ClassWideReset.h"
#include "platform/Errors.h"
#include "platform/automation/Log.h"
#include "platform/automation/Trace.h"
#include "platform/host/Host.h"
#include "platform/net/FormEncoding.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>

namespace game {

using platform::FormEncoding;
using platform::Value;

// Drives the club's online start as a state machine of static members: start() opens the account
// window or goes straight to beginSending(), and the host's tick hook then moves the phases on.
// The journal must be sent and empty before take() asks for the server's state, because onTaken()
// writes that state over the device's copy. The HTTP callbacks fill the shared Taking record and
// call onTaken(), which fetches the pictures one after another and copies the result. The ways out
// of a started run meet in finish(), which sets Ready and runs the functions queued by
// whenReady(); stop() drops everything and returns to Offline.
const platform::ClassWideReset resetsClubSync("ClubSync", &ClubSync::stop);

ClubSync::Phase ClubSync::phase_ = ClubSync::Phase::Offline;
// Made by beginSending() and kept after finish(), so the ticks go on sending the journal through
// the rest of the run; stop() destroys it. It stays null when there is no session, and then saves
// wait in the journal.
std::unique_ptr<JournalSender> ClubSync::sender_;
// 0 means that no hook is installed; stop() relies on this to know whether there is one to remove.
size_t ClubSync::tickHook_ = 0;
// The host's time at the latest tick, in milliseconds. The cloud's interval and the photo retry
// are measured with it, while the start's budget uses wallMs(); the two clocks must not be
// compared with each other.
uint64_t ClubSync::now_ = 0;
uint64_t ClubSync::startedAt_ = 0;
uint64_t ClubSync::cloudAt_ = 0;
bool ClubSync::cloud_ = false;
// True when the account already existed, so its state is to be copied to the device; false for an
// account just created, whose state comes from this device through carryOver().
bool ClubSync::take_ = false;
ClubServer::Session ClubSync::session_;
// Functions held until the start is done. finish() runs them in the order they were added; stop()
// discards them without running them.
std::vector<std::function<void()>> ClubSync::waiting_;
std::shared_ptr<engine::Component> ClubSync::window_;

// The three answers of the server's state, then the photos' pictures.
struct ClubSync::Taking {
    Value character, itens, album;
    // Counts failures as well as successes, so that onTaken() runs once the three requests have
    // all ended; it reaches 3 whatever their outcome.
    int answers = 0;
    bool failed = false;
    bool albumKnown = true; // every photo of the account could be fetched
    std::vector<ServerCopy::Photo> photos;
    bool photosAsked = false;
    // The front row is the picture being fetched. It is removed when its request ends, except
    // after a 429, which leaves it in place to be asked for again.
    std::deque<Value> photoQueue; // the album rows whose pictures are still to come
    bool photoInFlight = false;
    uint64_t photoRetryAt = 0;
    // Ids of the requests sent for this take, kept so that finish() and stop() can cancel them.
    std::vector<platform::RequestId> requests;
};
// Also the mark of the current take: callbacks hold a weak pointer and compare it with this one,
// so an answer that arrives after finish() or stop() changes nothing.
std::shared_ptr<ClubSync::Taking> ClubSync::taking_;

namespace {

// Limits one request, while START_BUDGET_MS limits sending and taking together. If sending took 3
// s, a request begun then could run until 11 s by itself, but the tick ends the start just after
// 10 s.
constexpr long TAKE_TIMEOUT_MS = 8000;

// The start's budget is the adult's and the network's time, the wall clock's: a headless
// run's frames race ahead of a real server's answers.
uint64_t wallMs() {
    // The steady clock does not jump when the device's date is changed, so differences between two
    // readings stay valid; a single value means nothing as a date.
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

platform::HttpClient* http() {
    return platform::HttpClient::shared();
}

platform::HttpRequest serverCall(const ClubServer::Session& session, const std::string& service,
                                 const std::string& path) {
    // Each call carries a request id of its own, made by the same function of the journal.
    Value fields = Value::object({{"user", session.user},
                                  {"service", service},
                                  {"request_id", SaveJournal::newRequestId()}});
    platform::HttpRequest request =
        platform::HttpRequest::postForm(ClubServer::address(path), fields);
    request.headers.push_back({"Authorization", "Bearer " + session.token});
    request.timeoutMs = TAKE_TIMEOUT_MS;
    return request;
}

// The reply's data when the server answered the service with a success.
std::optional<Value> success(const platform::HttpResponse& response) {
    // Another HTTP status, a body that is not JSON and a reply whose status is not "success" all
    // give nullopt, so the caller has one kind of failure to handle.
    if (response.status != 200) return std::nullopt;
    try {
        Value reply = Value::parseJson(response.text());
        if (reply.get("status").asText() == "success") return reply.get("data");
    } catch (const platform::Error&) {
    }
    return std::nullopt;
}

} // namespace

void ClubSync::start(engine::ComponentOwner* owner) {
    // Returning here leaves the phase Offline, which ready() counts as ready, so whenReady() runs
    // its function at once and the game does not wait.
    if (phase_ != Phase::Offline || !ClubServer::online()) return;
    platform::Host* host = platform::Host::installed();
    if (!http() || !host) return;
    now_ = host->time().nowMs();
    // Installed before the session is read, so the ticks keep the HUD's cloud up to date even when
    // the start ends without a session.
    tickHook_ = host->addTickHook([](uint32_t now) { tick(now); });
    std::optional<ClubServer::Session> session;
    try {
        session = ClubServer::session();
    } catch (const platform::Error& e) {
        platform::debugLog(std::string("Sessão do clube ilegível: ") + e.what());
        return finish("sessão ilegível");
    }
    // A kept session belongs to an existing account, so its state is taken once the journal is
    // empty.
    if (session) return beginSending(*session, true);

    phase_ = Phase::Account;
    auto window = std::make_shared<AccountWindow>(
        *http(),
        [](const ClubServer::Session& made, bool created) {
            try {
                // A session that cannot be stored is still used for this run; only the keeping
                // failed, so the start goes on after the log line.
                ClubServer::keepSession(made);
            } catch (const platform::Error& e) {
                platform::debugLog(std::string("Sessão não guardada: ") + e.what());
            }
            // The window is reached through the static window_, which is assigned after the window
            // is built, so these callbacks need no capture of it.
            if (window_ && window_->getOwner()) window_->getOwner()->removeComponent(window_);
            window_.reset();
            // A new account starts from the device's game: it is sent, not taken.
            if (created) carryOver();
            beginSending(made, !created);
        },
        [] {
            if (window_ && window_->getOwner()) window_->getOwner()->removeComponent(window_);
            window_.reset();
            // Ends the start with no sender and no state taken: the game plays on from the
            // device's copy.
            finish("sem conta por agora");
        });
    window_ = window;
    owner->addComponent(window);
}

// The device's game as saves of a new account, so that the account starts where the child
// is (and the next start, which takes the account's state, takes it back unchanged): the
// stars the shop's purchases need, the purchases, the totals, the outfit, the avatar, the
// tutorial, the looks and the shoes won. Through the same rules on the server.
void ClubSync::carryOver() {
    using C = PirulandaConnectManager;
    // Everything is read first and collected in `saves`, and the journal is written at the end. An
    // error on the way is logged and the caller still goes on to beginSending(), with nothing from
    // here queued.
    try {
        int64_t local = PlayerData::record().get(PlayerData::USER_ID).asInt();
        if (local < 1) return;
        auto rows = [local](const char* sql) {
            auto& query = SyncDatabase::prepare(sql);
            // `@user` is bound for each query, so the SQL passed in must contain that parameter. A
            // query that gives none becomes an empty list, which lets the callers test size()
            // alone.
            query.bind("@user", local);
            Value found = SyncDatabase::openQueryStatement(query);
            return found.isNone() ? Value::list() : found;
        };
        Value user = rows("SELECT user_stars, user_points FROM user WHERE user_id = @user");
        if (user.size() == 0) return;
        int64_t stars = user.at(0).get("user_stars").asInt();
        Value points = user.at(0).get("user_points");
        // Grouping by item makes an item with several rows count and be bought once, at its
        // highest listed price. Starter items are left out, so they neither add to the stars nor
        // produce a purchase. The order follows the earliest row of each item.
        Value bought = rows("SELECT u.item_id, max(i.item_price) AS price FROM useritens u JOIN "
                            "item i ON i.item_id = u.item_id WHERE u.user_id = @user AND "
                            "u.buyed = 1 AND i.item_starter = 0 GROUP BY u.item_id "
                            "ORDER BY min(u.userItens_id)");
        int64_t prices = 0;
        for (size_t i = 0; i < bought.size(); ++i)
            prices += bought.at(i).get("price").asInt();
        Value prizes = Value::list();
        Value won = rows("SELECT a.achievement_id, a.achievement_desc FROM userachievements u "
                         "JOIN achievements a ON a.achievement_id = u.achievement_id WHERE "
                         "u.user_id = @user GROUP BY a.achievement_id ORDER BY a.achievement_id");
        for (size_t i = 0; i < won.size(); ++i)
            prizes.push(Value::object({{"prize", won.at(i).get("achievement_desc")},
                                       {"achievement", won.at(i).get("achievement_id")}}));

        std::vector<ServiceCall> saves;
        auto save = [&](const char* service, Value fields) {
            fields.set("user", local);
            saves.push_back(ServiceCall{service, "", std::move(fields), nullptr});
        };
        // The stars on the device are what is left after shopping, so the prices are added back
        // before the purchases are replayed. With 30 stars left and items of 50 and 20, the first
        // save says 100, the two purchases follow, and the last save sets 30 again.
        Value first = Value::object({{"stars", stars + prices}, {"points", points}});
        if (prizes.size() > 0) first.set("achievements", prizes);
        save(C::SERVICE_SCORE_SAVE, first);
        for (size_t i = 0; i < bought.size(); ++i)
            save(C::SERVICE_DRESSUP_BUY, Value::object({{"item", bought.at(i).get("item_id")}}));
        // Brings the total back to the device's own after the purchases. Without purchases that
        // cost anything the first save already held this total, so no second one is needed.
        if (prices > 0)
            save(C::SERVICE_SCORE_SAVE, Value::object({{"stars", stars}, {"points", points}}));

        Value worn = rows("SELECT i.item_type, u.item_id, u.color FROM useritens u JOIN item i ON "
                          "i.item_id = u.item_id WHERE u.user_id = @user AND u.equiped = 1 "
                          "ORDER BY u.userItens_id");
        Value outfit = Value::object();
        for (size_t i = 0; i < worn.size(); ++i) {
            std::string type = worn.at(i).get("item_type").asText();
            // The colour's key is "C" plus the type with its first letter raised: a type "hat"
            // gives the item under "hat" and its colour under "CHat".
            std::string colour = "C" + type;
            // std::toupper is undefined for negative values other than EOF, which a plain char may
            // hold, hence the cast to unsigned char.
            colour[1] = char(std::toupper(static_cast<unsigned char>(colour[1])));
            outfit.set(type, worn.at(i).get("item_id"));
            outfit.set(colour, worn.at(i).get("color"));
        }
        if (outfit.size() > 0) save(C::SERVICE_DRESSUP_SAVEEQUIP, outfit);

        Value face = rows("SELECT a.avatar_type, u.avatar_id, u.color FROM useravatar u JOIN "
                          "avatar a ON a.avatar_id = u.avatar_id WHERE u.user_id = @user");
        if (face.size() > 0) {
            // For each avatar type, the field for the part's id and the field for its colour. Nose
            // and mouth have a null third entry, so no colour is sent for them; a type not in the
            // table adds no field.
            static const char* const PARTS[][3] = {{"skin", "eSkin", "cSkin"},
                                                   {"hair", "eHair", "cHair"},
                                                   {"eyes", "eEyes", "cEyes"},
                                                   {"nose", "eNose", nullptr},
                                                   {"mouth", "eMouth", nullptr}};
            Value avatar = Value::object();
            for (size_t i = 0; i < face.size(); ++i)
                for (const auto& part : PARTS)
                    if (face.at(i).get("avatar_type").asText() == part[0]) {
                        avatar.set(part[1], face.at(i).get("avatar_id"));
                        if (part[2]) avatar.set(part[2], face.at(i).get("color"));
                    }
            save(C::SERVICE_AVATAR_SAVE, avatar);
        }
        Value stage = rows("SELECT tutorial_stage FROM usertutorial WHERE user_id = @user LIMIT 1");
        if (stage.size() > 0)
            save(C::SERVICE_TUTORIAL_SAVE,
                 Value::object({{"stage", stage.at(0).get("tutorial_stage")}}));
        struct Look {
            const char* service;
            const char* sql;
            const char* column;
        } looks[] = {{C::SERVICE_MAKEUP_SAVE,
                      "SELECT usermakeup_data FROM usermakeup WHERE user_id = @user LIMIT 1",
                      "usermakeup_data"},
                     {C::SERVICE_MANICURE_SAVE,
                      "SELECT manicure_data FROM usermanicure WHERE user_id = @user LIMIT 1",
                      "manicure_data"}};
        // A player without a stored look is skipped, and so is a value that parses as JSON but is
        // not an object.
        for (const Look& look : looks) {
            Value stored = rows(look.sql);
            if (stored.size() == 0) continue;
            try {
                Value record = Value::parseJson(stored.at(0).get(look.column).asText());
                if (record.isObject()) save(look.service, record);
            } catch (const platform::Error&) {
                // A look that no longer reads is not sent; the rest of the game is.
            }
        }

        // The saves depend on their order, such as stars before purchases, so they go into the
        // journal as one transaction: a failure halfway must not leave stars without the purchases
        // that spend them.
        SyncDatabase::startTrans();
        try {
            for (const ServiceCall& call : saves)
                SaveJournal::append(call);
        } catch (...) {
            // Closes the transaction as failed before the error goes on to the outer handler,
            // which logs it.
            SyncDatabase::finishTrans(false);
            throw;
        }
        SyncDatabase::finishTrans(true);
        platform::debugLog("Clube online: o jogo do aparelho vai para a conta nova (" +
                           std::to_string(saves.size()) + " salvamentos).");
    } catch (const std::exception& e) {
        platform::debugLog(std::string("Jogo do aparelho não enviado à conta nova: ") + e.what());
    }
}

void ClubSync::beginSending(const ClubServer::Session& session, bool take) {
    session_ = session;
    take_ = take;
    phase_ = Phase::Sending;
    // The budget starts here, not in start(), so the time an adult spends in the account window
    // does not use it up.
    startedAt_ = wallMs();
    sender_ = std::make_unique<JournalSender>(*http(), session, JournalSender::Options{});
    // The first step is taken at once instead of at the next frame. For a new account carryOver()
    // has already filled the journal by now.
    sender_->pump(now_);
}

void ClubSync::tick(uint64_t now) {
    now_ = now;
    if (sender_) sender_->pump(now);
    updateCloud();
    if (phase_ == Phase::Sending && sender_) {
        // Waiting or Unauthorised ends the start immediately instead of using up the budget. The
        // sender is kept, and later ticks go on pumping it.
        JournalSender::State state = sender_->state();
        if (state == JournalSender::State::Waiting || state == JournalSender::State::Unauthorised)
            return finish("servidor fora de alcance; o jogo segue com a cópia do aparelho");
        // Both conditions are needed: taking the server's state while saves are still in the
        // journal would overwrite progress the server does not have yet. A new account stops here
        // because its state was just sent from this device.
        if (state == JournalSender::State::Idle && SaveJournal::count() == 0) {
            if (!take_) return finish("conta nova");
            return take();
        }
    }
    // Resumes the pictures after a 429. In the other cases the end of one request calls onTaken()
    // directly, which starts the next.
    if (phase_ == Phase::Taking && taking_ && taking_->photosAsked && !taking_->photoInFlight &&
        !taking_->photoQueue.empty() && now >= taking_->photoRetryAt)
        onTaken();
    // Checked last, after the steps above may already have finished the start; the phase is then
    // Ready and this does nothing.
    if ((phase_ == Phase::Sending || phase_ == Phase::Taking) &&
        wallMs() - startedAt_ > START_BUDGET_MS)
        finish("o servidor demorou; o jogo segue com a cópia do aparelho");
}

void ClubSync::take() {
    phase_ = Phase::Taking;
    auto taking = std::make_shared<Taking>();
    taking_ = taking;
    struct Call {
        const char* service;
        const char* path;
        Value Taking::*into;
    };
    // The callbacks compare the number of answers with 3, so a row added or removed here must
    // change that number too.
    const Call calls[] = {
        {PirulandaLocalConnectManager::SERVICE_LOAD_CHAR, "login/loadCharacter.php",
         &Taking::character},
        {PirulandaConnectManager::SERVICE_DRESSUP_LOADITENS, "equipments/getList.php",
         &Taking::itens},
        {PirulandaConnectManager::SERVICE_ALBUM_LOAD, "album/getAlbum.php", &Taking::album},
    };
    for (const Call& call : calls) {
        std::weak_ptr<Taking> weak = taking;
        // Copied so that the callback holds the member pointer itself and not a reference to the
        // local table, which is gone when the answer arrives.
        Value Taking::*into = call.into;
        platform::HttpCallbacks callbacks;
        callbacks.onComplete = [weak, into](const platform::HttpResponse& response) {
            auto t = weak.lock();
            // Ignores an answer that belongs to a take already ended or replaced.
            if (!t || t != taking_) return;
            if (auto data = success(response))
                (*t).*into = *data;
            else
                t->failed = true;
            if (++t->answers == 3) onTaken();
        };
        callbacks.onFailure = [weak](const std::string& message) {
            auto t = weak.lock();
            if (!t || t != taking_) return;
            platform::debugLog("Estado do servidor não recebido: " + message);
            // The other two requests are still awaited; onTaken() sees the flag after the third
            // answer and ends the start with the device's copy unchanged.
            t->failed = true;
            if (++t->answers == 3) onTaken();
        };
        taking->requests.push_back(
            http()->send(serverCall(session_, call.service, call.path), std::move(callbacks)));
    }
}

void ClubSync::fetchPhoto(const std::shared_ptr<Taking>& t) {
    // Copied because the callback needs the row after it has been popped from the queue. The
    // caller guarantees a queue that is not empty and no request in flight.
    Value row = t->photoQueue.front();
    if (row.get("userPhotos_fileName").asText().empty()) {
        t->photoQueue.pop_front();
        // A row without a file name has no picture to ask for. It is dropped, the album is marked
        // as not fully known, and onTaken() goes on to the next row.
        t->albumKnown = false;
        return onTaken();
    }
    // The server gives each picture at uploads/GAME/USER/FILE under its root.
    std::string url = ClubServer::address(
        std::string("uploads/") + FormEncoding::escape(row.get("userPhotos_game").asText()) + "/" +
        FormEncoding::escape(row.get("user_id").asText()) + "/" +
        FormEncoding::escape(row.get("userPhotos_fileName").asText()));
    platform::HttpRequest request = platform::HttpRequest::get(url);
    request.headers.push_back({"Authorization", "Bearer " + session_.token});
    request.timeoutMs = TAKE_TIMEOUT_MS;
    std::weak_ptr<Taking> weak = t;
    platform::HttpCallbacks callbacks;
    callbacks.onComplete = [weak, row](const platform::HttpResponse& response) {
        auto self = weak.lock();
        if (!self || self != taking_) return;
        self->photoInFlight = false;
        if (response.status == 429) {
            // The row stays at the front of the queue. A 429 at 5000 ms sets the retry to 6000,
            // and the first tick at or after that asks for the same picture.
            self->photoRetryAt = now_ + 1000;
            return; // the same picture again, from the tick
        }
        self->photoQueue.pop_front();
        static constexpr uint8_t PNG[] = {0x89, 'P', 'N', 'G'};
        // The size test comes first, so the comparison with the four signature bytes cannot read
        // past the end of a short body; a body of exactly four bytes is refused as well.
        bool picture = response.status == 200 && response.body.size() > sizeof PNG &&
                       std::equal(std::begin(PNG), std::end(PNG), response.body.begin());
        // A picture missing or not one: the rest is taken, the album stays the device's.
        if (picture)
            self->photos.push_back({row, response.body});
        else
            self->albumKnown = false;
        onTaken();
    };
    callbacks.onFailure = [weak](const std::string&) {
        auto self = weak.lock();
        if (!self || self != taking_) return;
        self->photoInFlight = false;
        self->photoQueue.pop_front();
        self->albumKnown = false;
        onTaken();
    };
    // Set before sending, so that neither a tick nor onTaken() starts a second picture while this
    // one is under way.
    t->photoInFlight = true;
    t->requests.push_back(http()->send(std::move(request), std::move(callbacks)));
}

void ClubSync::onTaken() {
    // A local owner keeps the record alive to the end of this function, although finish() clears
    // taking_.
    auto t = taking_;
    if (!t) return;
    if (t->failed || !t->character.isObject()) return finish("estado do servidor incompleto");
    // The photos' pictures, fetched from the club's server one at a time (a long album
    // all at once would pass the server's rate); a 429 waits a second and asks again.
    if (!t->photosAsked && t->album.isList()) {
        // Runs once per take. onTaken() is called again after each picture, and filling the queue
        // again would fetch the album without end.
        t->photosAsked = true;
        for (size_t i = 0; i < t->album.size(); ++i)
            t->photoQueue.push_back(t->album.at(i));
    }
    if (t->photoInFlight) return;
    if (!t->photoQueue.empty()) {
        if (now_ < t->photoRetryAt) return; // the tick asks again
        fetchPhoto(t);
        return;
    }
    // A journal that grew meanwhile holds saves the server's state lacks: the device's
    // copy stays, and the next start takes the state.
    if (SaveJournal::count() > 0) return finish("salvamentos novos no diário");
    try {
        int64_t local = PlayerData::record().get(PlayerData::USER_ID).asInt();
        // A record without a valid user id is copied to player 1.
        if (local < 1) local = 1;
        ServerCopy::take(local, t->character, t->itens.get("itens"), t->photos, t->albumKnown);
        // The copy changed the database, not the player data in memory, so the character is read
        // back through the local service. This must come before finish(), whose waiting functions
        // may go on to play with that data.
        PirulandaLocalConnectManager::loadService(
            PirulandaLocalConnectManager::SERVICE_LOAD_CHAR, "", Value::object({{"user", local}}),
            [](const Value& response) {
                if (response.get("status").asText() == "success")
                    PlayerData::addData(response.get("data"));
            });
        finish("estado do servidor copiado");
    } catch (const std::exception& e) {
        platform::debugLog(std::string("Estado do servidor não copiado: ") + e.what());
        finish("estado do servidor não copiado");
    }
}

void ClubSync::finish(const char* why) {
    // Done even when the phase is already Ready. Clearing the record makes the answers still to
    // come fail their check against taking_.
    if (taking_) {
        for (platform::RequestId id : taking_->requests)
            if (http()) http()->cancel(id);
        taking_.reset();
    }
    // Lets finish() be called more than once: the trace event and the waiting functions happen for
    // the first call alone.
    if (phase_ == Phase::Ready) return;
    phase_ = Phase::Ready;
    platform::debugLog(std::string("Clube online: ") + why);
    platform::Trace::emit("sync", Value::object({{"name", "start"}, {"status", why}}));
    updateCloud(true);
    std::vector<std::function<void()>> waiting;
    // The list is swapped out before it runs, so a function that touches waiting_ cannot disturb
    // the loop. The phase is already Ready, so a whenReady() made from inside one runs at once.
    waiting.swap(waiting_);
    for (auto& then : waiting)
        then();
}

void ClubSync::whenReady(std::function<void()> then) {
    if (ready())
        then();
    else
        waiting_.push_back(std::move(then));
}

void ClubSync::updateCloud(bool force) {
    // Limits the journal's count to about twice a second instead of once a frame: after a look at
    // 1000 ms the next is at 1500. finish() passes `force` to show the result without that delay.
    if (!force && now_ < cloudAt_) return;
    cloudAt_ = now_ + CLOUD_EVERY_MS;
    bool waiting = false;
    try {
        // If the journal cannot be read, `waiting` keeps its false and the cloud is hidden.
        waiting = SaveJournal::count() > 0;
    } catch (const platform::Error&) {
    }
    cloud_ = waiting;
    if (auto main = MainGameStateManager::current(); main && main->hud())
        main->hud()->setSyncCloud(waiting);
}

void ClubSync::stop() {
    // Does not go through finish(): no trace event is sent and the waiting functions are not
    // called.
    if (taking_) {
        for (platform::RequestId id : taking_->requests)
            if (http()) http()->cancel(id);
        taking_.reset();
    }
    sender_.reset();
    if (tickHook_) {
        if (platform::Host* host = platform::Host::installed()) host->removeTickHook(tickHook_);
        tickHook_ = 0;
    }
    window_.reset();
    waiting_.clear();
    // With the phase Offline again, a later start() can begin anew.
    phase_ = Phase::Offline;
    cloud_ = false;
    session_ = {};
}

} // namespace game
