<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>DisplayRequired</name>
    <message>
        <source>velumat: Velumat braucht eine grafische Sitzung, aber es ist keine Anzeige erreichbar (%1, %2, %3). Velumat in der grafischen Sitzung starten; ohne Anzeige gehen nur --help, --version und --list-ports.
</source>
        <translation>velumat: Velumat needs a graphical session, but no display can be reached (%1, %2, %3). Start Velumat in the graphical session; without a display only --help, --version and --list-ports work.
</translation>
    </message>
</context>
<context>
    <name>QFSFileEngine</name>
    <message>
        <source>No file name specified</source>
        <translation>No file name specified</translation>
    </message>
</context>
</TS>
