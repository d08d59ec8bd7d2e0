/*
 * Hands a post to the current host with flags 0 and drops the host's answer.
 */
#include "bridge/PelkaTweet.h"

#include "bridge/HostCalls.h"

void PelkaTweet::execOpenSpecialTweet(const std::string& text, const std::string& picturePath,
                                      const std::string& url) {
    HostCalls::current().execOpenSpecialTweet(text, picturePath, url, 0);
}
