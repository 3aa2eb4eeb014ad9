#include "journal.h"

#include <QtGlobal>
#include <cstdio>

namespace {

void writeQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    Journal::Priority priority = Journal::Priority::Warning;
    switch (type) {
    case QtDebugMsg:
        priority = Journal::Priority::Debug;
        break;
    case QtInfoMsg:
        priority = Journal::Priority::Info;
        break;
    case QtWarningMsg:
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        priority = Journal::Priority::Error;
        break;
    }
    std::fputs(qPrintable(Journal::lineFor(priority, QStringLiteral("Qt: ") + message)), stderr);
    std::fflush(stderr);
}

} // namespace

Journal::Journal(std::function<void(const QString& line)> write)
    : m_write(std::move(write))
{
    if (!m_write)
        m_write = [](const QString& line) {
            std::fputs(qPrintable(line), stderr);
            std::fflush(stderr);
        };
}

QString Journal::lineFor(Priority priority, const QString& text)
{
    // One line each, whatever the text holds: journald would cut at a line end and take the
    // rest without a priority.
    QString oneLine = text;
    // The parts the service shares with the window program name that program in their lines.
    const QString programPrefix = QStringLiteral("velumat: ");
    if (oneLine.startsWith(programPrefix))
        oneLine.remove(0, programPrefix.size());
    oneLine.replace(u'\n', u' ');
    oneLine.replace(u'\r', u' ');
    return QStringLiteral("<%1>velumatd: %2\n").arg(int(priority)).arg(oneLine);
}

void Journal::takeQtMessages()
{
    qInstallMessageHandler(&writeQtMessage);
}

void Journal::line(Priority priority, const QString& text)
{
    m_write(lineFor(priority, text));
}

void Journal::report(const QString& message)
{
    if (m_told.contains(message))
        return;
    m_told.insert(message);
    error(message);
}

void Journal::recovered(const QString& text)
{
    if (m_told.isEmpty())
        return;
    m_told.clear();
    info(text);
}
