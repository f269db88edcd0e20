// A failed pairing in the installer's words: BlueZ's error name chooses what
// the status line says failed and what to check (a refusal: the PIN's value
// in the options file, whose path follows), BlueZ's reason follows, and an
// error of no known kind keeps the plain heading with its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dialogs/BluetoothPairingRules.h"
#include "gui_common/EnglishTexts.h"
#include "shell/ModulJezyka.h"

namespace {

using bluetooth_devices::PairingFailedStatus;

const std::string kDevice = "adapter  (20:13:00:00:00:05)";
const std::string kOptionsFile = "/home/installer/.config/halvane-system/options.ini";
const std::string kRefused =
    "The device did not accept the pairing. Check that the adapter is ready to pair, and that the PIN the program "
    "offers is the PIN of the controller's Bluetooth adapter: the program offers the value BluetoothPin of its options "
    "file, or its built-in PIN when the file has no such value. The options file:\n" +
    kOptionsFile;
const std::string kUnreachable =
    "The device did not answer. Check that the controller's Bluetooth adapter is powered, within reach of this computer "
    "and ready to pair, then try again.";
const std::string kAlreadyPaired =
    "This computer has paired the device already. Choose its port in the Connection menu (Refresh port list when it is "
    "not there yet).";
const std::string kInProgress =
    "Another pairing with this device is under way (the automatic Bluetooth authentication or the desktop's Bluetooth "
    "tool). Wait until it ends, then try again.";

struct BluetoothPairingRules : gui_test::EnglishTexts, ::testing::Test {
    std::string Status(const std::string& error, const std::string& message) {
        return PairingFailedStatus([this](std::int32_t tag) { return language.TextByTag(tag); }, kDevice, error,
                                   error + ": " + message, kOptionsFile);
    }
};

TEST_F(BluetoothPairingRules, EachErrorSaysWhatFailedAndWhatToCheckWithBlueZsReasonAfter) {
    struct Case {
        const char* error;
        const char* message;
        const std::string& explanation;  // empty: an error of no known kind
    };
    const std::string none;
    const Case cases[] = {
        {"org.bluez.Error.AuthenticationFailed", "Authentication Failed", kRefused},
        {"org.bluez.Error.AuthenticationRejected", "Authentication Rejected", kRefused},
        {"org.bluez.Error.AuthenticationCanceled", "Authentication Canceled", kRefused},
        {"org.bluez.Error.AuthenticationTimeout", "Authentication Timeout", kRefused},
        {"org.bluez.Error.ConnectionAttemptFailed", "Page Timeout", kUnreachable},
        {"org.bluez.Error.Failed", "Host is down", kUnreachable},
        {"org.freedesktop.DBus.Error.NoReply", "Did not receive a reply", kUnreachable},
        {"org.freedesktop.DBus.Error.Timeout", "Connection timed out", kUnreachable},
        {"org.bluez.Error.AlreadyExists", "Already Paired", kAlreadyPaired},
        {"org.bluez.Error.InProgress", "In Progress", kInProgress},
        // Names are BlueZ's exactly; anything else is told as BlueZ tells it.
        {"org.bluez.Error.authenticationfailed", "refused", none},
        {"org.bluez.Error.NotReady", "Resource Not Ready", none},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "The name org.bluez was not provided", none},
        {"", "", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string reason = std::string(c.error) + ": " + c.message;
        const std::string expected = "Pairing failed: " + kDevice + "\n" +
                                     (c.explanation.empty() ? std::string() : c.explanation + "\n") + "(" + reason + ")";
        EXPECT_EQ(Status(c.error, c.message), expected);
    }
}

// The refused pairing names the value the installer has to look up and the file that holds it, in
// every language alike: the explanation names BluetoothPin and ends with the language's own words for
// the options file (as its other texts on that file say them), the file's path on the next line.
TEST(BluetoothPairingRulesLanguages, TheRefusedPairingNamesThePinValueAndTheOptionsFileInEveryLanguage) {
    const struct {
        int id;
        const char* optionsFile;  // the label before the path
    } languages[] = {
        {ljEnglish, "The options file:"},       {ljPolish, "Plik opcji:"},          {ljRussian, "Файл настроек:"},
        {ljSpanish, "El archivo de opciones:"}, {ljTurkish, "Seçenekler dosyası:"}, {ljSerbian, "Datoteka opcija:"},
        {ljGreek, "Το αρχείο επιλογών:"},       {ljHungarian, "A beállításfájl:"},  {ljCzech, "Soubor voleb:"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.id);
        TModulJezyka language;
        ASSERT_TRUE(language.LoadLanguage(l.id));
        const auto text = [&](std::int32_t tag) { return language.TextByTag(tag); };
        const std::string status =
            PairingFailedStatus(text, kDevice, "org.bluez.Error.AuthenticationFailed", "reason", kOptionsFile);
        const std::string ending = std::string(l.optionsFile) + "\n" + kOptionsFile + "\n(reason)";
        ASSERT_GT(status.size(), ending.size()) << status;
        EXPECT_EQ(status.substr(status.size() - ending.size()), ending) << status;
        EXPECT_NE(status.find(" BluetoothPin "), std::string::npos) << status;
        EXPECT_EQ(status.find("(BluetoothPin)"), std::string::npos) << status;  // not the program options any more
    }
}

}  // namespace
