#pragma once

#include <QLabel>

// A one-line label that may be narrower than its text: what does not fit ends in "…", and the
// whole text is its tool tip. Screen readers still get the whole text. Used where a text of
// unknown length must not widen its window, as in a status bar.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    void setText(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
