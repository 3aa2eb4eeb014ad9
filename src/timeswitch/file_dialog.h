#pragma once

#include <QString>

class Prompts;

// A common save or open dialog that remembers its own file name: empty at first, replaced
// only when the user confirms the dialog.
class FileDialog {
public:
    enum class Kind { Save, Open };

    // The filter is used by the save dialog only; the open dialog lists all files.
    FileDialog(Prompts& prompts, Kind kind, QString filter = {});

    // Shows the dialog; returns whether the user confirmed it.
    bool execute();

    const QString& fileName() const { return m_fileName; }
    // Puts a name in place as if the user had confirmed it: one remembered from an earlier
    // run, or a file given on the command line.
    void setFileName(const QString& fileName) { m_fileName = fileName; }

private:
    Prompts& m_prompts;
    Kind m_kind;
    QString m_filter;
    QString m_fileName;
};
