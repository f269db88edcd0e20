// Writes of the maps, the correction maps and the multiplier table from their
// images; like every write to the controller, only while the link carries it,
// and each from an image this controller answered on this link (CanWrite).
#include "model/ImageReads.h"
#include "model/Sterownik.h"
#include "model/Writers.h"

using model::TImage;
using model::TWriter;

namespace {
// A 32 x 32 map image as the writers hand it over: 500 bytes of the
// controller's rows from its first chunk.
constexpr unsigned kMapWindow = 500;
constexpr unsigned kMapImage = 1024;
constexpr unsigned kMapImageRow = 32;
}  // namespace

bool TSterownik::WritePetrolMap() {
    return CanWrite(TWriter::MapCells, TImage::PetrolMap) &&
           WriteMap(12, 0, 0, kMapWindow, images_->petrolMap, kMapImage, kMapImageRow);
}

bool TSterownik::WriteGasMap() {
    return CanWrite(TWriter::MapCells, TImage::GasMap) &&
           WriteMap(13, 0, 0, kMapWindow, images_->gasMap, kMapImage, kMapImageRow);
}

// The OBD maps are the four 500-byte chunks of area 3: petrol and gas of bank 1, then of bank 2.
bool TSterownik::WriteObdPetrolMap1() {
    return CanWrite(TWriter::MapCells, model::ObdMap(0)) &&
           WriteMap(3, 0, 0, kMapWindow, images_->obdMaps[0], kMapImage, kMapImageRow);
}

bool TSterownik::WriteObdGasMap1() {
    return CanWrite(TWriter::MapCells, model::ObdMap(1)) &&
           WriteMap(3, 1, 0, kMapWindow, images_->obdMaps[1], kMapImage, kMapImageRow);
}

bool TSterownik::WriteObdPetrolMap2() {
    return CanWrite(TWriter::MapCells, model::ObdMap(2)) &&
           WriteMap(3, 2, 0, kMapWindow, images_->obdMaps[2], kMapImage, kMapImageRow);
}

bool TSterownik::WriteObdGasMap2() {
    return CanWrite(TWriter::MapCells, model::ObdMap(3)) &&
           WriteMap(3, 3, 0, kMapWindow, images_->obdMaps[3], kMapImage, kMapImageRow);
}

bool TSterownik::WriteCorrectionMap1(unsigned offset, unsigned length) {
    return CanWrite(TWriter::MapCells, TImage::CorrectionMap1) &&
           WriteMap(10, 0, offset, length, images_->correctionMap1, kMapImage, kMapImageRow);
}

bool TSterownik::WriteCorrectionMap2(unsigned offset, unsigned length) {
    return CanWrite(TWriter::MapCells, TImage::CorrectionMap2) &&
           WriteMap(4, 0, offset, length, images_->correctionMap2, kMapImage, kMapImageRow);
}

// The controller takes the first 256 bytes of the table.
bool TSterownik::WriteMultiplierTable() {
    if (!CanWrite(TWriter::MultiplierTable, TImage::MultiplierTable)) return false;
    const TWriting writing = Writing(TWriter::MultiplierTable);
    return WriteArea(11, images_->multiplierTable, 0, 256, 256, 512);
}
