#pragma once
// The OBD records of the model: PID definitions with their last values, the
// trouble codes read from the car, the OBD module's identification and the
// advanced OBD settings as the protocol window edits them.
#include <cstdint>
#include <string>

// Who reads the car's OBD for the model.
enum TObdSource : std::int32_t {
    osNone = 0,
    osController = 1,  // the controller's built-in OBD (request class 5)
    osModule = 2,      // the separate OBD module (request class 6)
    osBoth = 3,        // both answered the identification; the installer chooses
};

// Kinds of the OBD trouble-code list; also the keys of their names in language section [10].
enum TObdCodeKind : std::int32_t {
    okStored = 47,
    okPending = 48,
    okPermanent = 49,
};

// One SAE J1979 mode-01 PID: its definition and its last decoded value.
struct TPidObd {
    std::int32_t pid = 0;
    std::int32_t byteCount = 0;  // data bytes of the PID in a live OBD block
    std::int32_t unit = 0;       // unit of measure id; 0 none
    std::int32_t decoder = 0;    // decoder kind 0-27
    std::uint8_t supported = 0;  // the car reports it
    double value[4] = {};        // value 1 ... value 4
    double scale = 1.0;          // multiplier of decoder kind 11
    std::string format;          // display picture of the value
    std::string unitText;
    std::uint8_t required = 0;   // in the part of the selection that the OBD source fixes itself
    std::uint8_t selected = 0;   // chosen by the installer (the second part of the selection)
    std::uint8_t raw = 0;        // first data byte of the last value
};

struct TBladObd {
    std::int32_t kind = okStored;  // TObdCodeKind
    std::string code;              // five characters, e.g. "P0301"
};

// The OBD module's identification, decoded from its 64-byte information block.
struct TInformacjeModuluOBD {
    std::uint8_t bootloader = 0;
    std::int32_t versionMajor = 0;
    std::int32_t versionMinor = 0;
    std::int32_t versionThird = 0;
    std::string versionText;
    std::string serial;
    // In the loader: its program state (0 ready, 1 upload error, 2 wrong file
    // size, 3 check-value error); the model sends the module nothing while it is not 0.
    std::int32_t loaderBusy = 0;
    std::int32_t build = 0;
};

// The advanced OBD settings: the ECU address and four user values (CAN filter bytes).
struct TZaawansowaneOBDWartosci {
    std::int32_t address = 0;
    std::int32_t values[4] = {};
    std::string addressText;  // 8 hexadecimal digits; an unreadable text as it was given
    std::string texts[4];     // 2 hexadecimal digits each; likewise
    // A text that is no hexadecimal number of its field's width: its value is 0 and is never written.
    bool addressUnreadable = false;
    bool valueUnreadable[4] = {};
};
