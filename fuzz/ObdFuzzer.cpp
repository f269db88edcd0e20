// Random OBD blocks and OBD replies through the model's decoders, random
// description tables through their reader and random texts through the code
// parser. Nothing may crash or read past the bytes given; a module's live
// reply never leaves bytes of its own past its end in the scanner ring, and a
// code list never grows by more than the reply's words.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FuzzModel.h"
#include "model/ObdTroubleCodeTable.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/Obdiag.h"

namespace {

using fuzz::Model;

constexpr std::uint8_t kMessages[] = {3, 4, 7, 10, 129, 133, 134, 135, 139, 241};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 3) return 0;
    TSterownik& m = Model();
    const std::uint8_t options = data[0];
    m.SetObdSource(options & 3);
    m.GetSetting(192).value = (options >> 2) & 1;
    m.SetObdModuleOnly(options & 8);
    m.SetLogHandler(fuzz::LogHandler(options & 0x10));
    const std::uint8_t selector = data[1];
    // The rest at its exact size on the heap, so that a read past it is caught.
    const std::vector<std::uint8_t> rest(data + 2, data + size);

    switch (options >> 5) {
    case 0:
    case 1: {
        // An OBD block from its length byte.
        m.DecodeObdLiveFrame(rest.data(), rest.size() - 1);
        break;
    }
    case 2:
    case 3:
    case 4: {
        // A reply of the OBD module (class 6) or of the controller (class 5), data plain.
        const bool module = selector & 0x80;
        const std::uint8_t message = kMessages[(selector & 0x7F) % sizeof kMessages];
        const std::size_t length = std::min<std::size_t>(rest.size(), IxenPacketHeader1_t_::DataLength_MAX);
        std::vector<std::uint8_t> packet(IxenPacketHeader1_t_::DataOffset + length);
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(packet.data());
        h->Initialize(TDevType1(module ? 4 : 1), TDevContext1(module ? 6 : 5), message, std::uint16_t(length));
        std::memcpy(packet.data() + IxenPacketHeader1_t_::DataOffset, rest.data(), length);
        // The list holds what earlier inputs' answers left: a stored codes' answer replaces it, the others their kind.
        const std::size_t codesBefore = m.GetObdErrors().size();
        const unsigned scannerBefore = m.ObdScannerIndex();
        m.DispatchReply(packet.data(), unsigned(packet.size()));
        if (m.GetObdErrors().size() > codesBefore + length / 2) __builtin_trap();
        if (message == 129 && m.ObdScannerIndex() != scannerBefore) {
            const std::uint8_t* record =
                m.images().obdScannerRing + std::size_t(m.ObdScannerIndex()) * TSterownik::kObdScannerRecordSize;
            for (std::size_t i = packet.size(); i < TSterownik::kObdScannerRecordSize; ++i)
                if (record[i] != 0) __builtin_trap();
        }
        break;
    }
    case 5: {
        std::map<std::string, std::string> table;
        model::ReadTroubleCodeTable(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()), table);
        for (const auto& [key, text] : table)
            if (key.empty() || key.find(';') != std::string::npos) __builtin_trap();
        break;
    }
    default: {
        const std::string text(reinterpret_cast<const char*>(rest.data()), rest.size());
        std::uint8_t code[2] = {0, 0};
        if (obdiag::TextToTroubleCode(text, code)) {
            // What parses prints back as its own five characters.
            bool valid = false;
            const std::uint16_t word = obdiag::TextToTroubleCodeWord(obdiag::TroubleCodeToText(std::uint16_t(code[0] | code[1] << 8)), &valid);
            if (!valid || word != std::uint16_t(code[0] | code[1] << 8)) __builtin_trap();
        }
        break;
    }
    }
    return 0;
}
