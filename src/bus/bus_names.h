#pragma once

// velumatd's interface on the system bus. The version is part of the interface's name: a
// change that old clients would misread comes as org.velumat.Velumat2 beside it.
//
// Properties, read-only, announced by org.freedesktop.DBus.Properties.PropertiesChanged:
//     Outputs           ab        the eight outputs, output 1 first
//     OutputNames       as        their names, empty where an output has none
//     TimeControl       b         "Zeitsteuerung"
//     AutomaticControl  b         "Automatischesteuerung"
//     Address           s         the address in use as the settings file writes it ("$378",
//                                 "hid:ABCDE")
//     MqttState         s         remote control as a word (see BusNames::mqtt...)
//     MqttStatus        s         the same as the status line in the service's language
//     NextMoments       a(iss)    (output, next start, next end), ISO 8601 local date-times
//                                 with their offset, "" where there is none
// Methods, each doing what the click in the window does, the port written at once:
//     SetOutput(i output, b on)  ToggleOutput(i output)  SetAll(b on)
//     SetTimeControl(b on)  SetAutomaticControl(b on)
// An output outside 1 to 8 is refused with errorNoSuchOutput, a switching that fails as the
// click would (a refused port write) with errorFailed and the message; nothing else switches.
namespace BusNames {

inline constexpr char service[] = "org.velumat.Velumat1";
inline constexpr char path[] = "/org/velumat/Velumat1";
inline constexpr char interface[] = "org.velumat.Velumat1";

inline constexpr char errorNoSuchOutput[] = "org.velumat.Velumat1.Error.NoSuchOutput";
inline constexpr char errorFailed[] = "org.velumat.Velumat1.Error.Failed";

inline constexpr char outputs[] = "Outputs";
inline constexpr char outputNames[] = "OutputNames";
inline constexpr char timeControl[] = "TimeControl";
inline constexpr char automaticControl[] = "AutomaticControl";
inline constexpr char address[] = "Address";
inline constexpr char mqttState[] = "MqttState";
inline constexpr char mqttStatus[] = "MqttStatus";
inline constexpr char nextMoments[] = "NextMoments";

inline constexpr char setOutput[] = "SetOutput";
inline constexpr char toggleOutput[] = "ToggleOutput";
inline constexpr char setAll[] = "SetAll";
inline constexpr char setTimeControl[] = "SetTimeControl";
inline constexpr char setAutomaticControl[] = "SetAutomaticControl";

// The words of MqttState: remote control not in use; its settings or password file unusable;
// the broker refused the login (not tried again until the settings change); the connection
// failed or was lost and is tried again after a pause; a connection is being made; connected
// and publishing; connected, but another program holds the node and this one waits for it.
inline constexpr char mqttOff[] = "off";
inline constexpr char mqttUnusable[] = "unusable";
inline constexpr char mqttRefused[] = "refused";
inline constexpr char mqttFailing[] = "failing";
inline constexpr char mqttConnecting[] = "connecting";
inline constexpr char mqttConnected[] = "connected";
inline constexpr char mqttHeld[] = "held";

inline constexpr char propertiesInterface[] = "org.freedesktop.DBus.Properties";
inline constexpr char propertiesChanged[] = "PropertiesChanged";

} // namespace BusNames
