#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QMessageBox;
class RunLog;

// Answers the run's message boxes as a user who reads each for a while: it watches for the
// active modal window to be a message box and, once the reading time has passed, answers a box
// whose text was announced with expect() in the planned way. Any other box is a failure; it is
// closed with its escape or OK button so that the run goes on.
class BoxAnswerer : public QObject {
    Q_OBJECT
public:
    BoxAnswerer(RunLog& log, int readingMs);

    // Boxes with this text are answered by answer; afterFirst runs once, right after the first
    // such box was answered (the user's next move).
    void expect(const QString& text, std::function<void(QMessageBox&)> answer,
                std::function<void()> afterFirst = {});

    int answered(const QString& text) const;
    int answeredTotal() const { return m_answeredTotal; }
    int unexpected() const { return m_unexpected; }

private:
    struct Expected {
        QString text;
        std::function<void(QMessageBox&)> answer;
        std::function<void()> afterFirst;
        int answered = 0;
    };

    void poll();
    void answer(QMessageBox& box);

    RunLog& m_log;
    int m_readingMs;
    std::vector<Expected> m_expected;
    QTimer m_poll;
    QPointer<QMessageBox> m_box;
    QElapsedTimer m_shown;
    bool m_boxAnswered = false;
    int m_answeredTotal = 0;
    int m_unexpected = 0;
};
