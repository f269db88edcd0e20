// Stand-in for the live-frame decoding, which lands with its own work and
// replaces this file: the frame is stored, nothing is decoded yet.
#include <algorithm>
#include <cstring>

#include "model/Sterownik.h"

void TSterownik::StoreLiveFrame(const std::uint8_t* packet, std::size_t size) {
    std::memcpy(images_->liveFrame, packet, std::min<std::size_t>(size, 512));
}

void TSterownik::ProcessLiveFrame(const std::uint8_t*, std::size_t) {}

void TSterownik::StampLiveRecord() {}
