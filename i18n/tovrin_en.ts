<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>tovrin::ChainPanel</name>
    <message>
        <source>Regelkette</source>
        <translation>Rule chain</translation>
    </message>
    <message>
        <source>Mehrere Regeln nacheinander in einem Lauf, mit einem UnDo</source>
        <translation>Several rules one after another in one run, with one undo</translation>
    </message>
    <message>
        <source>Schritte der Regelkette</source>
        <translation>Steps of the rule chain</translation>
    </message>
    <message>
        <source>Doppelklick oder Eingabetaste zeigt den Schritt auf seiner Seite</source>
        <translation>A double click or Enter shows the step on its page</translation>
    </message>
    <message>
        <source>Als Schritt anfü&amp;gen</source>
        <translation>&amp;Add as step</translation>
    </message>
    <message>
        <source>Die Seite vorn mit ihren Einstellungen als letzten Schritt anfügen</source>
        <translation>Add the page in front with its settings as the last step</translation>
    </message>
    <message>
        <source>Schr&amp;itt ersetzen</source>
        <translation>Re&amp;place step</translation>
    </message>
    <message>
        <source>Den geöffneten Schritt durch die Seite vorn mit ihren Einstellungen ersetzen</source>
        <translation>Replace the opened step with the page in front and its settings</translation>
    </message>
    <message>
        <source>Ent&amp;fernen</source>
        <translation>Remo&amp;ve</translation>
    </message>
    <message>
        <source>Den markierten Schritt entfernen</source>
        <translation>Remove the marked step</translation>
    </message>
    <message>
        <source>N&amp;ach oben</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <source>Den markierten Schritt einen Platz früher ausführen</source>
        <translation>Run the marked step one place earlier</translation>
    </message>
    <message>
        <source>Na&amp;ch unten</source>
        <translation>Move do&amp;wn</translation>
    </message>
    <message>
        <source>Den markierten Schritt einen Platz später ausführen</source>
        <translation>Run the marked step one place later</translation>
    </message>
    <message>
        <source>&amp;Leeren</source>
        <translation>Cl&amp;ear</translation>
    </message>
    <message>
        <source>Alle Schritte entfernen</source>
        <translation>Remove all steps</translation>
    </message>
    <message>
        <source>Schritt %1 ersetzen</source>
        <translation>Replace step %1</translation>
    </message>
</context>
<context>
    <name>tovrin::CleanupPage</name>
    <message>
        <source>Diverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Platzhalter %20 durch Leerzeichen ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Änderungen ohne UnDo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%nn ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Platzhalter %nn (z.B. %20 für Leerzeichen) ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auf Joliet kürzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joliet erlaubt maximal 64 Zeichen im Dateinamen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leerzeichen ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leerzeichen durch Unterstrich ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterstrich ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterstrich durch Leerzeichen ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umlaute ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deutsche Umlaute durch Doppelbuchstaben ersetzen (ä --&gt; ae usw.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schreibweise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unverändert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alles klein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::Counts</name>
    <message numerus="yes">
        <source>%n Datei(en)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Byte(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2 markiert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::FileListModel</name>
    <message>
        <source>dd.MM.yyyy HH:mm</source>
        <extracomment>The modification time in the details, in the letters of QDateTime::toString.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geändert am</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::MainWindow</name>
    <message>
        <source>Beispiel DateiName.ext</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbenannt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Verzeichnis %1 kann im Verzeichnisbaum nicht angezeigt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programm: %1
Version:  %2
Autor:    %3
Kontakt:  %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfedateien nicht installiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Funktion wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Funktion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbenennen der markierten Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UnDo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rückgängig machen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anwendung schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnisse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markiere Dateien zum Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3-Dateinamen Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interpret - Tracknummer - Titel (default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracknummer - Interpret - Titel (für Sampler)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interpret - Titel (für unsortierte Titel ohne Tracknummer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interpret - Album - Tracknummer - Titel (einfach alles)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Alle markieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dateianzeige...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Große Symbole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Kleine Symbole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Liste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Gitterlinien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop als Root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;UnDo-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeitstempel &amp;aktuelle Systemzeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeits&amp;tempel inkrementieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;UnDo-Datei löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Datei-Liste erneuern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home&amp;page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;E-mail an Autor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alte und neue Namen der markierten Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau der neuen Namen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Vorschau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alte und neue Namen aller markierten Dateien unter der Liste zeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konflikte in der Auswahl auflösen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein neuer Name, den eine später umbenannte Datei der Auswahl noch trägt, wird frei gemacht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Den Lauf nach der nächsten Datei beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wähle links einen Ordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner hat sich geändert; F5 liest die Liste neu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 von %2 Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nummerieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Diverses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Position ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;MP3-Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien umbenennen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Regelkette</source>
        <translation>&amp;Rule chain</translation>
    </message>
    <message>
        <source>Mehrere Regeln als Schritte einer Kette in einem Lauf umbenennen</source>
        <translation>Rename with several rules as the steps of a chain, in one run</translation>
    </message>
    <message>
        <source>&amp;Vorlagen</source>
        <translation>&amp;Presets</translation>
    </message>
    <message>
        <source>Als Vorlage &amp;speichern…</source>
        <translation>&amp;Save as preset…</translation>
    </message>
    <message>
        <source>Die Regelkette oder die Seite vorn mit ihren Einstellungen unter einem Namen speichern</source>
        <translation>Save the rule chain, or the page in front with its settings, under a name</translation>
    </message>
    <message>
        <source>Vorlagen &amp;verwalten…</source>
        <translation>&amp;Manage presets…</translation>
    </message>
    <message>
        <source>Vorlagen umbenennen oder löschen</source>
        <translation>Rename or delete presets</translation>
    </message>
    <message>
        <source>Keine Vorlagen</source>
        <translation>No presets</translation>
    </message>
    <message>
        <source>Vorlagen werden gelesen…</source>
        <translation>Reading the presets…</translation>
    </message>
    <message>
        <source>Die Vorlage laden</source>
        <translation>Load the preset</translation>
    </message>
    <message>
        <source>Name der Vorlage:</source>
        <translation>Name of the preset:</translation>
    </message>
    <message>
        <source>Die Vorlage „%1“ gibt es schon. Soll sie ersetzt werden?</source>
        <translation>The preset “%1” exists already. Shall it be replaced?</translation>
    </message>
    <message>
        <source>Vorlage „%1“ gespeichert.</source>
        <translation>Preset “%1” saved.</translation>
    </message>
    <message numerus="yes">
        <source>Regelkette: %n Schritt(e)</source>
        <translation>
            <numerusform>Rule chain: %n step</numerusform>
            <numerusform>Rule chain: %n steps</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tovrin::NumberPage</name>
    <message>
        <source>Nummer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien durchnummerieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateinamensstamm wird mit laufender Nummer ergänzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Namensstamm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzahl St&amp;ellen der laufenden Nummer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzahl der Stellen der laufenden Nummer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Beginne mit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sch&amp;ritt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension auch umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dies ist nicht zu empfehlen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extension nicht kürzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Extension bleibt ganz, auch mit mehr als drei Buchstaben (.webp, .docx, .tar.gz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufnahmedatum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nummerieren in der Reihenfolge der Liste oder nach dem Aufnahmedatum der Fotos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rei&amp;henfolge:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datum voranstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Aufnahmedatum als JJJJ-MM-TT vor den Namensstamm setzen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::PositionPage</name>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teile des Dateinamens an fester Position ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispielname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mar&amp;kierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position des markierten Bereiches oben übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position des zu ersetzenden Textes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Von Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bis vor Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dieser Text wird eingefügt bzw. damit wird ersetzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ersetzen durch:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::PresetsDialog</name>
    <message>
        <source>Vorlagen verwalten</source>
        <translation>Manage presets</translation>
    </message>
    <message>
        <source>Vorlagen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>&amp;Umbenennen…</source>
        <translation>&amp;Rename…</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Neuer Name der Vorlage:</source>
        <translation>New name of the preset:</translation>
    </message>
    <message>
        <source>Die Vorlage „%1“ löschen?</source>
        <translation>Delete the preset “%1”?</translation>
    </message>
</context>
<context>
    <name>tovrin::PreviewModel</name>
    <message>
        <source>fehlt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein Aufnahmedatum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unverändert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht erreicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>abgelehnt: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alter Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Lauf endet mit: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n Datei(en) wird/werden umbenannt.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Der Lauf endet bei „%1“: %2. Vorher: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Zuerst kommt die Warnung vor Dateien, die man nicht umbenennen sollte.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::QtPrompts</name>
    <message>
        <source>&amp;Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tovrin::ShellListView</name>
    <message>
        <source>Ö&amp;ffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ordner im Dateimanager öffnen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::ShellTreeView</name>
    <message>
        <source>Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Dateimanager ö&amp;ffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Aufklappen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::TagsPage</name>
    <message>
        <source>MP3-Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateinamen aus MP3-Tag zusammenbauen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname Teil &amp;1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erster Teil des Dateinamens - üblicherweise der Interpret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zweiter Teil des Dateinamens - optional der Name des Albums</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;3:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dritter Teil des Dateinamens - üblicherweise die Tracknummer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;4:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nichts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname Teil %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles für Dateiname aus ID3Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzahl Stellen
der &amp;Nummer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trenn&amp;zeichen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auch FLAC, Ogg, Opus und M4A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auch .flac-, .ogg-, .oga-, .opus-, .m4a- und .mp4-Dateien nach ihren Tags umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3-Tags mit TagLib lesen (auch ID3v2.2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3-Dateien wie die anderen Formate mit TagLib lesen: auch ID3v2.2, mehrere Interpreten mit Komma</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tovrin::TextPage</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textteile in den Dateinamen suchen und ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text im Dateinamen suchen und ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchen &amp;nach:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ersetzen durch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ersten Buchstaben jedes Wortes in Großbuchstaben umwandeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regulärer Ausdruck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchtext als regulären Ausdruck lesen; $1 bis $9 im Ersatz setzen die Gruppen ein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groß-/Kleinschreibung ignorieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchtext in jeder Schreibweise finden, auch Umlaute</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
