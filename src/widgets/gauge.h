#pragma once

#include <QProgressBar>

// A horizontal bar between 0 and 100 without text; the progress is clamped into that range.
// It is a progress bar so that screen readers announce it as one, with its value; it keeps
// its own look (black on white, single border) whatever the style.
class Gauge : public QProgressBar {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    int Progress() const { return value(); }
    void setProgress(int progress);

    static constexpr int MinValue = 0;
    static constexpr int MaxValue = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
};
