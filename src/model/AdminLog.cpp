/*
 * Formats log fields: bytes as space-separated hexadecimal, and times right-aligned in twelve
 * characters (42 gives ten spaces and then 42).
 */
#include "model/AdminLog.h"

#include <cstdio>

#include "util/MyString.h"

namespace model::adminlog {

std::string Hex(const void* data, std::size_t n) {
    return MyString::ByteString2HexA(data, unsigned(n), ' ', false, true);
}

std::string Stamp(std::uint64_t time) {
    char text[24];
    std::snprintf(text, sizeof text, "%12llu", static_cast<unsigned long long>(time));
    return text;
}

}  // namespace model::adminlog
