#pragma once
// The random numbers behind the packet keys: a uniform integer in 0..range-1
// from a per-thread generator. Tests and simulators may install their own
// source to get repeatable keys.

namespace protocol {

using RandomSource = unsigned (*)(unsigned range);

unsigned PacketRandom(unsigned range);
// Installs a source for the calling process; nullptr restores the default.
void SetPacketRandomSource(RandomSource source);

}  // namespace protocol
