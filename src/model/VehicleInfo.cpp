// The vehicle block (area 7): a marked format (0x24 0x01, ten fields) that we
// write, and an older unmarked one that we only read.
#include "model/ImageReads.h"
#include "model/Sterownik.h"
#include "model/Writers.h"

#include <algorithm>
#include <cstring>

#include "util/CodePage1250.h"
#include "util/DelphiParse.h"

namespace {

// The two bytes that open a block in the marked format: ParseVehicleInfo takes the format from
// them and drops them before splitting, and WriteVehicleInfo always writes them.
constexpr std::uint8_t kMark0 = 0x24;
constexpr std::uint8_t kMark1 = 0x01;
// With two mark bytes in a 256-byte block, a text cut at 253 bytes always leaves at least one zero
// byte after it, which ParseVehicleInfo stops at.
constexpr std::size_t kMaxText = 253;
constexpr char kCR = '\r';

// Splits the text at carriage returns, one field per call.
class Fields {
public:
    explicit Fields(std::string text) : text_(std::move(text)) {}
    // The text up to the next carriage return (dropped with it); empty when none is left.
    std::string Next() {
        // With no carriage return left, pos_ stays put, so every later Next also gives an empty
        // field while Rest and NextOrRest still return the tail.
        const std::size_t cr = text_.find(kCR, pos_);
        if (cr == std::string::npos) return {};
        std::string field = util::Cp1250ToUtf8(std::string_view(text_).substr(pos_, cr - pos_));
        pos_ = cr + 1;
        return field;
    }
    // The text up to the next carriage return or the end.
    std::string NextOrRest() {
        // find gives npos when no carriage return is left; the min makes that the end of the text,
        // and pos_ is held at the end so a later substr never starts past it.
        const std::size_t cr = std::min(text_.find(kCR, pos_), text_.size());
        std::string field = util::Cp1250ToUtf8(std::string_view(text_).substr(pos_, cr - pos_));
        pos_ = std::min(cr + 1, text_.size());
        return field;
    }
    std::string Rest() {
        std::string field = util::Cp1250ToUtf8(std::string_view(text_).substr(pos_));
        pos_ = text_.size();
        return field;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace

// block must hold 256 readable bytes; record is reset first, so a field the text lacks stays at
// its default.
void TSterownik::ParseVehicleInfo(TInformacjeSamochod& record, const std::uint8_t* block) {
    record = TInformacjeSamochod{};
    // The format is chosen before the blank check, so a blank marked block still gives format 2
    // with every field empty.
    record.format = block[0] == kMark0 && block[1] == kMark1 ? 2 : 1;
    // A block of only zeros and carriage returns is taken as holding no vehicle data.
    if (std::all_of(block, block + 256, [](std::uint8_t b) { return b == 0 || b == 13; })) return;

    const auto* chars = reinterpret_cast<const char*>(block);
    // The text ends at the first zero byte, or after 256 bytes when there is none.
    std::string text(chars, std::find(chars, chars + 256, '\0'));
    if (record.format == 2) text.erase(0, std::min<std::size_t>(2, text.size()));

    Fields f(std::move(text));
    record.vin = f.Next();
    record.make = f.Next();
    record.model = f.Next();
    record.engineCode = f.Next();
    if (record.format == 2) {
        record.enginePower = util::StrToIntDef(f.Next(), 0);
        record.engineCapacity = util::StrToIntDef(f.Next(), 0);
        record.productionYear = util::StrToIntDef(f.Next(), 0);
        record.mileage = util::StrToIntDef(f.Next(), 0);
        record.reducerMaker = f.Next();
        // The writer puts no carriage return after the reducer model, so the last field is the
        // rest of the text, carriage returns included.
        record.reducerModel = f.Rest();
    } else {
        record.engineCapacity = util::StrToIntDef(f.Next(), 0);
        record.enginePower = util::StrToIntDef(f.Next(), 0);
        record.productionYear = util::StrToIntDef(f.Next(), 0);
        record.reducerModel = f.Next();
        record.mileage = util::StrToIntDef(f.NextOrRest(), 0);
    }
}

bool TSterownik::WriteVehicleInfo(const TInformacjeSamochod& record) {
    // Refused, with nothing changed, unless the controller is reachable and the vehicle block has
    // been read or an upload is queuing.
    if (!CanWrite(model::TWriter::VehicleInfo, model::TImage::VehicleBlock)) return false;
    const TWriting writing = Writing(model::TWriter::VehicleInfo);
    const std::string cr(1, kCR);
    // Ten fields joined by carriage returns, in the order the format-2 parse reads them, then
    // converted to code page 1250.
    const std::string text = util::Utf8ToCp1250(
        record.vin + cr + record.make + cr + record.model + cr + record.engineCode + cr +
        std::to_string(record.enginePower) + cr + std::to_string(record.engineCapacity) + cr +
        std::to_string(record.productionYear) + cr + std::to_string(record.mileage) + cr + record.reducerMaker + cr +
        record.reducerModel);
    std::uint8_t* block = images_->vehicleBlock;
    block[0] = kMark0;
    block[1] = kMark1;
    const std::size_t n = std::min(text.size(), kMaxText);
    std::memcpy(block + 2, text.data(), n);
    // Zeros fill the rest of the block, so no byte of an older, longer text is left behind.
    std::memset(block + 2 + n, 0, 256 - 2 - n);
    return WriteArea(7, block, 0, 256, 256, 256);
}
