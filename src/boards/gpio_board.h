#pragma once

#include "board_device.h"

#include <QList>
#include <memory>

struct gpiod_chip;
struct gpiod_line_bulk;

// GPIO lines of one chip through libgpiod 1.6: output n drives the n-th line given. All lines
// are requested together as outputs with the wanted levels as their first values and set
// together in one call, so they never pass through a state that was not asked for.
class GpioBoard : public BoardDevice {
public:
    // chip: its name under devRoot ("gpiochip0"); lines: the offsets, output 1 first.
    GpioBoard(QString chip, QList<uint> lines, QString devRoot = QStringLiteral("/dev"));
    ~GpioBoard() override;

    QString find() override;
    void open(quint8 lines) override;
    bool isOpen() const override { return m_chip != nullptr; }
    void write(quint8 lines, quint8 which) override;
    std::optional<quint8> readBack() override { return std::nullopt; }
    void close() override;
    int relayCount() const override { return int(m_offsets.size()); }
    QString description() const override;

    // What a chip tells about itself without any line being requested.
    struct Chip {
        bool opened = false;
        QString label;
        int lines = 0;
        // Why it could not be opened, else empty.
        QString error;
    };
    static Chip chipAt(const QString& path);

    // The name the program gives as the lines' user, shown by gpioinfo.
    static constexpr const char* consumer = "velumat";

private:
    struct ChipCloser {
        void operator()(gpiod_chip* chip) const;
    };

    std::vector<int> levels(quint8 lines) const;
    [[noreturn]] void fail(const QString& reason, int error);

    QString m_chipName;
    QList<uint> m_offsets;
    QString m_path;
    std::unique_ptr<gpiod_chip, ChipCloser> m_chip;
    std::unique_ptr<gpiod_line_bulk> m_bulk;
    bool m_requested = false;
};
