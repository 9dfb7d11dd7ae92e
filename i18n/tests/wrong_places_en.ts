<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- small_en.ts with a place lost: "%2" is missing from a translation. -->
<TS version="2.1" language="en">
<context>
    <name>Sample</name>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 von %2 Dateien</source>
        <translation>%1 of files</translation>
    </message>
    <message numerus="yes">
        <source>%n Datei(en)</source>
        <translation>
            <numerusform>one file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
</TS>
