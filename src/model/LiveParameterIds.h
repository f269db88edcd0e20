#pragma once
// Ids of the controller's live parameters (1..34) that the model's own logic
// reads, and those that more than one view follows, named once for every file
// that needs them.

namespace model::live {

inline constexpr int kEngineSpeed = 1;
inline constexpr int kEngineLoad = 2;
inline constexpr int kManifoldPressure = 3;
inline constexpr int kGasPressure = 4;
inline constexpr int kReducerTemperature = 5;
inline constexpr int kGasTemperature = 6;
inline constexpr int kLambda1 = 7;
inline constexpr int kLambda2 = 8;
inline constexpr int kGasLevel = 9;
// The injection times: petrol of cylinder n (1..8) at 11 + 2n, gas at 12 + 2n.
inline constexpr int kFirstInjectionTime = 13;
inline constexpr int kLastInjectionTime = 28;

}  // namespace model::live
