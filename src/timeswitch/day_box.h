#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>
#include <array>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The days of the week an every-day row switches on: seven buttons captioned with the locale's
// short day names, the week starting on the locale's first day as the user's calendars show it.
// It shows and takes the days as the settings file writes them ("Mon-Fri", "Sat,Sun"). A text
// that names no days is kept as it is until the user ticks or clears a day: the buttons are all
// clear, and a marker beside them tells the text and why it names none.
class DayBox : public QWidget {
    Q_OBJECT
public:
    DayBox(const QLocale& locale, QWidget* parent);

    // The days as the file writes them: the text last set, or the days ticked since.
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // Captions and the week's order as the locale gives them.
    void setDayLocale(const QLocale& locale);

    // The button of a day, 1 for Monday to 7 for Sunday.
    QToolButton* button(int dayOfWeek) const;
    // Shown while the text names no days.
    QLabel* marker() const { return m_marker; }

signals:
    // The user ticked or cleared a day: text() is now the days ticked.
    void textEdited(const QString& text);

private:
    void dayClicked();

    std::array<QToolButton*, 7> m_buttons{};
    QLabel* m_marker;
    QHBoxLayout* m_layout;
    QString m_text;
};
