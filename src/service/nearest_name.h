#pragma once

#include <QString>
#include <QStringList>

// The name of candidates that a misspelt name most likely meant: the one fewest letters away
// (inserted, left out, changed or swapped, case not counting), if it is near enough to be a
// slip of the fingers rather than another word; empty when none is.
QString nearestName(const QString& name, const QStringList& candidates);
