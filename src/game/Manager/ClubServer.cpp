// The club's server as the device sees it: see ClubServer.h.
#include "game/Manager/ClubServer.h"

#include "game/Dabase/SyncDatabase.h"
#include "game/Manager/PirulandaConnectManager.h"
#include "platform/ClassWideReset.h"

#include <map>

namespace game {

// Builds the addresses of the server's services from a configured base and folder, and keeps one
// login session in the local database. configure() must come before the session calls, because
// session() and account() look only for a row saved under the current base. Each call that touches
// the session row runs ensureTables() first, so none depends on an earlier one having made the
// tables. Forgetting the token leaves the row in place: session() then finds nothing, while
// account() still names the player.
const platform::ClassWideReset resetsClubServer("ClubServer", &ClubServer::reset);

std::string ClubServer::base_;
std::string ClubServer::root_;

void ClubServer::configure(const std::string& base, const std::string& root) {
    base_ = base;
    root_ = root;
}

void ClubServer::reset() {
    base_.clear();
    root_.clear();
}

// Joins the three parts as they are, adding no separator: root "model/" and path
// "save/saveScore.php" give "model/save/saveScore.php" after the base. A base or root without its
// final slash would run into the next part.
std::string ClubServer::address(const std::string& path) {
    return base_ + root_ + path;
}

std::string ClubServer::serverPath(const std::string& serviceId, const std::string& link) {
    using C = PirulandaConnectManager;
    // The photo always goes as its PNG upload, whatever path its caller named; a caller
    // that names no path gets the catalogue's.
    if (serviceId == C::SERVICE_ALBUM_SAVE) return "album/uploadImage.php";
    if (!link.empty()) return link;
    // Used only when the caller gave no path. Two achievement services share one path; the service
    // id that JournalSender puts among the form's fields still tells them apart.
    static const std::map<std::string, std::string> SERVER_FORMS = {
        {C::SERVICE_DRESSUP_LOADITENS, "equipments/getList.php"},
        {C::SERVICE_DRESSUP_SAVEEQUIP, "equipments/equipSet.php"},
        {C::SERVICE_DRESSUP_BUY, "equipments/buyItem.php"},
        {C::SERVICE_AVATAR_SAVE, "avatar/equipSet.php"},
        {C::SERVICE_ALBUM_LOAD, "album/getAlbum.php"},
        {C::SERVICE_ALBUM_DELETE, "album/deleteImage.php"},
        {C::SERVICE_ACHIEVEMENT_COMPLETE, "achievement/completeAchievement.php"},
        {C::SERVICE_ACHIEVEMENT_SHOES, "achievement/completeAchievement.php"},
        {C::SERVICE_MANICURE_DATA, "manicure/getList.php"},
        {C::SERVICE_MANICURE_SAVE, "save/saveNails.php"},
        {C::SERVICE_MAKEUP_SAVE, "save/saveMakeup.php"},
        {C::SERVICE_SCORE_SAVE, "save/saveScore.php"},
        {C::SERVICE_TUTORIAL_SAVE, "save/saveTutorial.php"},
        {C::SERVICE_SAVE_ZULIO, "save/saveZulio.php"},
        {"loadCharacter", "login/loadCharacter.php"},
    };
    auto found = SERVER_FORMS.find(serviceId);
    // An id not in the table gives an empty path, which address() would turn into the bare service
    // folder.
    return found == SERVER_FORMS.end() ? std::string() : found->second;
}

void ClubServer::ensureTables() {
    // The primary key together with the CHECK allows a single row, number 1, so the device holds
    // one session at a time, whichever server it belongs to.
    SyncDatabase::openQuery("CREATE TABLE IF NOT EXISTS club_session ("
                            "session_id INTEGER PRIMARY KEY CHECK (session_id = 1), "
                            "session_server TEXT NOT NULL, session_token TEXT, "
                            "session_user TEXT NOT NULL, session_login TEXT)");
    // AUTOINCREMENT keeps the number of a deleted entry from being given to a later one, and
    // UNIQUE refuses a second entry with the same request id.
    SyncDatabase::openQuery("CREATE TABLE IF NOT EXISTS club_journal ("
                            "journal_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "journal_request TEXT NOT NULL UNIQUE, "
                            "journal_service TEXT NOT NULL, journal_path TEXT NOT NULL, "
                            "journal_fields TEXT NOT NULL, journal_body BLOB, "
                            "journal_tries INTEGER NOT NULL DEFAULT 0, "
                            "journal_account TEXT)");
    // The photos this device sent (or will send): the device's id and file name of each
    // beside the server's, learnt from the upload's reply, for the deletions that name it.
    // `photo_state`: "waiting" for the reply, "sent", or "refused" (never on the server).
    SyncDatabase::openQuery("CREATE TABLE IF NOT EXISTS club_photos ("
                            "photo_journal INTEGER PRIMARY KEY, photo_local INTEGER NOT NULL, "
                            "photo_game TEXT NOT NULL, photo_file TEXT NOT NULL, "
                            "photo_state TEXT NOT NULL DEFAULT 'waiting', photo_server INTEGER, "
                            "photo_server_file TEXT)");
    // Journals made before saves carried their account: theirs were all made for the
    // account of the session kept beside them, or before any login.
    platform::Value columns = SyncDatabase::openQuery("PRAGMA table_info(club_journal)");
    bool tagged = false;
    for (size_t i = 0; i < columns.size(); ++i)
        tagged = tagged || columns.at(i).get("name").asText() == "journal_account";
    if (!tagged) {
        SyncDatabase::openQuery("ALTER TABLE club_journal ADD COLUMN journal_account TEXT");
        // Runs only in the pass that added the column, when no entry has an account yet, so
        // updating every row overwrites nothing. Without a session row the subquery gives NULL and
        // the entries stay without an account.
        SyncDatabase::openQuery("UPDATE club_journal SET journal_account = (SELECT session_user "
                                "FROM club_session WHERE session_id = 1)");
    }
}

// Needs both a token and a matching server: a session saved for one base is not returned while
// another is configured, so its token is not sent to the wrong server.
std::optional<ClubServer::Session> ClubServer::session() {
    ensureTables();
    auto& query = SyncDatabase::prepare(
        "SELECT session_token, session_user, session_login FROM club_session "
        "WHERE session_id = 1 AND session_server = @server AND session_token IS NOT NULL");
    query.bind("@server", base_);
    platform::Value rows = SyncDatabase::openQueryStatement(query);
    if (rows.isNone()) return std::nullopt;
    const platform::Value& row = rows.at(0);
    // Only the login needs a check here: the query has ruled out a NULL token and the table
    // forbids a NULL user.
    return Session{row.get("session_token").asText(), row.get("session_user").asText(),
                   row.get("session_login").isNone() ? "" : row.get("session_login").asText()};
}

// Unlike session(), does not ask for a token, so the player is still known after forgetToken().
platform::Value ClubServer::account() {
    ensureTables();
    auto& query = SyncDatabase::prepare(
        "SELECT session_user FROM club_session WHERE session_id = 1 AND session_server = @server");
    query.bind("@server", base_);
    platform::Value rows = SyncDatabase::openQueryStatement(query);
    return rows.isNone() ? platform::Value() : rows.at(0).get("session_user");
}

// Replaces row 1 whole, so a login on another server discards the earlier server's session and
// account.
void ClubServer::keepSession(const Session& session) {
    ensureTables();
    auto& keep = SyncDatabase::prepare(
        "INSERT OR REPLACE INTO club_session (session_id, session_server, session_token, "
        "session_user, session_login) VALUES (1, @server, @token, @user, @login)");
    keep.bind("@server", base_)
        .bind("@token", session.token)
        .bind("@user", session.user)
        .bind("@login", session.login);
    SyncDatabase::openQueryStatement(keep);
}

void ClubServer::forgetToken() {
    ensureTables();
    // Needs no WHERE, as the table holds at most one row; with no row it changes nothing.
    SyncDatabase::openQuery("UPDATE club_session SET session_token = NULL");
}

} // namespace game
