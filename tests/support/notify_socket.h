#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QSocketNotifier;

// The socket systemd gives a Type=notify service in NOTIFY_SOCKET, bound by the test: every
// message the service sends (READY=1, STATUS=..., ...) is kept, one entry per line of it, in
// the order they came.
class NotifySocket : public QObject {
    Q_OBJECT
public:
    NotifySocket();
    ~NotifySocket() override;

    // Whether the socket could be made; path() is what NOTIFY_SOCKET must name.
    bool isBound() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // Stops reading and fills the socket's queue, as a systemd that does not read yet: the
    // service's next message waits in its send until release().
    bool holdUp();
    // Reads again, the filling as lines "TEST_FILLING=1" and all that waited.
    void release();

    // Every line received so far, reading what waits first.
    const QStringList& lines();
    // The lines from the index on.
    QStringList linesFrom(qsizetype index) { return lines().mid(index); }

private:
    void read();

    QTemporaryDir m_dir;
    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QStringList m_lines;
};
