#pragma once
// Text put into a URL's query: every byte outside the unreserved characters
// (letters, digits, "-", ".", "_", "~") becomes "%XX", so a stored or
// received text cannot end the value, add parameters or break the address.
#include <string>
#include <string_view>

class UrlQueryText {
public:
    static std::string escape(std::string_view text);
    // `address` with "key=value" appended ("?" or "&" as the address needs).
    static std::string withParameter(const std::string& address, std::string_view key, std::string_view value);
};
