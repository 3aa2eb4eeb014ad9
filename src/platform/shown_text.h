#pragma once

#include <QByteArray>
#include <QString>

// Text that came from outside (a command line, a settings file, a broker) as it may be echoed
// in one line of a message or a terminal: printable characters as they are, every control or
// format character and the backslash as an escape (\x0A, \u2028), so that no line break or
// terminal escape sequence gets through; cut after `longest` characters with "…", so that a
// text of a megabyte does not become a message of a megabyte.
QString shownText(const QString& text, qsizetype longest = 64);

// Raw bytes likewise: printable ASCII as it is, every other byte as \xNN.
QString shownBytes(const QByteArray& bytes, qsizetype longest = 64);
