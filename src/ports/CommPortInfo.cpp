/*
 * Describes and sorts the entries of a port list and gives them icons. A port's text and icon come
 * from its own fields when it is native and from its bus or parent class when it sits behind a USB
 * or Bluetooth parent; a Bluetooth name beats both. GetPortListImages is the only step that fills
 * ImageIndex, and it needs the list's image source.
 */
#include "ports/CommEnumerator.h"
#include "util/MyString.h"

namespace TCommEnumerator {

std::string TCommPortInfo::GetDeviceDescription() const {
    if (!BluetoothName.empty()) return BluetoothName;
    if (Native) return DeviceDesc.empty() ? BusDescription : DeviceDesc;
    return BusDescription.empty() ? DeviceDesc : BusDescription;
}

TGUID TCommPortInfo::GetDeviceGuid() const { return Native ? ClassGuid : ParentClassGuid; }

bool TCommPortInfo::operator<(const TCommPortInfo& other) const {
    // Only a strict CompareLess counts, so two entries with the same name are neither less than
    // the other and keep their order under the stable list sort.
    return MyString::StringCompare(PortName, other.PortName, MyString::CompareNumbers) == MyString::CompareLess;
}

// Returns false and leaves every ImageIndex untouched when there is no image source or it cannot
// reload. Otherwise each entry gets the index of its device GUID, and -1 when the class has no
// icon.
bool GetPortListImages(TCommPortList_& List) {
    if (!List.Images || !List.Images->Reload()) return false;
    for (TCommPortInfo& info : List.Items) info.ImageIndex = List.Images->IndexOf(info.GetDeviceGuid());
    return true;
}

}  // namespace TCommEnumerator
