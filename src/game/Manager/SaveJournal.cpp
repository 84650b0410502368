// The journal of saves waiting for the server: see SaveJournal.h.
#include "game/Manager/SaveJournal.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/ClubServer.h"
#include "game/Manager/LocalAlbumService.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/Errors.h"
#include "platform/render/BitmapData.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"

#include <random>

namespace game {

using platform::Value;

namespace {

// The entries this device sends now: those made for the account logged in, and those made
// before any login (which the first account takes). A save made for another account of
// this device waits until that account logs in here again: it is never sent as someone
// else's.
const char* const OURS = "(journal_account IS NULL OR journal_account = @account)";

using C = PirulandaConnectManager;

// Whether a deletion's record names the photo (an id as a number or as its text).
bool names(const Value& fields, int64_t id, const std::string& game, const std::string& file) {
    Value fileId = fields.get("fileId");
    bool sameId = fileId.isInteger() ? fileId.asInt() == id
                                     : fileId.isText() && fileId.text() == std::to_string(id);
    return sameId && fields.get("game").asText() == game && fields.get("fileName").asText() == file;
}

// The server's answer to a photo's upload, taken into the photo's pair and into the
// deletions of it that wait behind the upload (inside the open transaction).
void settlePhoto(int64_t journalId, bool taken, const Value& reply) {
    auto& find = SyncDatabase::prepare("SELECT photo_local, photo_game, photo_file FROM "
                                       "club_photos WHERE photo_journal = @journal");
    find.bind("@journal", journalId);
    Value rows = SyncDatabase::openQueryStatement(find);
    if (rows.isNone()) return; // an upload journalled before the pairs were kept
    int64_t local = rows.at(0).get("photo_local").asInt();
    std::string game = rows.at(0).get("photo_game").asText();
    std::string file = rows.at(0).get("photo_file").asText();
    Value made = reply.get(LocalAlbumService::PHOTO_MEMBER);
    bool known =
        taken && made.get("userPhotos_id").isInteger() && made.get("userPhotos_fileName").isText();

    auto& state = SyncDatabase::prepare(
        "UPDATE club_photos SET photo_state = @state, photo_server = @server, "
        "photo_server_file = @file WHERE photo_journal = @journal");
    state.bind("@state", taken ? "sent" : "refused")
        .bind("@server", known ? made.get("userPhotos_id") : Value())
        .bind("@file", known ? made.get("userPhotos_fileName") : Value())
        .bind("@journal", journalId);
    SyncDatabase::openQueryStatement(state);
    // A server that does not name the row (an older one) leaves the deletions as they are.
    if (taken && !known) return;

    auto& waiting = SyncDatabase::prepare(
        "SELECT journal_id, journal_fields FROM club_journal WHERE journal_service = @service "
        "AND journal_id > @journal ORDER BY journal_id");
    waiting.bind("@service", C::SERVICE_ALBUM_DELETE).bind("@journal", journalId);
    Value deletions = SyncDatabase::openQueryStatement(waiting);
    for (size_t i = 0; i < deletions.size(); ++i) {
        Value fields;
        try {
            fields = Value::parseJson(deletions.at(i).get("journal_fields").asText());
        } catch (const platform::Error&) {
            continue;
        }
        if (!names(fields, local, game, file)) continue;
        int64_t id = deletions.at(i).get("journal_id").asInt();
        if (!taken) {
            // Never on the server: nothing there to delete.
            SaveJournal::remove(id);
            continue;
        }
        fields.set("fileId", made.get("userPhotos_id"));
        fields.set("fileName", made.get("userPhotos_fileName"));
        auto& rewrite = SyncDatabase::prepare(
            "UPDATE club_journal SET journal_fields = @fields WHERE journal_id = @id");
        rewrite.bind("@fields", fields.toJson()).bind("@id", id);
        SyncDatabase::openQueryStatement(rewrite);
    }
}

} // namespace

std::string SaveJournal::newRequestId() {
    static std::random_device entropy;
    static const char* const HEX = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = entropy();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4)
            id += HEX[bits & 0xF];
    }
    return id;
}

void SaveJournal::append(const ServiceCall& call, const Value& reply) {
    if (!SyncDatabase::is_trans())
        throw platform::IllegalOperationError("SaveJournal::append fora de uma transação");
    ClubServer::ensureTables();
    Value fields = call.data;
    std::vector<uint8_t> body;
    if (call.name == C::SERVICE_ALBUM_DELETE && fields.isObject()) {
        // A photo this device sent is named as the server knows it, once the server said.
        auto& pair = SyncDatabase::prepare(
            "SELECT photo_state, photo_server, photo_server_file FROM club_photos WHERE "
            "photo_local = @id AND photo_game = @game AND photo_file = @file "
            "ORDER BY photo_journal DESC LIMIT 1");
        pair.bind("@id", fields.get("fileId"))
            .bind("@game", fields.get("game"))
            .bind("@file", fields.get("fileName"));
        Value rows = SyncDatabase::openQueryStatement(pair);
        if (!rows.isNone()) {
            const Value& row = rows.at(0);
            if (row.get("photo_state").asText() == "refused") return; // never on the server
            if (!row.get("photo_server").isNone()) {
                fields.set("fileId", row.get("photo_server"));
                fields.set("fileName", row.get("photo_server_file"));
            }
        }
    }
    if (call.name == C::SERVICE_ALBUM_SAVE) {
        // The server takes the photo as its PNG, with the album's record in the address.
        if (call.bitData) {
            body = call.bitData->encodePng();
        } else if (Value bytes = call.data.get("bitData"); bytes.isText()) {
            body.assign(bytes.text().begin(), bytes.text().end());
        }
        fields = call.data.get("info");
    }
    // The journal is the device's alone: its picture goes in as a BLOB, through the
    // device's own connection.
    platform::Statement insert = SyncDatabase::database().prepare(
        "INSERT INTO club_journal (journal_request, journal_service, journal_path, "
        "journal_fields, journal_body, journal_account) VALUES (@request, @service, @path, "
        "@fields, @body, @account)");
    insert.bind("@request", newRequestId())
        .bind("@account", ClubServer::account())
        .bind("@service", call.name)
        .bind("@path", ClubServer::serverPath(call.name, call.link))
        .bind("@fields", fields.toJson());
    if (body.empty())
        insert.bind("@body", Value());
    else
        insert.bindBlob("@body", body);
    insert.run();
    if (Value made = reply.get(LocalAlbumService::PHOTO_MEMBER);
        call.name == C::SERVICE_ALBUM_SAVE && made.isObject()) {
        auto& pair = SyncDatabase::prepare(
            "INSERT INTO club_photos (photo_journal, photo_local, photo_game, photo_file) "
            "VALUES (@journal, @id, @game, @file)");
        pair.bind("@journal", SyncDatabase::database().lastInsertRowId())
            .bind("@id", made.get("userPhotos_id"))
            .bind("@game", fields.get("game").asText())
            .bind("@file", made.get("userPhotos_fileName"));
        SyncDatabase::openQueryStatement(pair);
    }
}

void SaveJournal::settle(const Entry& entry, bool taken, const Value& reply) {
    SyncDatabase::startTrans();
    try {
        if (entry.service == C::SERVICE_ALBUM_SAVE) settlePhoto(entry.id, taken, reply);
        remove(entry.id);
    } catch (...) {
        SyncDatabase::finishTrans(false);
        throw;
    }
    SyncDatabase::finishTrans(true);
}

void SaveJournal::forgetPhotos() {
    ClubServer::ensureTables();
    // A pair whose upload still waits (another account's, on this device) is still needed.
    SyncDatabase::openQuery("DELETE FROM club_photos WHERE photo_state <> 'waiting'");
}

std::optional<SaveJournal::Entry> SaveJournal::front() {
    auto& query = SyncDatabase::prepare(
        "SELECT journal_id, journal_request, journal_service, journal_path, journal_fields, "
        "journal_body, journal_tries FROM club_journal WHERE " +
        std::string(OURS) + " ORDER BY journal_id LIMIT 1");
    query.bind("@account", ClubServer::account());
    Value rows = SyncDatabase::openQueryStatement(query);
    if (rows.isNone()) return std::nullopt;
    const Value& row = rows.at(0);
    Entry entry;
    entry.id = row.get("journal_id").asInt();
    entry.requestId = row.get("journal_request").asText();
    entry.service = row.get("journal_service").asText();
    entry.path = row.get("journal_path").asText();
    try {
        entry.fields = Value::parseJson(row.get("journal_fields").asText());
    } catch (const platform::Error&) {
        entry.fields = Value::object(); // a damaged entry is still sent, and answered
    }
    if (Value body = row.get("journal_body"); body.isText())
        entry.body.assign(body.text().begin(), body.text().end());
    entry.tries = row.get("journal_tries").asInt();
    return entry;
}

void SaveJournal::remove(int64_t id) {
    auto& remove = SyncDatabase::prepare("DELETE FROM club_journal WHERE journal_id = @id");
    remove.bind("@id", id);
    SyncDatabase::openQueryStatement(remove);
}

void SaveJournal::countTry(int64_t id) {
    auto& count = SyncDatabase::prepare(
        "UPDATE club_journal SET journal_tries = journal_tries + 1 WHERE journal_id = @id");
    count.bind("@id", id);
    SyncDatabase::openQueryStatement(count);
}

int64_t SaveJournal::count() {
    auto& query =
        SyncDatabase::prepare("SELECT count(*) AS n FROM club_journal WHERE " + std::string(OURS));
    query.bind("@account", ClubServer::account());
    return SyncDatabase::openQueryStatement(query).at(0).get("n").asInt();
}

} // namespace game
