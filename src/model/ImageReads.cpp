// The images of the controller's page reads that writers write back, and what an answer or a loss does to them.
#include "model/ImageReads.h"

namespace model {

namespace {

// Area 9's pages 0-5 all land in the one work page; its pages 6 and 7 are the refuel register.
constexpr int kCurveArea = 9, kWorkPages = 6;

// The image a read of (area, page) answers into; false for one no writer writes back.
bool PageImage(int area, int page, TImage& image) {
    switch (area) {
    case kCurveArea:
        if (page < 0 || page >= kCurvePages) return false;
        image = CurvePage(page);
        return true;
    case 3:
        if (page > 3) return false;
        image = ObdMap(page);
        return true;
    case 4: image = TImage::CorrectionMap2; return page == 0;
    case 7: image = TImage::VehicleBlock; return page == 0;
    case 10: image = TImage::CorrectionMap1; return page == 0;
    case 11: image = TImage::MultiplierTable; return page == 0;
    case 12: image = TImage::PetrolMap; return page == 0;
    case 13: image = TImage::GasMap; return page == 0;
    default: return false;
    }
}

}  // namespace

std::uint32_t ImageReads::ShownBits() const {
    std::uint32_t bits = 0;
    for (TImage image : {CurvePage(0), CurvePage(1), CurvePage(2), TImage::SwitchPanelBlock, TImage::PidSelection})
        if (Holds(image)) bits |= 1u << int(image);
    return bits;
}

void ImageReads::PageAnswered(int area, int page) {
    if (area == kCurveArea && page >= 0 && page < kWorkPages) {
        // The work page holds the page answered last, and no other.
        for (int p = 0; p < kCurvePages; ++p)
            MarkUnread(CurvePage(p));
        if (page < kCurvePages) MarkRead(CurvePage(page));
        return;
    }
    TImage image;
    if (PageImage(area, page, image)) MarkRead(image);
}

void ImageReads::PageLost(int area, int page) {
    TImage image;
    if (!PageImage(area, page, image)) return;
    MarkUnread(image);
    ReadLost(image);
}

void ImageReads::PageAsked(int area, int page) {
    TImage image;
    if (PageImage(area, page, image)) Asked(image);
}

void ImageReads::PageWritten(int area, int page) {
    TImage image;
    if (PageImage(area, page, image)) Written(image);
}

bool ImageReads::AnswerStale(TImage image, bool repeated) {
    SettingReadOrder& order = orders_[std::size_t(image)];
    if (repeated)
        order.AnsweredAgain();
    else
        order.Answered();
    return order.Keeps(0);
}

bool ImageReads::PageAnswerStale(int area, int page, bool repeated) {
    TImage image;
    return PageImage(area, page, image) && AnswerStale(image, repeated);
}

void ImageReads::ForgetAsked() {
    for (SettingReadOrder& order : orders_)
        order.Forget();
}

}  // namespace model
