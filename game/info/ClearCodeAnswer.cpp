#include "info/ClearCodeAnswer.h"

#include "engine/render/Utf8.h"

namespace {
// A control character: C0 (below U+0020), DEL (U+007F) or C1 (U+0080 to U+009F).
bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// Printable UTF-8 without control characters; U+FFFD marks a malformed byte.
bool isPrintableText(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = engine::utf8::next(text, pos);
        if (c == engine::utf8::kReplacement || isControlCharacter(c)) return false;
    }
    return true;
}
// A page of markup rather than a code: a tag bracket in the first line, or an
// HTML document anywhere in the body (a server error page sent with 200).
bool looksLikeMarkup(const std::string& line, const std::string& body) {
    if (line.find_first_of("<>") != std::string::npos) return true;
    std::string lower;
    lower.reserve(body.size());
    for (char c : body) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower.find("<html") != std::string::npos || lower.find("<!doctype") != std::string::npos;
}

// Strips spaces only: a tab at either end stays and is later refused as a control character.
std::string trimmedOfSpaces(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

ClearCodeAnswer ClearCodeAnswer::read(const engine::HttpResponse& response) {
    ClearCodeAnswer answer;
    if (!response.succeeded) {
        answer.failure_ = "no answer (" + (response.error.empty() ? std::string("unknown error") : response.error) + ")";
        return answer;
    }
    if (response.status != 200) {
        answer.failure_ = "status " + std::to_string(response.status);
        return answer;
    }
    // Checked before the body is copied and searched, which bounds the work below.
    if (response.body.size() > kMaxBodyBytes) {
        answer.failure_ = "body of " + std::to_string(response.body.size()) + " bytes is too long";
        return answer;
    }
    std::string body = response.bodyText();
    // Without a line break the whole body is the line. " AB12 \r\nmore" gives the line " AB12 "
    // and the code "AB12".
    std::string line = body.substr(0, body.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Kept even when the code is refused below, untrimmed and cut to the byte limit.
    answer.firstLine_ = line.substr(0, kMaxCodeBytes);
    std::string code = trimmedOfSpaces(line);
    // Comes before the test of the code, because an empty line also gives an empty code and would
    // be reported as blank.
    if (line.empty()) {
        answer.failure_ = "empty first line";
    } else if (code.empty()) {
        answer.failure_ = "blank first line";
    } else if (code.size() > kMaxCodeBytes) {
        answer.failure_ = "code of " + std::to_string(code.size()) + " bytes is too long";
    } else if (!isPrintableText(code)) {
        answer.failure_ = "code holds control characters or bytes that are not UTF-8";
    } else if (looksLikeMarkup(code, body)) {
        answer.failure_ = "an HTML page, not a code";
    } else {
        answer.code_ = code;
    }
    return answer;
}
