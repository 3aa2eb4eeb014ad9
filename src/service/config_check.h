#pragma once

#include "ini_layout.h"
#include "settings.h"

#include <QLocale>
#include <QString>

// What the service checks of its configuration before it uses any of it: every section and key is
// one it knows (new or as an earlier version wrote it), and every value reads as what its key
// needs. The first problem is told in one line that names the section and the key, and the
// nearest known name where the name is a near miss ("RunTme" for "RunTime"). A file the service
// did not fully understand is never run.
class ConfigCheck {
public:
    ConfigCheck() = delete;

    // Empty when the file can be used. locale: the one the service's clock shows, in whose
    // formats an earlier version may have written times and dates.
    static QString problem(const IniLayout& layout, const Settings& values, const QLocale& locale);

    // "[Section] Key = »value«: expected" for the value under name ("Section/Key").
    static QString badValue(const QString& name, const QString& value, const QString& expected);
};
