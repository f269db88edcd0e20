#pragma once
// Which images of the devices' memory the model holds as the device's whole answer on this link. A writer writes
// an image back whole, or bytes of it the installer did not choose: from an image never read on this link (another
// device's, from a link before, or the model's fill) or one whose read was lost, it would carry bytes this device
// never gave into it. Such a writer is refused (TSterownik::CanWrite(writer, image)) until the image's read is
// answered; the images the connect procedure reads are read again before the link is live, the others (the curve
// pages, the OBD maps, the switch panel's block, the PID selection) when their page asks for them.
//
// A device answers its requests in the order they were queued, so the answer to a read asked before a write of
// its image was queued left the device before that write reached it: taken, it would put the bytes from before
// the write back into the image (and a later write of the whole image into the device). Such an answer is stale:
// it is not taken, and the image is read again, behind the write, so that it ends as the device holds it.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/SettingReadOrder.h"

namespace model {

enum class TImage : std::uint8_t {
    CurvePage0,  // area 9, pages 0-2: the one of them the work page holds
    CurvePage1,
    CurvePage2,
    ObdMap0,  // area 3, pages 0-3: petrol and gas of bank 1, then of bank 2
    ObdMap1,
    ObdMap2,
    ObdMap3,
    CorrectionMap2,    // area 4
    VehicleBlock,      // area 7
    CorrectionMap1,    // area 10
    MultiplierTable,   // area 11
    PetrolMap,         // area 12
    GasMap,            // area 13
    SwitchPanelBlock,  // the switch panel's settings block, of either kind
    PidSelection,      // the OBD source's PID selection
};
inline constexpr int kImageCount = int(TImage::PidSelection) + 1;
inline constexpr int kCurvePages = 3;

constexpr TImage CurvePage(int page) { return TImage(int(TImage::CurvePage0) + page); }  // page 0-2
constexpr TImage ObdMap(int page) { return TImage(int(TImage::ObdMap0) + page); }        // page 0-3

class ImageReads {
public:
    ImageReads() : orders_(kImageCount, SettingReadOrder(1)) {}

    bool Holds(TImage image) const { return read_.test(std::size_t(image)); }
    // A read of the image, or of the controller's page (area, page), was queued.
    void Asked(TImage image) { orders_[std::size_t(image)].ReadAsked(); }
    void PageAsked(int area, int page);
    // A write of the image was queued, or a command that changes it in the device.
    void Written(TImage image) { orders_[std::size_t(image)].Written(0, 1); }
    void PageWritten(int area, int page);
    // A whole answer to the oldest read of the image (of the page) unanswered came: true when it is stale. A
    // repeated answer (its read answered already, sent twice) answers no newer read.
    bool AnswerStale(TImage image, bool repeated = false);
    bool PageAnswerStale(int area, int page, bool repeated);
    // A whole answer to a read of the controller's page (area, page) was taken into its image.
    void PageAnswered(int area, int page);
    // That read went unanswered past its retries: what its image holds is not this link's.
    void PageLost(int area, int page);
    // A read of the image went unanswered past its retries.
    void ReadLost(TImage image) { orders_[std::size_t(image)].ReadLost(); }
    // The queue was dropped: no read asked so far will be answered.
    void ForgetAsked();
    void MarkRead(TImage image) { read_.set(std::size_t(image)); }
    void MarkUnread(TImage image) { read_.reset(std::size_t(image)); }
    // A new identification: nothing is this link's until it is read.
    void Forget() { read_.reset(); }
    // One bit an image, of those a control greys on while unread on a link that carries writes (a curve page,
    // the switch panel's block, the PID selection), for the news of a change. The connect procedure reads the
    // others before the link carries a write, and no control greys on the OBD maps, which only an upload writes.
    std::uint32_t ShownBits() const;

private:
    std::bitset<kImageCount> read_;
    std::vector<SettingReadOrder> orders_;  // each image's reads and writes, in queue order
};

}  // namespace model
