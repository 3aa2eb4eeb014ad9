#pragma once

#include <QList>
#include <QString>

// One parallel port as the kernel lists it: its folder name ("parport0", also the name of
// its ppdev device) and the base address of its data register.
struct KernelParport {
    QString name;
    quint16 base;
};

// The parallel ports listed under root (/proc/sys/dev/parport), parportN by N. A port whose
// base address cannot be read is left out. The port device and the port list both read the
// ports here, so the list names exactly the devices that writes go to.
QList<KernelParport> kernelParports(const QString& root);
