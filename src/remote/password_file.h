#pragma once

#include <QByteArray>
#include <QString>

// The file that holds the broker password, as its first line. Like ssh with its keys, a file
// that group or others may read is refused: the password may be known already, and a file
// left open this way would go on giving it away.
class PasswordFile {
public:
    struct Contents {
        QByteArray password;
        // Empty when the password was read.
        QString error;
    };

    static Contents read(const QString& path);

    // Where a new password file goes when the user names none: beside the settings file.
    static QString proposedName();

    // Writes password as the only line of the file at path, readable and writable by its
    // owner only (0600), also when the file was there before with wider rights. Returns why
    // that failed, or nothing.
    static QString create(const QString& path, const QString& password);
};
