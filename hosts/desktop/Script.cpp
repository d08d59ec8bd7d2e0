/*
 * Turns script text into a list of checked commands without running them. load reads a file and
 * passes its text to parse, which trims each line, skips blanks and comments and gives the rest to
 * parseLine; that chooses a branch by the first word and fills one ScriptCommand. A failure
 * travels back as false with the reason in `why`, to which parse adds the line number and load the
 * path. The first bad line ends the parse.
 */
#include "hosts/desktop/Script.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Clock.h"

namespace {

constexpr std::int64_t kMaxSwipeFrames = 100000;
// Every character that separates words: the same set the word splitter uses,
// so a line of only a vertical tab or a form feed is blank, not a command.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(kBlanks);
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(kBlanks);
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text after the first `skip` words, without its leading blanks.
std::string restAfterWords(const std::string& line, int skip) {
    // Each round moves pos to the start of a word and then to the blank after it. For "host Foo  a
    // b" and skip 2, pos goes to 4, then 8, and the rest is "a  b": the blanks inside survive,
    // which joining the split words would lose.
    std::size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(kBlanks, pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(kBlanks, pos);
        if (pos == std::string::npos) return {};
    }
    return trim(line.substr(pos));
}

bool toCoordinate(const std::string& text, float& out) {
    // A plain decimal number, as std::from_chars reads one: no blanks, no
    // leading '+', no hexadecimal. (libc++ has no from_chars for floating point.)
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.') ||
        text.find_first_of("xX \t\r\n\v\f") != std::string::npos)
        return false;
    // strtod sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end test refuses trailing characters as in "12abc". The finite test is needed because
    // "-inf" and "-nan" get past the first-character check through their minus sign.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

// Takes the whole text or fails: "12x" stops early, "-5" is negative, and a number too large for
// 64 bits gives an error code. `out` may already be changed on failure, so callers must go by the
// result.
bool toCount(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

bool endsWithPng(const std::string& path) {
    // Five characters at least, so that ".png" alone, with no name before it, is refused.
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

bool fail(std::string& why, std::string message) {
    why = std::move(message);
    return false;
}

// One line; false with `why` when it is not a command.
bool parseLine(const std::string& line, ScriptCommand& c, std::string& why) {
    const auto w = words(line);
    if (w.empty()) return fail(why, "no command");
    const std::string& verb = w[0];
    const std::size_t args = w.size() - 1;
    using Kind = ScriptCommand::Kind;

    // Reads n words from w[first] on and sets `why` itself at the first bad one. It does not check
    // the range, so the argument count must be tested before the call.
    auto coordinates = [&](std::size_t first, std::size_t n, float* out[]) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!toCoordinate(w[first + i], *out[i])) {
                why = "'" + w[first + i] + "' is not a coordinate";
                return false;
            }
        }
        return true;
    };

    if (verb == "tap") {
        c.kind = Kind::Tap;
        if (args != 2) return fail(why, "tap takes X Y");
        float* out[] = {&c.x1, &c.y1};
        return coordinates(1, 2, out);
    }
    if (verb == "swipe") {
        c.kind = Kind::Swipe;
        if (args != 4 && args != 5) return fail(why, "swipe takes X1 Y1 X2 Y2 [FRAMES]");
        float* out[] = {&c.x1, &c.y1, &c.x2, &c.y2};
        if (!coordinates(1, 4, out)) return false;
        // The default goes in first and a FRAMES word overwrites it: "swipe 0 0 100 0" drags for
        // 10 frames.
        c.count = Script::kDefaultSwipeFrames;
        if (args == 5 && (!toCount(w[5], c.count) || c.count < 1 || c.count > kMaxSwipeFrames)) {
            return fail(why, "swipe FRAMES must be 1 to " + std::to_string(kMaxSwipeFrames) + ", not '" + w[5] + "'");
        }
        return true;
    }
    if (verb == "frames") {
        c.kind = Kind::Frames;
        if (args != 1 || !toCount(w[1], c.count)) return fail(why, "frames takes a number of frames (0 or more)");
        return true;
    }
    if (verb == "clock") {
        c.kind = Kind::Clock;
        // The plus sign is required and cut off before toCount, which accepts none: "+600" gives
        // 600. The count and size tests come first because they keep the indexing in range.
        if (args != 1 || w[1].size() < 2 || w[1][0] != '+' || !toCount(w[1].substr(1), c.count) ||
            c.count > engine::Clock::kLatest) {
            return fail(why, "clock takes +SECONDS (whole seconds up to " + std::to_string(engine::Clock::kLatest) +
                                 ", for example +600)");
        }
        return true;
    }
    if (verb == "shot") {
        c.kind = Kind::Shot;
        // Taken from the line rather than from the words, so a file name may contain blanks.
        c.path = restAfterWords(line, 1);
        if (c.path.empty() || !endsWithPng(c.path)) return fail(why, "shot takes a FILE.png");
        return true;
    }
    if (verb == "host") {
        if (args == 0) return fail(why, "host takes EVENT [TEXT]");
        // Tested before the event branch, so an event with the short name "answer" must be written
        // in full, as InAppPurchase_answer.
        if (w[1] == "answer") {
            c.kind = Kind::HostAnswer;
            if (args != 3) return fail(why, "host answer takes TOPIC MODE (see --help)");
            auto setting = HostAnswers::parse(w[2], w[3], why);
            if (!setting) return false;
            c.answer = *setting;
            return true;
        }
        c.kind = Kind::Host;
        c.event = Script::hostEventName(w[1]);
        c.text = restAfterWords(line, 2);
        return true;
    }
    const std::pair<const char*, Kind> bare[] = {
        {"background", Kind::Background}, {"foreground", Kind::Foreground}, {"quit", Kind::Quit}};
    for (const auto& [name, kind] : bare) {
        if (verb != name) continue;
        c.kind = kind;
        if (args != 0) return fail(why, verb + " takes nothing after it");
        return true;
    }
    why = "unknown command '" + verb + "'";
    return false;
}

}  // namespace

std::string Script::hostEventName(const std::string& event) {
    if (event.find('_') != std::string::npos) return event;
    return "InAppPurchase_" + event;
}

Script::Result Script::parse(const std::string& text) {
    Result result;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++number;
        const std::string line = trim(raw);
        // A # starts a comment only at the beginning of a line; after a command it counts as
        // another argument.
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand command;
        command.line = number;
        std::string why;
        if (!parseLine(line, command, why)) {
            result.error = "line " + std::to_string(number) + ": " + why + ": " + line;
            // A failed result carries no commands, so the good lines before the bad one cannot be
            // run by mistake.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

Script::Result Script::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result result;
        result.error = "cannot read the script " + path;
        return result;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, which does no harm: its string is empty and
    // parses to no commands and no error.
    text << in.rdbuf();
    Result result = parse(text.str());
    if (!result.ok()) result.error = path + " " + result.error;
    return result;
}
