<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>AddressLock</name>
    <message>
        <source>HID-Relaiskarte %1</source>
        <translation>HID relay board %1</translation>
    </message>
    <message>
        <source>FT245-Karte %1</source>
        <translation>FT245 board %1</translation>
    </message>
    <message>
        <source>LCUS-Relaiskarte an %1</source>
        <translation>LCUS relay board at %1</translation>
    </message>
    <message>
        <source>GPIO-Baustein %1</source>
        <translation>GPIO chip %1</translation>
    </message>
    <message>
        <source>Relaiskarte %1</source>
        <translation>Relay board %1</translation>
    </message>
    <message>
        <source>Port %1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>auf dieser Karte</source>
        <extracomment>Completes &quot;a second Velumat %1 would go unnoticed&quot;.</extracomment>
        <translation>on this board</translation>
    </message>
    <message>
        <source>auf diesem Port</source>
        <translation>on this port</translation>
    </message>
    <message>
        <source>%1 ist %2</source>
        <translation>%1 is %2</translation>
    </message>
    <message>
        <source>velumat: %1: Die Sperrdatei %2 kann nicht angelegt werden; ein zweites Velumat %3 bliebe unbemerkt.</source>
        <translation>velumat: %1: the lock file %2 cannot be created; a second Velumat %3 would go unnoticed.</translation>
    </message>
    <message>
        <source>Port %1 ist %2</source>
        <translation>Port %1 is %2</translation>
    </message>
    <message>
        <source>Relaiskarte %1 (%2) ist %3</source>
        <translation>Relay board %1 (%2) is %3</translation>
    </message>
    <message>
        <source> Adresse %1 ist %2.</source>
        <translation> Address %1 is %2.</translation>
    </message>
    <message>
        <source>Der Port ist %1; Abhilfe: jenes Velumat beenden oder eine andere Adresse wählen.</source>
        <translation>The port is %1; remedy: quit that Velumat or choose another address.</translation>
    </message>
    <message>
        <source>durch die Sperrdatei %1 gesperrt, deren Inhalt nicht lesbar ist</source>
        <translation>locked by the lock file %1, whose content cannot be read</translation>
    </message>
    <message>
        <source>durch die Sperrdatei %1 eines beendeten Velumat (Prozess %2) gesperrt, die nur ihr Besitzer oder root entfernen kann</source>
        <translation>locked by the lock file %1 of a Velumat that has ended (process %2), which only its owner or root can remove</translation>
    </message>
    <message>
        <source>Prozess %1</source>
        <translation>process %1</translation>
    </message>
    <message>
        <source>Prozess %1, Programm %2</source>
        <translation>process %1, program %2</translation>
    </message>
    <message>
        <source>von Velumat belegt (%1)</source>
        <translation>in use by Velumat (%1)</translation>
    </message>
    <message>
        <source>%1. %2 wird beendet, ohne auf die Karte zu schreiben</source>
        <extracomment>%1: what is held and by whom; %2: the program that ends (Velumat or velumatd).</extracomment>
        <translation>%1. %2 ends without writing to the board</translation>
    </message>
    <message>
        <source>%1. %2 wird beendet, ohne auf den Port zu schreiben</source>
        <translation>%1. %2 ends without writing to the port</translation>
    </message>
    <message>
        <source>velumat: %1: Die Sperre liegt in %2, da %3 nicht beschreibbar ist; sie hält nur Programme dieses Benutzers fern.</source>
        <translation>velumat: %1: the lock lies in %2, as %3 cannot be written; it keeps out only this user&apos;s programs.</translation>
    </message>
</context>
<context>
    <name>BoardAddress</name>
    <message>
        <source>„%1“: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>Die Kennung einer HID-Relaiskarte hat fünf Zeichen ohne Leerzeichen, z. B. hid:ABCDE; „hid:“ allein wählt die einzige angeschlossene Karte.</source>
        <translation>The ID of an HID relay board has five characters without spaces, e.g. hid:ABCDE; “hid:” alone chooses the only board connected.</translation>
    </message>
    <message>
        <source>Die Seriennummer darf keine Leer- oder Steuerzeichen enthalten, z. B. ftdi:A50285BI; „ftdi:“ allein wählt die einzige angeschlossene Karte.</source>
        <translation>The serial number must not contain spaces or control characters, e.g. ftdi:A50285BI; “ftdi:” alone chooses the only board connected.</translation>
    </message>
    <message>
        <source>Nach „lcus:“ fehlt der Pfad der seriellen Schnittstelle, z. B. lcus:/dev/ttyUSB0.</source>
        <translation>The path of the serial port is missing after “lcus:”, e.g. lcus:/dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Der Pfad der seriellen Schnittstelle muss mit / beginnen und ohne Leerzeichen sein, z. B. lcus:/dev/ttyUSB0.</source>
        <translation>The path of the serial port must begin with / and contain no spaces, e.g. lcus:/dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Nach „gpio:“ fehlen der GPIO-Baustein und die Leitungen, z. B. gpio:gpiochip0:5,6,13.</source>
        <translation>The GPIO chip and the lines are missing after “gpio:”, e.g. gpio:gpiochip0:5,6,13.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Name eines GPIO-Bausteins wie gpiochip0.</source>
        <translation>“%1” is not the name of a GPIO chip such as gpiochip0.</translation>
    </message>
    <message>
        <source>Nach dem GPIO-Baustein fehlen die Leitungen, z. B. gpio:%1:5,6,13.</source>
        <translation>The lines are missing after the GPIO chip, e.g. gpio:%1:5,6,13.</translation>
    </message>
    <message>
        <source>Höchstens %1 Leitungen, eine je Ausgang; angegeben sind %2.</source>
        <translation>At most %1 lines, one per output; %2 are given.</translation>
    </message>
    <message>
        <source>„%1“ ist keine Leitungsnummer; erwartet werden Zahlen mit Komma getrennt, z. B. 5,6,13.</source>
        <translation>“%1” is not a line number; expected: numbers separated by commas, e.g. 5,6,13.</translation>
    </message>
    <message>
        <source>Die Leitung %1 ist mehrfach angegeben.</source>
        <translation>Line %1 is given more than once.</translation>
    </message>
</context>
<context>
    <name>BoardDiscovery</name>
    <message>
        <source>die udev-Regel 60-velumat.rules aus dem Paket velumat (sie gibt der angemeldeten Person und der Gruppe plugdev Zugriff), danach die Karte neu einstecken.</source>
        <translation>the udev rule 60-velumat.rules from the velumat package (it gives the logged-in user and the group plugdev access), then plug the board in again.</translation>
    </message>
    <message>
        <source>Lässt sich nicht öffnen: %1</source>
        <translation>Cannot be opened: %1</translation>
    </message>
    <message>
        <source>Die Kennung %1 haben %2 Karten, so ist keine davon wählbar; Abhilfe: eine der Karten abziehen.</source>
        <translation>%2 boards have the ID %1, so none of them can be chosen; remedy: unplug one of the boards.</translation>
    </message>
    <message numerus="yes">
        <source>%n Relais</source>
        <translation>
            <numerusform>%n relay</numerusform>
            <numerusform>%n relays</numerusform>
        </translation>
    </message>
    <message>
        <source>8 Ausgänge, meldet sich als „%1“</source>
        <translation>8 outputs, reports itself as “%1”</translation>
    </message>
    <message>
        <source>serielle Schnittstelle; ob eine LCUS-Relaiskarte daran hängt, zeigt erst das Schalten</source>
        <translation>serial port; only switching shows whether an LCUS relay board is attached</translation>
    </message>
    <message>
        <source>eine udev-Regel mit GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot; und „sudo usermod -aG dialout %1“, danach neu anmelden.</source>
        <translation>a udev rule with GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot; and “sudo usermod -aG dialout %1”, then log in again.</translation>
    </message>
    <message>
        <source>eine udev-Regel mit SUBSYSTEM==&quot;gpio&quot;, GROUP=&quot;gpio&quot;, MODE=&quot;0660&quot; und „sudo groupadd -f gpio &amp;&amp; sudo usermod -aG gpio %1“, danach neu anmelden.</source>
        <translation>a udev rule with SUBSYSTEM==&quot;gpio&quot;, GROUP=&quot;gpio&quot;, MODE=&quot;0660&quot; and “sudo groupadd -f gpio &amp;&amp; sudo usermod -aG gpio %1”, then log in again.</translation>
    </message>
    <message numerus="yes">
        <source>%n Leitungen („%1“); die Leitungen der Ausgänge anhängen, z. B. gpio:%2:5,6,13</source>
        <translation>
            <numerusform>%n line (“%1”); append the lines of the outputs, e.g. gpio:%2:5,6,13</numerusform>
            <numerusform>%n lines (“%1”); append the lines of the outputs, e.g. gpio:%2:5,6,13</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BoardWriter</name>
    <message>
        <source>%1: letzte Ausgänge nicht gesendet: %2 (%3)</source>
        <translation>%1: last outputs not sent: %2 (%3)</translation>
    </message>
    <message>
        <source>Relaiskarte %1</source>
        <translation>Relay board %1</translation>
    </message>
    <message>
        <source>%1 schaltet nicht wie verlangt: geschrieben %2, zurückgelesen %3 (hexadezimal)</source>
        <translation>%1 does not switch as asked: wrote %2, read back %3 (hexadecimal)</translation>
    </message>
    <message>
        <source>%1 nicht erreichbar: %2</source>
        <translation>%1 not reachable: %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Lizenz: GPL-3.0-or-later, GNU General Public License Version 3 oder neuer &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;
Velumat ist freie Software: Sie dürfen sie weitergeben und verändern. Es gibt keine Gewährleistung, soweit das Gesetz es zulässt.
</source>
        <translation>License: GPL-3.0-or-later, GNU General Public License version 3 or later &lt;https://www.gnu.org/licenses/gpl-3.0.html&gt;
Velumat is free software: you are free to change and redistribute it. There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
    <message>
        <source>Der Name der Passwortdatei ist leer.</source>
        <translation>The name of the password file is empty.</translation>
    </message>
    <message>
        <source>Der Name der CA-Datei ist leer.</source>
        <translation>The name of the CA file is empty.</translation>
    </message>
    <message>
        <source>--mqtt-ca gilt nur für eine Verbindung mit TLS (mqtts://), nicht für »%1«.</source>
        <translation>--mqtt-ca applies only to a connection with TLS (mqtts://), not to “%1”.</translation>
    </message>
    <message>
        <source>Zur Passwortdatei fehlt der Benutzername in der MQTT-Adresse (mqtt://BENUTZER@RECHNER).</source>
        <translation>A password file needs a user name in the MQTT address (mqtt://USER@HOST).</translation>
    </message>
    <message>
        <source>Velumat schaltet acht Ausgänge an einem PC-Parallelport oder einer Relaiskarte: von Hand, automatisch und nach Datum und Uhrzeit.</source>
        <translation>Velumat switches eight outputs on a PC parallel port or a relay board: by hand, automatically and by date and time.</translation>
    </message>
    <message>
        <source>Verwendet diese Portadresse, als wäre sie unter »Port Einstellungen« bestätigt (hexadezimal, z. B. 378, 3BC, D010, oder eine Relaiskarte: hid:KENNUNG, ftdi:SERIENNUMMER, lcus:PFAD, gpio:BAUSTEIN:LEITUNGEN; »!« nach dem ersten Doppelpunkt invertiert); beim Start werden ihre Ausgänge gelöscht.</source>
        <translation>Uses this port address as if it had been confirmed in “Port settings” (hexadecimal, e.g. 378, 3BC, D010, or a relay board: hid:ID, ftdi:SERIALNUMBER, lcus:PATH, gpio:CHIP:LINES; “!” after the first colon inverts); its outputs are cleared at start.</translation>
    </message>
    <message>
        <source>ADRESSE</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>Beginnt mit den Voreinstellungen statt mit den gemerkten Einstellungen.</source>
        <translation>Starts with the defaults instead of the remembered settings.</translation>
    </message>
    <message>
        <source>Listet die Parallelports und Relaiskarten dieses Rechners auf und beendet sich.</source>
        <translation>Lists the parallel ports and relay boards of this computer and exits.</translation>
    </message>
    <message>
        <source>Fernsteuerung über MQTT mit diesem Broker, für diesen Lauf: mqtt://[BENUTZER@]RECHNER[:PORT] oder mqtts://[BENUTZER@]RECHNER[:PORT] (TLS). Ohne Port 1883, mit TLS 8883. Ein Passwort gehört nicht in die Adresse, sondern in die Passwortdatei.</source>
        <translation>Remote control over MQTT with this broker, for this run: mqtt://[USER@]HOST[:PORT] or mqtts://[USER@]HOST[:PORT] (TLS). Without a port 1883, with TLS 8883. A password does not belong in the address but in the password file.</translation>
    </message>
    <message>
        <source>Knotenname für MQTT in diesem Lauf, Teil jedes Topics velumat/NAME/… (Buchstaben ohne Umlaute, Ziffern, _ und -; voreingestellt ist der Rechnername).</source>
        <translation>Node name for MQTT in this run, part of every topic velumat/NAME/… (letters without accents, digits, _ and -; the default is the host name).</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Datei mit dem Passwort des MQTT-Benutzers in der ersten Zeile, für diesen Lauf; sie darf nur für ihren Besitzer lesbar sein (chmod 600).</source>
        <translation>File with the MQTT user&apos;s password on its first line, for this run; only its owner may be able to read it (chmod 600).</translation>
    </message>
    <message>
        <source>DATEI</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>CA-Datei, gegen die das Zertifikat des Brokers bei mqtts:// geprüft wird, für diesen Lauf (sonst die Stammzertifikate des Systems).</source>
        <translation>CA file against which the broker&apos;s certificate is checked with mqtts://, for this run (otherwise the system&apos;s root certificates).</translation>
    </message>
    <message>
        <source>ZEITPLAN.zct</source>
        <translation>SCHEDULE.zct</translation>
    </message>
    <message>
        <source>Zeitplandatei, die beim Start geöffnet wird wie mit »Datei« / »Öffnen«.</source>
        <translation>Schedule file opened at start as with “File” / “Open”.</translation>
    </message>
    <message>
        <source>[ZEITPLAN.zct]</source>
        <translation>[SCHEDULE.zct]</translation>
    </message>
    <message>
        <source>Nur eine Zeitplandatei kann angegeben werden, nicht %1.</source>
        <translation>Only one schedule file can be given, not %1.</translation>
    </message>
    <message>
        <source>--%1 kann nur einmal angegeben werden.</source>
        <translation>--%1 can be given only once.</translation>
    </message>
    <message>
        <source>Der Name der Zeitplandatei ist leer.</source>
        <translation>The name of the schedule file is empty.</translation>
    </message>
    <message>
        <source>»%1« ist keine Portadresse: erwartet werden 1 bis 4 hexadezimale Ziffern wie 378, 3BC oder D010, oder eine Relaiskarte wie hid:ABCDE, ftdi:SERIENNUMMER, lcus:/dev/ttyUSB0 oder gpio:gpiochip0:5,6,13.</source>
        <translation>“%1” is not a port address; expected: 1 to 4 hexadecimal digits such as 378, 3BC or D010, or a relay board such as hid:ABCDE, ftdi:SERIALNUMBER, lcus:/dev/ttyUSB0 or gpio:gpiochip0:5,6,13.</translation>
    </message>
</context>
<context>
    <name>CommandLineParts</name>
    <message>
        <source>%1: %2
»%1 --help« zeigt alle Optionen.
</source>
        <translation>%1: %2
“%1 --help” shows all options.
</translation>
    </message>
    <message>
        <source>Zeigt diese Hilfe an und beendet sich.</source>
        <translation>Shows this help and exits.</translation>
    </message>
    <message>
        <source>Zeigt die Version an und beendet sich.</source>
        <translation>Shows the version and exits.</translation>
    </message>
    <message>
        <source>Schaltet nach dem Start die »Zeitsteuerung« ein.</source>
        <translation>Switches “Time control” on after the start.</translation>
    </message>
    <message>
        <source>Schaltet nach dem Start die »Automatischesteuerung« ein.</source>
        <translation>Switches “Automatic control” on after the start.</translation>
    </message>
    <message>
        <source>Sprache der Texte für diesen Lauf: de (Deutsch) oder en (Englisch); wird nicht gemerkt.</source>
        <translation>Language of the texts for this run: de (German) or en (English); not remembered.</translation>
    </message>
    <message>
        <source>SPRACHE</source>
        <extracomment>The value name of --language in the option list.</extracomment>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>--language kann nur einmal angegeben werden.</source>
        <translation>--language can be given only once.</translation>
    </message>
    <message>
        <source>»%1« ist keine Sprache von Velumat: --language nimmt de (Deutsch) oder en (Englisch).</source>
        <translation>“%1” is not a language of Velumat: --language takes de (German) or en (English).</translation>
    </message>
    <message>
        <source>%1 %2
Lizenz: GPL-3.0-or-later
</source>
        <translation>%1 %2
License: GPL-3.0-or-later
</translation>
    </message>
</context>
<context>
    <name>ConfigCheck</name>
    <message>
        <source>Zeile %1: [%2] ist kein bekannter Abschnitt; gemeint ist wohl [%3].</source>
        <extracomment>%1: a line number; %2: a section of the file, %3 the one it most likely means.</extracomment>
        <translation>Line %1: [%2] is not a known section; did you mean [%3]?</translation>
    </message>
    <message>
        <source>Zeile %1: [%2] ist kein bekannter Abschnitt.</source>
        <translation>Line %1: [%2] is not a known section.</translation>
    </message>
    <message>
        <source>Zeile %1: [%2] %3 ist kein bekannter Schlüssel; gemeint ist wohl %4.</source>
        <translation>Line %1: [%2] %3 is not a known key; did you mean %4?</translation>
    </message>
    <message>
        <source>Zeile %1: [%2] %3 ist kein bekannter Schlüssel.</source>
        <translation>Line %1: [%2] %3 is not a known key.</translation>
    </message>
    <message>
        <source>erwartet wird true oder false.</source>
        <translation>expected: true or false.</translation>
    </message>
    <message>
        <source>erwartet wird eine Portadresse wie $378 oder eine Relaiskarte wie hid:ABCDE.</source>
        <translation>expected: a port address such as $378 or a relay board such as hid:ABCDE.</translation>
    </message>
    <message>
        <source>erwartet wird das Aktualisierungsintervall in Millisekunden, eine ganze Zahl über 0.</source>
        <translation>expected: the refresh interval in milliseconds, a whole number above 0.</translation>
    </message>
    <message>
        <source>erwartet wird clear (Anschlüsse löschen) oder keep (Anschlüsse beibehalten).</source>
        <translation>expected: clear (clear the outputs) or keep (keep the outputs).</translation>
    </message>
    <message>
        <source>erwartet wird die Portnummer des Brokers von 1 bis %1, oder nichts für %2 (%3 mit TLS).</source>
        <translation>expected: the broker&apos;s port number from 1 to %1, or nothing for %2 (%3 with TLS).</translation>
    </message>
    <message>
        <source>[%1] %2 = »%3«: %4</source>
        <extracomment>%1: a section of the file, %2 a key in it, %3 its value, %4 what is expected instead.</extracomment>
        <translation>[%1] %2 = “%3”: %4</translation>
    </message>
    <message>
        <source>ein Wert mit Komma gehört in Anführungszeichen: %1=&quot;%2&quot;</source>
        <translation>a value with a comma belongs in quotes: %1=&quot;%2&quot;</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <extracomment>%1: a line number of the file; %2: what is wrong on it.</extracomment>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>[%1] %2 fehlt: ein Ort braucht Breite und Länge.</source>
        <extracomment>%1: a section of the file, %2 the key that is missing in it.</extracomment>
        <translation>[%1] %2 is missing: a place needs a latitude and a longitude.</translation>
    </message>
    <message>
        <source>erwartet wird die %1 in Grad von %2 bis %3, mit Punkt wie 52.52 (Norden und Osten positiv).</source>
        <extracomment>%1: &quot;Breite&quot; or &quot;Länge&quot;; %2 and %3: the limits in degrees.</extracomment>
        <translation>expected: the %1 in degrees from %2 to %3, with a point such as 52.52 (north and east positive).</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>latitude</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>longitude</translation>
    </message>
    <message>
        <source>[%1]: %2</source>
        <extracomment>%1: the section of the row&apos;s output; %2: why the row cannot switch.</extracomment>
        <translation>[%1]: %2</translation>
    </message>
</context>
<context>
    <name>Controller</name>
    <message>
        <source>%1. Es bleibt bei Port %2</source>
        <extracomment>%1: why the new address was refused; %2: the address that stays in use.</extracomment>
        <translation>%1. Port %2 stays in use</translation>
    </message>
    <message>
        <source>Adresse %1 ist %2.</source>
        <extracomment>%2 names who holds the address, e.g. another running Velumat.</extracomment>
        <translation>Address %1 is %2.</translation>
    </message>
</context>
<context>
    <name>ConvertError</name>
    <message>
        <source>&apos;%1&apos; ist kein gültiger Integerwert</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>CtlCommandLine</name>
    <message>
        <source>velumatctl zeigt und schaltet den laufenden Dienst velumatd über den Systembus.

Befehle:
  status               die Anschlüsse, die Betriebsarten, die Adresse, MQTT und die
                       nächsten Schaltzeiten (ohne Befehl ebenso)
  on N [N …]           schaltet die Anschlüsse N (1 bis 8) ein
  off N [N …]          schaltet sie aus
  toggle N [N …]       schaltet sie um
  all on|off           schaltet alle Anschlüsse ein oder aus
  time-control on|off  schaltet die »Zeitsteuerung« ein oder aus
  auto-control on|off  schaltet die »Automatischesteuerung« ein oder aus
  watch                eine Zeile je Änderung, bis Strg+C

Schalten dürfen root und die Mitglieder der Gruppe velumat.
Exit-Status: 0 erledigt, 1 velumatd läuft nicht oder ist nicht zu erreichen,
2 Aufruf fehlerhaft, 4 abgelehnt.</source>
        <extracomment>The list of commands in --help. The command words stay in English in every language.</extracomment>
        <translation>velumatctl shows and switches the running service velumatd over the system bus.

Commands:
  status               the outputs, the modes, the address, MQTT and the next
                       switching times (also without a command)
  on N [N …]           switches the outputs N (1 to 8) on
  off N [N …]          switches them off
  toggle N [N …]       switches them over
  all on|off           switches all outputs on or off
  time-control on|off  switches “Time control” on or off
  auto-control on|off  switches “Automatic control” on or off
  watch                one line per change, until Ctrl+C

root and the members of group velumat may switch.
Exit status: 0 done, 1 velumatd is not running or cannot be reached,
2 wrong usage, 4 refused.</translation>
    </message>
    <message>
        <source>Gibt den Status als JSON aus, für Skripte.</source>
        <translation>Prints the status as JSON, for scripts.</translation>
    </message>
    <message>
        <source>befehl</source>
        <extracomment>The name of the command in the first line of --help.</extracomment>
        <translation>command</translation>
    </message>
    <message>
        <source>Was zu tun ist, siehe oben.</source>
        <translation>What to do, see above.</translation>
    </message>
    <message>
        <source>[befehl [argumente …]]</source>
        <translation>[command [arguments …]]</translation>
    </message>
    <message>
        <source>--json gilt nur für »status«.</source>
        <translation>--json goes with “status” only.</translation>
    </message>
    <message>
        <source>Zu viele Argumente: »%1«.</source>
        <translation>Too many arguments: “%1”.</translation>
    </message>
    <message>
        <source>»%1« braucht die Nummer eines Anschlusses, 1 bis %2.</source>
        <translation>“%1” needs the number of an output, 1 to %2.</translation>
    </message>
    <message>
        <source>»%1« ist kein Anschluss: Die Anschlüsse sind 1 bis %2.</source>
        <translation>“%1” is not an output: the outputs are 1 to %2.</translation>
    </message>
    <message>
        <source>»%1« braucht »on« oder »off«.</source>
        <translation>“%1” needs “on” or “off”.</translation>
    </message>
    <message>
        <source>Unbekannter Befehl »%1«.</source>
        <translation>Unknown command “%1”.</translation>
    </message>
</context>
<context>
    <name>DayBox</name>
    <message>
        <source>Die Tage, an denen die Zeile mit »jeden Tag« schaltet</source>
        <translation>The days on which the row switches with “every day”</translation>
    </message>
    <message>
        <source>»%1« bleibt, bis ein Tag gewählt wird: %2</source>
        <extracomment>%1: the days as the settings file gives them; %2: why they are no days of the week.</extracomment>
        <translation>“%1” is kept until a day is chosen: %2</translation>
    </message>
</context>
<context>
    <name>DeviceAccess</name>
    <message>
        <source>Keine Schreibberechtigung auf %1, denn Sie sind nicht in der Gruppe %2; Abhilfe: „sudo usermod -aG %2 %3“, danach neu anmelden.</source>
        <translation>No permission to write to %1, because you are not in the group %2; remedy: “sudo usermod -aG %2 %3”, then log in again.</translation>
    </message>
    <message>
        <source>Keine Schreibberechtigung auf %1 (Rechte %2, Gruppe %3); Abhilfe: %4</source>
        <translation>No permission to write to %1 (permissions %2, group %3); remedy: %4</translation>
    </message>
</context>
<context>
    <name>DiscoveryConfig</name>
    <message>
        <source>%1 nächster Start</source>
        <translation>%1 next start</translation>
    </message>
    <message>
        <source>%1 nächstes Ende</source>
        <translation>%1 next end</translation>
    </message>
</context>
<context>
    <name>DisplayRequired</name>
    <message>
        <source>velumat: Velumat braucht eine grafische Sitzung, aber es ist keine Anzeige erreichbar (%1, %2, %3). Velumat in der grafischen Sitzung starten; ohne Anzeige gehen nur --help, --version und --list-ports.
</source>
        <translation>velumat: Velumat needs a graphical session, but no display can be reached (%1, %2, %3). Start Velumat in the graphical session; without a display only --help, --version and --list-ports work.
</translation>
    </message>
    <message>
        <source>%1=„%2“</source>
        <extracomment>A variable of the environment and its value, quoted: DISPLAY=„:0“.</extracomment>
        <translation>%1=“%2”</translation>
    </message>
</context>
<context>
    <name>FieldText</name>
    <message>
        <source>erwartet wird true oder false.</source>
        <translation>expected: true or false.</translation>
    </message>
    <message>
        <source>erwartet wird eine ganze Zahl von Millisekunden über 0.</source>
        <translation>expected: a whole number of milliseconds above 0.</translation>
    </message>
    <message>
        <source>erwartet wird ein Datum JJJJ-MM-TT wie 2026-12-24.</source>
        <translation>expected: a date YYYY-MM-DD such as 2026-12-24.</translation>
    </message>
    <message>
        <source>erwartet wird eine Uhrzeit HH:MM:SS wie 22:00:00 oder sunrise, sunset, dawn, dusk mit Abstand wie sunset-00:30.</source>
        <translation>expected: a time HH:MM:SS such as 22:00:00, or sunrise, sunset, dawn, dusk with an offset such as sunset-00:30.</translation>
    </message>
    <message>
        <source>erwartet wird eine Uhrzeit HH:MM:SS wie 21:00:00, oder nichts.</source>
        <translation>expected: a time HH:MM:SS such as 21:00:00, or nothing.</translation>
    </message>
    <message>
        <source>erwartet wird on (Start schaltet an, Ende aus), off (umgekehrt) oder toggle (beide schalten um).</source>
        <translation>expected: on (the start switches on, the end off), off (the reverse) or toggle (both toggle).</translation>
    </message>
    <message>
        <source>erwartet wird eine ganze Zahl von Durchläufen über 0, leer für unbegrenzt.</source>
        <translation>expected: a whole number of runs above 0, or empty for no limit.</translation>
    </message>
</context>
<context>
    <name>FoundPort</name>
    <message numerus="yes">
        <source>%n Leitungen</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Relais</source>
        <translation>
            <numerusform>%n relay</numerusform>
            <numerusform>%n relays</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Ft245Board</name>
    <message>
        <source>libftdi lässt sich nicht einrichten</source>
        <translation>libftdi cannot be set up</translation>
    </message>
    <message>
        <source>die FT245-Karte %1 lässt sich nicht öffnen</source>
        <translation>the FT245 board %1 cannot be opened</translation>
    </message>
    <message>
        <source>die Karte %1 schaltet nicht in den Bit-Bang-Modus</source>
        <translation>the board %1 does not switch to bit-bang mode</translation>
    </message>
    <message>
        <source>die USB-Geräte lassen sich nicht durchsuchen</source>
        <translation>the USB devices cannot be searched</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht öffnen (keine Berechtigung?)</source>
        <translation>%1 cannot be opened (no permission?)</translation>
    </message>
    <message>
        <source>%1 lassen sich nicht öffnen (keine Berechtigung?)</source>
        <translation>%1 cannot be opened (no permission?)</translation>
    </message>
    <message>
        <source>Mehrere FT245-Karten angeschlossen (%1)%2; bitte eine mit ftdi:SERIENNUMMER wählen</source>
        <translation>Several FT245 boards connected (%1)%2; please choose one with ftdi:SERIALNUMBER</translation>
    </message>
    <message>
        <source>Die Seriennummer %1 haben %2 FT245-Karten</source>
        <translation>%2 FT245 boards have the serial number %1</translation>
    </message>
    <message>
        <source>keine FT245-Karte (0403:6001) angeschlossen</source>
        <translation>no FT245 board (0403:6001) connected</translation>
    </message>
    <message>
        <source>die FT245-Karte an %1</source>
        <translation>the FT245 board at %1</translation>
    </message>
    <message>
        <source>keine FT245-Karte mit der Seriennummer %1 angeschlossen%2</source>
        <translation>no FT245 board with the serial number %1 connected%2</translation>
    </message>
    <message>
        <source>die Karte %1 nimmt keine Daten an (abgezogen?)</source>
        <translation>the board %1 accepts no data (unplugged?)</translation>
    </message>
    <message>
        <source>die Karte %1 meldet ihre Leitungen nicht (abgezogen?)</source>
        <translation>the board %1 does not report its lines (unplugged?)</translation>
    </message>
    <message>
        <source>FT245-Karte, 8 Ausgänge</source>
        <translation>FT245 board, 8 outputs</translation>
    </message>
    <message>
        <source>FT245-Karte %1, 8 Ausgänge</source>
        <translation>FT245 board %1, 8 outputs</translation>
    </message>
</context>
<context>
    <name>GpioBoard</name>
    <message>
        <source>keine Berechtigung für %1</source>
        <translation>no permission for %1</translation>
    </message>
    <message>
        <source>den GPIO-Baustein %1 gibt es nicht</source>
        <translation>the GPIO chip %1 does not exist</translation>
    </message>
    <message>
        <source>der GPIO-Baustein %1 hat keine Leitung %2, nur 0 bis %3</source>
        <translation>the GPIO chip %1 has no line %2, only 0 to %3</translation>
    </message>
    <message>
        <source>die Leitungen von %1 lassen sich nicht ansprechen</source>
        <translation>the lines of %1 cannot be accessed</translation>
    </message>
    <message>
        <source>Leitungen von %1 sind schon belegt (von einem anderen Programm?)</source>
        <translation>lines of %1 are already in use (by another program?)</translation>
    </message>
    <message>
        <source>die Leitungen von %1 lassen sich nicht als Ausgänge belegen</source>
        <translation>the lines of %1 cannot be taken as outputs</translation>
    </message>
    <message>
        <source>der GPIO-Baustein %1 nimmt keine Werte an (abgezogen?)</source>
        <translation>the GPIO chip %1 accepts no values (unplugged?)</translation>
    </message>
    <message>
        <source>GPIO-Leitungen %1 von %2</source>
        <translation>GPIO lines %1 of %2</translation>
    </message>
</context>
<context>
    <name>HidRelayBoard</name>
    <message>
        <source>%1 und %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht öffnen (keine Berechtigung?)</source>
        <translation>%1 cannot be opened (no permission?)</translation>
    </message>
    <message>
        <source>%1 lassen sich nicht öffnen (keine Berechtigung?)</source>
        <translation>%1 cannot be opened (no permission?)</translation>
    </message>
    <message>
        <source>%1 an %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>Mehrere HID-Relaiskarten angeschlossen (%1); bitte eine mit hid:KENNUNG wählen</source>
        <translation>Several HID relay boards connected (%1); please choose one with hid:ID</translation>
    </message>
    <message>
        <source>Die Kennung %1 haben %2 HID-Relaiskarten: %3</source>
        <translation>%2 HID relay boards have the ID %1: %3</translation>
    </message>
    <message>
        <source>keine HID-Relaiskarte angeschlossen</source>
        <translation>no HID relay board connected</translation>
    </message>
    <message>
        <source>die HID-Relaiskarte an %1</source>
        <translation>the HID relay board at %1</translation>
    </message>
    <message>
        <source>keine HID-Relaiskarte mit der Kennung %1 angeschlossen%2</source>
        <translation>no HID relay board with the ID %1 connected%2</translation>
    </message>
    <message>
        <source>die Karte an %1 nimmt keine Befehle an (abgezogen?)</source>
        <translation>the board at %1 accepts no commands (unplugged?)</translation>
    </message>
    <message>
        <source>die Karte an %1 meldet ihren Zustand nicht (abgezogen?)</source>
        <translation>the board at %1 does not report its state (unplugged?)</translation>
    </message>
    <message>
        <source>HID-Relaiskarte</source>
        <translation>HID relay board</translation>
    </message>
    <message>
        <source>HID-Relaiskarte %1</source>
        <translation>HID relay board %1</translation>
    </message>
    <message numerus="yes">
        <source>HID-Relaiskarte %1 an %2, %n Relais</source>
        <translation>
            <numerusform>HID relay board %1 at %2, %n relay</numerusform>
            <numerusform>HID relay board %1 at %2, %n relays</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IniLayout</name>
    <message>
        <source>Zeile %1: »%2« ist keine Abschnittszeile.</source>
        <extracomment>%1: a line number of the settings file.</extracomment>
        <translation>Line %1: “%2” is not a section line.</translation>
    </message>
    <message>
        <source>Zeile %1: [%2] steht zweimal (zuerst in Zeile %3).</source>
        <translation>Line %1: [%2] stands twice (first in line %3).</translation>
    </message>
    <message>
        <source>Zeile %1: »%2« ist weder ein Abschnitt noch SCHLÜSSEL=WERT.</source>
        <translation>Line %1: “%2” is neither a section nor KEY=VALUE.</translation>
    </message>
    <message>
        <source>Zeile %1: %2 steht vor dem ersten Abschnitt.</source>
        <translation>Line %1: %2 stands before the first section.</translation>
    </message>
    <message>
        <source>Zeile %1: [%2] %3 steht zweimal (zuerst in Zeile %4).</source>
        <translation>Line %1: [%2] %3 stands twice (first in line %4).</translation>
    </message>
</context>
<context>
    <name>LcusBoard</name>
    <message>
        <source>%1 lässt sich nicht öffnen (abgezogen?)</source>
        <translation>%1 cannot be opened (unplugged?)</translation>
    </message>
    <message>
        <source>keine Berechtigung für %1</source>
        <translation>no permission for %1</translation>
    </message>
    <message>
        <source>%1 ist keine serielle Schnittstelle</source>
        <translation>%1 is not a serial port</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht auf 9600 Baud einstellen</source>
        <translation>%1 cannot be set to 9600 baud</translation>
    </message>
    <message>
        <source>%1 nimmt nichts mehr an (Schnittstelle hängt?)</source>
        <translation>%1 accepts nothing more (port hung?)</translation>
    </message>
    <message>
        <source>%1 ist nicht mehr da (abgezogen?)</source>
        <translation>%1 is gone (unplugged?)</translation>
    </message>
    <message>
        <source>LCUS-Relaiskarte an %1</source>
        <translation>LCUS relay board at %1</translation>
    </message>
</context>
<context>
    <name>MosquittoLink</name>
    <message>
        <source>%1 »%2« ist für MQTT ungültig.</source>
        <extracomment>%1 names what is refused: &quot;The client id&quot;, &quot;The user name&quot;, &quot;The last will&apos;s topic&quot;.</extracomment>
        <translation>%1 “%2” is not valid for MQTT.</translation>
    </message>
    <message>
        <source>Die Client-Kennung</source>
        <translation>The client ID</translation>
    </message>
    <message>
        <source>Der Benutzername</source>
        <translation>The user name</translation>
    </message>
    <message>
        <source>Das Topic des letzten Willens</source>
        <translation>The topic of the last will</translation>
    </message>
    <message>
        <source>die CA-Datei »%1« lässt sich nicht lesen</source>
        <translation>the CA file “%1” cannot be read</translation>
    </message>
    <message>
        <source>das Zertifikat des Brokers gilt nicht für »%1«</source>
        <translation>the broker&apos;s certificate is not valid for “%1”</translation>
    </message>
    <message>
        <source>das Zertifikat des Brokers lässt sich mit der CA-Datei nicht bestätigen</source>
        <translation>the broker&apos;s certificate cannot be verified with the CA file</translation>
    </message>
    <message>
        <source>das Zertifikat des Brokers lässt sich mit den Stammzertifikaten des Systems nicht bestätigen</source>
        <translation>the broker&apos;s certificate cannot be verified with the system&apos;s root certificates</translation>
    </message>
</context>
<context>
    <name>NoTimers</name>
    <message>
        <source>Nicht genügend Timer verfügbar</source>
        <translation>Not enough timers available</translation>
    </message>
</context>
<context>
    <name>NodeOwnership</name>
    <message>
        <source>%1 antwortet nicht; Knoten »%2« wird übernommen</source>
        <translation>%1 does not answer; taking over node “%2”</translation>
    </message>
    <message>
        <source>Knoten »%1« wird schon von %2 verwendet; warte, bis er frei wird</source>
        <translation>node “%1” is already used by %2; waiting until it is free</translation>
    </message>
</context>
<context>
    <name>OutputAddress</name>
    <message>
        <source>Unter 100 und bei CF8 bis CFF (hexadezimal) liegt kein Parallelport, sondern DMA-Controller, Tastatur-Controller, PCI-Konfiguration und Reset-Register</source>
        <translation>Below 100 and at CF8 to CFF (hexadecimal) there is no parallel port but the DMA controller, keyboard controller, PCI configuration and reset register</translation>
    </message>
    <message>
        <source>„%1“ ergibt Adresse %2 (nur die unteren 16 Bit zählen); sie wird nicht beschrieben: %3</source>
        <translation>“%1” comes to address %2 (only the lower 16 bits count); it is not written: %3</translation>
    </message>
    <message>
        <source>Adresse %1 wird nicht beschrieben: %2</source>
        <translation>Address %1 is not written: %2</translation>
    </message>
</context>
<context>
    <name>PasswordFile</name>
    <message>
        <source>Es ist keine Passwortdatei angegeben.</source>
        <translation>No password file is given.</translation>
    </message>
    <message>
        <source>Die Passwortdatei »%1« lässt sich nicht lesen: %2</source>
        <translation>The password file “%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>»%1« ist keine gewöhnliche Datei.</source>
        <translation>“%1” is not a regular file.</translation>
    </message>
    <message>
        <source>Die Passwortdatei »%1« ist für andere lesbar (Rechte %2) und wird deshalb nicht verwendet. Abhilfe: chmod 600 %1</source>
        <translation>The password file “%1” can be read by others (permissions %2) and is therefore not used. To fix: chmod 600 %1</translation>
    </message>
    <message>
        <source>Die Passwortdatei »%1« ist leer.</source>
        <translation>The password file “%1” is empty.</translation>
    </message>
    <message>
        <source>Die erste Zeile der Passwortdatei »%1« ist zu lang.</source>
        <translation>The first line of the password file “%1” is too long.</translation>
    </message>
    <message>
        <source>Das Passwort ist leer.</source>
        <translation>The password is empty.</translation>
    </message>
    <message>
        <source>Das Passwort darf keinen Zeilenumbruch enthalten.</source>
        <translation>The password must not contain a line break.</translation>
    </message>
    <message>
        <source>Die Passwortdatei »%1« lässt sich nicht anlegen: %2</source>
        <translation>The password file “%1” cannot be created: %2</translation>
    </message>
    <message>
        <source>Die Rechte der Passwortdatei »%1« lassen sich nicht auf 600 setzen: %2</source>
        <translation>The permissions of the password file “%1” cannot be set to 600: %2</translation>
    </message>
    <message>
        <source>Die Passwortdatei »%1« lässt sich nicht schreiben: %2</source>
        <translation>The password file “%1” cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>Place</name>
    <message>
        <source>Die geografische Breite ist keine Zahl.</source>
        <translation>The latitude is not a number.</translation>
    </message>
    <message>
        <source>Die geografische Länge ist keine Zahl.</source>
        <translation>The longitude is not a number.</translation>
    </message>
    <message>
        <source>Die geografische Breite %1 liegt nicht zwischen -90 und 90 Grad.</source>
        <translation>The latitude %1 is not between -90 and 90 degrees.</translation>
    </message>
    <message>
        <source>Die geografische Länge %1 liegt nicht zwischen -180 und 180 Grad.</source>
        <translation>The longitude %1 is not between -180 and 180 degrees.</translation>
    </message>
</context>
<context>
    <name>Port</name>
    <message>
        <source>Relaiskarte %1: hier nicht verfügbar</source>
        <translation>Relay board %1: not available here</translation>
    </message>
</context>
<context>
    <name>PortDiscovery</name>
    <message>
        <source>simuliert</source>
        <translation>simulated</translation>
    </message>
    <message>
        <source>VELUMAT_PORT_DEVICE: jede Portadresse wird in diese Datei geschrieben, kein anderer Port; Relaiskarten werden trotzdem geschaltet.</source>
        <translation>VELUMAT_PORT_DEVICE: every port address is written to this file, no other port; relay boards are still switched.</translation>
    </message>
    <message>
        <source>Nicht verwendet, denn VELUMAT_PORT_DEVICE leitet alle Schreibzugriffe in die Datei %1 um.</source>
        <translation>Not used, because VELUMAT_PORT_DEVICE redirects all writes to the file %1.</translation>
    </message>
    <message>
        <source>Das geht nur als root; ohne root geht es über %1 (Modul ppdev, Gruppe lp).</source>
        <translation>This works only as root; without root it works through %1 (module ppdev, group lp).</translation>
    </message>
    <message>
        <source>Das Modul ppdev ist nicht geladen; Abhilfe: „sudo modprobe ppdev“ (und /dev/port ist nur für root).</source>
        <translation>The module ppdev is not loaded; remedy: “sudo modprobe ppdev” (and /dev/port is for root only).</translation>
    </message>
    <message>
        <source>Die Gerätedatei %1 fehlt, obwohl ppdev geladen ist; Abhilfe: „sudo modprobe -r ppdev &amp;&amp; sudo modprobe ppdev“.</source>
        <translation>The device file %1 is missing although ppdev is loaded; remedy: “sudo modprobe -r ppdev &amp;&amp; sudo modprobe ppdev”.</translation>
    </message>
    <message>
        <source>Die Datei %1 aus VELUMAT_PORT_DEVICE ist nicht beschreibbar; Abhilfe: VELUMAT_PORT_DEVICE auf eine beschreibbare Datei setzen.</source>
        <translation>The file %1 from VELUMAT_PORT_DEVICE is not writable; remedy: set VELUMAT_PORT_DEVICE to a writable file.</translation>
    </message>
    <message>
        <source>Kein Parallelport hat diese Adresse, und %1 ist nur für root beschreibbar</source>
        <translation>No parallel port has this address, and %1 is writable for root only</translation>
    </message>
    <message>
        <source>%1; Abhilfe: die Adresse eines gefundenen Ports eintragen („velumat --list-ports“).</source>
        <translation>%1; remedy: enter the address of a port found (“velumat --list-ports”).</translation>
    </message>
    <message>
        <source>Kein Parallelport hat diese Adresse, und %1 gibt es nicht; Abhilfe: die Adresse eines gefundenen Ports eintragen („velumat --list-ports“).</source>
        <translation>No parallel port has this address, and %1 does not exist; remedy: enter the address of a port found (“velumat --list-ports”).</translation>
    </message>
    <message>
        <source>Der Port %1 ist von einem anderen Treiber belegt (etwa lp für Drucker); Abhilfe: „sudo modprobe -r lp“ oder das Programm beenden, das den Port belegt.</source>
        <translation>The port %1 is held by another driver (such as lp for printers); remedy: “sudo modprobe -r lp” or quit the program that holds the port.</translation>
    </message>
    <message>
        <source>Das Gerät %1 ist nicht mehr da (Adapter abgezogen oder Treiber neu geladen); Abhilfe: den Adapter wieder anstecken bzw. „sudo modprobe parport_pc ppdev“. Velumat versucht es jede Sekunde wieder.</source>
        <translation>The device %1 is gone (adapter unplugged or driver reloaded); remedy: plug the adapter in again or “sudo modprobe parport_pc ppdev”. Velumat tries again every second.</translation>
    </message>
    <message>
        <source>Schreiben auf %1 scheitert: %2. Velumat versucht es jede Sekunde wieder.</source>
        <translation>Writing to %1 fails: %2. Velumat tries again every second.</translation>
    </message>
    <message>
        <source>Geschrieben wird ersatzweise über %1: %2</source>
        <translation>Writing goes through %1 instead: %2</translation>
    </message>
    <message>
        <source>Der letzte Schreibversuch scheiterte: %1</source>
        <translation>The last attempt to write failed: %1</translation>
    </message>
    <message>
        <source>eine udev-Regel mit GROUP=&quot;lp&quot;, MODE=&quot;0660&quot; und „sudo usermod -aG lp %1“, danach neu anmelden.</source>
        <translation>a udev rule with GROUP=&quot;lp&quot;, MODE=&quot;0660&quot; and “sudo usermod -aG lp %1”, then log in again.</translation>
    </message>
    <message>
        <source>Kein Parallelport gefunden: Das Modul parport_pc ist nicht geladen; Abhilfe: „sudo modprobe parport_pc“.</source>
        <translation>No parallel port found: the module parport_pc is not loaded; remedy: “sudo modprobe parport_pc”.</translation>
    </message>
    <message>
        <source>Kein Parallelport gefunden, obwohl parport_pc geladen ist: Der Rechner hat keine Parallelschnittstelle, sie ist im BIOS abgeschaltet oder ihre Steckkarte wird nicht erkannt.</source>
        <translation>No parallel port found although parport_pc is loaded: the computer has no parallel port, it is switched off in the BIOS, or its expansion card is not recognised.</translation>
    </message>
</context>
<context>
    <name>PortListing</name>
    <message>
        <source>alle</source>
        <translation>all</translation>
    </message>
    <message>
        <source>beschreibbar</source>
        <translation>writable</translation>
    </message>
    <message>
        <source>nicht beschreibbar: %1</source>
        <translation>not writable: %1</translation>
    </message>
</context>
<context>
    <name>PortRefused</name>
    <message>
        <source>Privilegierte Anweisung</source>
        <translation>Privileged instruction</translation>
    </message>
</context>
<context>
    <name>PortSurvey</name>
    <message>
        <source> Velumat schaltet sie, sobald sie angesteckt ist.</source>
        <translation> Velumat switches it as soon as it is plugged in.</translation>
    </message>
    <message>
        <source>Keine HID-Relaiskarte gefunden; Abhilfe: die Karte anstecken und „Suchen“.%1</source>
        <translation>No HID relay board found; remedy: plug the board in and “Search”.%1</translation>
    </message>
    <message>
        <source>Keine HID-Relaiskarte mit der Kennung %1 gefunden; Abhilfe: die Karte anstecken und „Suchen“.%2</source>
        <translation>No HID relay board with the ID %1 found; remedy: plug the board in and “Search”.%2</translation>
    </message>
    <message>
        <source>Keine FT245-Karte gefunden; Abhilfe: die Karte anstecken und „Suchen“.%1</source>
        <translation>No FT245 board found; remedy: plug the board in and “Search”.%1</translation>
    </message>
    <message>
        <source>Keine FT245-Karte mit der Seriennummer %1 gefunden; Abhilfe: die Karte anstecken und „Suchen“.%2</source>
        <translation>No FT245 board with the serial number %1 found; remedy: plug the board in and “Search”.%2</translation>
    </message>
    <message>
        <source>%1 ist keine gefundene CH340-Schnittstelle; geschrieben wird trotzdem dorthin (9600 Baud, 8 Relais).</source>
        <translation>%1 is not a CH340 port that was found; it is written to all the same (9600 baud, 8 relays).</translation>
    </message>
    <message>
        <source>Die serielle Schnittstelle %1 gibt es nicht; Abhilfe: die Karte anstecken und ihren Pfad aus der Liste wählen.%2</source>
        <translation>The serial port %1 does not exist; remedy: plug the board in and choose its path from the list.%2</translation>
    </message>
    <message>
        <source>Den GPIO-Baustein %1 gibt es nicht; Abhilfe: einen Baustein aus der Liste wählen.</source>
        <translation>The GPIO chip %1 does not exist; remedy: choose a chip from the list.</translation>
    </message>
    <message>
        <source>nicht beschreibbar, %1</source>
        <translation>not writable, %1</translation>
    </message>
    <message>
        <source>%1 Die Karte an %2 könnte es sein, lässt sich aber nicht lesen: %3</source>
        <translation>%1 The board at %2 might be the one, but cannot be read: %3</translation>
    </message>
    <message>
        <source>%1 passt auf %2 Karten: %3; Abhilfe: die Kennung bzw. Seriennummer angeben oder Karten abziehen.</source>
        <translation>%1 matches %2 boards: %3; remedy: give the ID or serial number, or unplug boards.</translation>
    </message>
    <message>
        <source>%1 (%2) kann nicht geschrieben werden: %3</source>
        <translation>%1 (%2) cannot be written: %3</translation>
    </message>
    <message>
        <source>Die Leitung %1 gibt es nicht: %2 hat %3 Leitungen (0 bis %4).</source>
        <translation>Line %1 does not exist: %2 has %3 lines (0 to %4).</translation>
    </message>
    <message>
        <source>1 Leitung als Ausgang 1</source>
        <translation>1 line as output 1</translation>
    </message>
    <message>
        <source>%1 Leitungen als Ausgänge 1 bis %1</source>
        <translation>%1 lines as outputs 1 to %1</translation>
    </message>
    <message numerus="yes">
        <source>die Karte hat %n Relais</source>
        <translation>
            <numerusform>the board has %n relay</numerusform>
            <numerusform>the board has %n relays</numerusform>
        </translation>
    </message>
    <message>
        <source>, invertiert (ein Ausgang ist an, wenn seine Leitung low ist)</source>
        <translation>, inverted (an output is on when its line is low)</translation>
    </message>
    <message>
        <source>%1 (%2) kann über %3 geschrieben werden: %4.</source>
        <translation>%1 (%2) can be written through %3: %4.</translation>
    </message>
    <message>
        <source>„%1“ ist keine Adresse: erwartet werden hexadezimale Ziffern wie 378 oder D010.</source>
        <translation>“%1” is not an address; expected: hexadecimal digits such as 378 or D010.</translation>
    </message>
    <message>
        <source>Adresse %1 wird in den simulierten Port %2 geschrieben.</source>
        <translation>Address %1 is written to the simulated port %2.</translation>
    </message>
    <message>
        <source>Adresse %1 kann nicht geschrieben werden: %2</source>
        <translation>Address %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Adresse %1 (%2) kann über %3 geschrieben werden.</source>
        <translation>Address %1 (%2) can be written through %3.</translation>
    </message>
    <message>
        <source>Adresse %1 (%2) kann nicht geschrieben werden: %3</source>
        <translation>Address %1 (%2) cannot be written: %3</translation>
    </message>
    <message>
        <source>Kein Parallelport hat die Adresse %1; geschrieben wird trotzdem über %2.</source>
        <translation>No parallel port has the address %1; it is written through %2 all the same.</translation>
    </message>
    <message>
        <source>Adresse %1 kann nicht geschrieben werden. %2</source>
        <translation>Address %1 cannot be written. %2</translation>
    </message>
    <message>
        <source>Adresse %1 kann nicht geschrieben werden: %2.</source>
        <translation>Address %1 cannot be written: %2.</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Die gemerkte Portadresse »%1« in %2 ist keine Adresse, auf die Velumat schreibt; es gilt die Voreinstellung %3.</source>
        <translation>The remembered port address “%1” in %2 is not an address Velumat writes to; the default %3 applies.</translation>
    </message>
</context>
<context>
    <name>QFSFileEngine</name>
    <message>
        <source>No file name specified</source>
        <translation>No file name specified</translation>
    </message>
</context>
<context>
    <name>QtPasswordPrompt</name>
    <message>
        <source>Fernsteuerung</source>
        <translation>Remote control</translation>
    </message>
    <message>
        <source>Passwort für den MQTT-Broker (es wird nur in der Passwortdatei gespeichert):</source>
        <translation>Password for the MQTT broker (it is stored in the password file only):</translation>
    </message>
</context>
<context>
    <name>QtPrompts</name>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>RemoteControl</name>
    <message>
        <source>»%1«</source>
        <extracomment>Quotes around a topic or payload received over MQTT.</extracomment>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>nicht verwendet</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>getrennt</source>
        <translation>disconnected</translation>
    </message>
    <message>
        <source>TLS-Prüfung fehlgeschlagen (%1)</source>
        <translation>TLS check failed (%1)</translation>
    </message>
    <message>
        <source>Anmeldung abgelehnt</source>
        <translation>login refused</translation>
    </message>
    <message>
        <source>verbinde mit %1:%2 …</source>
        <translation>connecting to %1:%2 …</translation>
    </message>
    <message>
        <source>%1, neuer Versuch in %2 s</source>
        <translation>%1, retrying in %2 s</translation>
    </message>
    <message>
        <source>vom Broker aufbewahrt (retained); ein aufbewahrter Befehl wird nie ausgeführt</source>
        <translation>kept by the broker (retained); a retained command is never carried out</translation>
    </message>
    <message>
        <source>keine Antwort des Brokers</source>
        <translation>no answer from the broker</translation>
    </message>
    <message>
        <source>die Nachricht an »%1« kam nicht zurück</source>
        <translation>the message to “%1” did not come back</translation>
    </message>
    <message>
        <source>verbunden</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>verbunden mit %1:%2, Knoten »%3«</source>
        <translation>connected to %1:%2, node “%3”</translation>
    </message>
    <message>
        <source>einen Anschluss %1 gibt es nicht (1 bis %2)</source>
        <translation>there is no output %1 (1 to %2)</translation>
    </message>
    <message>
        <source>%1 ist kein Befehl; erlaubt sind ON, OFF und TOGGLE</source>
        <translation>%1 is not a command; allowed: ON, OFF and TOGGLE</translation>
    </message>
    <message>
        <source>%1 ist kein Befehl; erlaubt sind ON und OFF</source>
        <translation>%1 is not a command; allowed: ON and OFF</translation>
    </message>
    <message>
        <source>MQTT-Befehl an %1 ignoriert: %2</source>
        <translation>MQTT command to %1 ignored: %2</translation>
    </message>
    <message>
        <source>der Broker hat die Gerätenachricht für Home Assistant nicht angenommen (%1 Bytes, retained, an »%2«): Home Assistant findet das Gerät so nicht, die Schalter bleiben über ihre Topics nutzbar; Abhilfe: message_size_limit und Zugriffsrechte des Brokers prüfen</source>
        <translation>the broker did not take the device message for Home Assistant (%1 bytes, retained, to “%2”): Home Assistant does not find the device, the switches stay usable over their topics; remedy: check the broker&apos;s message_size_limit and access rights</translation>
    </message>
</context>
<context>
    <name>RemoteInstance</name>
    <message>
        <source>einem unbekannten Programm</source>
        <translation>an unknown program</translation>
    </message>
    <message>
        <source>Velumat auf »%1« (Prozess %2)</source>
        <translation>Velumat on “%1” (process %2)</translation>
    </message>
</context>
<context>
    <name>RemoteSettings</name>
    <message>
        <source>»%1« ist keine MQTT-Adresse; erwartet wird mqtt://[BENUTZER@]RECHNER[:PORT] oder mqtts://[BENUTZER@]RECHNER[:PORT].</source>
        <translation>“%1” is not an MQTT address; expected: mqtt://[USER@]HOST[:PORT] or mqtts://[USER@]HOST[:PORT].</translation>
    </message>
    <message>
        <source>Der Knotenname ist leer.</source>
        <translation>The node name is empty.</translation>
    </message>
    <message>
        <source>Der Knotenname »%1« ist ungültig: erlaubt sind Buchstaben ohne Umlaute, Ziffern, »_« und »-«.</source>
        <translation>The node name “%1” is not valid; allowed: letters without accents, digits, “_” and “-”.</translation>
    </message>
    <message>
        <source>Es ist kein Broker angegeben.</source>
        <translation>No broker is given.</translation>
    </message>
    <message>
        <source>»%1« ist kein Rechnername: erlaubt sind Buchstaben ohne Umlaute, Ziffern, ».«, »-«, »_« und in IPv6-Adressen »:«.</source>
        <translation>“%1” is not a host name; allowed: letters without accents, digits, “.”, “-”, “_” and in IPv6 addresses “:”.</translation>
    </message>
    <message>
        <source>Der Benutzername »%1« enthält ein Steuerzeichen.</source>
        <translation>The user name “%1” contains a control character.</translation>
    </message>
    <message>
        <source>Die MQTT-Adresse enthält ein Passwort. Das Passwort gehört nicht in die Adresse, sondern in eine Passwortdatei (--mqtt-password-file).</source>
        <translation>The MQTT address contains a password. The password does not belong in the address but in a password file (--mqtt-password-file).</translation>
    </message>
    <message>
        <source>Der Port %1 liegt nicht zwischen 1 und %2.</source>
        <translation>The port %1 is not between 1 and %2.</translation>
    </message>
    <message>
        <source>Zur Passwortdatei fehlt der Benutzername.</source>
        <translation>A password file needs a user name.</translation>
    </message>
    <message>
        <source>Der Port »%1« ist keine Zahl von 1 bis %2.</source>
        <translation>The port “%1” is not a number from 1 to %2.</translation>
    </message>
</context>
<context>
    <name>RemoteTopics</name>
    <message>
        <source>Anschluss %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Automatischesteuerung</source>
        <translation>Automatic control</translation>
    </message>
    <message>
        <source>Zeitsteuerung</source>
        <translation>Time control</translation>
    </message>
</context>
<context>
    <name>RepeatedLines</name>
    <message numerus="yes">
        <source>%1 (%n mal wiederholt)</source>
        <translation>
            <numerusform>%1 (repeated once)</numerusform>
            <numerusform>%1 (repeated %n times)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RowTimeline</name>
    <message>
        <source>Das Ende liegt nicht nach dem Start und schaltet nie zurück.</source>
        <translation>The end is not after the start and never switches back.</translation>
    </message>
    <message>
        <source>Start oder Ende zeigt die Uhr nie; die Zeile schaltet so nie.</source>
        <translation>The clock never shows the start or the end; the row never switches like this.</translation>
    </message>
    <message>
        <source>%1 findet nicht statt.</source>
        <translation>There is no %1.</translation>
    </message>
    <message>
        <source>Der Zeitraum ist vorbei; die Zeile schaltet erst wieder, wenn er geändert wird.</source>
        <translation>The period is over; the row switches again only once it is changed.</translation>
    </message>
</context>
<context>
    <name>ScheduleFile</name>
    <message>
        <source>Datei &quot;%1&quot; kann nicht erstellt werden. %2</source>
        <translation>File &quot;%1&quot; cannot be created. %2</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden. %2</source>
        <translation>File %1 cannot be opened. %2</translation>
    </message>
    <message>
        <source>Stream-Schreibfehler</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>Text überschreitet Memo-Kapazität</source>
        <translation>Text exceeds memo capacity</translation>
    </message>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Stream read error</translation>
    </message>
</context>
<context>
    <name>Service</name>
    <message>
        <source>Port %1 ist wieder beschreibbar.</source>
        <translation>Port %1 can be written again.</translation>
    </message>
    <message>
        <source>%1 ist wieder in Ordnung.</source>
        <translation>%1 is working again.</translation>
    </message>
    <message>
        <source>Die Adresse %1 gilt erst nach einem Neustart; bis dahin bleibt es bei %2.</source>
        <translation>The address %1 takes effect only after a restart; until then %2 stays in use.</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht schreiben: %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>alle Ausgänge aus</source>
        <translation>all outputs off</translation>
    </message>
    <message>
        <source>an: %1</source>
        <extracomment>%1 lists the numbers of the outputs that are on: &quot;1, 3, 8&quot;.</extracomment>
        <translation>on: %1</translation>
    </message>
    <message>
        <source>Port %1, %2</source>
        <translation>Port %1, %2</translation>
    </message>
    <message>
        <source>, MQTT %1</source>
        <translation>, MQTT %1</translation>
    </message>
    <message>
        <source>beendet, die Anschlüsse gelöscht</source>
        <translation>ended, the outputs cleared</translation>
    </message>
    <message>
        <source>beendet, die Anschlüsse beibehalten</source>
        <translation>ended, the outputs kept</translation>
    </message>
    <message>
        <source>Anschluss %1 Start %2, Ende %3</source>
        <translation>output %1 start %2, end %3</translation>
    </message>
    <message>
        <source>; als Nächstes: %1</source>
        <extracomment>Before the next moments of the time switch&apos;s rows, in a line of the journal.</extracomment>
        <translation>; next: %1</translation>
    </message>
    <message>
        <source>, als Nächstes %1 Anschluss %2</source>
        <extracomment>%1: a date and time, %2: the number of the output.</extracomment>
        <translation>, next %1 output %2</translation>
    </message>
</context>
<context>
    <name>ServiceBus</name>
    <message>
        <source>Kein Systembus (%1): Der Dienst läuft ohne, velumatctl erreicht ihn nicht.</source>
        <translation>No system bus (%1): the service runs without it, velumatctl cannot reach it.</translation>
    </message>
    <message>
        <source>keine Verbindung</source>
        <translation>no connection</translation>
    </message>
    <message>
        <source>Das Objekt %1 lässt sich auf dem Systembus nicht anmelden: Der Dienst läuft ohne, velumatctl erreicht ihn nicht.</source>
        <translation>The object %1 cannot be registered on the system bus: the service runs without it, velumatctl cannot reach it.</translation>
    </message>
    <message>
        <source>Der Name %1 ist auf dem Systembus nicht zu bekommen (%2): Der Dienst läuft ohne, velumatctl erreicht ihn nicht.</source>
        <extracomment>%1 is the name on the bus, %2 why the bus refused it.</extracomment>
        <translation>The name %1 cannot be had on the system bus (%2): the service runs without it, velumatctl cannot reach it.</translation>
    </message>
    <message>
        <source>ein anderes Programm hat ihn</source>
        <translation>another program has it</translation>
    </message>
    <message>
        <source>Einen Anschluss %1 gibt es nicht; die Anschlüsse sind 1 bis %2.</source>
        <translation>There is no output %1; the outputs are 1 to %2.</translation>
    </message>
</context>
<context>
    <name>ServiceClient</name>
    <message>
        <source>velumatctl: Der Systembus ist nicht zu erreichen (%1), velumatd also auch nicht. Gestartet wird der Dienst mit »%2«.</source>
        <extracomment>%1 is why the bus cannot be reached; %2 the command that starts the service.</extracomment>
        <translation>velumatctl: the system bus cannot be reached (%1), and so neither can velumatd. The service is started with “%2”.</translation>
    </message>
    <message>
        <source>velumatctl: velumatd läuft nicht. Gestartet wird er mit »%1«.</source>
        <extracomment>%1 is the command that starts the service.</extracomment>
        <translation>velumatctl: velumatd is not running. It is started with “%1”.</translation>
    </message>
    <message>
        <source>velumatctl: velumatd antwortet nicht (%1). »systemctl status velumatd« zeigt, wie es um ihn steht.</source>
        <translation>velumatctl: velumatd does not answer (%1). “systemctl status velumatd” shows how it stands.</translation>
    </message>
    <message>
        <source>velumatctl: Der Systembus lässt das nicht zu (%1). Schalten dürfen root und die Mitglieder der Gruppe velumat: »sudo adduser $USER velumat«, dann neu anmelden.</source>
        <translation>velumatctl: the system bus does not allow that (%1). root and the members of group velumat may switch: “sudo adduser $USER velumat”, then log in again.</translation>
    </message>
    <message>
        <source>velumatctl: velumatd lehnt ab: %1</source>
        <extracomment>%1 is the service&apos;s own message, in the service&apos;s language.</extracomment>
        <translation>velumatctl: velumatd refuses: %1</translation>
    </message>
    <message>
        <source>velumatctl: velumatd hat sich beendet. Gestartet wird er mit »%1«.</source>
        <translation>velumatctl: velumatd has ended. It is started with “%1”.</translation>
    </message>
</context>
<context>
    <name>ServiceCommandLine</name>
    <message>
        <source>velumatd schaltet die acht Ausgänge eines PC-Parallelports oder einer Relaiskarte als Systemdienst, ohne Bildschirm: automatisch, nach Datum und Uhrzeit und über MQTT, mit den Einstellungen aus der Konfigurationsdatei.</source>
        <translation>velumatd switches the eight outputs of a PC parallel port or a relay board as a system service, without a screen: automatically, by date and time and over MQTT, with the settings from the configuration file.</translation>
    </message>
    <message>
        <source>Liest die Einstellungen aus dieser Datei (sonst /etc/velumat/velumat.conf für den Systemdienst, die eigene Datei des Benutzers sonst).</source>
        <translation>Reads the settings from this file (otherwise /etc/velumat/velumat.conf for the system service, and the user&apos;s own file otherwise).</translation>
    </message>
    <message>
        <source>DATEI</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Liest die Konfigurationsdatei, sagt, was laufen würde, und beendet sich, ohne den Port anzufassen (Status 0, oder 2 bei einem Fehler).</source>
        <translation>Reads the configuration file, tells what would run, and exits without touching the port (status 0, or 2 on an error).</translation>
    </message>
    <message>
        <source>Unbekanntes Argument »%1«.</source>
        <translation>Unknown argument “%1”.</translation>
    </message>
    <message>
        <source>--config kann nur einmal angegeben werden.</source>
        <translation>--config can be given only once.</translation>
    </message>
    <message>
        <source>Der Name der Konfigurationsdatei ist leer.</source>
        <translation>The name of the configuration file is empty.</translation>
    </message>
</context>
<context>
    <name>ServiceConfig</name>
    <message>
        <source>an</source>
        <extracomment>A setting switched on or off, in the description of the configuration.</extracomment>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>»%1« (keine Zahl)</source>
        <translation>“%1” (no number)</translation>
    </message>
    <message>
        <source>unbegrenzt</source>
        <translation>unlimited</translation>
    </message>
    <message>
        <source>Fernsteuerung: %1</source>
        <translation>Remote control: %1</translation>
    </message>
    <message>
        <source>Konfiguration: %1</source>
        <translation>Configuration: %1</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Aktualisierungsintervall: %1 ms</source>
        <translation>Refresh interval: %1 ms</translation>
    </message>
    <message>
        <source>Automatischesteuerung beim Start: %1</source>
        <translation>Automatic control at start: %1</translation>
    </message>
    <message>
        <source>Zeitsteuerung beim Start: %1</source>
        <translation>Time control at start: %1</translation>
    </message>
    <message>
        <source>Fernsteuerung: %1://%2:%3, Knoten »%4«, Home Assistant %5</source>
        <translation>Remote control: %1://%2:%3, node “%4”, Home Assistant %5</translation>
    </message>
    <message>
        <source>Fernsteuerung: aus</source>
        <translation>Remote control: off</translation>
    </message>
    <message>
        <source>Beim Beenden: %1</source>
        <translation>On exit: %1</translation>
    </message>
    <message>
        <source>Anschlüsse löschen</source>
        <translation>clear the outputs</translation>
    </message>
    <message>
        <source>Anschlüsse beibehalten</source>
        <translation>keep the outputs</translation>
    </message>
    <message>
        <source>Anschluss %1</source>
        <extracomment>An output of the port or board, as the windows caption it.</extracomment>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>%1: Laufzeit %2, Ruhezeit %3, Anzahl der Laufzeiten %4</source>
        <translation>%1: run time %2, rest time %3, number of runs %4</translation>
    </message>
    <message>
        <source>%1: Start %2, Ende %3</source>
        <translation>%1: start %2, end %3</translation>
    </message>
</context>
<context>
    <name>ServiceMain</name>
    <message>
        <source>Die Konfiguration lässt sich nicht verwenden: %1</source>
        <translation>The configuration cannot be used: %1</translation>
    </message>
    <message>
        <source>Die Konfiguration bleibt, wie sie war: %1</source>
        <translation>The configuration stays as it was: %1</translation>
    </message>
    <message>
        <source>neu gelesen: %1%2</source>
        <extracomment>The configuration was read anew; %1 is its file, %2 what the time switch does next.</extracomment>
        <translation>read anew: %1%2</translation>
    </message>
    <message>
        <source>läuft mit %1%2</source>
        <extracomment>The service has started; %1 is its configuration file, %2 what its time switch does next.</extracomment>
        <translation>running with %1%2</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Die Datei %1 gibt es nicht.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 ist keine Datei.</source>
        <translation>%1 is not a file.</translation>
    </message>
    <message>
        <source>Die Datei %1 lässt sich nicht lesen: %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine lesbare Einstellungsdatei (INI-Format).</source>
        <translation>The file %1 is not a readable settings file (INI format).</translation>
    </message>
    <message>
        <source>velumat: Die Einstellungen können nicht in %1 gespeichert werden; sie gelten nur für diesen Lauf.</source>
        <translation>velumat: the settings cannot be saved in %1; they apply to this run only.</translation>
    </message>
</context>
<context>
    <name>StartOptions</name>
    <message>
        <source>%1 gilt nur zusammen mit --mqtt oder mit der im Fenster »Fernsteuerung« eingeschalteten Fernsteuerung, und beides fehlt.</source>
        <translation>%1 applies only together with --mqtt or with remote control switched on in the window “Remote control”, and both are missing.</translation>
    </message>
    <message>
        <source>--mqtt-ca gilt nur für eine Verbindung mit TLS (mqtts://), und die gemerkte Fernsteuerung verbindet ohne TLS.</source>
        <translation>--mqtt-ca applies only to a connection with TLS (mqtts://), and the remembered remote control connects without TLS.</translation>
    </message>
</context>
<context>
    <name>StateText</name>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Anschluss %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>An output and its name: &quot;Anschluss 3 (Pumpe)&quot;.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>an %1</source>
        <extracomment>When an output is next switched on.</extracomment>
        <translation>on %1</translation>
    </message>
    <message>
        <source>aus %1</source>
        <extracomment>When an output is next switched off.</extracomment>
        <translation>off %1</translation>
    </message>
    <message>
        <source>Anschluss %1: %2</source>
        <translation>Output %1: %2</translation>
    </message>
    <message>
        <source>keine</source>
        <extracomment>No output of the time switch is due.</extracomment>
        <translation>none</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Zeitsteuerung</source>
        <translation>Time control</translation>
    </message>
    <message>
        <source>Automatischesteuerung</source>
        <translation>Automatic control</translation>
    </message>
    <message>
        <source>MQTT</source>
        <translation>MQTT</translation>
    </message>
    <message>
        <source>Nächste Schaltzeiten</source>
        <translation>Next switching times</translation>
    </message>
    <message>
        <source>Adresse %1</source>
        <translation>Address %1</translation>
    </message>
    <message>
        <source>alle Anschlüsse aus</source>
        <extracomment>%1 lists the numbers of the outputs that are on: &quot;1, 3, 8&quot;.</extracomment>
        <translation>all outputs off</translation>
    </message>
    <message>
        <source>an: %1</source>
        <translation>on: %1</translation>
    </message>
    <message>
        <source>Zeitsteuerung %1</source>
        <translation>Time control %1</translation>
    </message>
    <message>
        <source>Automatischesteuerung %1</source>
        <translation>Automatic control %1</translation>
    </message>
    <message>
        <source>MQTT: %1</source>
        <translation>MQTT: %1</translation>
    </message>
    <message>
        <source>Anschluss %1 heißt jetzt »%2«</source>
        <extracomment>An output got a new name (or none, when %2 is empty).</extracomment>
        <translation>Output %1 is now called “%2”</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>An output switched: &quot;Anschluss 3: an&quot;.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Nächste Schaltzeiten: %1</source>
        <translation>Next switching times: %1</translation>
    </message>
</context>
<context>
    <name>SunTime</name>
    <message>
        <source>Nach „%1“ darf nur ein Versatz wie +00:30 oder -00:30 folgen, nicht „%2“.</source>
        <translation>Only an offset such as +00:30 or -00:30 may follow “%1”, not “%2”.</translation>
    </message>
    <message>
        <source>Der Versatz „%1“ hat nicht die Form +HH:MM oder -HH:MM mit je zwei Ziffern, z. B. -00:30.</source>
        <translation>The offset “%1” is not of the form +HH:MM or -HH:MM with two digits each, e.g. -00:30.</translation>
    </message>
    <message>
        <source>Im Versatz „%1“ liegen die Stunden nicht zwischen 00 und 23.</source>
        <translation>The hours of the offset “%1” are not between 00 and 23.</translation>
    </message>
    <message>
        <source>Im Versatz „%1“ liegen die Minuten nicht zwischen 00 und 59.</source>
        <translation>The minutes of the offset “%1” are not between 00 and 59.</translation>
    </message>
    <message>
        <source>Es ist kein Sonnenereignis angegeben; erlaubt sind sunrise, sunset, dawn und dusk, wahlweise mit Versatz wie sunset-00:30.</source>
        <translation>No event of the sun is given; allowed: sunrise, sunset, dawn and dusk, optionally with an offset such as sunset-00:30.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Sonnenereignis; erlaubt sind sunrise, sunset, dawn und dusk, wahlweise mit Versatz wie sunset-00:30.</source>
        <translation>“%1” is not an event of the sun; allowed: sunrise, sunset, dawn and dusk, optionally with an offset such as sunset-00:30.</translation>
    </message>
</context>
<context>
    <name>Switchboard</name>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Wollwn Sie fortfahren?</source>
        <translation>Do you want to continue?</translation>
    </message>
</context>
<context>
    <name>TAktualisierung</name>
    <message>
        <source>Aktualisierung</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Aktualisierungsintervall</source>
        <translation>Refresh interval</translation>
    </message>
    <message>
        <source>ms</source>
        <extracomment>The unit of the interval: milliseconds.</extracomment>
        <translation>ms</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TAuto</name>
    <message>
        <source>Laufzeit</source>
        <translation>Run time</translation>
    </message>
    <message>
        <source>Ruhezeit</source>
        <translation>Rest time</translation>
    </message>
    <message>
        <source>Anzahl der Laufzeiten</source>
        <translation>Number of runs</translation>
    </message>
    <message>
        <source>Automatisierung</source>
        <translation>Automation</translation>
    </message>
    <message>
        <source>Anschluss %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>%1 Anschluss %2</source>
        <translation>%1, output %2</translation>
    </message>
    <message>
        <source>löschen</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TFernsteuerung</name>
    <message>
        <source>Fernsteuerung</source>
        <translation>Remote control</translation>
    </message>
    <message>
        <source>MQTT verwenden</source>
        <translation>Use MQTT</translation>
    </message>
    <message>
        <source>Broker-Adresse</source>
        <translation>Broker address</translation>
    </message>
    <message>
        <source>Broker</source>
        <translation>Broker</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>TLS (verschlüsselt)</source>
        <translation>TLS (encrypted)</translation>
    </message>
    <message>
        <source>Benutzername</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Passwortdatei</source>
        <translation>Password file</translation>
    </message>
    <message>
        <source>Wählen…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Passwortdatei wählen</source>
        <translation>Choose password file</translation>
    </message>
    <message>
        <source>Anlegen…</source>
        <translation>Create…</translation>
    </message>
    <message>
        <source>Passwortdatei anlegen</source>
        <translation>Create password file</translation>
    </message>
    <message>
        <source>CA-Datei für TLS</source>
        <translation>CA file for TLS</translation>
    </message>
    <message>
        <source>CA-Datei</source>
        <translation>CA file</translation>
    </message>
    <message>
        <source>CA-Datei wählen</source>
        <translation>Choose CA file</translation>
    </message>
    <message>
        <source>Knotenname</source>
        <translation>Node name</translation>
    </message>
    <message>
        <source>Home Assistant Erkennung</source>
        <translation>Home Assistant discovery</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Verbindungsstatus</source>
        <translation>Connection status</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Steuerungssoftware</source>
        <translation>Control software</translation>
    </message>
    <message>
        <source>%1 wieder in Ordnung (seit %2)</source>
        <translation>%1 working again (since %2)</translation>
    </message>
    <message>
        <source>MQTT-Status</source>
        <translation>MQTT status</translation>
    </message>
    <message>
        <source>Relaiskarte</source>
        <translation>Relay board</translation>
    </message>
    <message>
        <source>Ausgänge</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Anschluss %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Zeit, Datum</source>
        <translation>Time, date</translation>
    </message>
    <message>
        <source>Steuerung</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Alle an</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>Alle aus</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>Steuerungsart</source>
        <translation>Control mode</translation>
    </message>
    <message>
        <source>Automatischesteuerung</source>
        <translation>Automatic control</translation>
    </message>
    <message>
        <source>Zeitsteuerung</source>
        <translation>Time control</translation>
    </message>
    <message>
        <source>Sensorsteuerung</source>
        <translation>Sensor control</translation>
    </message>
    <message>
        <source>Anschlüsse</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Ablauf</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>Automatisierung</source>
        <translation>Automation</translation>
    </message>
    <message>
        <source>Zeitschalter</source>
        <translation>Time switch</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Aktualisierungsintervall</source>
        <translation>Refresh interval</translation>
    </message>
    <message>
        <source>Port Einstellungen</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>Sprachausgabe</source>
        <translation>Voice output</translation>
    </message>
    <message>
        <source>Fernsteuerung</source>
        <translation>Remote control</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Anschlüsse löschen</source>
        <translation>Clear outputs</translation>
    </message>
    <message>
        <source>Anschlüsse beibehalten</source>
        <translation>Keep outputs</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>TForm7</name>
    <message>
        <source>Velumat darf frei genutzt und weitergegeben werden.
Die Nutzung geschieht auf eigene Verantwortung: Wer Lasten
an die Druckerschnittstelle anschließt, sorgt selbst für eine
sichere Trennung von Netzspannung und Rechner.

Über Anregungen, Verbesserungsvorschläge und Fehlerberichte
freuen wir uns sehr.

Kontakt:
Velumat-Entwicklung
E-Mail: kontakt@velumat.invalid

Vielen Dank an alle, die Velumat getestet haben!</source>
        <translation>Velumat may be used and passed on freely.
You use it at your own risk: whoever connects loads
to the printer port sees to a safe isolation
between mains voltage and the computer.

We are very glad to hear your ideas, suggestions
for improvement and bug reports.

Contact:
Velumat development
Email: kontakt@velumat.invalid

Many thanks to everyone who has tested Velumat!</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>TPort1</name>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Ausgabe Port</source>
        <translation>Output port</translation>
    </message>
    <message>
        <source>Gefundene Ports</source>
        <translation>Ports found</translation>
    </message>
    <message>
        <source>Prüfung der Adresse</source>
        <translation>Address check</translation>
    </message>
    <message>
        <source>Suchen</source>
        <extracomment>Button: looks for the machine&apos;s ports anew.</extracomment>
        <translation>Search</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>beschreibbar</source>
        <translation>writable</translation>
    </message>
    <message>
        <source>nicht beschreibbar</source>
        <translation>not writable</translation>
    </message>
    <message>
        <source>alle</source>
        <extracomment>In the address column: the simulated port takes every address.</extracomment>
        <translation>all</translation>
    </message>
</context>
<context>
    <name>TSound</name>
    <message>
        <source>Sprachausgabe</source>
        <translation>Voice output</translation>
    </message>
    <message>
        <source>Akkustische Hinweise und Bestätigungen</source>
        <translation>Audible cues and confirmations</translation>
    </message>
    <message>
        <source>einschalten</source>
        <translation>switch on</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TTime1</name>
    <message>
        <source>Zeitschaltung</source>
        <translation>Time switch</translation>
    </message>
    <message>
        <source>Zeitschaltung (*.zct)</source>
        <translation>Time switch (*.zct)</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speicher</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>jeden Tag</source>
        <translation>every day</translation>
    </message>
    <message>
        <source>jeden Tag Anschluss %1</source>
        <translation>Every day, output %1</translation>
    </message>
    <message>
        <source>Startzeit Anschluss %1</source>
        <translation>Start time, output %1</translation>
    </message>
    <message>
        <source>Startdatum Anschluss %1</source>
        <translation>Start date, output %1</translation>
    </message>
    <message>
        <source>Anschluss %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Endzeit Anschluss %1</source>
        <translation>End time, output %1</translation>
    </message>
    <message>
        <source>Enddatum Anschluss %1</source>
        <translation>End date, output %1</translation>
    </message>
    <message>
        <source>Schaltart Anschluss %1</source>
        <translation>Action output %1</translation>
    </message>
    <message>
        <source>Wochentage Anschluss %1</source>
        <translation>Days of the week output %1</translation>
    </message>
    <message>
        <source>Start nicht vor, Anschluss %1</source>
        <translation>Start not before, output %1</translation>
    </message>
    <message>
        <source>Start nicht nach, Anschluss %1</source>
        <translation>Start not after, output %1</translation>
    </message>
    <message>
        <source>Ende nicht vor, Anschluss %1</source>
        <translation>End not before, output %1</translation>
    </message>
    <message>
        <source>Ende nicht nach, Anschluss %1</source>
        <translation>End not after, output %1</translation>
    </message>
    <message>
        <source>an, Ende aus</source>
        <translation>on, end off</translation>
    </message>
    <message>
        <source>aus, Ende an</source>
        <translation>off, end on</translation>
    </message>
    <message>
        <source>umschalten</source>
        <translation>toggle</translation>
    </message>
    <message>
        <source>nicht vor</source>
        <translation>not before</translation>
    </message>
    <message>
        <source>nicht nach</source>
        <translation>not after</translation>
    </message>
    <message>
        <source>nächster Start %1, Ende %2</source>
        <translation>next start %1, end %2</translation>
    </message>
    <message>
        <source>nächster Start %1</source>
        <translation>next start %1</translation>
    </message>
    <message>
        <source>nächstes Ende %1</source>
        <translation>next end %1</translation>
    </message>
    <message>
        <source>Nächste Schaltzeiten Anschluss %1</source>
        <translation>Next switching times, output %1</translation>
    </message>
</context>
<context>
    <name>TimeRowRule</name>
    <message>
        <source>Sonnenaufgang</source>
        <translation>sunrise</translation>
    </message>
    <message>
        <source>Sonnenuntergang</source>
        <translation>sunset</translation>
    </message>
    <message>
        <source>Morgendämmerung</source>
        <translation>dawn</translation>
    </message>
    <message>
        <source>Abenddämmerung</source>
        <translation>dusk</translation>
    </message>
    <message>
        <source>»%1« ist keine Schaltart; erlaubt sind on, off und toggle.</source>
        <extracomment>%1: what the file or the window gives as the row&apos;s action.</extracomment>
        <translation>“%1” is no action; allowed are on, off and toggle.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Für Sonnenzeiten fehlt der Ort: [Location] Latitude und Longitude.</source>
        <translation>Sun times need a place: [Location] Latitude and Longitude are missing.</translation>
    </message>
    <message>
        <source>Die Grenze »%2« für %1 ist keine Uhrzeit wie »%3«.</source>
        <extracomment>%1: &quot;Start&quot; or &quot;Ende&quot;; %2: a limit as typed; %3: a time as the clock shows it.</extracomment>
        <translation>The limit “%2” of the %1 is no time such as “%3”.</translation>
    </message>
    <message>
        <source>Die Grenzen für %1 lassen sich nicht einhalten: »nicht vor« %2 liegt nach »nicht nach« %3.</source>
        <translation>The limits of the %1 cannot be met: “not before” %2 is after “not after” %3.</translation>
    </message>
    <message>
        <source>%1 am %2</source>
        <extracomment>%1: a sun event (&quot;Sonnenuntergang&quot;); %2: a date as the clock shows it.</extracomment>
        <translation>%1 on %2</translation>
    </message>
</context>
<context>
    <name>TimeSwitch</name>
    <message>
        <source>Zeitschaltung, Anschluss %1: %2</source>
        <translation>Time switch, output %1: %2</translation>
    </message>
    <message>
        <source>Zeitschaltung, Anschluss %1: %2 findet nicht statt; die Zeile schaltet dafür nichts.</source>
        <translation>Time switch, output %1: there is no %2; the row switches nothing for it.</translation>
    </message>
</context>
<context>
    <name>Weekdays</name>
    <message>
        <source>„%1“ ist kein Wochentag; erlaubt sind Mon, Tue, Wed, Thu, Fri, Sat und Sun.</source>
        <translation>“%1” is not a day of the week; allowed: Mon, Tue, Wed, Thu, Fri, Sat and Sun.</translation>
    </message>
    <message>
        <source>Es sind keine Wochentage angegeben; erlaubt sind Mon, Tue, Wed, Thu, Fri, Sat und Sun, mit Komma getrennt oder als Bereich wie Mon-Fri.</source>
        <translation>No days of the week are given; allowed: Mon, Tue, Wed, Thu, Fri, Sat and Sun, separated by commas or as a range such as Mon-Fri.</translation>
    </message>
    <message>
        <source>In „%1“ fehlt vor oder nach einem Komma ein Wochentag.</source>
        <translation>In “%1” a day of the week is missing before or after a comma.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Bereich; ein Bereich sind zwei Wochentage mit einem Bindestrich, z. B. Mon-Fri.</source>
        <translation>“%1” is not a range; a range is two days of the week with a hyphen, e.g. Mon-Fri.</translation>
    </message>
</context>
</TS>
