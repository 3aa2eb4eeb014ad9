#pragma once

#include "error_sink.h"

#include <QObject>
#include <QSet>
#include <QString>

class Prompts;

// Shows the messages of failed handlers, one box at a time per message. The box is shown
// from the event loop after the failing handler has returned: a box waited for inside a
// tick handler would hold that timer still. While a box with a message is waiting or open,
// repeats of the same message are dropped, so a failure that recurs on every tick never
// piles boxes up or nests modal loops.
class ErrorBox : public QObject, public ErrorSink {
    Q_OBJECT
public:
    ErrorBox(Prompts& prompts, QString caption);

    void report(const QString& message) override;

    // The text of the box: the message with a full stop appended when its last character
    // sorts after ".".
    static QString boxText(const QString& message);

    // The caption: the program file's name without folder and extension, every letter
    // after the first in lower case.
    static QString applicationTitle(const QString& programPath);

private:
    void show(const QString& message);

    Prompts& m_prompts;
    QString m_caption;
    QSet<QString> m_open;
};
