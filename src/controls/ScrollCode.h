#pragma once
// The scroll codes that spinners and lists report with every step of a
// gesture, as the Windows scroll messages number them.
namespace Vcl::Ixenctrls {

enum TScrollCode : int {
    scLineUp = 0,
    scLineDown = 1,
    scPageUp = 2,
    scPageDown = 3,
    scPosition = 4,
    scTrack = 5,
    scTop = 6,
    scBottom = 7,
    scEndScroll = 8,
};

}  // namespace Vcl::Ixenctrls
