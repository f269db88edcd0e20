#pragma once
// The views the program-cost benchmark (bench/livecost/bench-program-cost)
// measures besides the start view, chosen by `--bench-view NAME`: the vehicle
// page with the readings beside it ("readings"), the same with three gauge
// windows open ("gauges"), and the oscilloscope tab ("scope"). Nothing an
// installer uses: the benchmark cannot click in an offscreen program.
#include <optional>
#include <string_view>

class TFrmGui;

enum class TBenchView { Readings, Gauges, Scope };

// The view a name stands for; nothing for an unknown name.
constexpr std::optional<TBenchView> BenchViewNamed(std::string_view name) {
    if (name == "readings") return TBenchView::Readings;
    if (name == "gauges") return TBenchView::Gauges;
    if (name == "scope") return TBenchView::Scope;
    return std::nullopt;
}

// What the program writes on its standard error once the view is shown (the benchmark waits for it).
inline constexpr const char* kBenchViewShown = "bench view shown";

// Shows the view once the link is live (the gauges menu filled and enabled), as an installer would
// with the tab strip, the page's tab and the gauges menu; until then the window keeps its start view.
void ShowBenchViewWhenLive(TFrmGui& window, TBenchView view);
