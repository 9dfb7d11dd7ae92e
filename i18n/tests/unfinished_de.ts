<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The German forms of the counted text are missing. -->
<TS version="2.1" language="de">
<context>
    <name>Sample</name>
    <message numerus="yes">
        <source>%n Datei(en)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
