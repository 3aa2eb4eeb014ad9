/*
 * Lists the kernel's parallel ports: folder names are filtered and sorted by number, then each
 * base address is read.
 */
#include "kernel_parports.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

namespace {

// "888\t1912": the base address of the data register comes first.
std::optional<quint16> readBaseAddress(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // simplified() turns the tab into a space, so the first field of the example is 888; an empty
    // file fails in toUInt().
    const QList<QByteArray> fields = file.read(256).simplified().split(' ');
    bool ok = false;
    const uint base = fields.value(0).toUInt(&ok);
    // Larger values are rejected, as the cast would cut 65536 to 0.
    if (!ok || base > 0xFFFF)
        return std::nullopt;
    return quint16(base);
}

// The N of "parportN", if the name is one.
std::optional<uint> parportNumber(const QString& name)
{
    if (!name.startsWith(QLatin1String("parport")))
        return std::nullopt;
    bool ok = false;
    const uint number = name.mid(7).toUInt(&ok);
    return ok ? std::optional<uint>(number) : std::nullopt;
}

} // namespace

QList<KernelParport> kernelParports(const QString& root)
{
    QStringList names;
    for (const QString& entry : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (parportNumber(entry))
            names.append(entry);
    // By number, so parport2 precedes parport10; the dereference needs the filter above, which let
    // through only names that parse.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return *parportNumber(a) < *parportNumber(b);
    });

    QList<KernelParport> ports;
    for (const QString& name : names)
        if (const auto base = readBaseAddress(root + u'/' + name + QStringLiteral("/base-addr")))
            ports.append(KernelParport{name, *base});
    return ports;
}
