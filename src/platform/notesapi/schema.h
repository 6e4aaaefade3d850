// Internal: the SQLite layout of a stand-in database, shared by the reader and the writer.
// docs/notes-database-format.md describes it for people.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lnapi {

// "ONSF" in the SQLite header's application id; user_version holds the layout version.
// Layout 2 adds each note's UNID (notes.unid) and the database's replica ID (dbinfo
// "replica_id"); files of layout 1 are still read, as databases without them.
constexpr std::uint32_t kApplicationId = 0x4F4E5346;
constexpr int kSchemaVersion = 2;
constexpr int kOldestSchemaVersion = 1;

constexpr const char* kSchemaSql =
    "CREATE TABLE dbinfo(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE notes(note_id INTEGER PRIMARY KEY, size INTEGER NOT NULL, unid TEXT);"
    "CREATE TABLE items(note_id INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL,"
    " type INTEGER NOT NULL, value BLOB NOT NULL, PRIMARY KEY(note_id, seq));"
    "CREATE TABLE attachments(note_id INTEGER NOT NULL, seq INTEGER NOT NULL,"
    " name TEXT NOT NULL, size INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(note_id, seq));"
    "CREATE TABLE views(view_id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
    " is_folder INTEGER NOT NULL);"
    "CREATE TABLE view_entries(view_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " note_id INTEGER NOT NULL, PRIMARY KEY(view_id, position)) WITHOUT ROWID;";

// The first note ID and the step between note IDs.
constexpr std::uint32_t kFirstNoteId = 0x8FA;
constexpr std::uint32_t kNoteIdStep = 4;

// List values (text, dates, numbers) are stored one after another, each followed by a NUL.
std::string EncodeList(const std::vector<std::string>& values);
std::vector<std::string> DecodeList(std::string_view blob);

}  // namespace lnapi
