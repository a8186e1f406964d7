/*
 * Defines the analytics tables and moves records between them and the in-memory structs. Creating,
 * writing and reading each run in a transaction of their own, which is rolled back before an
 * exception goes on to the caller. The tables must exist before a batch is written or read. Event
 * ids and parameter positions carry the order from writing to reading, so times play no part in
 * it.
 */
#include "AnalyticsSchema.h"

#include <stdexcept>

namespace engine::sdk {
namespace {

// IF NOT EXISTS lets this run on each opening of a file, but it also means that a column changed
// here does not reach tables that already exist. Being INTEGER PRIMARY KEY, events.id is the rowid
// itself. WITHOUT ROWID stores parameters in the order of event and position, the order in which
// they are read back.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY,
    time_ms INTEGER NOT NULL,
    name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS event_parameters (
    event_id INTEGER NOT NULL REFERENCES events(id),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    value NOT NULL,
    PRIMARY KEY (event_id, position)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS user_properties (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL,
    time_ms INTEGER NOT NULL);
)";

// The type held by the variant selects the Bind overload, so SQLite stores an integer, a double or
// text as such and ReadValue can tell them apart.
void BindValue(SqliteStatement& statement, int index, const ParameterValue& value) {
    std::visit([&](const auto& v) { statement.Bind(index, v); }, value);
}

ParameterValue ReadValue(const SqliteStatement& statement, int column) {
    switch (statement.ColumnType(column)) {
        case SQLITE_INTEGER:
            return statement.ColumnInt64(column);
        case SQLITE_FLOAT:
            return statement.ColumnDouble(column);
        // NULL cannot come up here, since the value column is NOT NULL.
        default:
            return statement.ColumnText(column);
    }
}

void WriteEvents(SqliteDatabase& db, const std::vector<RecordedEvent>& events) {
    SqliteStatement insertEvent(db.handle(), "INSERT INTO events (time_ms, name) VALUES (?1, ?2)");
    SqliteStatement insertParameter(
        db.handle(),
        "INSERT INTO event_parameters (event_id, position, name, value) VALUES (?1, ?2, ?3, ?4)");
    for (const RecordedEvent& event : events) {
        insertEvent.Bind(1, event.timeMs).Bind(2, event.name).Run();
        // The id SQLite gave the event just inserted. It must be fetched before the next event is
        // inserted and ties the parameters below to this one.
        std::int64_t id = sqlite3_last_insert_rowid(db.handle());
        for (size_t i = 0; i < event.parameters.size(); ++i) {
            // Positions count from 0 within the event. They are part of the primary key in place
            // of the name, so two parameters of one event may share a name.
            insertParameter.Bind(1, id)
                .Bind(2, static_cast<std::int64_t>(i))
                .Bind(3, event.parameters[i].name);
            BindValue(insertParameter, 4, event.parameters[i].value);
            insertParameter.Run();
        }
    }
}

// Properties are applied in the order they were set: a key set to "a" and then "b" in one batch
// ends as one row holding "b" and its time.
void WriteUserProperties(SqliteDatabase& db, const std::vector<RecordedUserProperty>& properties) {
    SqliteStatement upsert(
        db.handle(),
        "INSERT INTO user_properties (key, value, time_ms) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value, time_ms = excluded.time_ms");
    for (const RecordedUserProperty& property : properties)
        upsert.Bind(1, property.key).Bind(2, property.value).Bind(3, property.timeMs).Run();
}

}  // namespace

void CreateAnalyticsSchema(SqliteDatabase& db) {
    // IMMEDIATE takes the write lock at the start, so a competing writer is noticed here and not
    // halfway through.
    db.Execute("BEGIN IMMEDIATE");
    try {
        db.Execute(kSchema);
        db.Execute("COMMIT");
    } catch (...) {
        // Calls SQLite directly and ignores the result, because a failed rollback must not hide
        // the exception being rethrown.
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool HasAnalyticsSchema(SqliteDatabase& db) {
    SqliteStatement tables(db.handle(),
                           "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                           "('events', 'event_parameters', 'user_properties')");
    // Goes by table names alone; columns are not checked.
    return tables.Step() && tables.ColumnInt64(0) == 3;
}

void WriteAnalyticsBatch(SqliteDatabase& db, const AnalyticsBatch& batch) {
    db.Execute("BEGIN IMMEDIATE");
    // An event and its parameters become visible together or not at all, and a batch that failed
    // can be written again without duplicates.
    try {
        WriteEvents(db, batch.events);
        WriteUserProperties(db, batch.userProperties);
        db.Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

AnalyticsRecords ReadAnalyticsRecords(SqliteDatabase& db) {
    AnalyticsRecords records;
    // One read transaction, so a writer in another process cannot split what is read.
    db.Execute("BEGIN");
    try {
        SqliteStatement events(db.handle(), "SELECT id, time_ms, name FROM events ORDER BY id");
        std::vector<std::int64_t> ids;
        while (events.Step()) {
            ids.push_back(events.ColumnInt64(0));
            records.events.push_back({events.ColumnInt64(1), events.ColumnText(2), {}});
        }
        SqliteStatement parameters(
            db.handle(), "SELECT event_id, name, value FROM event_parameters ORDER BY event_id, position");
        // Both lists ascend by event id, so one pass matches them. With ids 1, 2, 4 and parameters
        // for events 2, 3, 4: the first moves next to index 1, the second moves it to index 2 and
        // is skipped since 4 is not 3, and the third matches there.
        size_t next = 0;
        while (parameters.Step()) {
            std::int64_t id = parameters.ColumnInt64(0);
            while (next < ids.size() && ids[next] < id)
                ++next;
            if (next == ids.size() || ids[next] != id)
                continue;  // a parameter without its event
            records.events[next].parameters.push_back({parameters.ColumnText(1), std::string()});
            records.events[next].parameters.back().value = ReadValue(parameters, 2);
        }
        SqliteStatement properties(db.handle(),
                                   "SELECT key, value, time_ms FROM user_properties ORDER BY key");
        while (properties.Step())
            records.userProperties.push_back(
                {properties.ColumnText(0), properties.ColumnText(1), properties.ColumnInt64(2)});
        db.Execute("COMMIT");
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return records;
}

}  // namespace engine::sdk
