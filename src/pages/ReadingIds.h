#pragma once
// Reading ids of the live readings: 1..34 are the controller's live
// parameters, 256 + n is OBD PID n. Captions of the designed bottom panel carry
// the id in a negative Tag (section 8, key id x 100), any other cell the id itself.
#include <cstdint>

constexpr int kObdReadingBase = 256;
constexpr int kLastLiveParameterId = 34;
// The Tag of a name cell in the bottom readings panel: key width 5, section 8.
constexpr std::int32_t kReadingNameTagBase = 500800000;

inline bool IsLiveParameterReading(int id) { return id >= 1 && id <= kLastLiveParameterId; }
inline bool IsObdReading(int id) { return id > kObdReadingBase; }
inline int ObdReadingId(int pid) { return kObdReadingBase + pid; }
inline int ObdPidOfReading(int id) { return id - kObdReadingBase; }
// Petrol and gas injection times of cylinder 1..8: 13/14, 15/16 ... 27/28.
inline int PetrolTimeReading(int cylinder) { return 11 + 2 * cylinder; }
inline int GasTimeReading(int cylinder) { return 12 + 2 * cylinder; }
inline bool IsPetrolTimeReading(int id) { return id >= 13 && id <= 27 && id % 2 == 1; }
inline bool IsGasTimeReading(int id) { return id >= 14 && id <= 28 && id % 2 == 0; }
// Injector index 0..7 of a gas (or petrol) time reading.
inline int InjectorOfTimeReading(int id) { return (id - 13) / 2; }
// OBD fuel trims keep an oscilloscope trace; other OBD readings have none.
inline bool IsObdFuelTrimReading(int id) { return id >= ObdReadingId(6) && id <= ObdReadingId(9); }

inline std::int32_t ReadingNameTag(int id) { return -(id * 100) - kReadingNameTagBase; }
inline int ReadingIdOfTag(std::int32_t tag) { return tag < 0 ? (-tag % 100000) / 100 : tag; }
