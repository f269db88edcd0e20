/*
 * Test doubles and archive builders for the model tests. ScriptedDialog, RecordedMessages and
 * ScriptedTransferWindow stand in for the model's dialog, message and settings-transfer services.
 * Each records what the model asks and answers from public fields that a test sets before the
 * call. FileSections fills every section from one seeded byte sequence, and Set concatenates the
 * sections in the order a layout version lists them. PackWithSevenZip writes each named entry as a
 * file and hands the list to the 7-Zip helper. HeaderEntry and Text build the small raw entries
 * that sit beside a "set" entry in such an archive.
 */
#pragma once
// Settings and oscilloscope files for the tests: recorders of the dialogs the
// model asks, and files of every layout version built from the format's
// tables here, by hand, and packed by 7-Zip (never by the program's writer).
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/SevenZip.h"
#include "model/ModelServices.h"

namespace model_test {

// Every request is appended to requests before the answer is checked. An empty answer makes
// Execute return false and leaves path untouched, as a cancelled dialog would. Any other answer is
// copied into path and the call returns true.
struct ScriptedDialog : model::FileDialog {
    bool Execute(const model::FileDialogRequest& request, std::string& path) override {
        requests.push_back(request);
        if (answer.empty()) return false;
        path = answer;
        return true;
    }
    std::string answer;
    std::vector<model::FileDialogRequest> requests;
};

// Warning and Plain both append to warnings and drop the caption, so a test sees only the text and
// cannot tell which call made it. WarningYesNo records the question and returns yes, which is
// false unless the test sets it.
struct RecordedMessages : model::MessageBoxes {
    void Warning(const std::string& text, const std::string&) override { warnings.push_back(text); }
    void Plain(const std::string& text) override { warnings.push_back(text); }
    bool WarningYesNo(const std::string& text, const std::string&) override {
        questions.push_back(text);
        return yes;
    }
    bool yes = false;
    std::vector<std::string> warnings, questions;
};

// The window hands back whatever the model last set for the item list, index and check boxes.
// ShowModal only counts its calls. Confirmed and Upload return the preset answers: confirmed by
// default, upload off.
struct ScriptedTransferWindow : model::SettingsTransferWindow {
    void SetWorkModeItems(const std::vector<std::string>& list) override { items = list; }
    void SetWorkModeEnabled(bool on) override { enabled = on; }
    void SetWorkModeIndex(int i) override { index = i; }
    int WorkModeIndex() const override { return index; }
    bool Checked(Box box) const override { return boxes[box]; }
    void SetChecked(Box box, bool on) override { boxes[box] = on; }
    void ShowModal() override { ++shown; }
    bool Confirmed() const override { return confirmed; }
    bool Upload() const override { return upload; }
    std::vector<std::string> items;
    bool enabled = false, confirmed = true, upload = false;
    // index stays -1 until the model calls SetWorkModeIndex, and shown counts ShowModal calls.
    int index = -1, shown = 0;
    // There is one flag per Box value below BoxCount, all unchecked at start.
    bool boxes[BoxCount] = {};
};

// A file's sections as the format gives them, version by version.
struct FileSections {
    // Each section is created at its fixed size and never resized, so the length of Set's output
    // depends only on the version. Version 0 gives 4608 bytes and version 1 gives 6272. Version 2
    // gives 12416, versions 3 to 5 give 13440, and version 6 and later give 13952.
    std::vector<std::uint8_t> identification = std::vector<std::uint8_t>(512);
    std::vector<std::uint8_t> settingsTable = std::vector<std::uint8_t>(1024);
    std::vector<std::uint8_t> values = std::vector<std::uint8_t>(256);
    std::vector<std::uint8_t> petrolMap = std::vector<std::uint8_t>(1024);
    std::vector<std::uint8_t> gasMap = std::vector<std::uint8_t>(1024);
    std::vector<std::uint8_t> errorBlock = std::vector<std::uint8_t>(128);
    std::vector<std::uint8_t> vehicle = std::vector<std::uint8_t>(256);
    std::vector<std::uint8_t> history = std::vector<std::uint8_t>(512);
    std::vector<std::uint8_t> correction1 = std::vector<std::uint8_t>(1024);
    std::vector<std::uint8_t> multipliers = std::vector<std::uint8_t>(512);
    // The rpm tables and refuel hold 4-byte values; Put writes them in host byte order.
    std::vector<std::int32_t> rpm1 = std::vector<std::int32_t>(256), rpm2 = std::vector<std::int32_t>(256);
    std::vector<std::vector<std::uint8_t>> obdMaps = std::vector<std::vector<std::uint8_t>>(4, std::vector<std::uint8_t>(1024));
    std::vector<std::uint8_t> correction2 = std::vector<std::uint8_t>(1024);
    std::vector<std::uint32_t> refuel = std::vector<std::uint32_t>(128);

    // Distinct contents in every section; identification byte 5 = 3 (the product line).
    explicit FileSections(unsigned seed) {
        // A single generator state x is captured by fill, so each section continues the sequence
        // where the previous one stopped. Reordering the sections in the list below would change
        // every section's bytes for the same seed.
        unsigned x = seed;
        auto fill = [&](std::vector<std::uint8_t>& v) {
            // The byte taken is bits 16 to 23 of each new linear-congruential state; the cast to
            // uint8_t drops the higher bits.
            for (auto& b : v) b = std::uint8_t((x = x * 1103515245u + 12345u) >> 16);
        };
        for (auto* v : {&identification, &settingsTable, &values, &petrolMap, &gasMap, &errorBlock, &vehicle,
                        &history, &correction1, &multipliers, &correction2})
            fill(*v);
        for (auto& m : obdMaps) fill(m);
        // Only rpm1 depends on the seed. With seed 1, rpm1 runs from 1001 to 2786 while rpm2
        // always runs from -300 to 2505.
        for (int i = 0; i < 256; ++i) rpm1[i] = 1000 + i * 7 + int(seed), rpm2[i] = -300 + i * 11;
        // refuel is the same in every file: 70000 to 70127.
        for (int i = 0; i < 128; ++i) refuel[i] = 70000u + unsigned(i);
        // These bytes are written after the random fill, so they override it whatever the seed.
        identification[5] = 3;
        identification[73] = 0x00, identification[74] = 0x02;  // a multiplier table of 512 bytes
    }

    // Put appends the raw object bytes of v: one byte per element for uint8_t, and four per
    // int32_t or uint32_t in host order.
    template <class T>
    static void Put(std::vector<std::uint8_t>& out, const std::vector<T>& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(v.data());
        out.insert(out.end(), p, p + v.size() * sizeof(T));
    }

    // The "set" entry of a layout version.
    std::vector<std::uint8_t> Set(int version) const {
        std::vector<std::uint8_t> set;
        // Version 0 leaves out settingsTable, errorBlock and history, and it places vehicle before
        // the maps, unlike every later version.
        if (version == 0) {
            for (auto* v : {&identification, &values, &vehicle, &petrolMap, &gasMap, &correction1, &multipliers})
                Put(set, *v);
            return set;
        }
        for (auto* v : {&identification, &settingsTable, &values, &petrolMap, &gasMap, &errorBlock, &vehicle, &history,
                        &correction1, &multipliers})
            Put(set, *v);
        // rpm2 goes before rpm1, and the four OBD maps follow in index order.
        if (version >= 2) {
            Put(set, rpm2);
            Put(set, rpm1);
            for (const auto& m : obdMaps) Put(set, m);
        }
        if (version >= 3) Put(set, correction2);
        // No section is added for versions 4 and 5, so they produce the same bytes as version 3.
        if (version >= 6) Put(set, refuel);
        return set;
    }
};

// Packs entries (name -> bytes) with 7-Zip into an AES-256 archive.
inline std::string PackWithSevenZip(const test_common::ScratchDir& dir, const std::string& archive,
                                    const std::string& password,
                                    const std::map<std::string, std::vector<std::uint8_t>>& entries) {
    // The entries are written to a folder named after the archive plus ".parts", inside the
    // scratch directory. create_directories also succeeds if that folder already exists.
    const std::string folder = dir / (archive + ".parts");
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    // std::map iterates in name order, so files reaches SevenZipCreate sorted by entry name.
    for (const auto& [name, bytes] : entries) {
        test_common::WriteFile(folder + "/" + name, bytes);
        files.push_back(folder + "/" + name);
    }
    const std::string path = dir / archive;
    test_common::SevenZipCreate(path, password, files);
    // The returned path is the archive itself, not the parts folder.
    return path;
}

// The entry is 100 bytes: only the first four are set, and the rest stay zero. Byte 3 carries the
// layout version, truncated to 8 bits.
inline std::vector<std::uint8_t> HeaderEntry(int version) {
    std::vector<std::uint8_t> header(100);
    header[0] = 2, header[1] = 0x24, header[2] = 1, header[3] = std::uint8_t(version);
    return header;
}

// Text copies the characters without a terminating zero, so "ab" gives two bytes.
inline std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace model_test
