#pragma once
// The controller model of the model fuzz targets: one for the whole run, as
// the program has one, with a sink that keeps the last event code and a log
// handler a target may switch on from its input (so the log lines' formatting
// runs too).
#include <cstdint>
#include <string>

#include "model/Sterownik.h"

namespace fuzz {

struct ModelSink {
    void OnEvent(std::int32_t code, void*, std::int32_t) { lastEvent = code; }
    void OnLog(const std::string&, std::uint32_t) {}
    std::int32_t lastEvent = -1;
};

inline ModelSink& Sink() {
    static ModelSink sink;
    return sink;
}

inline TSterownik& Model() {
    static TSterownik model;
    static const bool handlerSet = (model.SetEventHandler(TControllerEventHandler(&Sink(), &ModelSink::OnEvent)), true);
    (void)handlerSet;
    return model;
}

inline TControllerLogHandler LogHandler(bool on) {
    return on ? TControllerLogHandler(&Sink(), &ModelSink::OnLog) : TControllerLogHandler();
}

}  // namespace fuzz
