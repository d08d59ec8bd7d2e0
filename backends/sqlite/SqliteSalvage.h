#pragma once
// Reads every row of a settings table that can still be read, from a file
// that is damaged or that this process may not write, and writes those rows
// into another database.
//
// A damaged table is read row by row: the table is scanned from both ends,
// the row ids between where the scans stopped are tried one by one, and the
// key index names rows that the table itself cannot reach. A row whose value
// cannot be read is lost; its key is named when the key itself can be read.
// When SQLite cannot read a single row (the table's root page, the header or
// the first page damaged), the file's intact leaf pages are read directly
// (SqlitePageReader), skipping the pages of the free list, which still hold
// old or removed values.
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace engine {

class SqliteSalvage {
public:
    struct Row {
        std::string key;
        std::shared_ptr<sqlite3_value> value;  // the stored value with its storage class
    };

    // The rows readable through an open connection.
    static SqliteSalvage fromConnection(sqlite3* db);
    // The rows of a file opened read-only: in place; else a private copy of
    // the file and its log (for a folder or a -shm file this process cannot
    // write); else the file alone as an unchangeable one.
    static SqliteSalvage fromFile(const std::string& path);

    const std::vector<Row>& rows() const { return rows_; }
    // Keys whose rows could not be read.
    const std::vector<std::string>& lostKeys() const { return lostKeys_; }
    // Rows known to exist whose keys could not be read either, and whether a
    // part of the table could not be reached at all.
    int lostUnnamedRows() const { return lostUnnamedRows_; }
    bool unreachablePart() const { return unreachablePart_; }
    // Why no settings table could be read at all, or empty.
    const std::string& unreadable() const { return unreadable_; }
    // One line on what could not be read, or empty when nothing was lost.
    std::string lossReport() const;

    // Inserts the rows into the database's settings table in one transaction.
    bool writeInto(sqlite3* db, std::string& why) const;

private:
    static SqliteSalvage fromFileThroughSqlite(const std::string& path);
    void readRows(sqlite3* db);
    // The rows of the file's intact leaf pages, read without SQLite
    // (SqlitePageReader), added to those read so far.
    void readPages(const std::string& path);

    std::vector<Row> rows_;
    std::vector<std::string> lostKeys_;
    int lostUnnamedRows_ = 0;
    bool unreachablePart_ = false;
    std::string unreadable_;
};

}  // namespace engine
