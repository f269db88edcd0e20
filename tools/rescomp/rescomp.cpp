// Resource compiler: reads resources/resources.list and writes one C++ source
// holding every listed file as a byte array, found at run time by numeric id
// or by name (see src/platform/Resources.h).
//
// Manifest lines: <id> <name> <kind> <path relative to the manifest>
//   kind "raw": the file's bytes as they stand;
//   kind "hex": a text of two-digit hexadecimal bytes separated by white
//               space, "#" lines being comments;
//   kind "zip": a ZIP archive (deflate) holding the file as its one member,
//               named as the file, so a readable text in resources/ reaches
//               the program in the archive form it reads.
// Blank lines and lines starting with "#" are skipped.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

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

void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, unsigned long v) {
    put16(out, static_cast<unsigned>(v & 0xFFFF));
    put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

std::vector<unsigned char> deflateRaw(const std::vector<unsigned char>& in, const std::string& path) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) fail("deflate " + path);
    std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) fail("deflate " + path);
    return out;
}

// One member, stored with a fixed time stamp (1980-01-01) so that a build
// gives the same bytes every time.
std::vector<unsigned char> readZip(const std::string& path) {
    const std::vector<unsigned char> plain = readRaw(path);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::vector<unsigned char> packed = deflateRaw(plain, path);
    const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), plain.data(), static_cast<uInt>(plain.size()));
    constexpr unsigned kDosDate = (0 << 9) | (1 << 5) | 1;
    auto common = [&](std::vector<unsigned char>& out) {
        put16(out, 20);  // version needed
        put16(out, 0);   // flags
        put16(out, 8);   // deflate
        put16(out, 0);   // time
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, packed.size());
        put32(out, plain.size());
        put16(out, static_cast<unsigned>(name.size()));
        put16(out, 0);  // extra field
    };
    std::vector<unsigned char> zip;
    put32(zip, 0x04034b50);
    common(zip);
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), packed.begin(), packed.end());
    const unsigned long directory = zip.size();
    put32(zip, 0x02014b50);
    put16(zip, 20);  // made by
    common(zip);
    put16(zip, 0);  // comment
    put16(zip, 0);  // disk
    put16(zip, 0);  // internal attributes
    put32(zip, 0);  // external attributes
    put32(zip, 0);  // local header offset
    zip.insert(zip.end(), name.begin(), name.end());
    const unsigned long directorySize = zip.size() - directory;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, directorySize);
    put32(zip, directory);
    put16(zip, 0);
    return zip;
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
        else if (kind == "zip") e.bytes = readZip(base + path);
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
