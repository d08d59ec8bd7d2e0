/*
 * Reads and writes 32-bit decimal text. The lenient readers share readLeadingNumber, which gathers
 * sign and magnitude in 64 bits, and each then fits the result to its own range; parseStrict scans
 * by itself because it must reject what the others ignore.
 */
#include "core/TextNumber.h"

#include <cctype>
#include <limits>

namespace {

// Skips blanks and reads the sign and digits as atoi/strtoul do; the
// magnitude saturates at `limit`.
struct LeadingNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

LeadingNumber readLeadingNumber(std::string_view text, std::uint64_t limit) {
    LeadingNumber result;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        result.negative = text[i] == '-';
        ++i;
    }
    // The cast matters: isdigit and isspace are undefined for negative char values, which bytes of
    // UTF-8 text can be.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        result.magnitude = result.magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Clamping after each digit keeps the next multiplication by 10 far inside 64 bits,
        // however long the number is.
        if (result.magnitude > limit) result.magnitude = limit;
    }
    return result;
}

}  // namespace

std::int32_t TextNumber::toInt(std::string_view text) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    // The limit is one above the maximum so that "-2147483648" keeps its exact magnitude; a
    // positive 2147483648 is cut to 2147483647 below.
    LeadingNumber n = readLeadingNumber(text, kMax + 1);
    // The negation is done in 64 bits because 2147483648 does not fit an int32.
    if (n.negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(n.magnitude));
    return static_cast<std::int32_t>(n.magnitude > kMax ? kMax : n.magnitude);
}

std::uint32_t TextNumber::toUnsigned(std::string_view text) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
    LeadingNumber n = readLeadingNumber(text, kMax);
    auto value = static_cast<std::uint32_t>(n.magnitude);
    return n.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::optional<std::int32_t> TextNumber::parseStrict(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Catches both the empty text and a lone "-".
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stops long digit runs before value can overflow, but lets 2147483648 through, since the
        // sign decides whether it fits.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Here "2147483648" is refused while "-2147483648" passes.
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string TextNumber::fromInt(std::int32_t value) { return std::to_string(value); }

std::string TextNumber::fromUnsigned(std::uint32_t value) { return std::to_string(value); }
