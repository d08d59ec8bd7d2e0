#pragma once
// Posting through the host: a text, a picture and an address.
#include <string>

class PelkaTweet {
public:
    static void execOpenSpecialTweet(const std::string& text, const std::string& picturePath, const std::string& url);
};
