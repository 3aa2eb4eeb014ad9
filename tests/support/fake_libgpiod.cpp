// The libgpiod functions the GPIO board code calls, on the chips of fakeBoards().

#include "fake_boards.h"

#include <QStringList>
#include <cerrno>
#include <gpiod.h>
#include <memory>

// The bulk calls get no chip, so each line leads back to the handle it belongs to.
struct gpiod_line {
    gpiod_chip* chip;
    unsigned int offset;
};

// The handle owns its name and label as bytes, so the pointers given out for them last until it is
// closed. The lines are filled in once at opening and must not grow later, since bulks hold
// pointers to them.
struct gpiod_chip {
    std::size_t index;
    int generation;
    QByteArray name;
    QByteArray label;
    std::vector<gpiod_line> lines;
};

namespace {

// The chip behind an open handle, or null once it was unplugged.
FakeBoards::GpioChip* live(const gpiod_chip* chip)
{
    FakeBoards& fake = fakeBoards();
    if (!chip || chip->index >= fake.gpio.size())
        return nullptr;
    FakeBoards::GpioChip& fakeChip = fake.gpio[chip->index];
    if (!fakeChip.plugged || fakeChip.generation != chip->generation)
        return nullptr;
    return &fakeChip;
}

QString nameOf(const FakeBoards::GpioChip& chip)
{
    return QStringLiteral("gpio ") + chip.name;
}

QString listOf(gpiod_line_bulk* bulk, const int* values)
{
    QStringList items;
    for (unsigned int i = 0; i < bulk->num_lines; ++i)
        items.append(QString::number(values ? values[i] : int(bulk->lines[i]->offset)));
    return items.join(u',');
}

} // namespace

extern "C" {

gpiod_chip* gpiod_chip_open(const char* path)
{
    FakeBoards& fake = fakeBoards();
    ++fake.gpioOpens;
    for (std::size_t i = 0; i < fake.gpio.size(); ++i) {
        const FakeBoards::GpioChip& chip = fake.gpio[i];
        if (!chip.plugged || chip.path != QString::fromLocal8Bit(path))
            continue;
        if (!chip.openable) {
            errno = EACCES;
            return nullptr;
        }
        // The handle is on the heap before its lines are made, so the address they store stays
        // right. The smart pointer frees it if filling it throws; after release() the caller owns
        // it and ends it with gpiod_chip_close().
        auto handle = std::make_unique<gpiod_chip>();
        handle->index = i;
        handle->generation = chip.generation;
        handle->name = chip.name.toLatin1();
        handle->label = chip.label.toLatin1();
        for (unsigned int offset = 0; offset < chip.values.size(); ++offset)
            handle->lines.push_back(gpiod_line{handle.get(), offset});
        fake.record(nameOf(chip) + QStringLiteral(" open"));
        return handle.release();
    }
    errno = ENOENT;
    return nullptr;
}

void gpiod_chip_close(gpiod_chip* chip)
{
    // A null chip passes through here harmlessly. Lines have to be released before this call,
    // because gpiod_line_release_bulk() reads the line objects that are deleted with the handle.
    if (const FakeBoards::GpioChip* fakeChip = live(chip))
        fakeBoards().record(nameOf(*fakeChip) + QStringLiteral(" close"));
    delete chip;
}

const char* gpiod_chip_name(gpiod_chip* chip)
{
    return chip->name.constData();
}

const char* gpiod_chip_label(gpiod_chip* chip)
{
    return chip->label.constData();
}

unsigned int gpiod_chip_num_lines(gpiod_chip* chip)
{
    return unsigned(chip->lines.size());
}

int gpiod_chip_get_lines(gpiod_chip* chip, unsigned int* offsets, unsigned int num_offsets,
                         gpiod_line_bulk* bulk)
{
    // Starting from an empty bulk lets the caller reuse one. After a bad offset the bulk holds the
    // lines added before it.
    gpiod_line_bulk_init(bulk);
    for (unsigned int i = 0; i < num_offsets; ++i) {
        if (offsets[i] >= chip->lines.size()) {
            errno = EINVAL;
            return -1;
        }
        gpiod_line_bulk_add(bulk, &chip->lines[offsets[i]]);
    }
    return 0;
}

int gpiod_line_request_bulk_output(gpiod_line_bulk* bulk, const char* consumer,
                                   const int* default_vals)
{
    // The first line stands for the whole bulk, so a bulk needs at least one line and all its
    // lines must come from one chip.
    FakeBoards::GpioChip* const chip = live(bulk->lines[0]->chip);
    if (!chip) {
        errno = ENODEV;
        return -1;
    }
    // All lines are checked before one is taken, so a refused request changes nothing: asking for
    // 2 and 3 while 3 is busy leaves 2 free.
    for (unsigned int i = 0; i < bulk->num_lines; ++i)
        if (chip->busy.contains(bulk->lines[i]->offset)) {
            errno = EBUSY;
            return -1;
        }
    for (unsigned int i = 0; i < bulk->num_lines; ++i) {
        chip->busy.insert(bulk->lines[i]->offset);
        chip->values[bulk->lines[i]->offset] = default_vals ? default_vals[i] : 0;
    }
    fakeBoards().record(QStringLiteral("%1 request %2 out %3 for %4")
                            .arg(nameOf(*chip), listOf(bulk, nullptr), listOf(bulk, default_vals),
                                 QString::fromLatin1(consumer)));
    return 0;
}

int gpiod_line_set_value_bulk(gpiod_line_bulk* bulk, const int* values)
{
    FakeBoards::GpioChip* const chip = live(bulk->lines[0]->chip);
    if (!chip) {
        errno = ENODEV;
        return -1;
    }
    for (unsigned int i = 0; i < bulk->num_lines; ++i)
        chip->values[bulk->lines[i]->offset] = values[i];
    fakeBoards().record(nameOf(*chip) + QStringLiteral(" set ") + listOf(bulk, values));
    return 0;
}

void gpiod_line_release_bulk(gpiod_line_bulk* bulk)
{
    FakeBoards::GpioChip* const chip = live(bulk->lines[0]->chip);
    if (!chip)
        return;
    // Only the reservation ends; the lines keep their last values.
    for (unsigned int i = 0; i < bulk->num_lines; ++i)
        chip->busy.remove(bulk->lines[i]->offset);
    fakeBoards().record(nameOf(*chip) + QStringLiteral(" release"));
}

} // extern "C"
