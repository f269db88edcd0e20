#pragma once
// Small services of the main window: the user's documents folder and the
// program's data folder in it, the PC's identity shown as the computer code,
// pictures carried in the program, and the build date.
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/ModelServices.h"

class TFolderySpecjalne {
public:
    // The user's documents folder (XDG), without a trailing "/"; empty when
    // the system names none (also when, without a home folder, all it has is
    // "Documents" at the root).
    std::string MyDocuments() const;
    // "Halvane System" in the documents folder, else in the home folder; empty
    // when neither is known, so that nothing is ever made at the root.
    std::string DataFolder() const;
    // The same with the given documents folder in place of the user's.
    std::string DataFolder(const std::string& documents) const;
};

class TMachineGUID {
public:
    // The PC's identity as the program derives it from the Linux machine id
    // (never the raw id); empty when the system has none.
    std::string Get() const;
};

class TObslugaZasobow {
public:
    // The picture of a resource id; an empty image when the program carries
    // none. Its bottom-left pixel's colour becomes transparent, as the class
    // library's transparent bitmaps have it.
    void LoadBitmap(long resourceId, QImage& out) const;
};

// The program's logo picture.
constexpr long kLogoResource = 9996;

// The main window's logo as the model reads it for the software-identity byte
// of the change history: the picture drawn into a bitmap, every pixel's
// colour value (red in the low byte, then green and blue).
class TLogoPicture : public model::LogoPicture {
public:
    // The picture of a resource id; empty when the program carries none.
    explicit TLogoPicture(long resourceId);
    bool Empty() const { return image_.isNull(); }
    std::vector<std::uint32_t> PixelColours() const override;

private:
    QImage image_;
};

// The picture with every pixel of its bottom-left pixel's colour transparent.
QImage WithTransparentBackground(const QImage& picture);

// Days since 1899-12-30 of a compiler build date ("Mar 27 2019", the day
// blank-padded when it has one digit); nothing for a text that is no date.
std::optional<double> ParseBuildDate(const std::string& text);
