/*
 * Escapes a byte string for a URL query in a single pass, and joins an escaped key and value to an
 * address that is itself left as it is.
 */
#include "info/UrlQueryText.h"

namespace {
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
}  // namespace

std::string UrlQueryText::escape(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned bytes keep the shifted index within 0 to 15: 0xE3 gives 14 and 3, so "%E3".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

std::string UrlQueryText::withParameter(const std::string& address, std::string_view key, std::string_view value) {
    char separator = address.find('?') == std::string::npos ? '?' : '&';
    return address + separator + escape(key) + "=" + escape(value);
}
