#pragma once
// Checks the game's content in an asset folder: loads every master file as
// the game does and reports each problem as "file:line: problem" — a short
// row, a number that does not parse, a duplicate id or recipe, a picture or
// voice file that is missing, a recipe hint that disagrees with its product,
// a dialog or tutorial number that the game raises but the tutorial table
// lacks. Files are looked up on disk.
#include <iosfwd>
#include <string>
#include <vector>

class ContentChecker {
public:
    struct Problem {
        std::string file;  // relative to the asset folder
        int line = 0;      // 0 when the problem is the file's as a whole
        std::string text;
        // "file:line: text", or "file: text" without a line.
        std::string toString() const;
    };

    // A row of the tutorial table that the game raises by number.
    struct RequiredTutorialRow {
        int number;
        // Raised as a dialog message, or a tutorial whose closing dialog the
        // game waits for: the row must be a dialog row (column 1 = 0).
        bool mustBeDialog;
        const char* raisedBy;
    };
    static const std::vector<RequiredTutorialRow>& requiredTutorialRows();

    explicit ContentChecker(std::string assetDirectory);
    // Every problem found, in file order.
    std::vector<Problem> check();

    // Runs the check and prints each problem on a line, then a summary line.
    // 0 when the content is clean, 1 otherwise.
    static int checkAndReport(const std::string& assetDirectory, std::ostream& out);

private:
    std::string assetDirectory_;
};
