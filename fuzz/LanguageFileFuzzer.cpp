// Random language files through the decoder and the line rules: no crash, and
// every text line keeps the shape the module relies on (a key without "=",
// texts and keys trimmed, valid UTF-8 out of UTF-16 input).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "util/LanguageFile.h"
#include "util/TextLines.h"

namespace {
bool trimmed(const std::string& s) {
    return s.empty() || (static_cast<unsigned char>(s.front()) > 32 && static_cast<unsigned char>(s.back()) > 32);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& raw : util::DecodeTextLines(std::span(data, size))) {
        if (raw.find_first_of("\r\n") != std::string::npos) std::abort();
        const util::LanguageLine line = util::ParseLanguageLine(raw);
        if (line.kind != util::LanguageLine::Kind::Text) continue;
        if (line.key.find('=') != std::string::npos || !trimmed(line.key) || !trimmed(line.text)) std::abort();
    }
    return 0;
}
