/*
 * Wraps the SQLite C API in two owning classes, a connection and a prepared statement, that turn
 * failed calls into SqliteError exceptions. A statement is prepared on construction, then bound,
 * stepped and read column by column, and Reset readies it for another round. Statements borrow the
 * connection's handle, so they must be destroyed before the database object.
 */
#include "SqliteDatabase.h"

namespace engine::sdk {
namespace {

std::string Describe(sqlite3* db, const char* what, int result) {
    // Without a connection there is no stored message, so the general text for the result code is
    // used.
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
    return std::string(what) + ": " + message;
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    // If this throws, the destructor does not run, but nothing leaks: SQLite leaves the statement
    // null when preparing fails.
    Check(sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr),
          "cannot prepare a statement");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::Check(int result, const char* what) const {
    // A row and a finished statement are normal results in SQLite, not errors.
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw SqliteError(Describe(db_, what, result), result);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(statement_, index, value), "cannot bind a value");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    Check(sqlite3_bind_double(statement_, index, value), "cannot bind a value");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away right after
    // the call.
    Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "cannot bind a value");
    return *this;
}

bool SqliteStatement::Step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // sqlite3_reset hands back the error of the failed step, with its message.
    sqlite3_reset(statement_);
    throw SqliteError(Describe(db_, "cannot run a statement", result), result);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
    // Reached only on success; when a step throws, the bindings are still in place.
    Reset();
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the old values; clearing sets each parameter to NULL, so a
    // forgotten Bind cannot reuse the last one.
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_, column);
}
std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_, column);
}
double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}
std::string SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // The size is asked for after the text, because fetching the text may convert the value and
    // change its length. A NULL column gives an empty string.
    int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

SqliteDatabase::SqliteDatabase(const std::string& path, Mode mode) : path_(path) {
    int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at the same
    // time.
    int result = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        std::string message =
            "cannot open the database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result));
        // SQLite usually hands out a handle even when opening fails, so it must be closed, after
        // its message has been read.
        sqlite3_close(db_);
        throw SqliteError(message, result);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process (the game and a reader) may hold the file for a moment.
    sqlite3_busy_timeout(db_, 2000);
    try {
        // Reading the schema fails at once on a file that is not a database.
        QueryText("SELECT count(*) FROM sqlite_schema");
    } catch (...) {
        // A throwing constructor gets no destructor call, so the handle is closed here. The
        // query's statement is already finalised by then.
        sqlite3_close(db_);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    // sqlite3_close refuses to close while statements are still open.
    sqlite3_close(db_);
}

void SqliteDatabase::Execute(std::string_view sql) {
    char* error = nullptr;
    // sqlite3_exec needs a terminated string, which a string_view does not promise.
    std::string text(sql);
    int result = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        std::string message =
            std::string("cannot run \"") + text + "\": " + (error ? error : sqlite3_errstr(result));
        // SQLite allocated this text, so it goes back through sqlite3_free once copied into the
        // message.
        sqlite3_free(error);
        throw SqliteError(message, result);
    }
}

std::string SqliteDatabase::QueryText(std::string_view sql) {
    SqliteStatement statement(db_, sql);
    // No row and a NULL value both come back as an empty string.
    return statement.Step() ? statement.ColumnText(0) : std::string();
}

}  // namespace engine::sdk
