// Resource compiler: reads resources/resources.list and writes one C++ source
// holding every listed file as a byte array, found at run time by numeric id
// or by name (see src/platform/Resources.h).
//
// Manifest lines: <id> <name> <kind> <path relative to the manifest>
//   kind "raw": the file's bytes as they stand;
//   kind "hex": a text of two-digit hexadecimal bytes separated by white
//               space, "#" lines being comments;
//   kind "zip": the file as the one member, named as the resource, of a
//               deflated ZIP archive (the data tables);
//   kind "zip-utf16": the same with the file's UTF-8 text turned into
//               UTF-16LE with its byte-order mark and CR LF line ends (the
//               language files, kept readable as UTF-8 in the repository).
// Blank lines and lines starting with "#" are skipped.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "util/TextLines.h"

namespace {

struct Entry {
    long id = 0;
    std::string name;
    std::vector<unsigned char> bytes;
};

[[noreturn]] void fail(const std::string& what) {
    std::cerr << "halvane-rescomp: " << what << '\n';
    std::exit(1);
}

std::vector<unsigned char> readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> readHex(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<unsigned char> out;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            if (word[0] == '#') break;
            if (word.size() != 2 || !std::isxdigit(static_cast<unsigned char>(word[0])) ||
                !std::isxdigit(static_cast<unsigned char>(word[1])))
                fail(path + ":" + std::to_string(lineNo) + ": not a two-digit hexadecimal byte: " + word);
            out.push_back(static_cast<unsigned char>(std::stoi(word, nullptr, 16)));
        }
    }
    return out;
}

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, unsigned long value) {
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

// A ZIP archive of one deflated member, dated 1980-01-01 so that a build is
// repeatable.
std::vector<unsigned char> zipOneMember(const std::string& member, const std::vector<unsigned char>& data) {
    constexpr unsigned kDosDate = 0x21;  // 1980-01-01
    constexpr unsigned kDeflate = 8;
    constexpr unsigned kVersion = 20;
    std::vector<unsigned char> packed(compressBound(data.size()) + 16);
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) fail("deflate");
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) fail("deflate of " + member);
    packed.resize(z.total_out);
    deflateEnd(&z);
    const unsigned long crc = crc32(0L, data.data(), static_cast<uInt>(data.size()));

    std::vector<unsigned char> out;
    const auto header = [&](unsigned long signature, bool central) {
        put32(out, signature);
        if (central) put16(out, kVersion);
        put16(out, kVersion);
        put16(out, 0);  // flags
        put16(out, kDeflate);
        put16(out, 0);  // time
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, packed.size());
        put32(out, data.size());
        put16(out, static_cast<unsigned>(member.size()));
        put16(out, 0);  // extra field
        if (central) {
            put16(out, 0);  // comment
            put16(out, 0);  // disk
            put16(out, 0);  // internal attributes
            put32(out, 0);  // external attributes
            put32(out, 0);  // offset of the local header
        }
        out.insert(out.end(), member.begin(), member.end());
    };
    header(0x04034b50, false);
    out.insert(out.end(), packed.begin(), packed.end());
    const unsigned long centralStart = out.size();
    header(0x02014b50, true);
    const unsigned long centralSize = out.size() - centralStart;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, centralSize);
    put32(out, centralStart);
    put16(out, 0);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) fail("usage: halvane-rescomp <manifest> <output.cpp>");
    const std::string manifest = argv[1];
    const std::string base = manifest.substr(0, manifest.find_last_of('/') + 1);
    std::ifstream in(manifest);
    if (!in) fail("cannot read " + manifest);

    std::vector<Entry> entries;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Entry e;
        std::string kind, path;
        if (!(words >> std::ws) || words.peek() == '#' || words.peek() == EOF) continue;
        if (!(words >> e.id >> e.name >> kind >> path)) fail("bad manifest line: " + line);
        if (kind == "raw") e.bytes = readRaw(base + path);
        else if (kind == "hex") e.bytes = readHex(base + path);
        else if (kind == "zip") e.bytes = zipOneMember(e.name, readRaw(base + path));
        else if (kind == "zip-utf16") {
            const auto text = readRaw(base + path);
            const auto utf16 = util::EncodeUtf16LeLines(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
            e.bytes = zipOneMember(e.name, std::vector<unsigned char>(utf16.begin(), utf16.end()));
        }
        else fail("unknown kind " + kind);
        for (const Entry& other : entries)
            if ((e.id != 0 && other.id == e.id) || other.name == e.name) fail("duplicate resource " + e.name);
        entries.push_back(std::move(e));
    }

    std::ofstream out(argv[2], std::ios::binary);
    out << "// Generated by halvane-rescomp from " << manifest << ". Do not edit.\n"
        << "#include \"platform/Resources.h\"\n\nnamespace platform::detail {\nnamespace {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << "const unsigned char r" << i << "[] = {";
        const auto& b = entries[i].bytes;
        for (std::size_t k = 0; k < b.size(); ++k) out << (k % 24 == 0 ? "\n" : "") << int(b[k]) << ',';
        if (b.empty()) out << '0';
        out << "};\n";
    }
    out << "const ResourceRecord records[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        out << "    {" << entries[i].id << ", \"" << entries[i].name << "\", r" << i << ", " << entries[i].bytes.size()
            << "},\n";
    if (entries.empty()) out << "    {0, \"\", nullptr, 0},\n";
    out << "};\n}  // namespace\n\nstd::span<const ResourceRecord> resourceTable() {\n"
        << "    return {records, " << entries.size() << "};\n}\n\n}  // namespace platform::detail\n";
    return out ? 0 : 1;
}
