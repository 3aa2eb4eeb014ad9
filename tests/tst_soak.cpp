#include "auto_window.h"
#include "clock.h"
#include "convert_error.h"
#include "fixture.h"
#include "info_window.h"
#include "led_button.h"
#include "main_window.h"
#include "output_byte.h"
#include "port_dialog.h"
#include "refresh_interval_dialog.h"
#include "sound_window.h"
#include "str_to_int.h"
#include "time_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

// Days of virtual time with the refresh cycle, automatic control (some cycles counted), the
// time switch (one-shot and every-day rows), a wall clock that steps and a seeded random
// stream of user actions, checking the program's invariants after every tick.
// VELUMAT_SOAK_HOURS sets the length (24 unless given; scripts/soak.sh runs a week) and
// VELUMAT_SOAK_SEED the seed: a fixed one unless given, so that a failure in the test suite
// repeats for anyone; scripts/soak.sh gives a fresh one each run. A failure prints the seed.
class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void soak();
};

namespace {

class Soak {
public:
    Soak(quint32 seed, qint64 durationMs)
        : m_random(seed)
        , m_end(durationMs)
        , m_f(true, QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0)))
    {
        m_f.log.enabled = false;
        m_f.port.keepWrites = false;
        m_f.prompts.whileErrorOpen = [this] { dwell(m_random.bounded(3000)); };
        m_f.prompts.whileConfirmOpen = [this] { dwell(m_random.bounded(2000)); };
        m_f.engine.setAfterTick([this](Timer& timer) { afterTick(timer); });
        setUpSchedules();
    }

    // Runs to the end or to the first broken invariant, which it returns.
    QString run()
    {
        while (m_failure.isEmpty() && m_f.engine.now() < m_end) {
            m_f.engine.advanceTo(qMin(m_end, m_f.engine.now() + 1 + m_random.bounded(900'000)));
            if (m_failure.isEmpty())
                act();
            noteOutputs();
            checkState("after an action");
        }
        if (m_failure.isEmpty())
            leave();
        return m_failure;
    }

    int actions() const { return m_actions; }
    int everyDayStarts() const { return m_everyDayStarts; }
    int clockSteps() const { return m_clockSteps; }
    qint64 refreshTicks() const { return m_refreshTicks; }

private:
    TForm1& form1() { return m_f.form1(); }
    TAuto& autoWindow() { return m_f.program->Auto(); }
    TTime1& timeWindow() { return m_f.program->Time1(); }
    Engine& core() { return m_f.core(); }

    void setUpSchedules()
    {
        // Outputs 1 to 3 cycle automatically; the user ticks them in the open window.
        const QList<QLineEdit*> runEdits = {autoWindow().Edit1, autoWindow().Edit6,
                                            autoWindow().Edit9};
        const QList<QLineEdit*> restEdits = {autoWindow().Edit2, autoWindow().Edit4,
                                             autoWindow().Edit7};
        const QStringList runs = {"700", "1500", "60000"};
        const QStringList rests = {"300", "500", "30000"};
        for (int i = 0; i < 3; ++i) {
            runEdits[i]->setText(runs[i]);
            restEdits[i]->setText(rests[i]);
        }
        // Output 2's cycle ends after a few runs.
        autoWindow().Edit5->setText(QStringLiteral("5"));
        m_f.modality.scripts[QStringLiteral("Auto")] = [this](QDialog&) {
            for (QCheckBox* box :
                 {autoWindow().CheckBox1, autoWindow().CheckBox2, autoWindow().CheckBox3})
                box->setChecked(true);
        };
        form1().Automatisierung1->trigger();
        setAutomaticControl(true);

        // Outputs 4 to 6 switch at moments a few hours apart; 7 and 8 every day, 8 overnight.
        // Each start and end toggles, as the window's action "umschalten" sets it: the
        // invariants below follow toggles.
        for (int output = 4; output <= 8; ++output) {
            auto* action =
                timeWindow().findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(output));
            action->setCurrentIndex(action->findData(TimeRow::toggle()));
            emit action->activated(action->currentIndex());
        }
        for (int output = 4; output <= 6; ++output)
            scheduleMoment(output);
        timeWindow().Edit10->setText(everyDayMoments[0].first);
        timeWindow().Edit30->setText(everyDayMoments[0].second);
        timeWindow().Edit12->setText(everyDayMoments[1].first);
        timeWindow().Edit32->setText(everyDayMoments[1].second);
        timeWindow().CheckBox15->setChecked(true);
        timeWindow().CheckBox16->setChecked(true);
        for (QCheckBox* box :
             {timeWindow().CheckBox4, timeWindow().CheckBox5, timeWindow().CheckBox6,
              timeWindow().CheckBox7, timeWindow().CheckBox8})
            box->setChecked(true);
        form1().CheckBox10->setChecked(true);
        noteOutputs();
    }

    void scheduleMoment(int output)
    {
        const QDateTime start = m_f.clock.now().addSecs(3600 + m_random.bounded(4 * 3600));
        const QDateTime end = start.addSecs(60 + m_random.bounded(3600));
        // Start time, start date, end time and end date of outputs 4 to 8.
        static const int names[5][4] = {
            {6, 18, 17, 14}, {7, 19, 26, 20}, {9, 21, 28, 27}, {10, 22, 30, 29}, {12, 24, 32, 31}};
        const auto edit = [this, output](int field) {
            return timeWindow().findChild<QLineEdit*>(
                QStringLiteral("Edit%1").arg(names[output - 4][field]));
        };
        const QLocale locale = m_f.clock.locale();
        edit(0)->setText(longTimeText(locale, start.time()));
        edit(1)->setText(shortDateText(locale, start.date()));
        edit(2)->setText(longTimeText(locale, end.time()));
        edit(3)->setText(shortDateText(locale, end.date()));
    }

    void dwell(qint64 ms) { m_f.engine.advanceTo(qMin(m_end, m_f.engine.now() + ms)); }

    template <class T> const T& pick(const QList<T>& items)
    {
        return items.at(m_random.bounded(int(items.size())));
    }

    void openFromMenu(QAction* item, std::function<void(QDialog&)> script, qint64 openMs)
    {
        QString name;
        for (const auto& [menuItem, window] : m_windows)
            if (menuItem == item)
                name = window;
        m_f.modality.scripts[name] = std::move(script);
        m_f.modality.maxOpenMs = openMs;
        item->trigger();
        m_f.modality.maxOpenMs = 0;
    }

    void act()
    {
        ++m_actions;
        m_windows = {{form1().Aktualisierungsintervall1, QStringLiteral("Aktualisierung")},
                     {form1().PortEinstellungen1, QStringLiteral("Port1")},
                     {form1().Automatisierung1, QStringLiteral("Auto")},
                     {form1().Zeitschalter1, QStringLiteral("Time1")},
                     {form1().Sprachausgabe1, QStringLiteral("Sound")},
                     {form1().Info1, QStringLiteral("Form7")}};
        switch (m_random.bounded(13)) {
        case 0:
        case 1:
            form1().ledButton(1 + m_random.bounded(8))->click();
            break;
        case 2:
            (m_random.bounded(2) ? form1().Button2 : form1().Button1)->click();
            break;
        case 3:
            (m_random.bounded(2) ? form1().Allean1 : form1().Alleaus1)->trigger();
            break;
        case 4: {
            // Open any window and leave it open for a while.
            QAction* item = pick(m_windows).first;
            openFromMenu(item, {}, m_random.bounded(20'000));
            break;
        }
        case 5: {
            const QString text =
                pick<QString>({"10", "10", "20", "$64", "0", "", "50 ", "zehn", "-1"});
            const bool ok = m_random.bounded(3) != 0;
            openFromMenu(
                form1().Aktualisierungsintervall1,
                [=, this](QDialog&) {
                    m_f.program->Aktualisierung().Edit1->setText(text);
                    dwell(m_random.bounded(500));
                    if (ok)
                        m_f.program->Aktualisierung().Button1->click();
                },
                0);
            // The user notices a bad or stopping interval within a minute and sets it right.
            dwell(m_random.bounded(60'000));
            setRefreshInterval(QStringLiteral("10"));
            break;
        }
        case 6: {
            const QString text = pick<QString>({"378", "378", "378", "3BC", "", "$378", "37G"});
            setPortAddress(text);
            dwell(m_random.bounded(60'000));
            if (!validAddress())
                setPortAddress(QStringLiteral("378"));
            break;
        }
        case 7:
            setAutomaticControl(!form1().CheckBox9->isChecked());
            break;
        case 8:
            setTimeControl(!form1().CheckBox10->isChecked());
            // Mostly the user switches it on again soon, so the every-day rows see most days.
            if (!form1().CheckBox10->isChecked() && m_random.bounded(3) != 0) {
                dwell(m_random.bounded(1'200'000));
                noteOutputs();
                setTimeControl(true);
            }
            break;
        case 9: {
            QLineEdit* edit =
                pick<QLineEdit*>({autoWindow().Edit2, autoWindow().Edit4, autoWindow().Edit7,
                                  autoWindow().Edit1, autoWindow().Edit3, autoWindow().Edit5});
            edit->setText(pick<QString>({"200", "500", "1000", "0", "Edit2", "", "3000", "2"}));
            break;
        }
        case 12: {
            // The wall clock steps: time synchronisation, a resume, by seconds or by hours, or
            // by a day, as a clock that ran ahead after a wrong date and was set right.
            ++m_clockSteps;
            m_f.clock.step(
                pick<qint64>({3000, -3000, 1500, -1500, 1'800'000, -1'800'000, 3'600'000,
                              -3'600'000, 7'200'000, -10'800'000, 86'400'000, -86'400'000}));
            break;
        }
        case 10:
            m_f.program->Sound().CheckBox1->setChecked(
                !m_f.program->Sound().CheckBox1->isChecked());
            break;
        case 11:
            // The port refuses for a while, then works again.
            m_f.port.refusing = true;
            dwell(m_random.bounded(5000));
            m_f.port.refusing = false;
            break;
        }
        Fixture::settle();
    }

    void setRefreshInterval(const QString& text)
    {
        openFromMenu(
            form1().Aktualisierungsintervall1,
            [=, this](QDialog&) {
                m_f.program->Aktualisierung().Edit1->setText(text);
                m_f.program->Aktualisierung().Button1->click();
            },
            0);
    }

    void setPortAddress(const QString& text)
    {
        openFromMenu(
            form1().PortEinstellungen1,
            [=, this](QDialog&) {
                m_f.program->Port1().Edit1->setText(text);
                m_f.program->Port1().Button1->click();
            },
            0);
    }

    void leave()
    {
        // Leave clearing the port: no tick may write after it.
        setPortAddress(QStringLiteral("378"));
        m_f.prompts.answers.enqueue(Answer::Yes);
        m_f.prompts.whileConfirmOpen = nullptr;
        form1().Anschlsselschen1->trigger();
        if (!m_f.engine.isShutDown())
            fail("the program did not end through \"Anschlüsse löschen\"");
        else if (m_f.port.byteAt(888) != 0)
            fail("the port was not left cleared");
    }

    quint8 packed()
    {
        std::array<bool, outputCount> on{};
        for (int n = 1; n <= outputCount; ++n)
            on[std::size_t(n - 1)] = form1().indicator(n)->isChecked();
        return outputByte(on);
    }

    void afterTick(Timer& timer)
    {
        if (!m_failure.isEmpty())
            return;
        if (&timer == &core().switchboard.refreshTimer()) {
            ++m_refreshTicks;
            // Whenever the cycle could write, the port holds the packed indicators.
            const bool couldWrite = !m_f.port.refusing && validAddress();
            const auto& last = m_f.port.lastWrite();
            if (couldWrite && (last.time != m_f.engine.now() || last.value != packed()))
                fail("the port does not hold the packed indicators after a refresh tick");
            return;
        }
        // The clock and the Info window switch nothing.
        if (&timer == &core().clockFace.timer() || &timer == &m_f.program->Form7().Timer1)
            return;
        checkState("after a tick", false);
        checkCount(timer);
        checkWatcher(timer);
        noteOutputs();
    }

    void setTimeControl(bool on)
    {
        // An every-day row's start watcher armed now counts from the present reading.
        std::array<bool, 2> armed{};
        if (on) {
            for (int output = 4; output <= 6; ++output)
                scheduleMoment(output);
            // A new schedule: its moments may repeat earlier ones after a step back.
            m_matched.clear();
            for (int n = 7; n <= 8; ++n)
                armed[n - 7] = !startWatchers()[n - 1]->enabled();
        }
        form1().CheckBox10->setChecked(on);
        for (int n = 7; n <= 8; ++n) {
            if (armed[n - 7] && startWatchers()[n - 1]->enabled() && noteReading())
                m_watchedSince[n - 7] = {m_reading, *m_readingSeconds};
        }
    }

    void setAutomaticControl(bool on)
    {
        if (on) {
            // What each selected output's cycle is limited to: the outputs are started in
            // order, and a run time that is no number ends the starting there.
            m_runLimit.fill(0);
            m_runs.fill(0);
            for (int i = 0; i < 3; ++i) {
                if (!autoSelections()[i]->isChecked())
                    continue;
                try {
                    StrToInt(autoRunTimes()[i]->text());
                } catch (const ConvertError&) {
                    break;
                }
                try {
                    m_runLimit[i] = qMax(0, StrToInt(autoRunCounts()[i]->text()));
                } catch (const ConvertError&) {
                }
            }
        }
        form1().CheckBox9->setChecked(on);
    }

    std::array<QCheckBox*, 3> autoSelections()
    {
        return {autoWindow().CheckBox1, autoWindow().CheckBox2, autoWindow().CheckBox3};
    }
    std::array<QLineEdit*, 3> autoRunTimes()
    {
        return {autoWindow().Edit1, autoWindow().Edit6, autoWindow().Edit9};
    }
    std::array<QLineEdit*, 3> autoRunCounts()
    {
        return {autoWindow().Edit3, autoWindow().Edit5, autoWindow().Edit8};
    }

    // A counted cycle runs no more than its count, and rests for good after its last run.
    void checkCount(Timer& timer)
    {
        const std::array<Timer*, 3> runTimers = {
            &core().cycles.runTimer(1), &core().cycles.runTimer(2), &core().cycles.runTimer(3)};
        const std::array<Timer*, 3> restTimers = {
            &core().cycles.restTimer(1), &core().cycles.restTimer(2), &core().cycles.restTimer(3)};
        for (int i = 0; i < 3; ++i) {
            if (&timer != runTimers[i] || m_runLimit[i] == 0)
                continue;
            ++m_runs[i];
            if (m_runs[i] > m_runLimit[i])
                return fail(QStringLiteral("output %1 ran %2 times, its count is %3")
                                .arg(i + 1)
                                .arg(m_runs[i])
                                .arg(m_runLimit[i]));
            if (m_runs[i] == m_runLimit[i] && (runTimers[i]->enabled() || restTimers[i]->enabled()))
                return fail(
                    QStringLiteral("output %1's cycle goes on after its last run").arg(i + 1));
        }
    }

    // Reads the moment the clock and date labels show into m_reading (a sortable text, empty
    // when unreadable) and m_readingSeconds; returns whether it is readable. A reading that
    // shows the clock set back by more than two hours since the latest one starts the
    // watchers afresh: the moments matched before may match once more.
    bool noteReading()
    {
        const QString labels = form1().Label4->text() + u' ' + form1().Label3->text();
        if (labels != m_labels) {
            m_labels = labels;
            const QLocale locale = m_f.clock.locale();
            const QDate date = dateFromShortText(locale, form1().Label4->text());
            const QTime time = timeFromLongText(locale, form1().Label3->text());
            const bool valid = date.isValid() && time.isValid();
            m_reading =
                valid ? date.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODate) : QString();
            m_readingSeconds = valid ? std::optional<qint64>(date.toJulianDay() * 86'400 +
                                                             time.msecsSinceStartOfDay() / 1000)
                                     : std::nullopt;
        }
        if (!m_readingSeconds)
            return false;
        if (m_latestSeconds && steppedFarBack(*m_latestSeconds, *m_readingSeconds))
            m_matched.clear();
        if (!m_latestSeconds || *m_readingSeconds > *m_latestSeconds ||
            steppedFarBack(*m_latestSeconds, *m_readingSeconds))
            m_latestSeconds = m_readingSeconds;
        return true;
    }

    // A watcher's tick that changed its output matched its moment. No moment of a schedule
    // matches twice, and an every-day row switches on every day its start watcher watched
    // through its start time.
    void checkWatcher(Timer& timer)
    {
        for (int n = 4; n <= 8; ++n) {
            Timer& start = *startWatchers()[n - 1];
            Timer& end = *endWatchers()[n - 1];
            if (&timer != &start && &timer != &end)
                continue;
            const bool isStart = &timer == &start;
            const bool readable = noteReading();
            const QString reading = m_reading;
            // An every-day row's start watcher counts from the first tick on which it was seen
            // running, or from the reading after the clock stepped back by more than two
            // hours since its latest one: it has started afresh there.
            if (isStart && n >= 7 && readable) {
                Watched& watched = m_watchedSince[n - 7];
                if (watched.since.isEmpty() || steppedFarBack(watched.latest, *m_readingSeconds)) {
                    watched = {reading, *m_readingSeconds};
                    m_startedOn[n - 7].clear();
                } else {
                    watched.latest = qMax(watched.latest, *m_readingSeconds);
                }
            }
            if (form1().indicator(n)->isChecked() != m_outputs[n - 1]) {
                const QString moment =
                    QStringLiteral("output %1 %2 %3 %4")
                        .arg(n)
                        .arg(isStart ? "start" : "end")
                        .arg(isStart ? timeEdits(n).first->text() : timeEdits(n).second->text())
                        .arg(isStart ? dateEdits(n).first->text() : dateEdits(n).second->text());
                if (m_matched.contains(moment))
                    return fail(QStringLiteral("%1 matched twice").arg(moment));
                m_matched.insert(moment);
                if (isStart && n >= 7) {
                    m_startedOn[n - 7].insert(reading.left(10));
                    ++m_everyDayStarts;
                }
            }
            if (!isStart || n < 7 || !readable)
                return;
            const QString& since = m_watchedSince[n - 7].since;
            const QString due = reading.left(10) + u' ' + everyDayMoments[n - 7].first;
            if (since < due && due <= reading && !m_startedOn[n - 7].contains(reading.left(10)))
                return fail(QStringLiteral("the every-day row of output %1 did not switch on %2")
                                .arg(n)
                                .arg(due));
        }
    }

    void noteOutputs()
    {
        for (int n = 1; n <= 8; ++n)
            m_outputs[n - 1] = form1().indicator(n)->isChecked();
        for (int n = 7; n <= 8; ++n)
            if (!startWatchers()[n - 1]->enabled())
                m_watchedSince[n - 7] = {};
        // A watcher armed by this action counts from the present reading.
        noteReading();
    }

    std::array<Timer*, 8> startWatchers()
    {
        std::array<Timer*, 8> watchers{};
        for (int n = 1; n <= 8; ++n)
            watchers[n - 1] = &core().timeSwitch.startWatcher(n);
        return watchers;
    }
    std::array<Timer*, 8> endWatchers()
    {
        std::array<Timer*, 8> watchers{};
        for (int n = 1; n <= 8; ++n)
            watchers[n - 1] = &core().timeSwitch.endWatcher(n);
        return watchers;
    }
    // Start and end time, start and end date of outputs 4 to 8.
    std::pair<QLineEdit*, QLineEdit*> timeEdits(int n)
    {
        static const int names[5][2] = {{6, 17}, {7, 26}, {9, 28}, {10, 30}, {12, 32}};
        return {edit(names[n - 4][0]), edit(names[n - 4][1])};
    }
    std::pair<QLineEdit*, QLineEdit*> dateEdits(int n)
    {
        static const int names[5][2] = {{18, 14}, {19, 20}, {21, 27}, {22, 29}, {24, 31}};
        return {edit(names[n - 4][0]), edit(names[n - 4][1])};
    }
    QLineEdit* edit(int number)
    {
        return timeWindow().findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
    }

    bool validAddress()
    {
        const QString& address = m_f.program->port().address().storedText();
        if (address != m_lastAddress) {
            m_lastAddress = address;
            try {
                m_f.program->port().address().portNumber();
                m_addressValid = true;
            } catch (const ConvertError&) {
                m_addressValid = false;
            }
        }
        return m_addressValid;
    }

    // Whole checks the engine's schedule of every timer too, which is slower.
    void checkState(const char* where, bool whole = true)
    {
        if (!m_failure.isEmpty())
            return;
        for (int n = 1; n <= 8; ++n) {
            const int image = form1().ledButton(n)->imageIndex();
            if ((image == 8) != form1().indicator(n)->isChecked())
                return fail(QStringLiteral("LED %1 shows %2 against its indicator, %3")
                                .arg(n)
                                .arg(image)
                                .arg(QLatin1String(where)));
        }
        if (m_f.prompts.maxOpenWithSameText > 1)
            return fail("two error boxes with the same message were open at once");

        const bool autoOn = form1().CheckBox9->isChecked();
        const bool timeOn = form1().CheckBox10->isChecked();
        QList<Timer*> autoTimers;
        for (int n = 1; n <= 8; ++n)
            autoTimers << &core().cycles.runTimer(n) << &core().cycles.restTimer(n);
        const auto startArray = this->startWatchers();
        const auto endArray = this->endWatchers();
        const QList<Timer*> startWatchers(startArray.begin(), startArray.end());
        const QList<Timer*> endWatchers(endArray.begin(), endArray.end());
        for (Timer* t : autoTimers) {
            if (!autoOn && t->enabled())
                return fail(QStringLiteral("a cycle timer runs with automatic control off, %1")
                                .arg(QLatin1String(where)));
        }
        for (Timer* t : startWatchers) {
            if (!timeOn && t->enabled())
                return fail(QStringLiteral("a start watcher runs with the time control off, %1")
                                .arg(QLatin1String(where)));
        }
        // The every-day rows of outputs 7 and 8 stay selected: they watch while it is on.
        if (timeOn && !(startWatchers[6]->enabled() && startWatchers[7]->enabled()))
            return fail(
                QStringLiteral("an every-day row stopped watching, %1").arg(QLatin1String(where)));
        if (!whole)
            return;
        // No timer ticks that is stopped, and none that runs is forgotten.
        QList<Timer*> all = autoTimers + startWatchers + endWatchers;
        all << &core().switchboard.refreshTimer() << &core().clockFace.timer()
            << &m_f.program->Form7().Timer1;
        for (Timer* t : all) {
            if (m_f.engine.isScheduled(*t) != t->running())
                return fail(QStringLiteral("a timer's ticks do not match its state, %1")
                                .arg(QLatin1String(where)));
        }
        if (!core().clockFace.timer().running() || !m_f.program->Form7().Timer1.running())
            return fail("the clock or the Info timer stopped");
    }

    void fail(const QString& what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("t=%1 ms: %2").arg(m_f.engine.now()).arg(what);
    }
    void fail(const char* what) { fail(QString::fromUtf8(what)); }

    QRandomGenerator m_random;
    qint64 m_end;
    Fixture m_f;
    // The menu items that open the windows, in a fixed order so a seed repeats its run.
    QList<std::pair<QAction*, QString>> m_windows;
    QString m_failure;
    QString m_lastAddress;
    bool m_addressValid = false;
    int m_actions = 0;
    qint64 m_refreshTicks = 0;

    // A step back by more than this starts the watchers afresh.
    static constexpr qint64 longestStepBackSeconds = 2 * 3600;
    // Whether a reading a watcher tick after the latest one shows a step back by more than
    // that: the clock would read a second after the latest had it not been set.
    static bool steppedFarBack(qint64 latest, qint64 reading)
    {
        return latest + 1 - reading > longestStepBackSeconds;
    }
    // Start and end time of the every-day rows of outputs 7 and 8.
    static constexpr std::array<std::pair<const char*, const char*>, 2> everyDayMoments = {
        {{"06:30:00", "07:15:00"}, {"22:00:00", "05:30:00"}}};
    // Outputs 1 to 3: the run count read at switching on (0: none), the run ticks since.
    std::array<int, 3> m_runLimit{};
    std::array<int, 3> m_runs{};
    // The output states after the latest tick or action.
    std::array<bool, 8> m_outputs{};
    // The moments matched since the schedule was last renewed.
    QSet<QString> m_matched;
    // Per every-day row: the reading since which its start watcher runs and the latest
    // reading it has seen, and the days (yyyy-MM-dd) on which it switched on since then.
    struct Watched {
        QString since;
        qint64 latest = 0;
    };
    std::array<Watched, 2> m_watchedSince;
    std::array<QSet<QString>, 2> m_startedOn;
    // The label texts last read, and what they read as; the latest reading a watcher may
    // have seen.
    QString m_labels;
    QString m_reading;
    std::optional<qint64> m_readingSeconds;
    std::optional<qint64> m_latestSeconds;
    int m_everyDayStarts = 0;
    int m_clockSteps = 0;
};

} // namespace

void TestSoak::soak()
{
    const qint64 hours = qEnvironmentVariableIsSet("VELUMAT_SOAK_HOURS")
                             ? qEnvironmentVariableIntValue("VELUMAT_SOAK_HOURS")
                             : 24;
    const quint32 seed = qEnvironmentVariableIsSet("VELUMAT_SOAK_SEED")
                             ? quint32(qEnvironmentVariable("VELUMAT_SOAK_SEED").toUInt())
                             : 20261216u;
    QElapsedTimer wall;
    wall.start();
    Soak soak(seed, hours * 3600 * 1000);
    const QString failure = soak.run();
    QVERIFY2(failure.isEmpty(),
             qPrintable(QStringLiteral("seed %1 (VELUMAT_SOAK_SEED=%1 repeats it): %2")
                            .arg(seed)
                            .arg(failure)));
    qInfo("seed %u: %lld simulated hours, %d user actions, %d clock steps, %d every-day starts, "
          "%lld refresh ticks in %.1f s (%.0f simulated seconds per real second)",
          seed, hours, soak.actions(), soak.clockSteps(), soak.everyDayStarts(),
          soak.refreshTicks(), wall.elapsed() / 1000.0,
          hours * 3600.0 / qMax<qint64>(1, wall.elapsed()) * 1000.0);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
