#pragma once

#include <QByteArray>
#include <QString>

// The file chores the tests share. Each that can fail says whether it succeeded, so that the
// test itself checks it (QVERIFY inside a helper would end only the helper).

// Writes bytes as the whole file, making missing folders on the way.
bool writeFile(const QString& path, const QByteArray& bytes);

// The file's bytes, or "(missing)" when it cannot be read, which a failed comparison shows.
QByteArray readFile(const QString& path);

// A simulated port as the program's file port sees it: one byte for every port number below
// 0x400, each set to fill.
bool makePortFile(const QString& path, char fill);

// The byte at the offset, as 0 to 255, or -1 when the file cannot be read there.
int byteAt(const QString& path, qint64 offset);

// Overwrites the byte at the offset, as a write behind the program's back.
bool putByte(const QString& path, qint64 offset, quint8 value);
