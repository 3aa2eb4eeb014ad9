#pragma once

#include <QWidget>

// A horizontal bar between 0 and 100 without text; the progress is clamped into that range.
class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    int Progress() const { return m_progress; }
    void setProgress(int progress);

    static constexpr int MinValue = 0;
    static constexpr int MaxValue = 100;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_progress = 0;
};
