// The hidapi functions the relay board code calls, on the boards of fakeBoards().

#include "fake_boards.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <hidapi/hidapi.h>

// The handle keeps an index and not a pointer, because addHid() can move the boards in their
// vector. The generation is the board's count at opening: unplug() raises that count and plugIn()
// keeps it, so a handle from before an unplug stays dead after replugging.
struct hid_device_ {
    std::size_t board;
    int generation;
};

namespace {

// The buffer has one character more than is copied, and calloc's zeros make it the terminator. It
// has to come from the C heap, as hid_free_enumeration() releases it with free().
wchar_t* wideCopy(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    auto* copy = static_cast<wchar_t*>(std::calloc(wide.size() + 1, sizeof(wchar_t)));
    std::wmemcpy(copy, wide.c_str(), wide.size());
    return copy;
}

// The board behind an open handle, or null once it was unplugged.
FakeBoards::Hid* live(hid_device* device)
{
    FakeBoards& fake = fakeBoards();
    if (!device || device->board >= fake.hid.size())
        return nullptr;
    FakeBoards::Hid& board = fake.hid[device->board];
    if (!board.plugged || board.generation != device->generation) {
        fake.hidError = L"No such device";
        return nullptr;
    }
    return &board;
}

QString nameOf(const FakeBoards::Hid& board)
{
    return QStringLiteral("hid ") + QString::fromLatin1(board.id);
}

// The count is the last character of the product name, so USBRelay8 gives 8. It must be a single
// digit: USBRelay16 would give 6.
int relaysOf(const FakeBoards::Hid& board)
{
    return board.product.back().digitValue();
}

} // namespace

extern "C" {

hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    FakeBoards& fake = fakeBoards();
    ++fake.hidEnumerations;
    hid_device_info* first = nullptr;
    // This points at the link to fill next, at first the head and then the last entry's own link.
    // The list so keeps the order of the boards, and calloc's zeros end it.
    hid_device_info** next = &first;
    for (const FakeBoards::Hid& board : fake.hid) {
        if (!board.plugged || vendor_id != 0x16c0 || product_id != 0x05df)
            continue;
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(board.path.toLocal8Bit().constData());
        info->vendor_id = vendor_id;
        info->product_id = product_id;
        info->product_string = wideCopy(board.product);
        info->manufacturer_string = wideCopy(QStringLiteral("fake"));
        info->serial_number = wideCopy(QString());
        *next = info;
        next = &info->next;
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devices)
{
    while (devices) {
        hid_device_info* const next = devices->next;
        std::free(devices->path);
        std::free(devices->product_string);
        std::free(devices->manufacturer_string);
        std::free(devices->serial_number);
        std::free(devices);
        devices = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    FakeBoards& fake = fakeBoards();
    for (std::size_t i = 0; i < fake.hid.size(); ++i) {
        const FakeBoards::Hid& board = fake.hid[i];
        if (!board.plugged || board.path != QString::fromLocal8Bit(path))
            continue;
        if (!board.openable) {
            fake.hidError = L"Permission denied";
            return nullptr;
        }
        fake.record(nameOf(board) + QStringLiteral(" open"));
        return new hid_device_{i, board.generation};
    }
    fake.hidError = L"No such file or directory";
    return nullptr;
}

void hid_close(hid_device* device)
{
    if (!device)
        return;
    // A handle whose board was unplugged is still freed, but leaves no close line in the log.
    if (const FakeBoards::Hid* board = live(device))
        fakeBoards().record(nameOf(*board) + QStringLiteral(" close"));
    delete device;
}

int hid_send_feature_report(hid_device* device, const unsigned char* data, size_t length)
{
    FakeBoards::Hid* const board = live(device);
    if (!board)
        return -1;
    FakeBoards& fake = fakeBoards();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(length));
    const int relays = relaysOf(*board);
    // One bit for each relay: 8 relays give 256 - 1 = 0xFF, 2 relays give 0x03.
    const quint8 all = quint8((1u << relays) - 1u);
    const int relay = length > 2 ? data[2] : 0;
    // Relays count from 1, so relay 3 is bit 0x04. A number the board does not have gives 0, which
    // fails both single-relay branches and ends as an unknown command.
    const quint8 bit = relay >= 1 && relay <= relays ? quint8(1u << (relay - 1)) : 0;
    const quint8 obeying = ~board->stuckOff;
    QString what;
    if (length != 9 || data[0] != 0) {
        what = QStringLiteral("bad report ") + QString::fromLatin1(bytes.toHex(' '));
    } else if (data[1] == 0xFF && bit) {
        what = QStringLiteral("relay %1 on").arg(relay);
        // The log shows the order, the state shows the result: with stuckOff 0x04, "relay 3 on" is
        // logged while bit 0x04 stays clear.
        board->states |= bit & obeying;
    } else if (data[1] == 0xFD && bit) {
        what = QStringLiteral("relay %1 off").arg(relay);
        board->states &= ~bit;
    } else if (data[1] == 0xFE) {
        what = QStringLiteral("all on");
        board->states |= all & obeying;
    } else if (data[1] == 0xFC) {
        what = QStringLiteral("all off");
        board->states &= ~all;
    } else {
        what = QStringLiteral("unknown command ") + QString::fromLatin1(bytes.toHex(' '));
    }
    fake.record(nameOf(*board) + u' ' + what);
    return int(length);
}

int hid_get_feature_report(hid_device* device, unsigned char* data, size_t length)
{
    const FakeBoards::Hid* const board = live(device);
    if (!board || length < 9)
        return -1;
    std::memset(data, 0, length);
    // The ID fills bytes 1 to 5, with zeros after a shorter one, and byte 8 holds one bit per
    // relay.
    std::memcpy(data + 1, board->id.constData(), std::min<std::size_t>(5, board->id.size()));
    data[8] = board->states;
    return 9;
}

const wchar_t* hid_error(hid_device*)
{
    // The pointer leads into hidError, so it holds only until that text changes. Success does not
    // clear the text.
    return fakeBoards().hidError.c_str();
}

} // extern "C"
