/*
 * Sets up a whole program on fakes that write to one shared log and take their time from one
 * engine. The constructor wires the parts, and start() builds the program from them, at once or
 * when a test asks for it. cutPower() and the destructor destroy the program first and then
 * deliver the events still queued.
 */
#include "fixture.h"

#include <QCoreApplication>

Fixture::Fixture(bool startNow, QDateTime start)
    : log([this] { return engine.now(); })
    , clock(engine, std::move(start))
    , port(log, [this] { return engine.now(); })
    , discovery({}, kernelFiles.roots(), FakeKernelFiles::member())
    , sound(log)
    , prompts(log)
    , modality(log, engine)
    , errors(prompts, QStringLiteral("Velumat"))
    , events(errors)
    , services{{engine, events, clock}, prompts, modality, sound}
    , lock(PortLockName(), lockFolder.path(), lockFolder.path(),
           [this](const QString& line) { log.add(QStringLiteral("lock: ") + line); })
    , mqtt(log)
    , passwordPrompt(log)
{
    if (startNow)
        this->start();
}

Fixture::~Fixture()
{
    // The windows go first: their timers unregister from the engine.
    program.reset();
    settle();
}

void Fixture::start()
{
    const RemoteServices remote{*link, passwordPrompt, remoteSelf, [this](const QString& line) {
                                    log.add(QStringLiteral("stderr ") + line);
                                }};
    program = std::make_unique<Program>(services, port, discovery, lock, remote, settings, options,
                                        [this] { return engine.now(); });
}

void Fixture::cutPower()
{
    program.reset();
    settle();
}

void Fixture::settle()
{
    // Posted events are delivered here directly, without running an event loop.
    QCoreApplication::sendPostedEvents();
}
