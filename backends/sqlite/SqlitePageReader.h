#pragma once
// Reads the rows of a settings file page by page, without SQLite: for a file
// whose table SQLite cannot walk (its root page, the header or the first page
// damaged). Every page of the main file that parses as a table leaf holding
// two-column records whose first column is a text gives its rows; every index
// page (leaf or interior) holding (text, row id) records gives the keys the
// index names. A row whose key the index names neither under its row id nor
// under another is dropped (its key or row id is damaged). Pages on the free
// list are skipped when the header still names it (they hold old or removed
// values). Every length and offset is checked against the page: a damaged page
// gives what it holds intact, or nothing. The log is not read.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class SqlitePageReader {
public:
    struct Blob {
        std::string bytes;
    };
    // A stored value with its storage class.
    using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;
    struct Row {
        std::int64_t rowId;
        std::string key;
        Value value;
    };

    static SqlitePageReader read(const std::string& path);

    const std::vector<Row>& rows() const { return rows_; }
    // Row id -> key, from the key index's leaves.
    const std::map<std::int64_t, std::string>& indexKeys() const { return indexKeys_; }
    int pageSize() const { return pageSize_; }

private:
    void readWithPageSize(const std::string& bytes, int pageSize, int reserved);

    std::vector<Row> rows_;
    std::map<std::int64_t, std::string> indexKeys_;
    int pageSize_ = 0;
};

}  // namespace engine
