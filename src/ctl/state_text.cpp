/*
 * Puts a ServiceState into translated words, in three shapes: a table, a single line and a list of
 * differences. The helpers for outputs, on/off and next moments are shared, so the same thing
 * reads alike in each of them. Names, addresses and status lines that come from the service pass
 * through shownText before they are shown. Nothing is stored between calls; changes() gets both
 * states from its caller.
 */
#include "state_text.h"

#include "output_count.h"
#include "service_state.h"
#include "shown_text.h"

#include <QDateTime>
#include <QList>
#include <utility>

namespace {

// A moment as the service sent it (ISO 8601 with its offset), shown as its local date and time
// there, without the offset.
QString momentText(const QString& iso)
{
    // The offset is parsed but left out of the output, and the time is not converted to this
    // machine's zone: 06:30:00+02:00 shows as 06:30:00. Text that does not parse is shown as it
    // came.
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                            : shownText(iso);
}

} // namespace

QString StateText::onOff(bool on)
{
    return on ? tr("an") : tr("aus");
}

QString StateText::output(const ServiceState& state, int output)
{
    // output counts from 1, so 0 would index before the list's start.
    const QString& name = state.outputNames.at(output - 1);
    const QString label = tr("Anschluss %1").arg(output);
    //: An output and its name: "Anschluss 3 (Pumpe)".
    return name.isEmpty() ? label : tr("%1 (%2)").arg(label, shownText(name));
}

QString StateText::nextMoments(const ServiceState& state)
{
    QStringList moments;
    // An entry with neither start nor end adds nothing, so a list made up only of such entries
    // reads the same as an empty one.
    for (const BusNextMoment& next : state.nextMoments) {
        QStringList when;
        if (!next.start.isEmpty())
            //: When an output is next switched on.
            when << tr("an %1").arg(momentText(next.start));
        if (!next.end.isEmpty())
            //: When an output is next switched off.
            when << tr("aus %1").arg(momentText(next.end));
        if (!when.isEmpty())
            moments << tr("Anschluss %1: %2").arg(next.output).arg(when.join(QStringLiteral(", ")));
    }
    //: No output of the time switch is due.
    return moments.isEmpty() ? tr("keine") : moments.join(QStringLiteral("; "));
}

QString StateText::status(const ServiceState& state)
{
    // Rows are collected first because the column width depends on the longest label, and output
    // names make that length vary.
    QList<std::pair<QString, QString>> rows;
    rows.push_back({tr("Adresse"), shownText(state.address)});
    for (int n = 1; n <= outputCount; ++n)
        rows.push_back({output(state, n), onOff(state.outputs.at(std::size_t(n - 1)))});
    rows.push_back({tr("Zeitsteuerung"), onOff(state.timeControl)});
    rows.push_back({tr("Automatischesteuerung"), onOff(state.automaticControl)});
    rows.push_back({tr("MQTT"), shownText(state.mqttStatus, 200)});
    rows.push_back({tr("Nächste Schaltzeiten"), nextMoments(state)});
    // Two spaces follow the longest label: if it has 21 characters, each label is padded to 23 and
    // the values line up after that.
    qsizetype width = 0;
    for (const auto& row : rows)
        width = qMax(width, row.first.size());
    QString text;
    for (const auto& [label, value] : rows)
        text += label.leftJustified(width + 2) + value + u'\n';
    return text;
}

QString StateText::summary(const ServiceState& state)
{
    // Gathers the numbers of the outputs that are on; when none is, the line says so in words
    // instead of ending in an empty list.
    QStringList on;
    for (int n = 1; n <= outputCount; ++n)
        if (state.outputs.at(std::size_t(n - 1)))
            on << QString::number(n);
    return QStringList{
        tr("Adresse %1").arg(shownText(state.address)),
        //: %1 lists the numbers of the outputs that are on: "1, 3, 8".
        on.isEmpty() ? tr("alle Anschlüsse aus") : tr("an: %1").arg(on.join(QStringLiteral(", "))),
        tr("Zeitsteuerung %1").arg(onOff(state.timeControl)),
        tr("Automatischesteuerung %1").arg(onOff(state.automaticControl)),
        tr("MQTT: %1").arg(shownText(state.mqttStatus, 200)),
    }
        .join(QStringLiteral("; "));
}

QStringList StateText::changes(const ServiceState& before, const ServiceState& after)
{
    // Stays empty when both states are equal, so the caller prints nothing.
    QStringList lines;
    if (after.address != before.address)
        lines << tr("Adresse %1").arg(shownText(after.address));
    for (int n = 1; n <= outputCount; ++n) {
        // Compared apart from the switching state: an output renamed and switched at once gives
        // two lines, the second already with the new name.
        if (after.outputNames.at(n - 1) != before.outputNames.at(n - 1))
            //: An output got a new name (or none, when %2 is empty).
            lines << tr("Anschluss %1 heißt jetzt »%2«")
                         .arg(n)
                         .arg(shownText(after.outputNames.at(n - 1)));
        const std::size_t i = std::size_t(n - 1);
        // Both texts go into one arg() call because the first may hold a user's name: with chained
        // calls, a "%1" in that name would be replaced by the on/off word.
        if (after.outputs.at(i) != before.outputs.at(i))
            //: An output switched: "Anschluss 3: an".
            lines << tr("%1: %2").arg(output(after, n), onOff(after.outputs.at(i)));
    }
    if (after.timeControl != before.timeControl)
        lines << tr("Zeitsteuerung %1").arg(onOff(after.timeControl));
    if (after.automaticControl != before.automaticControl)
        lines << tr("Automatischesteuerung %1").arg(onOff(after.automaticControl));
    // A new state alone also gives a line, though only the status text is printed, so the same
    // text can appear twice in a row.
    if (after.mqttStatus != before.mqttStatus || after.mqttState != before.mqttState)
        lines << tr("MQTT: %1").arg(shownText(after.mqttStatus, 200));
    // The list is compared as a whole: one moved moment prints the moments of all outputs again.
    if (after.nextMoments != before.nextMoments)
        lines << tr("Nächste Schaltzeiten: %1").arg(nextMoments(after));
    return lines;
}
