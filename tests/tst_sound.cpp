/*
 * Tests the sound cues at two levels. The first tests drive whole programs built by Fixture and
 * compare its log, whose lines carry the fixture's time, with what clicks, menu actions and switch
 * changes should give. The later ones test QtSoundOutput alone: resolve() against a folder tree
 * laid out by initTestCase(), and play() against RecordingAudio, which logs calls in place of
 * making sound. Two tests share runEveryEvent(), so a change to its steps alters both the number
 * of cues one expects and the set of names the other collects.
 */
#include "fixture.h"
#include "led_button.h"
#include "main_window.h"
#include "output_snapshot.h"
#include "qt_sound_output.h"
#include "sound_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every cue of the program, named as it plays them.
const QStringList cueTable = {
    QStringLiteral("Sounds\\A1Start.wav"),   QStringLiteral("Sounds\\A1Ende.wav"),
    QStringLiteral("Sounds\\A2Start.wav"),   QStringLiteral("Sounds\\A2Ende.wav"),
    QStringLiteral("Sounds\\A3Start.wav"),   QStringLiteral("Sounds\\A3Ende.wav"),
    QStringLiteral("Sounds\\A4Start.wav"),   QStringLiteral("Sounds\\A4Ende.wav"),
    QStringLiteral("Sounds\\A5Start.wav"),   QStringLiteral("Sounds\\A5Ende.wav"),
    QStringLiteral("Sounds\\A6Start.wav"),   QStringLiteral("Sounds\\A6Ende.wav"),
    QStringLiteral("Sounds\\A7Start.wav"),   QStringLiteral("Sounds\\A7Ende.wav"),
    QStringLiteral("Sounds\\A8Start.wav"),   QStringLiteral("Sounds\\A8Ende.wav"),
    QStringLiteral("Sounds\\AutoStart.wav"), QStringLiteral("Sounds\\AutoStop.wav"),
    QStringLiteral("Sounds\\ZeitStart.wav"), QStringLiteral("Sounds\\Zeitstop.wav"),
    QStringLiteral("Sounds\\Achtung2.wav"),  QStringLiteral("Sounds\\Achtung.wav"),
};

// Every kind of event that has a cue, and some that have none, ending with "Anschlüsse
// löschen" answered Yes.
void runEveryEvent(Fixture& fixture)
{
    fixture.program->showMainWindow();
    TForm1& form = fixture.form1();
    for (int n = 1; n <= 8; ++n) {
        QTest::mouseClick(form.ledButton(n), Qt::LeftButton);
        // Advancing the time after each event gives the next one a later time stamp, so the log
        // shows which event a line belongs to.
        fixture.advance(7);
    }
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    fixture.advance(7);
    form.Allean1->trigger();
    fixture.advance(7);
    for (int n = 1; n <= 8; ++n) {
        fixture.core().switchboard.toggle(n);
        fixture.advance(7);
    }
    // Each box is listed twice: the first click turns its mode on, the second turns it off again,
    // so both the start and the stop cue are played.
    for (QCheckBox* mode : {form.CheckBox9, form.CheckBox9, form.CheckBox10, form.CheckBox10}) {
        mode->click();
        fixture.advance(7);
    }
    // Answers are used up in the order of the questions: No for Anschlssebeibehalten1, No for the
    // first Anschlsselschen1, Yes for the second. The Yes has to come last, because it shuts the
    // engine down.
    fixture.prompts.answers << Answer::No << Answer::No << Answer::Yes;
    form.Anschlssebeibehalten1->trigger();
    fixture.advance(7);
    form.Anschlsselschen1->trigger();
    fixture.advance(7);
    form.Anschlsselschen1->trigger();
    fixture.advance(100);
}

// Changes the current directory for the lifetime of the object.
class CurrentDirectory {
public:
    // The initialiser saves the old path before the body changes it. The current directory belongs
    // to the whole process, so without the restoring destructor later tests would run in a changed
    // one, even after a failed check returns early.
    explicit CurrentDirectory(const QString& path)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cuesOfModesAndExits();
    void soundSwitchOffSilencesEverything();
    void soundSwitchTakesEffectAtOnce();
    void cueFilesMatchTheTable();
    void resolve_data();
    void resolve();
    void outputPlaysCues_data();
    void outputPlaysCues();

private:
    // Filled once by initTestCase() and only read by resolve(). The folder is deleted together
    // with the test object.
    QTemporaryDir m_folders;
};

void TestSound::cuesOfModesAndExits()
{
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm1& form = fixture.form1();
    // With No to both questions the program goes on running, so no shutdown adds lines to the log
    // compared below.
    fixture.prompts.answers << Answer::No << Answer::No;
    for (QCheckBox* mode : {form.CheckBox9, form.CheckBox9, form.CheckBox10, form.CheckBox10}) {
        // Waiting before the click puts the four clicks at t=100, 200, 300 and 400; the two exits
        // follow at 500 and 600.
        fixture.advance(100);
        mode->click();
    }
    fixture.advance(100);
    form.Anschlssebeibehalten1->trigger();
    fixture.advance(100);
    form.Anschlsselschen1->trigger();

    const QString question = QStringLiteral(" confirm Informationen: Wollwn Sie fortfahren? -> No");
    // The whole log is compared, so an extra cue or port write fails as well as a missing one. At
    // t=500 and t=600 the cue has to stand before its question: it sounds as the question comes
    // up, not after the answer.
    const QStringList expected = {
        QStringLiteral("t=0 port 888 = 0"),
        QStringLiteral("t=100 cue Sounds\\AutoStart.wav"),
        QStringLiteral("t=200 cue Sounds\\AutoStop.wav"),
        QStringLiteral("t=300 cue Sounds\\ZeitStart.wav"),
        QStringLiteral("t=400 cue Sounds\\Zeitstop.wav"),
        QStringLiteral("t=500 cue Sounds\\Achtung2.wav"),
        QStringLiteral("t=500") + question,
        QStringLiteral("t=600 cue Sounds\\Achtung.wav"),
        QStringLiteral("t=600") + question,
    };
    QCOMPARE(fixture.log.lines(), expected);
}

// With the sound switch cleared the same events happen, in the same order, without a cue.
void TestSound::soundSwitchOffSilencesEverything()
{
    Fixture withSound;
    Fixture silent;
    // Cleared before the first event; both programs then go through identical steps at identical
    // times, which makes their logs comparable line by line.
    silent.program->Sound().CheckBox1->setChecked(false);
    runEveryEvent(withSound);
    runEveryEvent(silent);

    QStringList withoutCues = withSound.log.lines();
    withoutCues.removeIf([](const QString& line) { return line.contains(QLatin1String(" cue ")); });
    // Guards the comparison after it, which would also hold if neither program had played a cue.
    // The 23 are the 22 names of cueTable plus a second Achtung.wav, as Anschlsselschen1 is
    // triggered twice.
    QCOMPARE(withSound.log.filtered(QStringLiteral(" cue ")).size(), 23);
    QCOMPARE(silent.log.lines(), withoutCues);
    QCOMPARE(outputs(silent.form1()), outputs(withSound.form1()));
    // The silent program has to reach the end as well: the final Yes shuts it down and leaves port
    // 888 at 0.
    QVERIFY(silent.engine.isShutDown());
    QCOMPARE(silent.port.byteAt(888), 0);
}

// The switch is read at each cue, also while its window is still open.
void TestSound::soundSwitchTakesEffectAtOnce()
{
    Fixture fixture;
    fixture.program->showMainWindow();
    TSound& sound = fixture.program->Sound();
    // The script has to be in place before Sprachausgabe1 is triggered, since it acts while the
    // dialog is open. Its three clicks turn the sound off at t=5, on at t=10 and off at t=15, then
    // Button1 closes the window.
    fixture.modality.scripts[QStringLiteral("Sound")] = [&](QDialog&) {
        fixture.advance(5);
        sound.CheckBox1->click();
        fixture.core().switchboard.toggle(2);
        fixture.advance(5);
        sound.CheckBox1->click();
        fixture.core().switchboard.toggle(2);
        fixture.advance(5);
        sound.CheckBox1->click();
        QTest::mouseClick(sound.Button1, Qt::LeftButton);
    };
    fixture.form1().Sprachausgabe1->trigger();
    // The switch is still off after the window has closed, so this toggle must change the output
    // without a cue.
    fixture.core().switchboard.toggle(3);

    // Switching 2 on at t=5 leaves no cue, switching it off at t=10 gives A2Ende.wav. The port
    // value 2 is logged at t=10, after the toggle that caused it, because the write waits for the
    // time to advance.
    const QStringList expected = QStringLiteral("t=0 port 888 = 0\n"
                                                "t=0 show Sound\n"
                                                "t=10 port 888 = 2\n"
                                                "t=10 cue Sounds\\A2Ende.wav\n"
                                                "t=15 hidden Sound")
                                     .split(u'\n');
    QCOMPARE(fixture.log.lines(), expected);
    QVERIFY(!sound.CheckBox1->isChecked());
    QCOMPARE(outputs(fixture.form1()), QStringLiteral("leds 01834567 on --x-----"));
}

void TestSound::cueFilesMatchTheTable()
{
    Fixture fixture;
    runEveryEvent(fixture);
    QStringList played;
    // A log line reads "t=10 cue Sounds\A2Ende.wav"; section 2 onwards, split at blanks, is the
    // cue's name.
    for (const QString& line : fixture.log.filtered(QStringLiteral(" cue ")))
        played << line.section(u' ', 2);
    // Achtung.wav is played twice in the run but stands once in the table.
    played.removeDuplicates();
    played.sort();
    QStringList table = cueTable;
    table.sort();
    QCOMPARE(played, table);

    const QString folder = QFINDTESTDATA("../resources/Sounds");
    QVERIFY(!folder.isEmpty());
    // QDir::Files leaves out folders, so the subfolder "en" does not count as a cue file here. An
    // unused file fails the comparison just as a missing one does.
    QStringList files = QDir(folder).entryList(QDir::Files);
    files.sort();
    QStringList expected;
    // Cutting the shared prefix "Sounds\" keeps the sorted order, so this list needs no sorting of
    // its own.
    for (const QString& cue : table)
        expected << cue.section(u'\\', 1);
    QCOMPARE(files, expected);
    // Each cue is spoken in English too, under the same name.
    QStringList english = QDir(folder + QStringLiteral("/en")).entryList(QDir::Files);
    english.sort();
    QCOMPARE(english, expected);
}

// Qt Test runs this before the other tests. It builds three roots, "here", "first" and "second",
// with files placed so that each row of resolve_data() has one right answer. The files are empty,
// as only their existence matters.
void TestSound::initTestCase()
{
    QVERIFY(m_folders.isValid());
    const QDir root(m_folders.path());
    for (const char* const file :
         {"here/Sounds/A1Start.wav", "here/Sounds/extra/A5Start.wav", "first/Sounds/A1Start.wav",
          "first/Sounds/A2Start.wav", "first/Sounds/A6Start.wav", "second/Sounds/A2Start.wav",
          "second/Sounds/A3Start.wav", "second/Sounds/en/A1Start.wav",
          "first/Sounds/en/A3Start.wav"}) {
        QVERIFY(writeFile(root.filePath(QLatin1String(file)), {}));
    }
    // A folder with the name of a cue, in the place searched first, while the real file is in
    // "first".
    QVERIFY(root.mkpath(QStringLiteral("here/Sounds/A6Start.wav")));
}

void TestSound::resolve_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("found");
    QTest::newRow("current directory first") << "Sounds\\A1Start.wav"
                                             << ""
                                             << "here/Sounds/A1Start.wav";
    QTest::newRow("then the first folder") << "Sounds\\A2Start.wav"
                                           << ""
                                           << "first/Sounds/A2Start.wav";
    QTest::newRow("then the second folder") << "Sounds\\A3Start.wav"
                                            << ""
                                            << "second/Sounds/A3Start.wav";
    QTest::newRow("every backslash separates") << "Sounds\\extra\\A5Start.wav"
                                               << ""
                                               << "here/Sounds/extra/A5Start.wav";
    QTest::newRow("a folder is no file") << "Sounds\\A6Start.wav"
                                         << ""
                                         << "first/Sounds/A6Start.wav";
    QTest::newRow("missing") << "Sounds\\A4Start.wav"
                             << ""
                             << "";
    // The language outranks the folder order: the German file in the current directory loses to
    // the English one in the last folder.
    QTest::newRow("English before German, wherever it is") << "Sounds\\A1Start.wav"
                                                           << "en"
                                                           << "second/Sounds/en/A1Start.wav";
    QTest::newRow("English from the first folder that has it") << "Sounds\\A3Start.wav"
                                                               << "en"
                                                               << "first/Sounds/en/A3Start.wav";
    QTest::newRow("without an English cue, the German one") << "Sounds\\A2Start.wav"
                                                            << "en"
                                                            << "first/Sounds/A2Start.wav";
    QTest::newRow("German never takes the English cue") << "Sounds\\A3Start.wav"
                                                        << ""
                                                        << "second/Sounds/A3Start.wav";
}

void TestSound::resolve()
{
    QFETCH(QString, cue);
    QFETCH(QString, language);
    QFETCH(QString, found);
    const QDir root(m_folders.path());
    // Has to be a named object: a temporary would put the old directory back before resolve() is
    // called.
    const CurrentDirectory here(root.filePath(QStringLiteral("here")));
    const QString file = QtSoundOutput::resolve(
        cue, {root.filePath(QStringLiteral("first")), root.filePath(QStringLiteral("second"))},
        language);
    // A missing cue is expected as an empty string; joining an empty name to the root would give
    // the root's own path.
    QCOMPARE(file, found.isEmpty() ? QString() : root.filePath(found));
}

namespace {

// The audio system as QtSoundOutput sees it, logging what is done with it: "make A.wav",
// "play A.wav", "stop A.wav", "beep". The default device can be taken away or changed.
struct RecordingAudio {
    class Effect : public CueEffect {
    public:
        Effect(QStringList& log, QString name)
            : m_log(log)
            , m_name(std::move(name))
        {
        }
        void play() override { m_log << QStringLiteral("play ") + m_name; }
        void stop() override { m_log << QStringLiteral("stop ") + m_name; }

    private:
        QStringList& m_log;
        QString m_name;
    };

    QtSoundOutput::Backend backend()
    {
        // The device is read anew at each call, so a test changes it by assigning the field.
        return {[this] { return device; },
                [this](const QString& file) -> std::unique_ptr<CueEffect> {
                    // Only the file name is logged, as the temporary folder's path differs from
                    // run to run.
                    const QString name = QFileInfo(file).fileName();
                    log << QStringLiteral("make ") + name;
                    return std::make_unique<Effect>(log, name);
                },
                [this] { log << QStringLiteral("beep"); }};
    }

    QStringList log;
    QByteArray device = "speakers";
};

} // namespace

void TestSound::outputPlaysCues_data()
{
    // Each step plays a cue ("A", "B", "missing"), or changes the default device ("no device",
    // "headphones"); the log shows what was done with the audio system.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // The third step has no "make", since A's effect is kept from the first. The last step stops A
    // and starts it again from the same effect.
    QTest::newRow("one effect per file, the newest cue stopping the playing one")
        << QStringList{"A", "B", "A", "A"}
        << QStringList{"make A.wav", "play A.wav", "stop A.wav", "make B.wav", "play B.wav",
                       "stop B.wav", "play A.wav", "stop A.wav", "play A.wav"};
    // The second "missing" only beeps, because nothing is playing any more; A then plays again
    // without a new effect.
    QTest::newRow("a missing file beeps and stops the playing cue")
        << QStringList{"A", "missing", "missing", "A"}
        << QStringList{"make A.wav", "play A.wav", "stop A.wav", "beep", "beep", "play A.wav"};
    // The loss of the device logs nothing by itself. The next cue, B, stops A and ends there,
    // without making an effect, though its file exists.
    QTest::newRow("no device is silence") << QStringList{"A", "no device", "B", "A"}
                                          << QStringList{"make A.wav", "play A.wav", "stop A.wav"};
    QTest::newRow("a missing file beeps without a device too")
        << QStringList{"no device", "missing"} << QStringList{"beep"};
    // An effect made for the old device is not used again, hence the second "make" for the same
    // file.
    QTest::newRow("a new default device gets new effects")
        << QStringList{"A", "headphones", "A"}
        << QStringList{"make A.wav", "play A.wav", "stop A.wav", "make A.wav", "play A.wav"};
}

void TestSound::outputPlaysCues()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    for (const char* name : {"Sounds/A.wav", "Sounds/B.wav"})
        QVERIFY(writeFile(QDir(folder.path()).filePath(QLatin1String(name)), {}));
    // Declared before the output and so destroyed after it, as the backend's functions need.
    RecordingAudio audio;
    QtSoundOutput output({folder.path()}, audio.backend());
    for (const QString& step : steps) {
        // Changing the device calls nothing on the output, which finds out at the next play().
        if (step == QLatin1String("no device"))
            audio.device.clear();
        else if (step == QLatin1String("headphones"))
            audio.device = "headphones";
        else
            output.play(QStringLiteral("Sounds\\%1.wav").arg(step));
    }
    QCOMPARE(audio.log, expected);
}

// The tests click real widgets, so they need the QApplication this macro creates.
QTEST_MAIN(TestSound)
#include "tst_sound.moc"
