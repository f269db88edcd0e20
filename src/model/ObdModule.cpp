// The OBD module: its identification and loader commands, the refresh of its
// data, and the advanced OBD settings (the ECU address and the CAN filter
// bytes) that the controller or the module keeps.
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "model/EcuAddressLayout.h"
#include "model/ImageReads.h"
#include "model/PacketLayout.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "platform/Random.h"
#include "util/CodePage1250.h"

namespace {

using model::packet::kObdInformation;
using model::packet::kObdLoaderOff;
using model::packet::kObdLoaderOn;
using model::packet::kObdModuleClass;
using model::packet::kObdModuleSettings;
constexpr unsigned kLoaderTimeOutMs = 500;

// Information block positions.
constexpr int kInfoBootloader = 0, kInfoMajor = 11, kInfoMinor = 12, kInfoThird = 13, kInfoSerial = 17,
              kInfoSerialLength = 32, kInfoLoaderState = 49, kInfoBuild = 52, kInfoDate = 54;

using model::setting::kObdProtocol;
using model::setting::kEcuAddress;
using model::setting::kFirstUserPid;
using model::setting::kObdDialogFieldSize;

std::string TrimBlanks(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The protocol dialog's fields: the ECU address takes up to eight hexadecimal digits, a user PID up to two.
constexpr std::size_t kAddressDigits = 8, kPidDigits = 2;

// One to maxDigits hexadecimal digits, blanks around them allowed; nothing for any other text (empty,
// another character, a "0x" prefix, too many digits), which is never read as some number.
std::optional<std::uint32_t> HexValue(const std::string& text, std::size_t maxDigits) {
    const std::string t = TrimBlanks(text);
    if (t.empty() || t.size() > maxDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    return text;
}

bool ValidDateTime(int year, int month, int day, int hour, int minute, int second) {
    static constexpr int kMostDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : kMostDays[month - 1]);
}

}  // namespace

bool TSterownik::RequestObdModuleInfo() {
    obdModuleSession_ = std::int32_t(platform::Random().next(250)) + 1;
    return SendObdModuleShortCommand(kObdInformation, 250, 0);
}

bool TSterownik::ObdModuleBootOn() {
    if (!SendObdModuleShortCommand(kObdLoaderOn, kLoaderTimeOutMs, 0)) return false;
    // Whatever the module restarts into, it takes no write before it has said what it is.
    moduleBootUnanswered_ = true;
    NoteWriteReach();
    return RequestObdModuleInfo();
}

bool TSterownik::ObdModuleBootOff() {
    return SendObdModuleShortCommand(kObdLoaderOff, kLoaderTimeOutMs, 0) && RequestObdModuleInfo();
}

void TSterownik::FormatObdModuleInfo() {
    const std::uint8_t* info = images_->obdModuleInfo;
    TInformacjeModuluOBD& m = obdModuleInfo_;
    obdModuleInfoReceived_ = 1;
    m.bootloader = info[kInfoBootloader] == 1 ? 1 : 0;
    m.versionMajor = info[kInfoMajor];
    m.versionMinor = info[kInfoMinor];
    m.versionThird = info[kInfoThird];
    std::string serial(reinterpret_cast<const char*>(info + kInfoSerial), kInfoSerialLength);
    serial = serial.substr(0, serial.find('\0'));
    m.serial = TrimBlanks(util::Cp1250ToUtf8(serial));
    const std::string version = std::to_string(m.versionMajor) + "." + std::to_string(m.versionMinor);
    if (m.bootloader) {
        m.loaderBusy = info[kInfoLoaderState];
        m.versionText = version;
        return;
    }
    m.loaderBusy = 0;
    m.build = info[kInfoBuild];
    const int year = info[kInfoDate] + 2000, month = info[kInfoDate + 1], day = info[kInfoDate + 2];
    const int hour = info[kInfoDate + 3], minute = info[kInfoDate + 4], second = info[kInfoDate + 5];
    std::string date;
    if (ValidDateTime(year, month, day, hour, minute, second)) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
        date = text;
    }
    m.versionText = version + "." + std::to_string(m.build) + "   (" + date + ")";
}

bool TSterownik::ObdRefresh() {
    if (IsObdModuleLoaderBusy()) return false;
    const bool settings = ReadObdModuleSettings();
    const bool supported = SendObdModuleCommand(135);
    const bool selection = SendObdModuleCommand(133);
    return settings && supported && selection;
}

bool TSterownik::SendObdModuleCommand(int code) {
    if (!SendCommand(kObdModuleClass, code, nullptr, 0, 250, 11, 0)) return false;
    // Whoever asks (the administration window's command too), the answer is held against this read.
    if (code == kObdModuleSettings) moduleSettingsOrder_.ReadAsked();
    return true;
}

bool TSterownik::ReadObdModuleSettings() { return SendObdModuleCommand(kObdModuleSettings); }

bool TSterownik::WaitsForObdSettings(int id) {
    return model::setting::IsObdSetting(id) || id == model::setting::kMafSource;
}

void TSterownik::ChangeObdSource(std::int32_t source) {
    // The same source again is no change, unless its settings are still awaited (a link of the module alone made
    // it the source while the chooser asked): they are read again.
    if (source == obd_.source && !ObdSettingsAwaited()) return;
    // The selection the model holds is the other device's.
    imageReads_.MarkUnread(model::TImage::PidSelection);
    SetObdSource(source);
    // Awaited until they come (a read already on its way brings them as well), whatever comes between.
    obdSettingsAwaited_ = source == osController || source == osModule ? source : 0;
    RecomputeSettings(false);  // the OBD settings' controls wait with them
    if (source == osController) ReadSettingValues();
    else if (source == osModule) ReadObdModuleSettings();
    ObdReadPidList();
    ObdReadPidSelection();
}

TZaawansowaneOBDWartosci TSterownik::FormatAdvancedObd(const std::string& addressText,
                                                       const std::string (&valueTexts)[4]) {
    TZaawansowaneOBDWartosci record;
    const std::optional<std::uint32_t> address = HexValue(addressText, kAddressDigits);
    record.addressUnreadable = !address;
    record.address = std::int32_t(address.value_or(0));
    record.addressText = address ? Hex(*address, int(kAddressDigits)) : addressText;
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::uint32_t> value = HexValue(valueTexts[i], kPidDigits);
        record.valueUnreadable[i] = !value;
        record.values[i] = std::int32_t(value.value_or(0));
        record.texts[i] = value ? Hex(*value, int(kPidDigits)) : valueTexts[i];
    }
    return record;
}

std::uint32_t TSterownik::GetEcuAddress() {
    model::ecu::TEcuAddressBytes bytes;
    for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = std::uint8_t(GetSetting(kEcuAddress + i).value);
    return model::ecu::AddressOf(GetSetting(kObdProtocol).value, bytes);
}

std::string TSterownik::EcuAddressForm() { return model::ecu::AddressForm(GetSetting(kObdProtocol).value); }

std::string TSterownik::EcuAddressText() { return Hex(GetEcuAddress(), 8); }

bool TSterownik::WriteAdvancedObdA(const TZaawansowaneOBDWartosci& record) {
    if (record.addressUnreadable || ObdSettingsAwaited() || !CanWrite(model::TWriter::AdvancedObd)) return false;
    const TWriting writing = Writing(model::TWriter::AdvancedObd);
    const std::optional<model::ecu::TEcuAddressBytes> bytes =
        model::ecu::BytesOf(GetSetting(kObdProtocol).value, std::uint32_t(record.address));
    if (!bytes) return false;
    TObdDialogField values;
    std::copy(bytes->begin(), bytes->end(), values.begin());
    return WriteObdDialogField(kEcuAddress, values);
}

bool TSterownik::WriteAdvancedObdB(const TZaawansowaneOBDWartosci& record) {
    for (bool unreadable : record.valueUnreadable)
        if (unreadable) return false;
    if (ObdSettingsAwaited() || !CanWrite(model::TWriter::AdvancedObd)) return false;
    const TWriting writing = Writing(model::TWriter::AdvancedObd);
    TObdDialogField values;
    for (int i = 0; i < kObdDialogFieldSize; ++i)
        values[std::size_t(i)] = std::uint8_t(record.values[i]);
    return WriteObdDialogField(kFirstUserPid, values);
}

// The model shows the new values at once, whichever source keeps them: what is written next from the settings
// (the MAF source's PID) builds on them, not on the values before. A write the source's road refuses leaves the
// values before, so that nothing shows as saved that was not sent.
bool TSterownik::WriteObdDialogField(int firstId, const TObdDialogField& values) {
    std::array<int, kObdDialogFieldSize> before;
    for (int i = 0; i < kObdDialogFieldSize; ++i)
        before[std::size_t(i)] = GetSetting(firstId + i).value;
    for (int i = 0; i < kObdDialogFieldSize; ++i)
        StoreSettingValue(firstId + i, values[std::size_t(i)]);
    const bool controller = obd_.source == osController;
    if (!(controller ? WriteSettings(firstId, kObdDialogFieldSize)
                     : WriteObdModuleSettings(firstId, kObdDialogFieldSize))) {
        for (int i = 0; i < kObdDialogFieldSize; ++i)
            StoreSettingValue(firstId + i, before[std::size_t(i)]);
        return false;
    }
    if (controller)
        ReadSettingValues();
    else
        ReadObdModuleSettings();
    return true;
}
