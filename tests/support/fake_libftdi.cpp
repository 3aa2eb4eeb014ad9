// The libftdi functions the FT245 board code calls, on the boards of fakeBoards().

#include "fake_boards.h"

#include <cstdlib>
#include <cstring>
#include <libftdi1/ftdi.h>
#include <libusb.h>
#include <map>

namespace {

// What a context opened, and the board's generation at that moment. live() compares it with the
// current one, so a context opened before an unplug stays dead even when the board is back.
struct Open {
    std::size_t board;
    int generation;
};

// Which board each context has open.
std::map<const ftdi_context*, Open>& opened()
{
    static std::map<const ftdi_context*, Open> contexts;
    return contexts;
}

std::size_t boardOf(const libusb_device* device)
{
    return std::size_t(reinterpret_cast<std::uintptr_t>(device)) - 1;
}

// The pointer is only a number in disguise and must not be dereferenced. Adding one keeps board 0
// from becoming a null pointer; boardOf() takes it off again.
libusb_device* deviceOf(std::size_t board)
{
    return reinterpret_cast<libusb_device*>(std::uintptr_t(board + 1));
}

// The text is kept in ftdiError, as the context only points at it; the next failure, on whichever
// context, replaces it. Passing the code through lets a caller report and return in one statement.
int failing(ftdi_context* context, int code, const char* text)
{
    fakeBoards().ftdiError = text;
    context->error_str = fakeBoards().ftdiError.c_str();
    return code;
}

// The board a context has open, or null once it was unplugged.
FakeBoards::Ftdi* live(ftdi_context* context)
{
    const auto it = opened().find(context);
    FakeBoards& fake = fakeBoards();
    if (it == opened().end() || it->second.board >= fake.ftdi.size())
        return nullptr;
    FakeBoards::Ftdi& board = fake.ftdi[it->second.board];
    if (!board.plugged || board.generation != it->second.generation)
        return nullptr;
    return &board;
}

QString nameOf(const FakeBoards::Ftdi& board)
{
    return QStringLiteral("ftdi ") + board.serial;
}

QString hex(quint8 byte)
{
    // Two upper-case digits with a leading zero: 5 becomes "05" and 255 becomes "FF".
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

extern "C" {

ftdi_context* ftdi_new(void)
{
    auto* context = new ftdi_context{};
    context->error_str = "";
    return context;
}

void ftdi_free(ftdi_context* context)
{
    if (!context)
        return;
    // The entry has to go with the context: a later context at the same address would otherwise
    // appear to have this board open.
    opened().erase(context);
    delete context;
}

int ftdi_usb_find_all(ftdi_context* context, ftdi_device_list** devlist, int vendor, int product)
{
    FakeBoards& fake = fakeBoards();
    ++fake.ftdiSearches;
    *devlist = nullptr;
    if (vendor != 0x0403 || product != 0x6001)
        return failing(context, -1, "unexpected vendor or product");
    int count = 0;
    ftdi_device_list** next = devlist;
    for (std::size_t i = 0; i < fake.ftdi.size(); ++i) {
        if (!fake.ftdi[i].plugged)
            continue;
        auto* entry = static_cast<ftdi_device_list*>(std::calloc(1, sizeof(ftdi_device_list)));
        // The index counts unplugged boards too. With board 0 unplugged, the first entry stands
        // for board 1, so opening it still reaches the right board.
        entry->dev = deviceOf(i);
        *next = entry;
        next = &entry->next;
        ++count;
    }
    return count;
}

void ftdi_list_free(ftdi_device_list** devlist)
{
    ftdi_device_list* entry = *devlist;
    while (entry) {
        ftdi_device_list* const next = entry->next;
        std::free(entry);
        entry = next;
    }
    *devlist = nullptr;
}

int ftdi_usb_get_strings(ftdi_context* context, libusb_device* dev, char* manufacturer, int mnf_len,
                         char* description, int desc_len, char* serial, int serial_len)
{
    // at() throws for a device pointer that matches no board.
    const FakeBoards::Ftdi& board = fakeBoards().ftdi.at(boardOf(dev));
    if (!board.openable)
        return failing(context, -4, "libusb_open() failed");
    const auto copy = [](char* to, int size, const QByteArray& text) {
        if (to && size > 0)
            std::strncpy(to, text.constData(), std::size_t(size - 1));
    };
    copy(manufacturer, mnf_len, "FTDI");
    copy(description, desc_len, "FT245R USB FIFO");
    copy(serial, serial_len, board.serial.toLatin1());
    return 0;
}

int ftdi_usb_open_dev(ftdi_context* context, libusb_device* dev)
{
    const std::size_t index = boardOf(dev);
    const FakeBoards::Ftdi& board = fakeBoards().ftdi.at(index);
    if (!board.plugged)
        return failing(context, -8, "device not found");
    if (!board.openable)
        return failing(context, -4, "libusb_open() failed");
    // The generation is taken at opening, which ties the context to this plugging-in of the board.
    // A second open on the same context replaces the first entry.
    opened()[context] = Open{index, board.generation};
    fakeBoards().record(nameOf(board) + QStringLiteral(" open"));
    return 0;
}

int ftdi_usb_close(ftdi_context* context)
{
    if (const FakeBoards::Ftdi* board = live(context))
        fakeBoards().record(nameOf(*board) + QStringLiteral(" close"));
    // The entry is dropped even when the board was unplugged, so later calls on this context fail
    // until it opens a board again.
    opened().erase(context);
    return 0;
}

int ftdi_write_data(ftdi_context* context, const unsigned char* buf, int size)
{
    FakeBoards::Ftdi* const board = live(context);
    if (!board)
        return failing(context, -666, "USB device unavailable");
    for (int i = 0; i < size; ++i) {
        // The bytes go through the latch one after another, each with its own log line: 05 then 01
        // gives two lines and leaves 01 in the latch.
        board->latch = buf[i];
        fakeBoards().record(nameOf(*board) + QStringLiteral(" write ") + hex(buf[i]));
    }
    return size;
}

int ftdi_set_bitmode(ftdi_context* context, unsigned char bitmask, unsigned char mode)
{
    FakeBoards::Ftdi* const board = live(context);
    if (!board)
        return failing(context, -1, "USB device unavailable");
    board->bitbang = mode == BITMODE_BITBANG;
    // The mask is stored in whatever mode is set, but ftdi_read_pins() heeds it only in bit-bang
    // mode.
    board->direction = bitmask;
    fakeBoards().record(nameOf(*board) + QStringLiteral(" bitmode ") + hex(bitmask) +
                        (mode == BITMODE_BITBANG ? QStringLiteral(" bitbang")
                                                 : QStringLiteral(" mode ") + hex(mode)));
    return 0;
}

// With bit-bang on, direction 0x0F and latch 0x05, the low half shows the latch and the high half
// floats: 0xF5. A stuckLow of 0x01 then pulls that down to 0xF4. Without bit-bang no line is
// driven, so all read high except the stuck ones.
int ftdi_read_pins(ftdi_context* context, unsigned char* pins)
{
    const FakeBoards::Ftdi* const board = live(context);
    if (!board)
        return failing(context, -1, "USB device unavailable");
    // Inputs float high (the chip's pull-ups); outputs show the latch.
    const quint8 driven = board->bitbang ? board->direction : 0;
    *pins = quint8(((board->latch & driven) | ~driven) & ~board->stuckLow);
    return 0;
}

// Where each board sits on the bus: bus 1, devices 2, 3, ... in the order they were added.
uint8_t libusb_get_bus_number(libusb_device*)
{
    return 1;
}

uint8_t libusb_get_device_address(libusb_device* dev)
{
    return uint8_t(boardOf(dev) + 2);
}

const char* ftdi_get_error_string(ftdi_context* context)
{
    // The result is never null: without a context or a text it is an empty string.
    return context && context->error_str ? context->error_str : "";
}

} // extern "C"
