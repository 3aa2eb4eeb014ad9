/*
 * Picks the driver for an address by its kind and hands ownership to the caller; only the GPIO
 * driver also gets the lines and devRoot.
 */
#include "make_board_device.h"

#include "board_address.h"
#include "ft245_board.h"
#include "gpio_board.h"
#include "hid_relay_board.h"
#include "lcus_board.h"

std::unique_ptr<BoardDevice> makeBoardDevice(const BoardAddress& address, const QString& devRoot)
{
    switch (address.kind) {
    case BoardAddress::Kind::Hid:
        return std::make_unique<HidRelayBoard>(address.argument);
    case BoardAddress::Kind::Ftdi:
        return std::make_unique<Ft245Board>(address.argument);
    case BoardAddress::Kind::Lcus:
        return std::make_unique<LcusBoard>(address.argument);
    case BoardAddress::Kind::Gpio:
        return std::make_unique<GpioBoard>(address.argument, address.lines, devRoot);
    }
    // Reached only when kind holds none of the values above; the caller then gets null.
    return nullptr;
}
