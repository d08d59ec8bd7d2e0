/*
 * Turns the text of a master file into numbered lines of cells by splitting twice, first at line
 * breaks and then at commas.
 */
#include "core/CsvReader.h"

#include "core/PelkaUtil.h"

std::vector<CsvReader::Line> CsvReader::parse(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

    std::vector<Line> lines;
    engine::Value texts = PelkaUtil::splitString(text, "\n");
    lines.reserve(texts.size());
    int number = 0;
    for (const engine::Value& lineText : *texts.asArray()) {
        std::string_view line = lineText.asString();
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are counted too, so the numbers match an editor's.
        lines.push_back({++number, PelkaUtil::splitString(line, ",")});
    }
    return lines;
}
