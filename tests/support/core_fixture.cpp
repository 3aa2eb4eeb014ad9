/*
 * Wires the engine to the fakes and starts it on the default address. Everything it does ends up
 * in the one log, stamped with virtual time.
 */
#include "core_fixture.h"

#include "output_address.h"

CoreFixture::CoreFixture(bool startNow, QDateTime start)
    : log([this] { return engine.now(); })
    , clock(engine, std::move(start))
    , port(log, [this] { return engine.now(); })
    , questions(log)
    , errors(log)
    , events(errors)
    , services{engine, events, clock}
{
    if (startNow)
        this->start();
}

// The engine goes first: its timers unregister from the timer engine.
CoreFixture::~CoreFixture() = default;

void CoreFixture::start()
{
    m_core = std::make_unique<Engine>(services, portWriter, questions);
    // Connected before the switchboard starts, so cues requested during the start are logged too.
    QObject::connect(&m_core->cues, &CueRequests::requested, &m_core->cues,
                     [this](const QString& cue) { log.add(QStringLiteral("cue ") + cue); });
    act([this] { m_core->switchboard.start(OutputAddress::defaultAddress()); });
}
