// The event server's answer to the clear code request, and the escaping of
// texts that go into the outside addresses.
#include <gtest/gtest.h>

#include <string>

#include "info/ClearCodeAnswer.h"
#include "info/UrlQueryText.h"

namespace {

// Stands in for the server's reply. The body is copied by iterator over the string's full length,
// so a NUL byte inside it reaches the reader. A failed request also carries an error text.
engine::HttpResponse answerOf(long status, const std::string& body, bool succeeded = true) {
    engine::HttpResponse response;
    response.succeeded = succeeded;
    response.status = status;
    response.body.assign(body.begin(), body.end());
    if (!succeeded) response.error = "connection refused";
    return response;
}

// One reply and the result it must give; `what` names the row when a check fails.
struct AnswerCase {
    const char* what;
    engine::HttpResponse response;
    std::string code;  // empty: a failure
};

TEST(ClearCodeAnswerTest, OnlyANonEmptyPrintableFirstLineOfAStatus200BodyIsACode) {
    // Rows with control bytes need care. The length 4 keeps the NUL and the X after it; without it
    // the string would end at "VC", a valid code. The split literals end a hex escape early: in
    // "\x9b" "2J" the 2 would otherwise be read as part of the escape. The oversized body has a
    // short first line, so only the cap on the whole body can refuse it.
    const AnswerCase cases[] = {
        {"code and more lines", answerOf(200, "VC-7Q2X\nsecond line\n"), "VC-7Q2X"},
        {"code alone", answerOf(200, "VC-7Q2X"), "VC-7Q2X"},
        {"line end with carriage return", answerOf(200, "VC-7Q2X\r\nx"), "VC-7Q2X"},
        {"Japanese code", answerOf(200, "クリア123\n"), "クリア123"},
        {"code of exactly the cap", answerOf(200, std::string(ClearCodeAnswer::kMaxCodeBytes, 'A')),
         std::string(ClearCodeAnswer::kMaxCodeBytes, 'A')},
        {"body begins with a line break", answerOf(200, "\nVC-7Q2X"), ""},
        {"empty body", answerOf(200, ""), ""},
        {"carriage return only", answerOf(200, "\r\n"), ""},
        {"status 500 with a code", answerOf(500, "VC-7Q2X"), ""},
        {"status 404", answerOf(404, "not found"), ""},
        {"no connection", answerOf(0, "", false), ""},
        {"body over the cap", answerOf(200, "VC\n" + std::string(ClearCodeAnswer::kMaxBodyBytes, 'x')), ""},
        {"first line over the cap", answerOf(200, std::string(ClearCodeAnswer::kMaxCodeBytes + 1, 'A')), ""},
        {"control character", answerOf(200, std::string("VC\x01X", 4)), ""},
        {"NUL byte", answerOf(200, std::string("VC\0X", 4)), ""},
        {"DEL byte", answerOf(200, "VC\x7fX"), ""},
        {"C1 next line (U+0085)", answerOf(200, "VC\xc2\x85" "X"), ""},
        {"C1 control sequence introducer (U+009B)", answerOf(200, "VC\xc2\x9b" "2J"), ""},
        {"no-break space after the C1 block (U+00A0)", answerOf(200, "VC\xc2\xa0" "X"), "VC\xc2\xa0" "X"},
        {"bytes that are not UTF-8", answerOf(200, "VC\xff\xfe"), ""},
        {"spaces around the code", answerOf(200, "  VC-7Q2X \n"), "VC-7Q2X"},
        {"blank first line", answerOf(200, "   \nVC-7Q2X"), ""},
        {"HTML error page", answerOf(200, "<!DOCTYPE html>\n<html><body>500 Internal Server Error</body></html>"), ""},
        {"HTML page without a doctype", answerOf(200, "<html>\n<head><title>Error</title></head>"), ""},
        {"text line of an HTML page", answerOf(200, "Service Unavailable\n<HTML><BODY>try later</BODY></HTML>"), ""},
        {"tag in the line", answerOf(200, "<b>VC</b>"), ""},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCodeAnswer answer = ClearCodeAnswer::read(c.response);
        // The three accessors must agree: a code comes with no failure text, and a refusal with an
        // empty code and some failure text.
        EXPECT_EQ(answer.code(), c.code);
        EXPECT_EQ(answer.hasCode(), !c.code.empty());
        EXPECT_EQ(answer.failure().empty(), !c.code.empty());
    }
}

// The sizes rely on the caps: 100000 must exceed the body cap, while 1000 must fit it and still
// exceed the code cap. Changing either cap may mean changing these numbers.
TEST(ClearCodeAnswerTest, TheLoggedFirstLineOfAnOversizedAnswerIsCut) {
    ClearCodeAnswer answer = ClearCodeAnswer::read(answerOf(200, std::string(100000, 'A')));
    EXPECT_FALSE(answer.hasCode());
    EXPECT_EQ(answer.firstLine().size(), 0u) << "a body over the cap is not read at all";
    answer = ClearCodeAnswer::read(answerOf(200, std::string(1000, 'A')));
    EXPECT_EQ(answer.firstLine().size(), ClearCodeAnswer::kMaxCodeBytes);
}

TEST(UrlQueryTextTest, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(UrlQueryText::escape("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(UrlQueryText::escape("a&b=c d?#/+%"), "a%26b%3Dc%20d%3F%23%2F%2B%25");
    // Escaping goes byte by byte: this one character is three bytes in UTF-8, so it gives three
    // escapes.
    EXPECT_EQ(UrlQueryText::escape("ク"), "%E3%82%AF");
    // The explicit length 3 keeps the trailing NUL in the input.
    EXPECT_EQ(UrlQueryText::escape(std::string("\r\n\0", 3)), "%0D%0A%00");
}

// An address without a query gets "?", one that already has "?x=1" gets "&". The value is escaped
// on the way in, so "A B" becomes "A%20B".
TEST(UrlQueryTextTest, AddsAParameterWithTheSeparatorTheAddressNeeds) {
    EXPECT_EQ(UrlQueryText::withParameter("https://e.example/", "code", "A B"), "https://e.example/?code=A%20B");
    EXPECT_EQ(UrlQueryText::withParameter("https://e.example/list.php?x=1", "appli_name", "v"),
              "https://e.example/list.php?x=1&appli_name=v");
}

}  // namespace
