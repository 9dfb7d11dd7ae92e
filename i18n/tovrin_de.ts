<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>tovrin::Counts</name>
    <message numerus="yes">
        <source>%n Datei(en)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Byte(s)</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tovrin::MainWindow</name>
    <message numerus="yes">
        <source>Regelkette: %n Schritt(e)</source>
        <translation>
            <numerusform>Regelkette: %n Schritt</numerusform>
            <numerusform>Regelkette: %n Schritte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tovrin::PreviewModel</name>
    <message numerus="yes">
        <source>%n Datei(en) wird/werden umbenannt.</source>
        <translation>
            <numerusform>%n Datei wird umbenannt.</numerusform>
            <numerusform>%n Dateien werden umbenannt.</numerusform>
        </translation>
    </message>
</context>
</TS>
