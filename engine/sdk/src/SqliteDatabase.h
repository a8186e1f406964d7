#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::sdk {

// A failed SQLite call, with SQLite's own message and the database it happened on.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// One prepared statement. Values only ever reach SQL through Bind, never through the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQL.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    // True while there is a row to read; false once the statement is done.
    bool Step();
    // Steps a statement that returns no rows, then makes it ready for the next values.
    void Run();
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    void Check(int result, const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// An open connection. Opening checks that the file really is a database by reading its schema.
class SqliteDatabase {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // ":memory:" opens a private database in memory.
    SqliteDatabase(const std::string& path, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Execute(std::string_view sql);
    // The first column of the first row, as text (for pragmas).
    std::string QueryText(std::string_view sql);
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine::sdk
