/*
 * Plays a user's session with the program and checks the windows, the port file and the write
 * counts on the way. The constructor connects two observers and queues steps on m_timeline,
 * section by section; the clicks happen once start() and the event loop run them. Sections hand
 * state on through the outputs they leave switched and through members such as m_startMoment, so
 * their order is part of the script. Message boxes are answered alongside by m_boxes, and a failed
 * check is logged while the run goes on.
 */
#include "scripted_use.h"

#include "auto_window.h"
#include "broker_client.h"
#include "clock.h"
#include "eliding_label.h"
#include "gauge.h"
#include "info_window.h"
#include "led_button.h"
#include "main_window.h"
#include "port.h"
#include "port_dialog.h"
#include "port_write_counter.h"
#include "program.h"
#include "refresh_interval_dialog.h"
#include "remote_control.h"
#include "remote_dialog.h"
#include "run_log.h"
#include "run_prompts.h"
#include "sound_window.h"
#include "test_files.h"
#include "time_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The session starts and ends on the first address. useSettingsWindows() moves to the second for a
// while, to show that the writing follows the setting.
constexpr quint16 dataPort = 0x378;
constexpr quint16 otherPort = 0x3BC;
// A user's pause between two actions.
constexpr int pauseMs = 250;
// How long a message box is read before it is answered.
constexpr int readingMs = 1000;
constexpr int windowTimeoutMs = 10000;
// With a refresh every 10 ms this is room for some 300 cycles.
constexpr int portTimeoutMs = 3000;
// What the steps after the last switching round take: clearing, two switches, the exit box.
constexpr int exitReserveMs = 3000;
// A watcher tick lands in the middle of its second; under a slow checker it may come later.
constexpr int switchToleranceMs = 2000;

// Pads to two digits: 5 becomes "0x05" and 255 becomes "0xff".
QString hex(int value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QChar(u'0'));
}

QString portName(quint16 port)
{
    return QStringLiteral("0x%1").arg(port, 0, 16);
}

// Dialogs and message boxes both count, so a check with this also waits for an open error box to
// go.
bool noModalWindow()
{
    return QApplication::activeModalWidget() == nullptr;
}

// button() returns null when the box has no such button, so this suits boxes known to have an OK
// button.
void clickOk(QMessageBox& box)
{
    box.button(QMessageBox::Ok)->click();
}

// A moment at the start of its second.
QDateTime wholeSecond(const QDateTime& moment)
{
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace

// The references have to outlive this object, because the queued steps use them long after the
// constructor has returned. broker may be null, which leaves the remote control section out. The
// duration is multiplied as an int; the longest one main accepts, a day, gives 86,400,000 ms and
// fits.
ScriptedUse::ScriptedUse(Program& program, const Clock& clock, PortWriteCounter& counter,
                         const RunPrompts& prompts, QString portFile, QString scheduleFile,
                         int durationSeconds, RunLog& log, BrokerClient* broker, int brokerPort)
    : m_program(program)
    , m_clock(clock)
    , m_counter(counter)
    , m_prompts(prompts)
    , m_portFile(std::move(portFile))
    , m_scheduleFile(std::move(scheduleFile))
    , m_durationMs(durationSeconds * 1000)
    , m_log(log)
    , m_broker(broker)
    , m_brokerPort(brokerPort)
    , m_timeline(log)
    , m_boxes(log, readingMs)
    , m_random(0x5e1u)
{
    // Observes output 3 only: the time switch's toggles are timed against the clock label.
    QObject::connect(m_program.Form1().indicator(3), &QCheckBox::toggled, &m_timeline,
                     [this](bool on) {
                         // Other sections switch output 3 too, for instance with the buttons for
                         // all outputs. Those toggles must not be taken for the time switch.
                         if (!m_watchingOutput3)
                             return;
                         QDateTime& moment = on ? m_output3On : m_output3Off;
                         // Keeps the first moment in each direction. A repeated switching does not
                         // move it, but shows in the bit count that checkTimeSwitch() compares.
                         if (!moment.isValid())
                             moment = m_clock.now();
                     });

    // The signal also comes when the dialog closes itself, so a showing too short for a timeline
    // check is still noticed. m_timeline is the context object, so the connection ends with it.
    TForm7& info = m_program.Form7();
    QObject::connect(&info, &QDialog::finished, &m_timeline, [this, &info] {
        ++m_infoClosings;
        // Read once the main window's handler has run on after the showing.
        QTimer::singleShot(0, &m_timeline,
                           [this, &info] { m_infoProgressAfterClosing = info.Gauge1->Progress(); });
    });

    // The order matters. The time switch is armed before automatic control runs and is judged
    // after it, useSettingsWindows() and useRemoteControl() count on outputs left at 0x00, and
    // saveAndOpenSchedule() looks for the start time typed in setUpTimeSwitch(). The exit comes
    // last because the program ends with it.
    startUp();
    switchByHand();
    setUpAutomaticControl();
    setUpTimeSwitch();
    runAutomaticControl();
    checkTimeSwitch();
    useSettingsWindows();
    useRemoteControl();
    raiseErrors();
    saveAndOpenSchedule();
    switchingRound();
    exitClearingPorts();
}

// The first step waits for a visible main window, so main shows it before it calls this and then
// enters the event loop.
void ScriptedUse::start()
{
    m_timeline.start();
}

// Reads the port file and not the counter, so the checks see what really arrived there.
int ScriptedUse::port(quint16 number) const
{
    return byteAt(m_portFile, number);
}

// Asks the engine's timer, so a check sees the interval in force and not the number typed into the
// dialog.
quint32 ScriptedUse::refreshInterval() const
{
    return m_program.engine().switchboard.refreshTimer().interval();
}

quint8 ScriptedUse::outputsShown() const
{
    quint8 outputs = 0;
    // Output n goes to bit n - 1, the layout of the port byte: outputs 1 and 3 lit give 0x01 |
    // 0x04 = 0x05.
    for (int n = 1; n <= 8; ++n)
        if (m_program.Form1().indicator(n)->isChecked())
            outputs |= quint8(1u << (n - 1));
    return outputs;
}

std::optional<QDateTime> ScriptedUse::clockLabelMoment() const
{
    // The label is written just after each whole second: it shows this second, or the one
    // before when the turn of the second is only a few milliseconds ago.
    const QLocale locale = m_clock.locale();
    // Read once, so that both tries count from the same moment. At 12:00:05.003 with 12:00:04
    // still on the label, the first try fails and the second returns 12:00:04.000.
    const QDateTime now = m_clock.now();
    const TForm1& form = m_program.Form1();
    for (int back = 0; back <= 1; ++back) {
        const QDateTime moment = now.addSecs(-back);
        if (longTimeText(locale, moment.time()) == form.Label3->text() &&
            shortDateText(locale, moment.date()) == form.Label4->text())
            return wholeSecond(moment);
    }
    // Neither second matches in both time and date. The caller decides how to go on.
    return std::nullopt;
}

// Queues two steps, the menu click and a wait until this very window is the active modal one, so
// that the next step can type into it. The item and the window have to live until the steps have
// run.
void ScriptedUse::openFromMenu(QAction* item, QDialog& window)
{
    m_timeline.act(pauseMs, QStringLiteral("menu: %1").arg(item->text()), [item] {
        // Posted: the window's modal loop runs on the event loop, not inside this step.
        QTimer::singleShot(0, item, [item] { item->trigger(); });
    });
    m_timeline.waitFor(QStringLiteral("%1 shown modally").arg(window.objectName()), windowTimeoutMs,
                       [&window] { return QApplication::activeModalWidget() == &window; });
}

void ScriptedUse::waitAllClosed(const QString& what)
{
    m_timeline.waitFor(what, windowTimeoutMs, noModalWindow);
}

void ScriptedUse::type(QLineEdit* edit, const QString& text)
{
    // Selects the old content, so that the typed keys replace it and are not added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    // An edit can drop or change characters, through a length limit or a validator, so the result
    // is read back.
    if (edit->text() != text)
        m_log.fail(QStringLiteral("typed \"%1\" into %2, it shows \"%3\"")
                       .arg(text, edit->objectName(), edit->text()));
}

// Waits until the window and the port file agree on the value. The two need not change at the same
// moment, so a single look right after a click would be too strict.
void ScriptedUse::expectOutputs(quint16 port, int value)
{
    m_timeline.waitFor(
        QStringLiteral("outputs %1 shown and at port %2").arg(hex(value), portName(port)),
        portTimeoutMs,
        [this, port, value] { return outputsShown() == value && this->port(port) == value; });
}

// Names no value, because the result is not known in advance: the output was picked at random, and
// the time switch may change output 3 meanwhile. Both sides are read anew at each check.
void ScriptedUse::expectPortFollowsOutputs()
{
    m_timeline.waitFor(QStringLiteral("port 0x378 follows the outputs"), portTimeoutMs,
                       [this] { return port(dataPort) == outputsShown(); });
}

void ScriptedUse::probeRefresh(quint16 number)
{
    m_timeline.act(pauseMs,
                   QStringLiteral("overwrite port %1 behind the program").arg(portName(number)),
                   [this, number] {
                       // The complement differs in all eight bits: with 0x0A shown, the file gets
                       // 0xF5. The file can then match the outputs again only through a new write,
                       // although no output was switched.
                       const quint8 stranger = quint8(~outputsShown());
                       // Reading back at once shows that the file took the byte. Without that, the
                       // wait below could succeed with no refresh at all.
                       if (!putByte(m_portFile, number, stranger) || port(number) != stranger)
                           m_log.fail(QStringLiteral("cannot overwrite the port file"));
                   });
    m_timeline.waitFor(
        QStringLiteral("the refresh cycle writes port %1 again").arg(portName(number)),
        portTimeoutMs, [this, number] { return port(number) == outputsShown(); });
}

void ScriptedUse::startUp()
{
    m_timeline.waitFor(QStringLiteral("main window shown, clock running"), 15000, [this] {
        // A label at 00:00:00 is taken as one the clock has not written yet.
        const TForm1& form = m_program.Form1();
        return form.isVisible() && form.Label3->text() != QStringLiteral("00:00:00");
    });
    // A zero byte alone could come from a single clearing write. A count above 1 shows that the
    // writing goes on.
    m_timeline.waitFor(QStringLiteral("port 0x378 cleared at start and refreshed"), portTimeoutMs,
                       [this] { return port(dataPort) == 0 && m_counter.writes(dataPort) > 1; });
    probeRefresh(dataPort);
}

void ScriptedUse::switchByHand()
{
    TForm1& form = m_program.Form1();
    // Each pair holds the button to click and the byte expected afterwards. The buttons toggle, so
    // the second click on 1 takes its bit out again and 0x85 becomes 0x84. The values hold only if
    // the outputs are off at the beginning, which startUp() has checked.
    const std::array<std::pair<int, int>, 4> clicks = {
        {{1, 0x01}, {3, 0x05}, {8, 0x85}, {1, 0x84}}};
    for (const auto& [output, outputs] : clicks) {
        m_timeline.act(pauseMs, QStringLiteral("click LED button %1").arg(output),
                       [&form, output] { form.ledButton(output)->click(); });
        expectOutputs(dataPort, outputs);
    }
    // Starts from 0x84, so the button has to add the missing outputs without toggling the lit ones
    // off.
    m_timeline.act(pauseMs, QStringLiteral("click \"Alle an\""),
                   [&form] { form.Button2->click(); });
    expectOutputs(dataPort, 0xFF);
    m_timeline.act(pauseMs, QStringLiteral("click \"Alle aus\""),
                   [&form] { form.Button1->click(); });
    expectOutputs(dataPort, 0x00);
    m_timeline.act(pauseMs, QStringLiteral("menu: Anschlüsse > Alle an"),
                   [&form] { form.Allean1->trigger(); });
    expectOutputs(dataPort, 0xFF);
    m_timeline.act(pauseMs, QStringLiteral("menu: Anschlüsse > Alle aus"),
                   [&form] { form.Alleaus1->trigger(); });
    expectOutputs(dataPort, 0x00);
    m_timeline.act(pauseMs, QStringLiteral("menu: Ablauf > Sensorsteuerung (nothing behind it)"),
                   [&form] { form.Sensorsteuerung1->trigger(); });
    // A step of its own, because a window opened by a posted event would not be there yet right
    // after trigger().
    m_timeline.act(pauseMs, QStringLiteral("no window opened"), [this] {
        if (!noModalWindow())
            m_log.fail(QStringLiteral("Sensorsteuerung opened a window"));
    });
}

void ScriptedUse::setUpAutomaticControl()
{
    TForm1& form = m_program.Form1();
    TAuto& window = m_program.Auto();
    openFromMenu(form.Automatisierung1, window);
    m_timeline.act(pauseMs, QStringLiteral("tick Anschluss 1: run 200 ms, rest 100 ms"),
                   [this, &window] {
                       // A box already ticked would be cleared by the clicks below, or would let a
                       // further output cycle and upset the check in runAutomaticControl().
                       for (QCheckBox* box : {window.CheckBox1, window.CheckBox2, window.CheckBox3,
                                              window.CheckBox4, window.CheckBox5, window.CheckBox6,
                                              window.CheckBox7, window.CheckBox8})
                           if (box->isChecked())
                               m_log.fail(QStringLiteral("Automatisierung opened with %1 ticked")
                                              .arg(box->objectName()));
                       window.CheckBox1->click();
                       type(window.Edit1, QStringLiteral("200"));
                       type(window.Edit2, QStringLiteral("100"));
                   });
    m_timeline.act(pauseMs, QStringLiteral("tick Anschluss 2: run 300 ms, rest 150 ms"),
                   [this, &window] {
                       // Output 2 has its run time in Edit6 and its rest in Edit4; the field
                       // numbers do not follow the outputs.
                       window.CheckBox2->click();
                       type(window.Edit6, QStringLiteral("300"));
                       type(window.Edit4, QStringLiteral("150"));
                   });
    m_timeline.act(pauseMs, QStringLiteral("Automatisierung: O.K."),
                   [&window] { window.Button2->click(); });
    waitAllClosed(QStringLiteral("Automatisierung closed"));
}

void ScriptedUse::setUpTimeSwitch()
{
    TForm1& form = m_program.Form1();
    TTime1& window = m_program.Time1();
    openFromMenu(form.Zeitschalter1, window);
    m_timeline.act(pauseMs, QStringLiteral("Zeitschaltung: tick Anschluss 3"),
                   [&window] { window.CheckBox3->click(); });
    m_timeline.act(
        pauseMs, QStringLiteral("type a start 5 s and an end 10 s ahead for Anschluss 3"),
        [this, &window] {
            // Start and end are counted from the time the label shows, as a user reading it would:
            // 12:00:07 on the label gives a start at 12:00:12 and an end at 12:00:17.
            std::optional<QDateTime> shown = clockLabelMoment();
            if (!shown) {
                m_log.fail(
                    QStringLiteral("the clock label shows %1 %2, not the time")
                        .arg(m_program.Form1().Label3->text(), m_program.Form1().Label4->text()));
                // The failure is already logged; the clock's own second lets the steps that need
                // the two moments go on.
                shown = wholeSecond(m_clock.now());
            }
            // Five seconds leave room to confirm the window and switch the time control on.
            // addSecs() carries over midnight, so the dates are typed as well: 23:59:57 gives a
            // start at 00:00:02 on the next day.
            m_startMoment = shown->addSecs(5);
            m_endMoment = shown->addSecs(10);
            const QLocale locale = m_clock.locale();
            // Kept as text, because saveAndOpenSchedule() later looks for exactly this in the file
            // and in the window.
            m_startTimeText = longTimeText(locale, m_startMoment.time());
            type(window.Edit4, m_startTimeText);
            type(window.Edit16, shortDateText(locale, m_startMoment.date()));
            type(window.Edit11, longTimeText(locale, m_endMoment.time()));
            type(window.Edit8, shortDateText(locale, m_endMoment.date()));
            m_log.note(QStringLiteral("clock label %1 %2: start %3 %4, end %5 %6")
                           .arg(m_program.Form1().Label3->text(), m_program.Form1().Label4->text(),
                                window.Edit4->text(), window.Edit16->text(), window.Edit11->text(),
                                window.Edit8->text()));
        });
    m_timeline.act(pauseMs, QStringLiteral("Zeitschaltung: O.K."),
                   [&window] { window.Button2->click(); });
    waitAllClosed(QStringLiteral("Zeitschaltung closed"));
    m_timeline.act(pauseMs, QStringLiteral("check Zeitsteuerung"), [this, &form] {
        // The watching and the baseline come before the click, so that a switching right after it
        // is not missed. Index 2 is output 3.
        m_watchingOutput3 = true;
        m_output3ChangesBefore = m_counter.bitChanges(dataPort, 2);
        form.CheckBox10->click();
        // If the script itself was too slow, this says so, before a late switching is blamed on
        // the time switch.
        if (m_clock.now() >= m_startMoment)
            m_log.fail(QStringLiteral("the time control came on after the start moment"));
    });
}

void ScriptedUse::runAutomaticControl()
{
    TForm1& form = m_program.Form1();
    m_timeline.act(pauseMs, QStringLiteral("check Automatischesteuerung"), [this, &form] {
        // A copy taken before the click. bitChanges() returns a reference to counts that go on
        // rising, so without the copy there would be no difference to measure.
        m_changesBefore = m_counter.bitChanges(dataPort);
        form.CheckBox9->click();
    });
    m_timeline.act(4000, QStringLiteral("outputs 1 and 2 cycled, no other but 3 changed"), [this] {
        const std::array<int, 8>& now = m_counter.bitChanges(dataPort);
        // Output 1 toggles every 300 ms and output 2 every 450 ms: about 14 and 9 changes.
        const std::array<int, 2> least = {8, 5};
        // The limits lie well below the expected counts: a slow machine may lose some changes, but
        // an output that stands still fails.
        for (int bit = 0; bit < 2; ++bit)
            if (now[bit] - m_changesBefore[bit] < least[bit])
                m_log.fail(QStringLiteral("output %1 changed %2 times in 4 s")
                               .arg(bit + 1)
                               .arg(now[bit] - m_changesBefore[bit]));
        // Starts at bit 3, which is output 4. Bit 2 is left out because the time switch is armed
        // by now and may turn output 3 on during these seconds.
        for (int bit = 3; bit < 8; ++bit)
            if (now[bit] != m_changesBefore[bit])
                m_log.fail(
                    QStringLiteral("output %1 changed under automatic control").arg(bit + 1));
        m_log.note(QStringLiteral("changes of outputs 1 and 2: %1, %2")
                       .arg(now[0] - m_changesBefore[0])
                       .arg(now[1] - m_changesBefore[1]));
    });
    m_timeline.act(pauseMs, QStringLiteral("clear Automatischesteuerung"),
                   [&form] { form.CheckBox9->click(); });
    // Half a second lets a last change reach the port before the second baseline replaces the
    // first.
    m_timeline.act(500, QStringLiteral("note the outputs"),
                   [this] { m_changesBefore = m_counter.bitChanges(dataPort); });
    // One second is longer than the 300 ms and 450 ms between two toggles, so a cycle still
    // running would show.
    m_timeline.act(1000, QStringLiteral("outputs 1 and 2 stay as they are"), [this] {
        const std::array<int, 8>& now = m_counter.bitChanges(dataPort);
        if (now[0] != m_changesBefore[0] || now[1] != m_changesBefore[1])
            m_log.fail(QStringLiteral("outputs 1 and 2 changed after automatic control ended"));
    });
}

// A loop made of steps: the step clicks an output, queues a check and then queues itself again, so
// the event loop keeps running in between. It relies on steps added from inside a running step
// coming before those already queued; otherwise the clicks would come after the checks they are
// meant to precede.
void ScriptedUse::switchWhileWaiting()
{
    m_timeline.act(2 * pauseMs, QStringLiteral("waiting for the time switch"), [this] {
        // The usual way out: the switching off was seen and the end is more than a second past.
        if (m_clock.now() > m_endMoment.addSecs(1) && m_output3Off.isValid())
            return;
        // The way out when the switching off was not seen. Twice the tolerance, 4 s after the end,
        // the clicking stops and the wait in checkTimeSwitch() is left to report it.
        if (m_clock.now() > m_endMoment.addMSecs(2 * switchToleranceMs))
            return;
        // bounded(4) gives 0 to 3, so outputs 5 to 8 are clicked. Output 3 has to stay untouched,
        // because its changes are counted.
        const int output = 5 + int(m_random.bounded(4));
        m_log.note(QStringLiteral("click LED button %1").arg(output));
        m_program.Form1().ledButton(output)->click();
        expectPortFollowsOutputs();
        switchWhileWaiting();
    });
}

void ScriptedUse::checkTimeSwitch()
{
    TForm1& form = m_program.Form1();
    switchWhileWaiting();
    m_timeline.waitFor(QStringLiteral("Anschluss 3 switched on and off by the time switch"),
                       windowTimeoutMs,
                       [this] { return m_output3On.isValid() && m_output3Off.isValid(); });
    m_timeline.act(0, QStringLiteral("check the moments of the time switch"), [this] {
        // From here on output 3 is switched by other steps again, starting with the button for all
        // outputs below.
        m_watchingOutput3 = false;
        const auto check = [this](const char* what, const QDateTime& at, const QDateTime& due) {
            // Negative when the output switched too early. msecsTo() returns 0 if one of the
            // moments is invalid, which would look like perfect timing, hence the separate
            // isValid() test below.
            const qint64 late = due.msecsTo(at);
            m_log.note(
                QStringLiteral("Anschluss 3 %1 at %2, %3 ms after %4")
                    .arg(QString::fromLatin1(what), at.toString(QStringLiteral("HH:mm:ss.zzz")))
                    .arg(late)
                    .arg(due.toString(QStringLiteral("HH:mm:ss"))));
            // With a start due at 12:00:12, a switching at 12:00:12.500 is 500 ms late and passes,
            // while one at 12:00:14.000 is 2000 ms late and fails.
            if (!at.isValid() || late < 0 || late >= switchToleranceMs)
                m_log.fail(QStringLiteral("Anschluss 3 switched %1 at the wrong moment")
                               .arg(QString::fromLatin1(what)));
        };
        check("on", m_output3On, m_startMoment);
        check("off", m_output3Off, m_endMoment);
        // One change for on and one for off. A third would not show in the two recorded moments,
        // but it does here.
        const int changes = m_counter.bitChanges(dataPort, 2) - m_output3ChangesBefore;
        if (changes != 2)
            m_log.fail(
                QStringLiteral("bit 2 of port 0x378 changed %1 times, not twice").arg(changes));
    });
    m_timeline.act(pauseMs, QStringLiteral("clear Zeitsteuerung"),
                   [&form] { form.CheckBox10->click(); });
    // The random clicks left outputs 5 to 8 in no known state, and the next section counts on
    // starting from 0x00.
    m_timeline.act(pauseMs, QStringLiteral("click \"Alle aus\""),
                   [&form] { form.Button1->click(); });
    expectOutputs(dataPort, 0x00);
}

void ScriptedUse::useSettingsWindows()
{
    TForm1& form = m_program.Form1();

    TSound& sound = m_program.Sound();
    openFromMenu(form.Sprachausgabe1, sound);
    m_timeline.act(pauseMs, QStringLiteral("Sprachausgabe: switch the sound off"),
                   [&sound] { sound.CheckBox1->click(); });
    m_timeline.act(pauseMs, QStringLiteral("close Sprachausgabe through its close box"),
                   [&sound] { sound.close(); });
    waitAllClosed(QStringLiteral("Sprachausgabe closed"));
    m_timeline.act(pauseMs, QStringLiteral("click LED button 4 without sound"),
                   [&form] { form.ledButton(4)->click(); });
    // Output 4 is bit 3. It stays on, and the port address steps further down build on this 0x08.
    expectOutputs(dataPort, 0x08);
    openFromMenu(form.Sprachausgabe1, sound);
    m_timeline.act(pauseMs, QStringLiteral("Sprachausgabe: switch the sound on and O.K."),
                   [this, &sound] {
                       sound.CheckBox1->click();
                       // The click toggles, so a tick now means that the window opened with the
                       // sound still off: the setting outlived the closing through the close box.
                       if (!sound.CheckBox1->isChecked())
                           m_log.fail(QStringLiteral("the sound switch stayed off"));
                       sound.Button1->click();
                   });
    waitAllClosed(QStringLiteral("Sprachausgabe closed"));

    TAktualisierung& refresh = m_program.Aktualisierung();
    // First a changed interval, then back to 10 ms, the rate that raiseErrors() and the count of
    // writes in main expect.
    for (const int interval : {20, 10}) {
        openFromMenu(form.Aktualisierungsintervall1, refresh);
        m_timeline.act(pauseMs, QStringLiteral("Aktualisierung: type %1 and O.K.").arg(interval),
                       [this, &refresh, interval] {
                           type(refresh.Edit1, QString::number(interval));
                           refresh.Button1->click();
                       });
        m_timeline.waitFor(
            QStringLiteral("refresh timer at %1 ms").arg(interval), windowTimeoutMs,
            [this, interval] { return noModalWindow() && refreshInterval() == quint32(interval); });
        probeRefresh(dataPort);
    }

    TPort1& portDialog = m_program.Port1();
    openFromMenu(form.PortEinstellungen1, portDialog);
    m_timeline.act(pauseMs, QStringLiteral("Port: type 3BC and O.K."), [this, &portDialog] {
        type(portDialog.Edit1, QStringLiteral("3BC"));
        portDialog.Button1->click();
    });
    // The outputs still stand at 0x08, so the new address has to receive that byte without another
    // click.
    m_timeline.waitFor(QStringLiteral("port $3BC written"), windowTimeoutMs, [this] {
        return noModalWindow() &&
               m_program.port().address().storedText() == QStringLiteral("$3BC") &&
               port(otherPort) == outputsShown();
    });
    m_timeline.act(pauseMs, QStringLiteral("click LED button 2"), [this, &form] {
        // Taken when the new address is already in use. If the count is the same later, not even a
        // write of an equal value went to the old port.
        m_writesBefore = m_counter.writes(dataPort);
        form.ledButton(2)->click();
    });
    // Output 2 adds 0x02 to 0x08. The old port must keep 0x08, which the next step checks together
    // with the count.
    expectOutputs(otherPort, 0x0A);
    m_timeline.act(pauseMs, QStringLiteral("port 0x378 left alone meanwhile"), [this] {
        if (m_counter.writes(dataPort) != m_writesBefore || port(dataPort) != 0x08)
            m_log.fail(QStringLiteral("port 0x378 was written while the address was $3BC"));
    });
    openFromMenu(form.PortEinstellungen1, portDialog);
    m_timeline.act(pauseMs, QStringLiteral("Port: type 378 and O.K."), [this, &portDialog] {
        type(portDialog.Edit1, QStringLiteral("378"));
        portDialog.Button1->click();
    });
    m_timeline.waitFor(QStringLiteral("port address back at $378"), windowTimeoutMs, [this] {
        return noModalWindow() && m_program.port().address().storedText() == QStringLiteral("$378");
    });
    // The old port held 0x08 until now, so 0x0A shows that it is written again and with the
    // present outputs.
    expectOutputs(dataPort, 0x0A);
    m_timeline.act(pauseMs, QStringLiteral("menu: Anschlüsse > Alle aus"),
                   [&form] { form.Alleaus1->trigger(); });
    expectOutputs(dataPort, 0x00);

    // The Info window may close itself before a check sees it open: its closing is counted.
    m_timeline.act(pauseMs, QStringLiteral("menu: Info"), [&form] {
        QTimer::singleShot(0, form.Info1, [&form] { form.Info1->trigger(); });
    });
    // No modal window is also the state before the window has opened. The count of closings tells
    // the two apart, and the bar is read after the closing.
    m_timeline.waitFor(
        QStringLiteral("Info shown, closed by itself, its bar emptied"), 15000, [this] {
            return noModalWindow() && m_infoClosings == 1 && m_infoProgressAfterClosing == 0;
        });
}

void ScriptedUse::useRemoteControl()
{
    // Decided while the steps are queued. A run without a broker is noted and can still pass.
    if (!m_broker) {
        m_log.note(QStringLiteral("remote control left out: no mosquitto broker"));
        return;
    }
    TForm1& form = m_program.Form1();
    TFernsteuerung& remote = m_program.Fernsteuerung();
    openFromMenu(form.Fernsteuerung1, remote);
    m_timeline.act(pauseMs, QStringLiteral("Fernsteuerung: switch MQTT on and O.K."),
                   [this, &remote] {
                       // The click toggles. Remote control is off at the start of the run, so this
                       // switches it on.
                       remote.CheckBox1->click();
                       type(remote.Edit1, QStringLiteral("127.0.0.1"));
                       type(remote.Edit2, QString::number(m_brokerPort));
                       type(remote.Edit6, remoteNode());
                       remote.Button1->click();
                   });
    m_timeline.waitFor(QStringLiteral("connected to the broker"), windowTimeoutMs, [this] {
        return noModalWindow() && m_program.remote().isConnected() &&
               m_program.Form1().Label5->text() == QLatin1String("MQTT: verbunden");
    });
    const QString command = QStringLiteral("velumat/%1/output/7/set").arg(remoteNode());
    // The result of ON is awaited before TOGGLE is sent, so the toggle has a known state to start
    // from. Output 7 is bit 6: first 0x40, then 0x00.
    for (const char* payload : {"ON", "TOGGLE"}) {
        m_timeline.act(pauseMs, QStringLiteral("MQTT: %1 to output 7").arg(payload),
                       [this, command, payload] {
                           if (!m_broker->send(command, payload))
                               m_log.fail(QStringLiteral("the test client could not publish"));
                       });
        expectOutputs(dataPort, qstrcmp(payload, "ON") == 0 ? 0x40 : 0x00);
    }
    m_timeline.waitFor(QStringLiteral("output 7 published on and off"), windowTimeoutMs, [this] {
        const QStringList states =
            m_broker->on(QStringLiteral("velumat/%1/output/7").arg(remoteNode()));
        // Compares just the last two messages, so states published on this topic earlier do not
        // matter.
        return states.mid(states.size() - 2) == QStringList{"ON", "OFF"};
    });
}

void ScriptedUse::raiseErrors()
{
    TForm1& form = m_program.Form1();

    TAktualisierung& refresh = m_program.Aktualisierung();
    const QString badInterval = QStringLiteral("'abc' ist kein gültiger Integerwert.");
    openFromMenu(form.Aktualisierungsintervall1, refresh);
    m_timeline.act(pauseMs, QStringLiteral("Aktualisierung: type abc and O.K."),
                   [this, &refresh, badInterval] {
                       // Announced before the click that raises the box, because BoxAnswerer logs
                       // a box with an unknown text as a failure. The follow-up corrects the entry
                       // in the same dialog, which has to be still open.
                       m_boxes.expect(badInterval, clickOk, [this, &refresh] {
                           type(refresh.Edit1, QStringLiteral("10"));
                           refresh.Button1->click();
                       });
                       type(refresh.Edit1, QStringLiteral("abc"));
                       refresh.Button1->click();
                   });
    m_timeline.waitFor(QStringLiteral("error box answered, interval typed anew, dialog closed"),
                       15000, [this, badInterval] {
                           // The timer stood at 10 ms before the wrong entry too, so it is the
                           // answered box that proves the error path was taken.
                           return m_boxes.answered(badInterval) > 0 && noModalWindow() &&
                                  refreshInterval() == 10;
                       });
    probeRefresh(dataPort);

    TPort1& portDialog = m_program.Port1();
    // The message quotes the entry with a $ in front, the form the stored addresses have as well.
    const QString badPort = QStringLiteral("'$xyz' ist kein gültiger Integerwert.");
    openFromMenu(form.PortEinstellungen1, portDialog);
    m_timeline.act(pauseMs, QStringLiteral("Port: type xyz, O.K., open the port dialog again"),
                   [this, &form, &portDialog, badPort] {
                       m_boxes.expect(badPort, clickOk, [this, &portDialog] {
                           // The wrong entry is to be corrected in a newly opened dialog, so it
                           // has to be there before the keys are sent.
                           if (!portDialog.isVisible())
                               m_log.fail(QStringLiteral("the port dialog is not open"));
                           type(portDialog.Edit1, QStringLiteral("378"));
                           portDialog.Button1->click();
                       });
                       type(portDialog.Edit1, QStringLiteral("xyz"));
                       portDialog.Button1->click();
                       // Asks for the dialog a second time. The trigger is posted, so that its
                       // modal loop does not start inside this step.
                       QAction* item = form.PortEinstellungen1;
                       QTimer::singleShot(0, item, [item] { item->trigger(); });
                   });
    m_timeline.waitFor(QStringLiteral("error box answered, port address typed anew"), 15000,
                       [this, badPort] {
                           return m_boxes.answered(badPort) > 0 && noModalWindow() &&
                                  m_program.port().address().storedText() == QStringLiteral("$378");
                       });
    probeRefresh(dataPort);
}

void ScriptedUse::saveAndOpenSchedule()
{
    TTime1& window = m_program.Time1();
    openFromMenu(m_program.Form1().Zeitschalter1, window);
    m_timeline.act(pauseMs, QStringLiteral("Zeitschaltung: Datei > Speicher"),
                   [&window] { window.Speicher1->trigger(); });
    // No pause is needed before this check: RunPrompts answers the file dialog at once.
    m_timeline.act(0, QStringLiteral("check the schedule file"), [this] {
        if (!QFile::exists(m_scheduleFile)) {
            m_log.fail(QStringLiteral("no schedule file at %1").arg(m_scheduleFile));
            return;
        }
        const QList<QByteArray> lines = readFile(m_scheduleFile).split('\n');
        // Index 8, the ninth line, has to hold the start time of output 3; trimmed() drops a
        // carriage return if there is one. The number of lines is tested first, so at(8) is not
        // reached in a short file.
        if (m_prompts.saves() != 1 || lines.size() < 32 ||
            QString::fromLatin1(lines.at(8)).trimmed() != m_startTimeText)
            m_log.fail(QStringLiteral("the schedule file lacks the start time of Anschluss 3"));
    });
    // Replaces the saved time. If the field still held it, an opening that did nothing would pass
    // the check below.
    m_timeline.act(pauseMs, QStringLiteral("Zeitschaltung: type another start time"),
                   [this, &window] { type(window.Edit4, QStringLiteral("12:00:00")); });
    m_timeline.act(pauseMs, QStringLiteral("Zeitschaltung: Datei > Öffnen"),
                   [&window] { window.ffnen1->trigger(); });
    m_timeline.act(0, QStringLiteral("the start time is back from the file"), [this, &window] {
        if (m_prompts.opens() != 1 || window.Edit4->text() != m_startTimeText)
            m_log.fail(QStringLiteral("opening the schedule gave the start time \"%1\"")
                           .arg(window.Edit4->text()));
    });
    m_timeline.act(pauseMs, QStringLiteral("Zeitschaltung: O.K."),
                   [&window] { window.Button2->click(); });
    waitAllClosed(QStringLiteral("Zeitschaltung closed"));
}

// Fills the rest of the run with switching, as a step that queues itself again in the way
// switchWhileWaiting() does.
void ScriptedUse::switchingRound()
{
    m_timeline.act(3 * pauseMs, QStringLiteral("next switching round"), [this] {
        // A run of 60 s begins its last round before 57 s. With 3 s or less the limit is zero or
        // below, and no round is played.
        if (m_log.elapsedMs() >= m_durationMs - exitReserveMs)
            return;
        TForm1& form = m_program.Form1();
        ++m_rounds;
        // Rounds 3, 11, 19 and so on switch all outputs on, rounds 6, 14, 22 and so on switch them
        // off, and the others toggle one output from 1 to 8 picked at random.
        switch (m_rounds % 8) {
        case 3:
            m_log.note(QStringLiteral("menu: Anschlüsse > Alle an"));
            form.Allean1->trigger();
            break;
        case 6:
            m_log.note(QStringLiteral("click \"Alle aus\""));
            form.Button1->click();
            break;
        default: {
            const int output = 1 + int(m_random.bounded(8));
            m_log.note(QStringLiteral("click LED button %1").arg(output));
            form.ledButton(output)->click();
        }
        }
        expectPortFollowsOutputs();
        switchingRound();
    });
}

void ScriptedUse::exitClearingPorts()
{
    TForm1& form = m_program.Form1();
    m_timeline.act(pauseMs, QStringLiteral("click \"Alle aus\""),
                   [&form] { form.Button1->click(); });
    expectOutputs(dataPort, 0x00);
    // Bits 4 and 5 give 0x30. Two outputs are left on so that the clearing at the exit has
    // something to clear; main expects the byte to be 0 at the end.
    for (const int output : {5, 6})
        m_timeline.act(pauseMs, QStringLiteral("click LED button %1").arg(output),
                       [&form, output] { form.ledButton(output)->click(); });
    expectOutputs(dataPort, 0x30);
    m_timeline.act(pauseMs, QStringLiteral("menu: Beenden > Anschlüsse löschen"), [this, &form] {
        // Announced before the menu item is triggered, with the text exactly as the box shows it,
        // since the texts are compared whole. The Return key presses the default button, so this
        // also relies on that button being the one that goes on.
        m_boxes.expect(
            QStringLiteral("Wollwn Sie fortfahren?"),
            [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
            [this] { m_exitConfirmed = true; });
        QAction* item = form.Anschlsselschen1;
        QTimer::singleShot(0, item, [item] { item->trigger(); });
    });
}
