#pragma once
// What the devices on the port hold on each of two links: an earlier controller's, then this one's, apart from each
// other and from the model's fills (0, 100, 128), so that a byte of the earlier link or a fill that reaches this
// device shows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace link_contents {

enum class Link { Earlier, This };

// A map's, table's or block's byte.
inline std::uint8_t CellOf(Link link, std::size_t i) {
    return link == Link::Earlier ? std::uint8_t(60 + i % 23) : std::uint8_t(101 + i % 19);
}

// The vehicle block as the model writes it: the mark, the fields and zeros.
inline std::vector<std::uint8_t> VehicleBlock(const std::vector<std::string>& fields) {
    std::string text = "\x24\x01";
    for (std::size_t i = 0; i < fields.size(); ++i)
        text += (i ? "\r" : "") + fields[i];
    std::vector<std::uint8_t> block(text.begin(), text.end());
    block.resize(256, 0);
    return block;
}
inline const std::vector<std::string> kEarlierCar = {"VF1EARLIERCAR0042",
                                                     "Earlier make with a long name",
                                                     "Earlier model with a long name",
                                                     "EARLY1",
                                                     "150",
                                                     "2400",
                                                     "2004",
                                                     "310000",
                                                     "Earlier reducer maker",
                                                     "Earlier reducer model"};
inline const std::vector<std::string> kThisCar = {
    "WVWZZZ1JZ3W386752", "VW", "Golf", "AKL", "74", "1595", "2003", "180000", "RM", "R1"};
inline constexpr int kMileageField = 7;

inline const std::vector<std::string>& CarOf(Link link) { return link == Link::Earlier ? kEarlierCar : kThisCar; }

// The block of this link's car with its mileage one more, as the vehicle page writes it.
inline std::vector<std::uint8_t> MileageRaised(Link link) {
    std::vector<std::string> car = CarOf(link);
    car[kMileageField] = std::to_string(std::stoi(car[kMileageField]) + 1);
    return VehicleBlock(car);
}

}  // namespace link_contents
