#pragma once
// The refuelling register window: the chart of the last 512 seconds of the
// gas level sensor (one sample a second, in 0.02 V), over the four level
// thresholds. Embedded in the gas level window. GUI thread only.
#include <QWidget>
#include <array>
#include <cstdint>

class TSterownik;
class TModulJezyka;

class TFrmRejestrTankowania : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRejestrTankowania(QWidget* parent = nullptr);

    // The model (thresholds 16 to 19) and the language module (the "min" text); set before use.
    void SetModel(TSterownik* model) { model_ = model; }
    void SetLanguage(TModulJezyka* language) { language_ = language; }
    // Copies count samples (at most 512; the rest read 0) and repaints.
    void SetSamples(const std::uint32_t* samples, int count);
    const std::array<std::int32_t, 512>& Samples() const { return samples_; }
    QWidget* PaintBox1() const;

private:
    void paintChart(QWidget* box);
    class PaintBox;
    PaintBox* paintBox_;
    TSterownik* model_ = nullptr;
    TModulJezyka* language_ = nullptr;
    std::array<std::int32_t, 512> samples_{};

private:
    // The form's caption: [4]35 "Last fueling chart".
    static constexpr int kCaptionTag = 35;
};
