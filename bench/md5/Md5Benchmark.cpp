// MD5 throughput on a firmware-sized image (128 KiB), ours against OpenSSL's in
// the same run. Target: ours at least half OpenSSL's speed.
#include "RatioReport.h"
#include "util/MessageDigest5.h"

#include <openssl/evp.h>

#include <random>
#include <vector>

namespace {

const std::vector<unsigned char>& image() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> v(128 * 1024);
        std::mt19937 rng(7);
        for (auto& b : v) b = static_cast<unsigned char>(rng());
        return v;
    }();
    return bytes;
}

// Each iteration constructs a fresh digest over the whole image, so the figure covers setup and
// finishing as well as the hashing itself; FinalDigest writes 16 bytes into the buffer, which
// DoNotOptimize keeps alive.
void Md5Ours(benchmark::State& state) {
    const auto& data = image();
    unsigned char digest[16];
    for (auto _ : state) {
        TMessageDigest5 md(data.data(), unsigned(data.size()));
        md.FinalDigest(digest);
        benchmark::DoNotOptimize(digest);
    }
    // Iterations times 131,072 bytes gives the throughput the report shows, in the same unit as
    // OpenSSL's below.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

void Md5OpenSsl(benchmark::State& state) {
    const auto& data = image();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    for (auto _ : state) {
        // A one-shot EVP_Digest with the MD5 method and no engine, so each call also sets up and
        // tears down its own context, as ours does.
        EVP_Digest(data.data(), data.size(), digest, &len, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

BENCHMARK(Md5Ours);
BENCHMARK(Md5OpenSsl);

}  // namespace

int main(int argc, char** argv) {
    // The label reads ours over OpenSSL, so the pair names ours first: 0.5 means ours runs at half
    // OpenSSL's speed.
    return bench::RunAndPrintRatios(argc, argv, {{"MD5 128 KiB, ours / OpenSSL (target >= 0.5)", "Md5Ours", "Md5OpenSsl"}});
}
