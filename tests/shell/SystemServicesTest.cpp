// Switch-panel themes, the build date, folders, the computer code and pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QByteArray>
#include <QStandardPaths>
#include <filesystem>

#include "model/CalendarDate.h"
#include "shell/SingleInstanceLock.h"
#include "shell/SwitchThemes.h"
#include "shell/SystemServices.h"

namespace {

// Reads the text two hex digits at a time. The i + 1 < size bound drops a trailing odd digit, and
// std::stoi throws on a pair that is not hex.
std::vector<std::uint8_t> fromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(std::uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(SwitchThemes, EightThemesByteForByteInTheirOrder) {
    // Each row: the levels' LED colours (reserve level first) and the button's
    // colours on petrol and on gas, as the compositions list gives them.
    const std::pair<const char*, const char*> expected[] = {
        {"Classic", "FF000000000000000000000000FF0000000000000000000000FF0000FF0000000000000000FF0000FF0000FF0000000000FF0000FF0000FF0000FF0000FF000000FF"},
        {"Cool", "FF00000000000000000000005CFFFF0000000000000000000000BF5CFFFF0000000000000000802271BF5CFFFF0000000000401036802E8FBF5CFFFF402B005AFFFF"},
        {"Purple-Blue", "FF00000000000000000000008000FF0000000000000000000000FF8000FF0000000000000000FF4000FF8000FF0000000000FF2B00FF5500FF8000FF4D27000080FF"},
        {"Green-Warm", "FF0000000000000000000000D1FF1A000000000000000000008000D1FF1A000000000000008000008000D1FF1A000000008000008000008000D1FF1A4D270000FF80"},
        {"Centered", "000000FF0000FF0000000000000000FF870EFF870E00000002040093FF0093FF00020400071A0040FF0040FF00071A0000FF0000FF0000FF0000FF004D270000FFFF"},
        {"Hot-Centered", "FF0000000000000000FF0000000000591600591600000000000000FFFF00FFFF00000000591600FFFF00FFFF00591600FFFF00FFFF00FFFF00FFFF004D2700FF0000"},
        {"Blue-Orange", "000000FFAC00FFAC00FFAC000099FF0000000000000000000099FF0099FF0000000000000099FF0099FF0099FF0000000099FF0099FF0099FF0099FF4D27000000FF"},
        {"Battery Theme", "FF0000000000000000000000AAFF000000000000000000002BFF002BFF0000000000000000FF5500FF5500FF5500000000FFFF00FFFF00FFFF00FFFFFFFF000080FF"},
    };
    const auto& themes = SwitchPanelThemes();
    // ASSERT on the count first, so indexing expected[i] below stays in range.
    ASSERT_EQ(themes.size(), std::size(expected));
    for (std::size_t i = 0; i < themes.size(); ++i) {
        EXPECT_EQ(themes[i].Name, expected[i].first);
        const auto bytes = fromHex(expected[i].second);
        // Each row must decode to exactly kSize bytes before std::equal reads that many bytes from
        // the theme, so a wrong-length row fails here rather than comparing past its end.
        ASSERT_EQ(bytes.size(), TThemeRecord::kSize);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), themes[i].Bytes.begin())) << expected[i].first;
    }
}

// The block is filled with 0x77 as a marker, so any byte the theme does not write can be told
// apart. Byte 66 keeping the marker, together with a 65-byte block being refused, shows that a
// theme writes bytes 0 to 65 only.
TEST(SwitchThemes, ApplyingAThemeOverwritesOnlyTheStartOfTheBlock) {
    std::vector<std::uint8_t> block(229, 0x77);
    ASSERT_TRUE(ApplyTheme(SwitchPanelThemes().front(), block));
    // Only the first three bytes and the six at 60 to 65 are spot-checked; the full table is
    // checked by the test above.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 3), (std::vector<std::uint8_t>{0xFF, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 60, block.begin() + 66),
              (std::vector<std::uint8_t>{0, 0xFF, 0, 0, 0, 0xFF}));  // green on petrol, blue on gas
    EXPECT_EQ(block[66], 0x77);
    std::vector<std::uint8_t> tooShort(65);
    EXPECT_FALSE(ApplyTheme(SwitchPanelThemes().front(), tooShort));
}

// The text has the compiler's date layout: month abbreviation, day padded with a space, and year.
// The month is matched regardless of case ("DEC"). An unknown month, an impossible day, a
// non-numeric day, empty text and truncated text each give no date.
TEST(BuildDate, CompilerDatesBecomeDays) {
    // Expected days come from the same date encoder the program uses, so only the parsing of the
    // text is under test.
    const auto day = [](int y, int m, int d) {
        double date = 0;
        model::TryEncodeDate(y, m, d, date);
        return date;
    };
    struct Case {
        const char* text;
        std::optional<double> date;
    };
    const Case cases[] = {
        {"Mar 27 2019", day(2019, 3, 27)}, {"Jan  5 2021", day(2021, 1, 5)}, {"DEC 31 1999", day(1999, 12, 31)},
        {"Foo 27 2019", std::nullopt},     {"Feb 30 2019", std::nullopt},    {"Mar xx 2019", std::nullopt},
        {"", std::nullopt},                {"Mar", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseBuildDate(c.text), c.date) << c.text;
}

TEST(SystemServices, TheDataFolderIsNeverTheRoot) {
    // Qt's test mode points standard locations at test folders, so the user's real Documents
    // folder is not read. It is switched off straight after the single call.
    QStandardPaths::setTestModeEnabled(true);
    const std::string folder = TFolderySpecjalne().DataFolder();
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_TRUE(folder.ends_with("/Halvane System")) << folder;
    // The suffix alone would also match the bare root folder, so that case is excluded separately.
    EXPECT_NE(folder, "/Halvane System");
    EXPECT_FALSE(TFolderySpecjalne().MyDocuments().ends_with("/"));
}

TEST(SystemServices, TheDataFolderFallsBackToTheHomeFolderAndIsNeverMadeAtTheRoot) {
    struct Case {
        const char* documents;
        const char* home;
        const char* folder;
    };
    // Rows by rule: a trailing slash on documents is dropped; empty or "/" documents fall back to
    // home; a trailing slash on home is dropped. When home is empty or "/" and there is no
    // documents folder, the result is empty rather than a folder at the root.
    const Case cases[] = {
        {"/home/ala/Dokumenty", "/home/ala", "/home/ala/Dokumenty/Halvane System"},
        {"/home/ala/Dokumenty/", "/home/ala", "/home/ala/Dokumenty/Halvane System"},
        {"", "/home/ala", "/home/ala/Halvane System"},
        {"/", "/home/ala/", "/home/ala/Halvane System"},
        {"", "", ""},
        {"", "/", ""},
        {"/", "", ""},
    };
    // HOME is saved and put back at the end, because every case below overwrites it in this
    // process.
    const QByteArray home = qgetenv("HOME");
    for (const Case& c : cases) {
        qputenv("HOME", c.home);
        EXPECT_EQ(TFolderySpecjalne().DataFolder(c.documents), c.folder) << "documents '" << c.documents << "', home '" << c.home << "'";
    }
    // Without a home the system's "Documents" would be made up at the root: there is none.
    qputenv("HOME", "");
    // With HOME empty, both the documents folder and the data folder come back empty.
    EXPECT_EQ(TFolderySpecjalne().MyDocuments(), "");
    EXPECT_EQ(TFolderySpecjalne().DataFolder(), "");
    qputenv("HOME", home);
}

TEST(SystemServices, WithoutARuntimeFolderTheSingleInstanceLockLivesInAFolderPrivateToTheUser) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), config = qgetenv("XDG_CONFIG_HOME");
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("halvane-lock-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    // With no runtime folder, the lock falls back to a halvane-system folder under
    // XDG_CONFIG_HOME, which is pointed at a temporary folder here.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.string()));
    {
        shell::SingleInstanceLock first("");
        EXPECT_EQ(std::filesystem::path(first.Path()).parent_path(), home / "halvane-system") << first.Path();
        struct stat st{};
        ASSERT_EQ(::stat((home / "halvane-system").c_str(), &st), 0);
        // Only the permission bits are compared: the folder must be readable, writable and
        // searchable by its owner alone (0700).
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_FALSE(first.OtherCopyRunning());
        // A second lock made while the first is held reports the other copy. This temporary is
        // destroyed at the end of the statement, leaving the first lock held.
        EXPECT_TRUE(shell::SingleInstanceLock("").OtherCopyRunning());
    }
    // After the first lock goes out of scope, a new lock finds no holder.
    EXPECT_FALSE(shell::SingleInstanceLock("").OtherCopyRunning()) << "the lock outlived its holder";
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(home.string()));
    // Once XDG_RUNTIME_DIR is set, the lock file sits directly in that folder, with no
    // halvane-system subfolder.
    EXPECT_EQ(std::filesystem::path(shell::SingleInstanceLock("").Path()).parent_path(), home);
    // qgetenv gives a null array for an unset variable, so isNull tells unset from set-but-empty
    // when the environment is restored.
    if (runtime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", runtime);
    if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", config);
    std::filesystem::remove_all(home);
}

TEST(SystemServices, TheComputerCodeIsTheProgramsOwnIdentity) {
    const std::string code = TMachineGUID().Get();
    // An empty code means the machine offers no id, so the format cannot be checked and the test
    // is skipped.
    if (code.empty()) GTEST_SKIP() << "this machine has no machine id";
    EXPECT_EQ(code.size(), 32u);
    EXPECT_EQ(code.find('-'), std::string::npos);
}

TEST(SystemServices, PicturesTakeTheirBottomLeftColourAsTransparentAndMissingOnesAreEmpty) {
    // A 3x2 magenta picture with one dark pixel at (1,0). The bottom-left pixel (0,1) is magenta,
    // so every magenta pixel, including the top-left one, becomes fully transparent, while the
    // dark pixel stays opaque.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixel(1, 0, qRgb(10, 20, 30));
    const QImage out = WithTransparentBackground(picture);
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(out.pixel(0, 1)), 0);
    EXPECT_EQ(out.pixel(1, 0), qRgba(10, 20, 30, 255));
    // The image starts non-null, so a null result shows that loading an id with no picture clears
    // it rather than leaving it untouched.
    QImage loaded(1, 1, QImage::Format_RGB32);
    TObslugaZasobow().LoadBitmap(4999, loaded);
    EXPECT_TRUE(loaded.isNull());
}

}  // namespace
