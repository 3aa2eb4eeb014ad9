#pragma once

#include "mqtt_link.h"

#include <memory>
#include <vector>

// The link on libmosquitto 2.0. Each attempt gets a client of its own and a network thread
// that runs the library's loop; the name lookup, the TCP connect and the TLS handshake happen
// there too, so the GUI thread never waits on the network. The thread touches no state of
// the program: every callback copies its data and hands it to the GUI thread as a queued call,
// where the signals are emitted. Publishing from the GUI thread is safe because the client is
// put in threaded mode.
//
// The library's own reconnecting is not used: an attempt ends with its connection, and the
// owner of the link chooses when to try again (on its own timer, so that the pauses can be
// tested on virtual time).
class MosquittoLink : public MqttLink {
    Q_OBJECT
public:
    explicit MosquittoLink(QObject* parent = nullptr);
    // Waits briefly for an orderly disconnect still being written, then ends every thread.
    ~MosquittoLink() override;

    void connectToBroker(const MqttConnectOptions& options) override;
    void subscribe(const QString& filter) override;
    void unsubscribe(const QString& filter) override;
    void publish(const QString& topic, const QByteArray& payload, bool retain) override;
    void disconnectFromBroker() override;

private:
    class Session;

    void connectedIn(Session* session);
    void endedIn(Session* session, void (MqttLink::*signal)(const QString&), const QString& reason);
    void messageIn(Session* session, const QString& topic, const QByteArray& payload,
                   bool retained);
    void finished(Session* session);
    // Lets the current session go: it ends on its own and is freed once it has handed over
    // its last queued call. Until then its address stays taken, so a queued call of an old
    // session can never be mistaken for one of the current session.
    void retire();

    std::unique_ptr<Session> m_session;
    bool m_connected = false;
    std::vector<std::unique_ptr<Session>> m_retired;
};
