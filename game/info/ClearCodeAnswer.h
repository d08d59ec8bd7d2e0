#pragma once
// Reads the event server's answer to the clear code request. The code is the
// first line of a status-200 body (the text before the first "\n", a line
// end's "\r" dropped, surrounding spaces trimmed).
//
// What a code looks like: 1 to 64 bytes of printable UTF-8 text on one line,
// not blank, with no "<" or ">" (for example "VC-7Q2X" or "クリア123"); and
// the body is not an HTML page. Anything else is a failure with a reason for
// the log, and nothing is stored: no answer, another status, a blank first
// line, a body or code longer than the caps, control characters or bytes
// that are not UTF-8, markup (a server error page sent with status 200).
#include <cstddef>
#include <string>

#include "engine/services/HttpClient.h"

class ClearCodeAnswer {
public:
    // The body the request accepts; a longer one is refused.
    static constexpr std::size_t kMaxBodyBytes = 4096;
    static constexpr std::size_t kMaxCodeBytes = 64;

    static ClearCodeAnswer read(const engine::HttpResponse& response);

    bool hasCode() const { return !code_.empty(); }
    // The code, empty on failure.
    const std::string& code() const { return code_; }
    // The first line as received, cut to kMaxCodeBytes (for the log).
    const std::string& firstLine() const { return firstLine_; }
    // Why there is no code; empty when there is one.
    const std::string& failure() const { return failure_; }

private:
    std::string code_;
    std::string firstLine_;
    std::string failure_;
};
