#pragma once

#include <QColor>
#include <QLabel>
#include <optional>

// A label that paints its own background wherever what shows through it is one plain colour,
// the same pixels as before. A see-through label makes every widget under it paint that spot
// again each time its text changes (for a label in a group box, the whole box is drawn anew);
// one that paints all its pixels itself repaints alone. Where the background under it is not
// one colour, or cannot be known, it stays see-through. It looks again whenever it is shown,
// moved or resized, or a palette, the style, the window's activation or the enabled state
// changes.
class OpaqueLabel : public QLabel {
    Q_OBJECT
public:
    OpaqueLabel(const QString& text, QWidget* parent);

    // The colour it paints under its text, or nothing while it is see-through.
    std::optional<QColor> background() const { return m_background; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void lookUnder();
    std::optional<QColor> colourUnder();

    std::optional<QColor> m_background;
    // Rendering the widgets under it sends it its pending move and resize events, which must
    // not start another look.
    bool m_looking = false;
};
