#include "info/ClearCodeAnswer.h"

#include "engine/render/Utf8.h"

namespace {
// Printable UTF-8 without control characters; U+FFFD marks a malformed byte.
bool isPrintableText(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    size_t pos = 0;
    while (pos < text.size())
        if (engine::utf8::next(text, pos) == engine::utf8::kReplacement) return false;
    return true;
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
    if (response.body.size() > kMaxBodyBytes) {
        answer.failure_ = "body of " + std::to_string(response.body.size()) + " bytes is too long";
        return answer;
    }
    std::string body = response.bodyText();
    std::string line = body.substr(0, body.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    answer.firstLine_ = line.substr(0, kMaxCodeBytes);
    if (line.empty()) {
        answer.failure_ = "empty first line";
    } else if (line.size() > kMaxCodeBytes) {
        answer.failure_ = "code of " + std::to_string(line.size()) + " bytes is too long";
    } else if (!isPrintableText(line)) {
        answer.failure_ = "code holds control characters or bytes that are not UTF-8";
    } else {
        answer.code_ = line;
    }
    return answer;
}
