#pragma once

#include "remote_settings.h"

class Settings;

// Remote control's settings as the settings file holds them, in the group of the window
// "Fernsteuerung": the window program and the service read and write the same keys.
//
// A value that is missing or not of its kind leaves the one given in its place; a port that
// is no number from 1 to 65535 was not written by this program and gives the standard port.
RemoteSettings readRemoteSettings(const Settings& remembered, RemoteSettings defaults);
void writeRemoteSettings(Settings& settings, const RemoteSettings& remote);
