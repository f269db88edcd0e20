#pragma once
// A simulated dashboard switch panel (format 2, device 4): information,
// firmware identification, settings block read and written, tests.
#include <string_view>

#include "sim/Answer.h"
#include "sim/Loader.h"

namespace sim {

enum class PanelKind { Classic = 0, Rgb = 1 };

class SwitchPanel {
public:
    static constexpr std::uint8_t kDevice = 4;
    static constexpr std::uint8_t kPc = 1;

    explicit SwitchPanel(PanelKind kind);

    bool handle(const Request& request, Answer& answer);
    void on(unsigned first, unsigned last, HandlerTable::Handler handler);

    PanelKind kind() const { return kind_; }
    Bytes& settings() { return settings_; }       // 2 bytes (classic) or 229 (RGB)
    Bytes& information() { return information_; } // 55 bytes
    Bytes& firmwareId() { return firmwareId_; }   // 43 bytes
    // The serial number in the information, padded with blanks to its 32 characters.
    void setSerial(std::string_view serial);
    // Bytes of the block one piece of a read at an offset carries.
    unsigned pieceSize = 68;
    unsigned lastTest() const { return lastTest_; }
    // The loader: command 1 starts an image, 2 carries its blocks in order
    // (the first one without data asks whether the loader is ready), 0 ends
    // it. It keeps the payload it receives.
    LoaderState loader;

private:
    // The information's two state bytes: 1 the panel's program runs, 0 its loader.
    void setProgramRuns(bool runs);
    void reply(Answer& answer, const Request& request, ByteView data) const;
    void onSettings(const Request& r, Answer& a);
    Bytes defaults() const;
    void registerLoaderHandlers();  // SwitchPanelLoader.cpp

    PanelKind kind_;
    Bytes settings_, information_, firmwareId_;
    HandlerTable handlers_{256};
    unsigned lastTest_ = 0;
};

}  // namespace sim
