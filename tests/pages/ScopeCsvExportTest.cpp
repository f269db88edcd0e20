// The oscilloscope's CSV export: a small synthetic recording against the
// golden file, every column against the engine values the recording came
// from (in the view's units), the lines of the edge cases, the locale's
// decimal separator, the default name, and the records in time order after
// the store wrapped.
#include "pages/ScopeCsvExport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SimulatedController.h"
#include "controls/Afr.h"
#include "controls/Scope.h"
#include "model/Sterownik.h"
#include "pages/ScopePage.h"
#include "pages/ScopeTraceSet.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "sim/EngineState.h"
#include "util/FormatSettings.h"
#include "harness/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRecordSize = 128;

// A stored live frame of the simulated controller (packet header included), cut to the record size.
std::vector<std::uint8_t> Record(const sim::EngineState& engine) {
    return pages_test::SimulatedRecord(engine, kRecordSize);
}

// Four records: a running engine on gas; one without a sensor block (skipped); one whose
// injection count byte is 9 (two cylinders); one with its gas temperature word 0.
std::vector<std::uint8_t> Recording() {
    sim::EngineState engine;
    engine.mode = sim::WorkMode::Gas;
    engine.rpm = 2340;
    engine.load = 37;
    engine.map = 0.81;
    engine.gasPressure = 1.23;
    engine.lambda1 = 0.455;
    engine.gasLevel = 2.5;
    engine.reducerTemp = 71;
    engine.gasTemp = 28;
    engine.battery = 13.8;
    std::vector<std::uint8_t> out = Record(engine);
    std::vector<std::uint8_t> empty = Record(engine);
    empty[std::size_t(pages::LocateBlocks(empty).sensorBlock)] = 0;
    out.insert(out.end(), empty.begin(), empty.end());
    engine.mode = sim::WorkMode::Petrol;
    std::vector<std::uint8_t> nine = Record(engine);
    nine[std::size_t(pages::LocateBlocks(nine).injectionBlock)] = 9;
    out.insert(out.end(), nine.begin(), nine.end());
    std::vector<std::uint8_t> cold = Record(engine);
    const int gasTemp = pages::LocateBlocks(cold).sensorBlock + 13;
    cold[std::size_t(gasTemp)] = cold[std::size_t(gasTemp) + 1] = 0;
    out.insert(out.end(), cold.begin(), cold.end());
    return out;
}

// The view's scales of the simulated controller (its identification gives the injection times'
// steps), in the standard or the US unit system.
pages::TCsvScales Scales(int unitSystem = 0) {
    TSterownik model;
    pages_test::IdentifyAsSimulated(model);
    model.SetUnitSystem(unitSystem);
    return pages::CsvScales([&model](int id) {
        const TParametrBiezacy& p = model.GetLiveParameter(id);
        return pages::TCsvScale{p.scale, p.offset, p.unit};
    });
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(';', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

std::string Header() {
    return pages::CsvHeader("Working mode", [](int id) { return "P" + std::to_string(id); });
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CsvExport : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("halvane-csv-" + std::to_string(::getpid()));
    CsvExport() { fs::create_directories(folder); }
    ~CsvExport() override { fs::remove_all(folder); }
};

TEST_F(CsvExport, ASmallRecordingGivesTheGoldenFile) {
    const fs::path out = folder / "drive.csv";
    std::string error;
    ASSERT_TRUE(pages::WriteCsvFile(out.string(), Header(), Recording(), kRecordSize, Scales(), error)) << error;
    const std::string written = Read(out);
    const fs::path golden = fs::path(test_paths::TestDataDir()) / "scope-export.csv";
    // As with the reference pictures: HALVANE_UPDATE_REFERENCES=1 writes it (look at it before committing).
    if (std::getenv("HALVANE_UPDATE_REFERENCES")) {
        fs::create_directories(golden.parent_path());
        fs::copy_file(out, golden, fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(written, Read(golden));
    // Three lines and the header, every one ended by CR LF.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 4);
}

// Each column holds what the view shows of the recording's first record: the simulated engine's values,
// in bar and degrees Celsius or in psi and degrees Fahrenheit, and both injection times in ms.
TEST_F(CsvExport, EveryColumnIsTheRecordedValueInTheViewsUnit) {
    const std::vector<std::uint8_t> records = Recording();
    struct Column {
        const char* name;
        double standard, us, tolerance;
    };
    constexpr double kPsi = 14.50376807894691;
    const Column columns[] = {
        {"work mode (gas)", 3, 3, 0},          {"RPM", 2340, 2340, 0},
        {"load", 37, 37, 0},                   {"manifold pressure", 0.81, 0.81 * kPsi, 1e-9},
        {"gas pressure", 1.23, 1.23 * kPsi, 1e-9}, {"lambda 1", 0.455, 0.455, 1e-9},
        {"lambda 2", 0.45, 0.45, 1e-9},        {"gas level", 2.5, 2.5, 1e-9},
        {"reducer temperature", 71, 159.8, 1e-9}, {"gas temperature", 28, 82.4, 1e-9},
        {"battery", 13.8, 13.8, 1e-9},
        {"petrol time 1", 3.0, 3.0, 0}, {"gas time 1", 3.6, 3.6, 0}, {"petrol time 2", 3.0, 3.0, 0},
        {"gas time 2", 3.6, 3.6, 0},   {"petrol time 3", 3.0, 3.0, 0}, {"gas time 3", 3.6, 3.6, 0},
        {"petrol time 4", 3.0, 3.0, 0}, {"gas time 4", 3.6, 3.6, 0},
    };
    for (const int system : {0, 1}) {
        SCOPED_TRACE(system == 0 ? "standard units" : "US units");
        std::string line;
        ASSERT_TRUE(pages::AppendCsvLine({records.data(), std::size_t(kRecordSize)}, Scales(system), line));
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), std::size(columns)) << line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Column& c = columns[i];
            EXPECT_NEAR(std::stod(fields[i]), system == 0 ? c.standard : c.us, c.tolerance) << c.name << ": " << line;
        }
    }
}

TEST_F(CsvExport, LinesFollowTheRecords) {
    const std::vector<std::uint8_t> records = Recording();
    const auto line = [&](int k) {
        std::string text;
        const bool kept =
            pages::AppendCsvLine({records.data() + k * kRecordSize, std::size_t(kRecordSize)}, Scales(), text);
        return kept ? text : std::string("skipped");
    };
    EXPECT_EQ(line(1), "skipped");
    const std::string nine = line(2);
    EXPECT_EQ(std::count(nine.begin(), nine.end(), ';'), 10 + 4) << nine;  // 11 fields and two cylinders
    EXPECT_NE(line(3).find(";-128;"), std::string::npos) << line(3);
    // The locale's decimal separator.
    util::TFormatSettings& settings = util::FormatSettings();
    const util::TFormatSettings kept = settings;
    settings.DecimalSeparator = U',';
    const std::string comma = line(0);
    settings = kept;
    EXPECT_NE(comma.find(";0,81;1,23;"), std::string::npos) << comma;
    EXPECT_EQ(comma.rfind("3;2340;37;", 0), 0u) << comma;
}

TEST_F(CsvExport, AnUnwritableFileSaysWhy) {
    std::string error;
    EXPECT_FALSE(pages::WriteCsvFile((folder / "gone" / "x.csv").string(), Header(), Recording(), kRecordSize, Scales(), error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(CsvExportName, MakeAndModelTrimmedInUpperCaseOrTheirPlaceholders) {
    std::tm at{};
    at.tm_year = 126;
    at.tm_mon = 11;
    at.tm_mday = 13;
    at.tm_hour = 9;
    at.tm_min = 5;
    at.tm_sec = 7;
    EXPECT_EQ(pages::CsvDefaultName("", "", at), "Mark_Model_20261213_090507");
    EXPECT_EQ(pages::CsvDefaultName("  skoda ", "octavia\t", at), "SKODA_OCTAVIA_20261213_090507");
    EXPECT_EQ(pages::CsvDefaultName("a/b", "..", at), "A_B__._20261213_090507");
}

// A live store that went round: the export's records start with the oldest one.
TEST_F(CsvExport, AWrappedStoreGivesItsRecordsOldestFirst) {
    TSterownik model;
    TModulJezyka language;
    TOpcjeProgramuRejestr options;
    options.SetRootKey(folder.string());
    options.OpenKey(TOpcjeProgramuRejestr::kProgramKey);
    TAfr afr;
    QWidget window, sheet;
    TScopePage page(window, model, language, options, afr);
    page.Build(sheet);
    TScope& scope = page.Scope();
    scope.StartRecording(TSamplePeriodMs{100}, TRecordSize{kRecordSize});
    const int capacity = int(TScope::kStoreSize / kRecordSize);
    std::vector<std::uint8_t> record(kRecordSize);
    for (int n = 1; n <= capacity + 2; ++n) {
        record[0] = std::uint8_t(n);
        record[1] = std::uint8_t(n >> 8);
        record[2] = std::uint8_t(n >> 16);
        scope.AddSample(record.data(), false);
    }
    const std::vector<std::uint8_t> ordered = page.Recording();
    ASSERT_EQ(ordered.size(), std::size_t(capacity) * kRecordSize);
    const auto number = [&](std::size_t k) {
        const std::uint8_t* r = ordered.data() + k * kRecordSize;
        return r[0] | r[1] << 8 | r[2] << 16;
    };
    EXPECT_EQ(number(0), 3);  // records 1 and 2 were overwritten
    EXPECT_EQ(number(std::size_t(capacity) - 1), capacity + 2);
    for (std::size_t k = 1; k < std::size_t(capacity); k += 997) EXPECT_EQ(number(k), number(k - 1) + 1) << k;
    EXPECT_EQ(page.ExportRecordCount(), capacity);
}

}  // namespace
