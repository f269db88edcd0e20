// The LAN module's announcement and reply parsers on arbitrary bytes: every
// reply kind, the configuration and network-list fields, and the test for a
// whole reply must hold up to any input.
#include <cstddef>
#include <cstdint>

#include "ports/ModuleReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)ports::IsAnnouncement(data, size);
    (void)ports::ReplyComplete(data, size);
    switch (ports::ClassifyReply(data, size)) {
        case ports::ReplyKind::Config: {
            TIxenConnectConfig config;
            const ports::ConfigFields fields = ports::SplitConfigReply(data, size);
            if (fields.count > ports::ConfigFields::kMax) __builtin_trap();
            ports::ApplyConfigFields(fields, config);
            break;
        }
        case ports::ReplyKind::NetworkList: {
            const TWLANList list = ports::ParseNetworkList(data, size);
            if (list.size() > size) __builtin_trap();
            break;
        }
        default: break;
    }
    // Every reply is also parsed as the other long kind: the parsers take any bytes.
    if (size > 7) {
        TIxenConnectConfig config;
        ports::ApplyConfigFields(ports::SplitConfigReply(data, size), config);
        (void)ports::ParseNetworkList(data, size);
    }
    return 0;
}
