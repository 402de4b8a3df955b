// How a numeric field reads its text: spaces, an optional sign, digits with an
// optional decimal part and an optional exponent ("E" or "e", its digits may
// be missing), rounded to a whole number with halves going to the even
// neighbour. Exact for every 64-bit value and any length of text: the digits
// are never put through a floating-point type, and an exponent of any size is
// read only as far as it can still change the answer. Qt-free so it can be
// tested as a plain table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The value `text` stands for, or nothing when it is not such a number or
// lies outside the signed 64-bit range. Empty text (or only spaces) is 0.
std::optional<std::int64_t> ParseNumberText(std::string_view text);

// The plain decimal form a field shows for `value`.
std::string NumberToText(std::int64_t value);
