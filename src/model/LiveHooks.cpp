// Entry points that a live frame calls into the OBD work. Until it is built
// its entry points do nothing.
#include "model/Sterownik.h"

// The OBD work builds it: the OBD status fields and the PID values of a block.
void TSterownik::DecodeObdLiveFrame(const std::uint8_t*, std::size_t) {}

// The OBD work builds it: the fuel trims (PIDs 6-9) and the fuel-system status
// (PID 3) that the record carries; an empty PID table leaves them 0.
void TSterownik::FillObdRecordStamp(model::LiveRecordStamp&) const {}
