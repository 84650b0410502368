// The server's database made and kept up to date: the club's schema and content files of
// data/ (written for SQLite, carried over to PostgreSQL's form here, so that there is one
// source of both) and the server's own files of data/server/, each applied once, in
// order, with its row in the table of versions. One run is one transaction: a version
// that fails leaves the database as the run found it. Applying again changes nothing.
#pragma once

#include "platform/sql/PgConnection.h"

#include <filesystem>
#include <string>
#include <vector>

namespace server {

class Schema {
public:
    static constexpr const char* VERSIONS_TABLE = "schema_versions";

    // The files to apply, in order: data/*.sql, then data/server/*.sql, each by name.
    // Their version names are relative to the folder ("01_schema.sql",
    // "server/10_accounts.sql").
    static std::vector<std::pair<std::string, std::filesystem::path>>
    versions(const std::filesystem::path& data);
    // Applies the versions not applied yet; the names of those it applied. IOError (with
    // the version's name) when one fails: then nothing of the run is kept.
    static std::vector<std::string> migrate(platform::PgConnection& db,
                                            const std::filesystem::path& data);

    // An SQLite schema or content text in PostgreSQL's form: no PRAGMA, the table "user"
    // quoted, INTEGER as BIGINT and an INTEGER PRIMARY KEY as an identity column.
    static std::string postgresForm(const std::string& sqlite);
    // The mixed-case names of a schema text ("userItens_id"): the spellings the rows give.
    static std::vector<std::string> spellings(const std::string& schema);
    // The spellings of the club's schema files in data/.
    static std::vector<std::string> spellingsOf(const std::filesystem::path& data);
};

} // namespace server
