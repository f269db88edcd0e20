// Random entry contents behind a valid archive, through the loader: nothing
// may crash or read outside an entry, and a file the loader does not accept
// leaves every image as it was. The first input byte chooses the version in
// the header, the kind of file and the entries present; the rest is cut into
// the entries' contents.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "FuzzModel.h"
#include "platform/ZipArchive.h"

namespace {

using fuzz::Model;

// The archive every input is written to, in a folder of its own that is
// removed when the run ends (libFuzzer ends a bounded run with exit()).
class TArchiveFolder {
public:
    TArchiveFolder() {
        char dir[] = "/tmp/halvane-fuzz-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        folder_ = dir;
        path_ = folder_ + "/entries.wScope";
    }
    ~TArchiveFolder() {
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    TArchiveFolder(const TArchiveFolder&) = delete;
    TArchiveFolder& operator=(const TArchiveFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
};

const std::string& ArchivePath() {
    static const TArchiveFolder folder;
    return folder.path();
}

// Sizes the loader looks for, so that contents get past the length checks often.
constexpr std::size_t kSetSizes[] = {4608, 6272, 12416, 13440, 13952};

std::vector<std::uint8_t> Entry(FuzzedDataProvider& in, bool sized) {
    std::size_t size = in.ConsumeIntegralInRange<std::size_t>(0, 20000);
    if (sized) size = in.PickValueInArray(kSetSizes);
    std::vector<std::uint8_t> bytes = in.ConsumeBytes<std::uint8_t>(size);
    if (sized) bytes.resize(size);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::uint8_t choice = in.ConsumeIntegral<std::uint8_t>();
    std::vector<std::uint8_t> header(100);
    header[3] = std::uint8_t(choice & 7);
    const bool scope = choice & 8;
    const bool upload = choice & 16;
    std::vector<std::uint8_t> set = Entry(in, in.ConsumeBool());
    if (set.size() > 5) set[5] = 3;  // mostly of the product line, so the readout runs
    const std::vector<std::uint8_t> rsp = Entry(in, false);
    const std::vector<std::uint8_t> module = Entry(in, false);
    const std::vector<std::uint8_t> recording = in.ConsumeRemainingBytes<std::uint8_t>();

    TSterownik& m = Model();
    platform::ZipWriter zip;
    const std::time_t now = 0;
    if (!zip.Create(ArchivePath(), m.ArchivePassword()) || !zip.Add("set", set.data(), set.size(), now) ||
        ((choice & 32) && !zip.Add("header", header.data(), header.size(), now)) ||
        ((choice & 64) && !zip.Add(header[3] ? "rsp" : "rsp.rsp", rsp.data(), rsp.size(), now)) ||
        ((choice & 128) && !zip.Add("ixenobdscannerInfo", module.data(), module.size(), now)) ||
        !zip.Add(header[3] ? "scope" : "trs.trs", recording.data(), recording.size(), now) || !zip.Close())
        std::abort();

    // Every image but the recording buffers (which only an accepted file touches after the checks).
    constexpr std::size_t kImagesBeforeScope = offsetof(TSterownik::Images, scope);
    static std::vector<std::uint8_t> before(kImagesBeforeScope);
    const auto* images = reinterpret_cast<const std::uint8_t*>(&m.images());
    std::memcpy(before.data(), images, kImagesBeforeScope);
    m.LoadArchive(scope ? akScope : akSettings, ArchivePath(), upload);
    const bool saved = fuzz::Sink().lastEvent == ceArchiveSavedScope;
    if (!saved && std::memcmp(before.data(), images, kImagesBeforeScope) != 0) std::abort();
    return 0;
}
