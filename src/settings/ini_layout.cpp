/*
 * Walks the text once, sorting each line into comment, section or key, while two hashes remember
 * where each name first stood so that repeats are caught. A faulty line is reported through fail()
 * and skipped, and the walk goes on, so the entries after it are still collected.
 */
#include "ini_layout.h"

#include "shown_text.h"

#include <QCoreApplication>
#include <QHash>

IniLayout IniLayout::of(const QByteArray& text)
{
    IniLayout layout;
    const QList<QByteArray> lines = text.split('\n');
    QHash<QString, int> sectionLines;
    QHash<QString, int> keyLines;
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        // Trimming also removes the carriage return that a CRLF file leaves at the end of each
        // line.
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                //: %1: a line number of the settings file.
                layout.fail(QCoreApplication::translate("IniLayout",
                                                        "Zeile %1: »%2« ist keine Abschnittszeile.")
                                .arg(number)
                                .arg(shownText(line)));
                continue;
            }
            section = line.mid(1, line.size() - 2).trimmed();
            if (const auto first = sectionLines.constFind(section);
                first != sectionLines.constEnd()) {
                layout.fail(QCoreApplication::translate(
                                "IniLayout", "Zeile %1: [%2] steht zweimal (zuerst in Zeile %3).")
                                .arg(number)
                                .arg(section)
                                .arg(*first));
                continue;
            }
            sectionLines.insert(section, number);
            layout.m_sections << section;
            continue;
        }
        // The first "=" divides the line: "a=b=c" has the key "a". No "=" gives -1 and a missing
        // key gives 0, and both are refused.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) {
            layout.fail(
                QCoreApplication::translate(
                    "IniLayout", "Zeile %1: »%2« ist weder ein Abschnitt noch SCHLÜSSEL=WERT.")
                    .arg(number)
                    .arg(shownText(line)));
            continue;
        }
        const QString key = line.left(equals).trimmed();
        if (section.isEmpty()) {
            layout.fail(QCoreApplication::translate("IniLayout",
                                                    "Zeile %1: %2 steht vor dem ersten Abschnitt.")
                            .arg(number)
                            .arg(key));
            continue;
        }
        // Joined with its section, the same key may stand in two different sections without
        // counting as a repeat.
        const QString name = section + u'/' + key;
        if (const auto first = keyLines.constFind(name); first != keyLines.constEnd()) {
            layout.fail(QCoreApplication::translate(
                            "IniLayout", "Zeile %1: [%2] %3 steht zweimal (zuerst in Zeile %4).")
                            .arg(number)
                            .arg(section, key)
                            .arg(*first));
            continue;
        }
        keyLines.insert(name, number);
        layout.m_entries.append({section, key, number, sectionLines.value(section)});
    }
    return layout;
}

// Keeps the first problem only; as lines are read from the top, that is the one nearest the start
// of the text.
void IniLayout::fail(const QString& problem)
{
    if (m_problem.isEmpty())
        m_problem = problem;
}
