/*
 * Reads the broker password from the first line of a file, and writes such a file. Reading opens
 * the path once and makes its checks on that descriptor before any content is taken, then cuts out
 * the first line and checks its length. Writing rejects text that reading could not return
 * unchanged, narrows the file's rights and only then puts the password in. Nothing is kept between
 * calls, and failures come back as translated text rather than as exceptions.
 */
#include "password_file.h"

#include "settings_store.h"
#include "unique_fd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A password is one line; a longer first line is no password file.
constexpr qsizetype longestLine = 4096;
constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Keeps what stands before the first line feed, or the whole text without one, and drops one
// trailing carriage return so that files with Windows line ends work. "abc\r\nxyz" is cut to
// "abc\r" and then to "abc". Spaces stay, as they may belong to the password.
QByteArray firstLine(QByteArray text)
{
    const qsizetype end = text.indexOf('\n');
    if (end >= 0)
        text.truncate(end);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

// Leaves the password empty, so a result with an error never carries part of one.
PasswordFile::Contents failed(const QString& error)
{
    return {{}, error};
}

} // namespace

PasswordFile::Contents PasswordFile::read(const QString& path)
{
    if (path.isEmpty())
        return failed(
            QCoreApplication::translate("PasswordFile", "Es ist keine Passwortdatei angegeben."));
    // Non-blocking, so that a named pipe in its place cannot hold the program up; it is
    // refused below as no regular file.
    const UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid())
        return failed(QCoreApplication::translate(
                          "PasswordFile", "Die Passwortdatei »%1« lässt sich nicht lesen: %2")
                          .arg(path, errnoText()));
    struct stat status {};
    // Asks the open descriptor, not the path: the type and rights checked belong to the very file
    // read below, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &status) != 0)
        return failed(QCoreApplication::translate(
                          "PasswordFile", "Die Passwortdatei »%1« lässt sich nicht lesen: %2")
                          .arg(path, errnoText()));
    if (!S_ISREG(status.st_mode))
        return failed(
            QCoreApplication::translate("PasswordFile", "»%1« ist keine gewöhnliche Datei.")
                .arg(path));
    // One read bit for group or others is enough to refuse: 0640 leaves 0040 here and fails, 0600
    // leaves 0 and passes. The message shows the rights in octal, as chmod takes them.
    if (status.st_mode & (S_IRGRP | S_IROTH))
        return failed(QCoreApplication::translate(
                          "PasswordFile", "Die Passwortdatei »%1« ist für andere lesbar (Rechte "
                                          "%2) und wird deshalb nicht verwendet. Abhilfe: "
                                          "chmod 600 %1")
                          .arg(path, QString::number(status.st_mode & 0777, 8)));
    // One byte more than allowed, so that an overlong line shows: 4097 bytes without a line feed
    // exceed the limit below, while 4096 followed by one still pass.
    QByteArray text(longestLine + 1, Qt::Uninitialized);
    const ssize_t length = ::read(fd.get(), text.data(), text.size());
    if (length < 0)
        return failed(QCoreApplication::translate(
                          "PasswordFile", "Die Passwortdatei »%1« lässt sich nicht lesen: %2")
                          .arg(path, errnoText()));
    // Drops the uninitialized rest of the buffer; an empty file leaves nothing and is reported as
    // empty.
    text.truncate(length);
    const QByteArray password = firstLine(text);
    if (password.isEmpty())
        return failed(
            QCoreApplication::translate("PasswordFile", "Die Passwortdatei »%1« ist leer.")
                .arg(path));
    if (password.size() > longestLine)
        return failed(QCoreApplication::translate(
                          "PasswordFile", "Die erste Zeile der Passwortdatei »%1« ist zu lang.")
                          .arg(path));
    return {password, {}};
}

QString PasswordFile::proposedName()
{
    return QFileInfo(SettingsStore::defaultFileName())
        .dir()
        .filePath(QStringLiteral("mqtt-passwort"));
}

QString PasswordFile::create(const QString& path, const QString& password)
{
    if (password.isEmpty())
        return QCoreApplication::translate("PasswordFile", "Das Passwort ist leer.");
    // read() stops at a line feed and strips a final carriage return, so such a password would
    // come back changed.
    if (password.contains(u'\n') || password.contains(u'\r'))
        return QCoreApplication::translate("PasswordFile",
                                           "Das Passwort darf keinen Zeilenumbruch enthalten.");
    // The mode given here counts only when the file is created; an existing one keeps its rights
    // until fchmod.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, ownerOnly));
    if (!fd.valid())
        return QCoreApplication::translate("PasswordFile",
                                           "Die Passwortdatei »%1« lässt sich nicht anlegen: %2")
            .arg(path, errnoText());
    // The file may have been there with wider rights; it is empty now, so nothing was
    // readable with them.
    if (::fchmod(fd.get(), ownerOnly) != 0)
        return QCoreApplication::translate(
                   "PasswordFile", "Die Rechte der Passwortdatei »%1« lassen sich nicht auf 600 "
                                   "setzen: %2")
            .arg(path, errnoText());
    const QByteArray text = password.toUtf8() + '\n';
    qsizetype written = 0;
    // A write may take only part of the text: if 6 of 10 bytes go out, the next round starts at
    // offset 6 with 4 left. An interrupted call is repeated from the same offset.
    while (written < text.size()) {
        const ssize_t n = ::write(fd.get(), text.constData() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QCoreApplication::translate(
                       "PasswordFile", "Die Passwortdatei »%1« lässt sich nicht schreiben: %2")
                .arg(path, errnoText());
        written += n;
    }
    return {};
}
