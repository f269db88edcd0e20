/*
 * Splits a component's Tag into a section, a key width and a base key, and writes the keys
 * zero-padded.
 */
#include "shell/ComponentTagKey.h"

#include <cstdio>

std::string TTagKey::Key(int offset) const {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(key + offset));
    return text;
}

TTagKey DecodeComponentTag(std::int32_t tag) {
    if (tag >= 0) return TTagKey{6, 6, std::int64_t(tag) * 100};
    const std::int64_t code = -std::int64_t(tag);  // INT32_MIN stays representable
    // For example, -301000020 gives width 3, section 10 and key 20, so Key() returns "020".
    return TTagKey{int(code / kTagWidthFactor), int(code / kTagSectionFactor % 1000), code % kTagSectionFactor};
}
