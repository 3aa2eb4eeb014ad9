#pragma once

#include <QByteArray>
#include <QString>

// Who publishes under a node: the machine, the process and a token drawn at each start. The
// program that owns a node keeps its claim retained on the node's instance topic, so that a
// second program on the same node sees that the node is taken and can name the program that
// has it. The token tells a program's own claim from any other, also from one of its own
// earlier runs on the same machine.
struct RemoteInstance {
    QString host;
    qint64 pid = 0;
    QString token;

    // This process on the machine hostName, with a fresh random token.
    static RemoteInstance ofThisProcess(const QString& hostName);

    // The claim as it is published: {"host":…,"pid":…,"token":…}. Equal instances give equal
    // bytes, so claims are compared as published.
    QByteArray claim() const;
    // Who a published claim names, to follow "von": "Velumat auf »werkstatt« (Prozess 4242)",
    // or "einem unbekannten Programm" for a payload that is no claim of this program's.
    static QString holderText(const QByteArray& claim);
    // The token a published claim names; empty for a payload that is no claim.
    static QString tokenOf(const QByteArray& claim);
};
