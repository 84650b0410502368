// The journal of saves waiting for the server: see SaveJournal.h.
#include "game/Manager/SaveJournal.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/ClubServer.h"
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

void SaveJournal::append(const ServiceCall& call) {
    if (!SyncDatabase::is_trans())
        throw platform::IllegalOperationError("SaveJournal::append fora de uma transação");
    Value fields = call.data;
    std::vector<uint8_t> body;
    if (call.name == PirulandaConnectManager::SERVICE_ALBUM_SAVE) {
        // The server takes the photo as its PNG, with the album's record in the address.
        if (call.bitData) {
            body = call.bitData->encodePng();
        } else if (Value bytes = call.data.get("bitData"); bytes.isText()) {
            body.assign(bytes.text().begin(), bytes.text().end());
        }
        fields = call.data.get("info");
    }
    ClubServer::ensureTables();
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
