// Firmware uploads end to end: the real model, transport and COM port against
// the simulated devices' loaders behind a pseudo-terminal, for the controller,
// the OBD module and the switch panel, each whole and under the faults of a
// real line: a dropped block reply, a reply later than its time-out, the link
// closing in the middle, a block
// the loader refuses (also one of another make that answers it by naming the
// block before it, again and again), and the last block refused or its reply
// lost for good.
// The line is unpaced, so a whole image takes seconds.
#include <algorithm>
#include <cctype>
#include <tuple>
#include <functional>

#include "common/FirmwareImages.h"
#include "link/SerialPort.h"
#include "session/PtySessionFixture.h"

namespace {

using sim::Bytes;

enum class Device { Controller, ObdModule, SwitchPanel };
enum class Fault { None, DropReply, LateReply, HangUp, Refuse, NamePrevious, RefuseLast, LoseLast };

const char* Name(Device d) {
    return d == Device::Controller ? "controller" : d == Device::ObdModule ? "OBD module" : "switch panel";
}
const char* Name(Fault f) {
    switch (f) {
    case Fault::None: return "whole";
    case Fault::DropReply: return "dropped reply";
    case Fault::LateReply: return "late reply";
    case Fault::HangUp: return "hang-up";
    case Fault::Refuse: return "refused block";
    case Fault::NamePrevious: return "refused by naming the previous block";
    case Fault::RefuseLast: return "refused last block";
    case Fault::LoseLast: return "last block's reply lost";
    }
    return "";
}

// The block at which a fault strikes.
constexpr unsigned kFaultBlock = 5;
// The retries of a block request.
constexpr unsigned kBlockRetries = 11;
// Later than any block's reply time-out (the line time and 250 ms).
constexpr sim::Micros kLateAnswer = 900'000;

struct PtyFirmwareUpload : session_test::PtySessionFixture<TSerialPort> {
    PtyFirmwareUpload() {
        bytePeriod = 0;
        platform::ComPortTable().SetAlias(7, line.string());
        port.SetSerPortName("COM7");
        conn.SetPortName("COM7");
    }

    Device device = Device::Controller;
    Bytes image;
    Bytes payload;  // what the loader must end up holding

    std::int32_t DoneEvent() const {
        return device == Device::Controller ? ceFirmwareDone
               : device == Device::ObdModule ? ceObdFirmwareDone
                                             : ceSwitchFirmwareProgress;
    }
    std::int32_t ProgressEvent() const {
        return device == Device::Controller ? ceFirmwareProgress
               : device == Device::ObdModule ? ceObdFirmwareProgress
                                             : ceSwitchFirmwareProgress;
    }
    static sim::LoaderState& Loader(sim::Bus& b, Device d) {
        return d == Device::Controller ? b.master().loader()
               : d == Device::ObdModule ? b.obdModule()->loader
                                        : b.panel()->loader;
    }
    // A block request of the device's loader, and its index in the image.
    static bool IsBlock(const sim::Request& r, Device d) {
        switch (d) {
        case Device::Controller: return r.format == 1 && r.context() == 2 && r.message == 255;
        case Device::ObdModule: return r.format == 1 && r.context() == 6 && r.message == 242;
        case Device::SwitchPanel: return r.format == 2 && r.message == 2 && !r.data.empty();
        }
        return false;
    }
    std::vector<Bytes> BlocksReceived() {
        return Sim([&](sim::Bus& b) {
            std::vector<Bytes> blocks;
            for (const sim::LoggedRequest& l : b.log())
                if (IsBlock(l.request, device)) blocks.push_back(l.request.data);
            return blocks;
        });
    }

    void Prepare(Device d) {
        device = d;
        switch (d) {
        case Device::Controller: {
            image = test_images::ControllerImage();
            payload.assign(image.begin() + 32, image.begin() + 32 + test_images::CodeSize(65536));
            break;
        }
        case Device::ObdModule:
            image = test_images::ObdModuleImage();
            payload.assign(image.begin() + 32, image.begin() + 32 + 8 * 256);
            break;
        case Device::SwitchPanel:
            // The panel's own target word is the one a valid image carries.
            image = test_images::SwitchPanelImage();
            payload.assign(image.begin() + 59, image.end() - 16);
            break;
        }
    }

    bool Start() {
        switch (device) {
        case Device::Controller:
            return model.PrepareControllerImageTransfer(image) && model.ResetController();
        case Device::ObdModule:
            return model.PrepareObdModuleImageTransfer(image) && model.ObdModuleBootOn();
        case Device::SwitchPanel:
            // The panel's information gives its loader's block size and count.
            events.clear();
            model.ReadSwitchPanelInfo();
            if (!PumpUntil([&] { return Count(ceSwitchInfo) > 0; })) return false;
            return model.StartImageTransfer(image, 4);
        }
        return false;
    }

    void Arm(Fault fault) {
        const Device d = device;
        Sim([&](sim::Bus& b) {
            switch (fault) {
            case Fault::None: break;
            case Fault::Refuse: Loader(b, d).refuseBlock = kFaultBlock; break;
            case Fault::NamePrevious:
                Loader(b, d).refuseBlock = kFaultBlock;
                Loader(b, d).namePrevious = true;
                break;
            case Fault::LateReply: {
                // One block's answer comes after its time-out (a busy line or machine): the block is
                // sent again, and both answers arrive, the second while the next block is in flight.
                auto seen = std::make_shared<unsigned>(0);
                b.setObserver([&b, d, seen](const sim::LoggedRequest& l) {
                    if (!IsBlock(l.request, d)) return;
                    ++*seen;
                    b.faults().delay = *seen == kFaultBlock - 1 ? kLateAnswer : 0;
                });
                break;
            }
            case Fault::DropReply:
            case Fault::HangUp: {
                // Counted by the blocks as they arrive: strikes at the answer of block kFaultBlock.
                auto seen = std::make_shared<unsigned>(0);
                b.setObserver([&b, d, fault, seen](const sim::LoggedRequest& l) {
                    if (!IsBlock(l.request, d) || ++*seen != kFaultBlock - 1) return;
                    if (fault == Fault::DropReply) b.faults().dropAnswers = 1;
                    else b.faults().hangUpAfter = 1;
                });
                break;
            }
            case Fault::RefuseLast:
            case Fault::LoseLast: {
                // Decided by what the loader holds after each block: the last
                // block is next when the rest fits into one block.
                const std::size_t whole = payload.size();
                b.setObserver([&b, d, fault, whole](const sim::LoggedRequest& l) {
                    if (!IsBlock(l.request, d)) return;
                    const std::size_t held = Loader(b, d).image.size();
                    const std::size_t indexBytes = d == Device::Controller ? l.request.data.size() - 256
                                                   : d == Device::ObdModule ? 1
                                                                            : 0;
                    const bool lastNext = held < whole && whole - held <= l.request.data.size() - indexBytes;
                    if (fault == Fault::RefuseLast && lastNext) Loader(b, d).refuseBlock = 1;
                    // The last block's reply and those of its retries.
                    if (fault == Fault::LoseLast && (lastNext || held >= whole)) b.faults().dropAnswers = 1;
                });
                break;
            }
            }
        });
    }

    std::int32_t LastOutcome(std::int32_t code) const {
        for (auto it = data4.rbegin(); it != data4.rend(); ++it)
            if (it->first == code) return it->second;
        return -1;
    }
    bool Done() const { return LastOutcome(DoneEvent()) >= 0; }
    int Outcomes(std::int32_t code) const {
        return int(std::count_if(data4.begin(), data4.end(), [&](const auto& e) { return e.first == code; }));
    }
    void UploadUnder(Device d, Fault f);
};

void PtyFirmwareUpload::UploadUnder(Device d, Fault f) {
    {
        {
            SCOPED_TRACE(std::string(Name(d)) + ", " + Name(f));
            ASSERT_TRUE(PlugIn());
            ASSERT_TRUE(ConnectToLive());
            // The simulator answered the first reads and the model took the answers in (on a busy
            // machine the model may still be on the line that was unplugged when the simulator is done).
            ASSERT_TRUE(PumpUntil([&] {
                return FirstReadsDone() && Live() && model.IsLive() && model.Transport && model.Transport->IsValid() &&
                       !model.GetControllerInfo().bootloader;
            }, 60000));
            Prepare(d);
            Arm(f);
            events.clear();
            data4.clear();
            ASSERT_TRUE(Start());
            ASSERT_TRUE(PumpUntil([&] { return Done(); }, 60000));

            // Blocks go out in order, each once, except the one whose reply was lost.
            const std::vector<Bytes> blocks = BlocksReceived();
            const bool controllerOrModule = d != Device::SwitchPanel;
            const bool retried = f == Fault::DropReply && controllerOrModule;
            const bool late = f == Fault::LateReply;
            const bool complete = f == Fault::None || retried || late;
            EXPECT_EQ(LastOutcome(DoneEvent()), complete ? itoComplete : itoCutShort);
            EXPECT_EQ(Outcomes(DoneEvent()), 1) << "one done event, with its outcome";
            const Bytes held = Sim([&](sim::Bus& b) { return Loader(b, d).image; });
            if (late) {
                EXPECT_EQ(held, payload) << "the late answer's block sent again, the second answer of it let pass";
            } else if (complete) {
                EXPECT_EQ(held, payload);
                const std::size_t blockCount = blocks.size() - (retried ? 1 : 0);
                // Progress per acknowledged block that sent the next one (the panel: per block sent).
                EXPECT_EQ(Count(ProgressEvent()) - (d == Device::SwitchPanel ? 1 : 0),
                          int(blockCount) - (controllerOrModule ? 1 : 0));
                if (retried) {
                    ASSERT_GT(blocks.size(), kFaultBlock);
                    EXPECT_EQ(blocks[kFaultBlock - 1], blocks[kFaultBlock]) << "the lost block is sent again";
                }
            } else if (f == Fault::LoseLast) {
                EXPECT_EQ(held, payload) << "the loader took it all, but the program cannot know";
            } else {
                EXPECT_LT(held.size(), payload.size()) << "a transfer cut short leaves the image incomplete";
                // A refused block goes again within a block's retries (11), and no more.
                if (f == Fault::Refuse || f == Fault::NamePrevious) {
                    EXPECT_LE(blocks.size(), std::size_t(kFaultBlock + 2 * kBlockRetries)) << "blocks sent";
                }
                EXPECT_TRUE(std::equal(held.begin(), held.begin() + std::ptrdiff_t(std::min(held.size(), std::size_t(256))),
                                       payload.begin()));
            }
            EXPECT_FALSE(model.GetImageTransfer().Running());
            EXPECT_EQ(model.GetImageTransfer().key, -1);

            if (f == Fault::HangUp) {
                // The next connect finds the device still in its loader.
                events.clear();
                ASSERT_TRUE(PlugIn(true));
                ASSERT_TRUE(PumpUntil([&] { return Count(ceIdentified) > 0 && Live(); }, 30000));
                if (d == Device::Controller) {
                    EXPECT_TRUE(model.GetControllerInfo().bootloader);
                } else if (d == Device::ObdModule) {
                    ASSERT_TRUE(PumpUntil([&] { return model.images().obdModuleInfo[0] == 1; }));
                } else {
                    ASSERT_TRUE(PumpUntil([&] { return Count(ceLiveFrame) > 0; }));
                    PumpFor(3000);  // the first reads after connecting
                    events.clear();
                    model.ReadSwitchPanelInfo();
                    ASSERT_TRUE(PumpUntil([&] { return Count(ceSwitchInfo) > 0; }));
                    EXPECT_EQ(model.GetSwitchPanelInfo()[53], 0) << "the panel's loader still runs";
                }
            } else if (d == Device::Controller) {
                // Restarted: a whole image runs the application, a broken one stays in the loader.
                ASSERT_TRUE(PumpUntil([&] { return Live() && model.GetTransmission().liveData; }, 30000));
                ASSERT_TRUE(PumpUntil([&] { return model.GetControllerInfo().bootloader == !complete; }, 30000));
            } else if (d == Device::ObdModule) {
                // The loader is left (or stays, broken) and the module tells so again.
                ASSERT_TRUE(PumpUntil([&] { return model.images().obdModuleInfo[0] == (complete ? 0 : 1); }));
            }
            Sim([](sim::Bus& b) { b.setObserver({}); });
        }
    }
}

// One test per device and fault, so that each upload has the whole of a test's time on a busy machine.
struct PtyFirmwareUploadCase : PtyFirmwareUpload, ::testing::WithParamInterface<std::tuple<Device, Fault>> {};

TEST_P(PtyFirmwareUploadCase, WholeOrUnderAFault) { UploadUnder(std::get<0>(GetParam()), std::get<1>(GetParam())); }

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Device, Fault>>& info) {
    std::string name = std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

constexpr Fault kEveryFault[] = {Fault::None,       Fault::DropReply, Fault::LateReply, Fault::HangUp, Fault::Refuse,
                                 Fault::NamePrevious, Fault::RefuseLast, Fault::LoseLast};
INSTANTIATE_TEST_SUITE_P(Loaders, PtyFirmwareUploadCase,
                         ::testing::Combine(::testing::Values(Device::Controller, Device::ObdModule),
                                            ::testing::ValuesIn(kEveryFault)),
                         CaseName);
// The panel's loader answers each block with the request for the next: no time-out to miss.
INSTANTIATE_TEST_SUITE_P(Panel, PtyFirmwareUploadCase,
                         ::testing::Combine(::testing::Values(Device::SwitchPanel),
                                            ::testing::Values(Fault::None, Fault::DropReply, Fault::HangUp, Fault::Refuse,
                                                              Fault::RefuseLast, Fault::LoseLast)),
                         CaseName);

}  // namespace
