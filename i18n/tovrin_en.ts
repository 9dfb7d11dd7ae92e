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
        <translation>Rep&amp;lace step</translation>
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
        <translation>Clean-up</translation>
    </message>
    <message>
        <source>Platzhalter %20 durch Leerzeichen ersetzen</source>
        <translation>Replace the placeholder %20 by a space</translation>
    </message>
    <message>
        <source>Alle Änderungen ohne UnDo</source>
        <translation>No undo for any of these changes</translation>
    </message>
    <message>
        <source>%nn ersetzen</source>
        <translation>Replace %nn</translation>
    </message>
    <message>
        <source>Platzhalter %nn (z.B. %20 für Leerzeichen) ersetzen</source>
        <translation>Replace the placeholders %nn (such as %20 for a space)</translation>
    </message>
    <message>
        <source>Auf Joliet kürzen</source>
        <translation>Shorten to Joliet</translation>
    </message>
    <message>
        <source>Joliet erlaubt maximal 64 Zeichen im Dateinamen</source>
        <translation>Joliet allows at most 64 characters in a file name</translation>
    </message>
    <message>
        <source>Leerzeichen ersetzen</source>
        <translation>Replace spaces</translation>
    </message>
    <message>
        <source>Leerzeichen durch Unterstrich ersetzen</source>
        <translation>Replace spaces by underscores</translation>
    </message>
    <message>
        <source>Unterstrich ersetzen</source>
        <translation>Replace underscores</translation>
    </message>
    <message>
        <source>Unterstrich durch Leerzeichen ersetzen</source>
        <translation>Replace underscores by spaces</translation>
    </message>
    <message>
        <source>Umlaute ersetzen</source>
        <translation>Replace umlauts</translation>
    </message>
    <message>
        <source>Deutsche Umlaute durch Doppelbuchstaben ersetzen (ä --&gt; ae usw.)</source>
        <translation>Replace German umlauts by two letters (ä --&gt; ae etc.)</translation>
    </message>
    <message>
        <source>Schreibweise</source>
        <translation>Case</translation>
    </message>
    <message>
        <source>Unverändert</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation>Capitalize</translation>
    </message>
    <message>
        <source>Alles groß</source>
        <translation>All upper case</translation>
    </message>
    <message>
        <source>Alles klein</source>
        <translation>All lower case</translation>
    </message>
</context>
<context>
    <name>tovrin::Counts</name>
    <message numerus="yes">
        <source>%n Datei(en)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Byte(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2 markiert</source>
        <translation>%1, %2 marked</translation>
    </message>
</context>
<context>
    <name>tovrin::FileListModel</name>
    <message>
        <source>dd.MM.yyyy HH:mm</source>
        <extracomment>The modification time in the details, in the letters of QDateTime::toString.</extracomment>
        <translation>yyyy-MM-dd HH:mm</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Geändert am</source>
        <translation>Date modified</translation>
    </message>
</context>
<context>
    <name>tovrin::MainWindow</name>
    <message>
        <source>Beispiel DateiName.ext</source>
        <translation>Sample FileName.ext</translation>
    </message>
    <message>
        <source>Umbenannt:</source>
        <translation>Renamed:</translation>
    </message>
    <message>
        <source>Das Verzeichnis %1 kann im Verzeichnisbaum nicht angezeigt werden.</source>
        <translation>The folder %1 cannot be shown in the folder tree.</translation>
    </message>
    <message>
        <source>Programm: %1
Version:  %2
Autor:    %3
Kontakt:  %4</source>
        <translation>Program: %1
Version: %2
Author:  %3
Contact: %4</translation>
    </message>
    <message>
        <source>Über %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>Hilfedateien nicht installiert.</source>
        <translation>Help files not installed.</translation>
    </message>
    <message>
        <source>Funktion wählen</source>
        <translation>Choose a function</translation>
    </message>
    <message>
        <source>Funktion</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>Umbenennen der markierten Dateien</source>
        <translation>Rename the marked files</translation>
    </message>
    <message>
        <source>UnDo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Rückgängig machen</source>
        <translation>Undo the last run</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Anwendung schließen</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Verzeichnisse</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Markiere Dateien zum Umbenennen</source>
        <translation>Mark the files to rename</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>MP3-Dateinamen Profiles</source>
        <translation>MP3 file name profiles</translation>
    </message>
    <message>
        <source>Interpret - Tracknummer - Titel (default)</source>
        <translation>Artist - Track number - Title (default)</translation>
    </message>
    <message>
        <source>Tracknummer - Interpret - Titel (für Sampler)</source>
        <translation>Track number - Artist - Title (for samplers)</translation>
    </message>
    <message>
        <source>Interpret - Titel (für unsortierte Titel ohne Tracknummer)</source>
        <translation>Artist - Title (for unsorted titles without a track number)</translation>
    </message>
    <message>
        <source>Interpret - Album - Tracknummer - Titel (einfach alles)</source>
        <translation>Artist - Album - Track number - Title (simply everything)</translation>
    </message>
    <message>
        <source>Profile schließen</source>
        <translation>Close the profiles</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Alle markieren</source>
        <translation>Mark &amp;all</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Dateianzeige...</source>
        <translation>File &amp;view...</translation>
    </message>
    <message>
        <source>&amp;Große Symbole</source>
        <translation>&amp;Large icons</translation>
    </message>
    <message>
        <source>&amp;Kleine Symbole</source>
        <translation>&amp;Small icons</translation>
    </message>
    <message>
        <source>&amp;Liste</source>
        <translation>L&amp;ist</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>&amp;Gitterlinien</source>
        <translation>&amp;Grid lines</translation>
    </message>
    <message>
        <source>Desktop als Root</source>
        <translation>Desktop as root</translation>
    </message>
    <message>
        <source>&amp;UnDo-Datei</source>
        <translation>&amp;Undo file</translation>
    </message>
    <message>
        <source>UnDo kann auch ohne Datei, aber nur zur Laufzeit, ausgeführt werden</source>
        <translation>Undo works without the file too, but only while the program runs</translation>
    </message>
    <message>
        <source>Zeitstempel &amp;aktuelle Systemzeit</source>
        <translation>Time stamp: &amp;current system time</translation>
    </message>
    <message>
        <source>Zeitstempel der Datei wird mit aktueller Systemzeit überschrieben</source>
        <translation>The file&apos;s time stamp is overwritten with the current system time</translation>
    </message>
    <message>
        <source>Zeits&amp;tempel inkrementieren</source>
        <translation>Time stamp: &amp;increment</translation>
    </message>
    <message>
        <source>Zeitstempel der Datei wird beginnend mit erster datei um eine Sekunde inkrementiert</source>
        <translation>The files&apos; time stamps rise by one second each, starting with the first file</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;UnDo-Datei löschen</source>
        <translation>&amp;Delete the undo file</translation>
    </message>
    <message>
        <source>&amp;Datei-Liste erneuern</source>
        <translation>&amp;Refresh the file list</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translation>&amp;?</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Home&amp;page</source>
        <translation>Home&amp;page</translation>
    </message>
    <message>
        <source>&amp;E-mail an Autor</source>
        <translation>&amp;E-mail the author</translation>
    </message>
    <message>
        <source>Alte und neue Namen der markierten Dateien</source>
        <translation>Old and new names of the marked files</translation>
    </message>
    <message>
        <source>Vorschau der neuen Namen</source>
        <translation>Preview of the new names</translation>
    </message>
    <message>
        <source>&amp;Vorschau</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Alte und neue Namen aller markierten Dateien unter der Liste zeigen</source>
        <translation>Show the old and new names of all marked files under the list</translation>
    </message>
    <message>
        <source>Konflikte in der Auswahl auflösen</source>
        <translation>Resolve conflicts in the selection</translation>
    </message>
    <message>
        <source>Ein neuer Name, den eine später umbenannte Datei der Auswahl noch trägt, wird frei gemacht</source>
        <translation>A new name that a file of the selection renamed later still holds is made free first</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Den Lauf nach der nächsten Datei beenden</source>
        <translation>End the run after the next file</translation>
    </message>
    <message>
        <source>Wähle links einen Ordner</source>
        <translation>Choose a folder on the left</translation>
    </message>
    <message>
        <source>Der Ordner hat sich geändert; F5 liest die Liste neu.</source>
        <translation>The folder has changed; F5 reads the list again.</translation>
    </message>
    <message>
        <source>%1 von %2 Dateien</source>
        <translation>%1 of %2 files</translation>
    </message>
    <message>
        <source>&amp;Nummerieren</source>
        <translation>&amp;Numbering</translation>
    </message>
    <message>
        <source>&amp;Diverses</source>
        <translation>&amp;Clean-up</translation>
    </message>
    <message>
        <source>&amp;Position ersetzen</source>
        <translation>Replace at &amp;position</translation>
    </message>
    <message>
        <source>&amp;Text ersetzen</source>
        <translation>Replace &amp;text</translation>
    </message>
    <message>
        <source>&amp;MP3-Tag</source>
        <translation>&amp;MP3 tag</translation>
    </message>
    <message>
        <source>Dateien umbenennen...</source>
        <translation>Rename files...</translation>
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
        <translation>Number</translation>
    </message>
    <message>
        <source>Dateien durchnummerieren</source>
        <translation>Number the files</translation>
    </message>
    <message>
        <source>Dateinamensstamm wird mit laufender Nummer ergänzt</source>
        <translation>The stem of the file names, followed by a running number</translation>
    </message>
    <message>
        <source>&amp;Namensstamm:</source>
        <translation>Ste&amp;m:</translation>
    </message>
    <message>
        <source>Anzahl St&amp;ellen der laufenden Nummer:</source>
        <translation>Di&amp;gits of the running number:</translation>
    </message>
    <message>
        <source>Anzahl der Stellen der laufenden Nummer</source>
        <translation>Number of digits of the running number</translation>
    </message>
    <message>
        <source>&amp;Beginne mit:</source>
        <translation>Start wit&amp;h:</translation>
    </message>
    <message>
        <source>Sch&amp;ritt:</source>
        <translation>&amp;Step:</translation>
    </message>
    <message>
        <source>Extension auch umbenennen</source>
        <translation>Rename the extension too</translation>
    </message>
    <message>
        <source>Dies ist nicht zu empfehlen</source>
        <translation>This is not recommended</translation>
    </message>
    <message>
        <source>Extension nicht kürzen</source>
        <translation>Do not shorten the extension</translation>
    </message>
    <message>
        <source>Die Extension bleibt ganz, auch mit mehr als drei Buchstaben (.webp, .docx, .tar.gz)</source>
        <translation>The extension stays whole, also with more than three letters (.webp, .docx, .tar.gz)</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Aufnahmedatum</source>
        <translation>Date taken</translation>
    </message>
    <message>
        <source>Nummerieren in der Reihenfolge der Liste oder nach dem Aufnahmedatum der Fotos</source>
        <translation>Number in the order of the list or by the date the photos were taken</translation>
    </message>
    <message>
        <source>Rei&amp;henfolge:</source>
        <translation>Or&amp;der:</translation>
    </message>
    <message>
        <source>Datum voranstellen</source>
        <translation>Date first</translation>
    </message>
    <message>
        <source>Das Aufnahmedatum als JJJJ-MM-TT vor den Namensstamm setzen</source>
        <translation>Put the date taken as YYYY-MM-DD before the stem</translation>
    </message>
    <message>
        <source>Neue Extension</source>
        <translation>New extension</translation>
    </message>
</context>
<context>
    <name>tovrin::PositionPage</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Teile des Dateinamens an fester Position ersetzen</source>
        <translation>Replace parts of the file name at a fixed position</translation>
    </message>
    <message>
        <source>Beispielname</source>
        <translation>Sample name</translation>
    </message>
    <message>
        <source>Mar&amp;kierung</source>
        <translation>&amp;Selection</translation>
    </message>
    <message>
        <source>Position des markierten Bereiches oben übernehmen</source>
        <translation>Take the position of the part marked above</translation>
    </message>
    <message>
        <source>Position des zu ersetzenden Textes</source>
        <translation>Position of the text to replace</translation>
    </message>
    <message>
        <source>Vo&amp;n Position:</source>
        <translation>Fro&amp;m position:</translation>
    </message>
    <message>
        <source>&amp;Bis vor Position:</source>
        <translation>Up to before pos&amp;ition:</translation>
    </message>
    <message>
        <source>Dieser Text wird eingefügt bzw. damit wird ersetzt</source>
        <translation>This text is inserted, or replaces the part</translation>
    </message>
    <message>
        <source>&amp;Ersetzen durch:</source>
        <translation>Replace &amp;by:</translation>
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
        <translation>missing</translation>
    </message>
    <message>
        <source>kein Aufnahmedatum</source>
        <translation>no date taken</translation>
    </message>
    <message>
        <source>unverändert</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>nicht erreicht</source>
        <translation>not reached</translation>
    </message>
    <message>
        <source>abgelehnt: %1</source>
        <translation>refused: %1</translation>
    </message>
    <message>
        <source>Alter Name</source>
        <translation>Old name</translation>
    </message>
    <message>
        <source>Neuer Name</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Der Lauf endet mit: %1</source>
        <translation>The run ends with: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n Datei(en) wird/werden umbenannt.</source>
        <translation>
            <numerusform>%n file will be renamed.</numerusform>
            <numerusform>%n files will be renamed.</numerusform>
        </translation>
    </message>
    <message>
        <source>Der Lauf endet bei „%1“: %2. Vorher: %3</source>
        <translation>The run ends at “%1”: %2. Before that: %3</translation>
    </message>
    <message>
        <source>%1 Zuerst kommt die Warnung vor Dateien, die man nicht umbenennen sollte.</source>
        <translation>%1 First comes the warning about files one should not rename.</translation>
    </message>
</context>
<context>
    <name>tovrin::QtPrompts</name>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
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
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>&amp;Ordner im Dateimanager öffnen</source>
        <translation>Open the &amp;folder in the file manager</translation>
    </message>
</context>
<context>
    <name>tovrin::ShellTreeView</name>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Im Dateimanager ö&amp;ffnen</source>
        <translation>&amp;Open in the file manager</translation>
    </message>
    <message>
        <source>&amp;Aufklappen</source>
        <translation>&amp;Expand</translation>
    </message>
</context>
<context>
    <name>tovrin::TagsPage</name>
    <message>
        <source>MP3-Tag</source>
        <translation>MP3 tag</translation>
    </message>
    <message>
        <source>Dateinamen aus MP3-Tag zusammenbauen</source>
        <translation>Build file names from the MP3 tag</translation>
    </message>
    <message>
        <source>Dateiname Teil &amp;1:</source>
        <translation>File name part &amp;1:</translation>
    </message>
    <message>
        <source>Erster Teil des Dateinamens - üblicherweise der Interpret</source>
        <translation>First part of the file name - usually the artist</translation>
    </message>
    <message>
        <source>&amp;2:</source>
        <translation>&amp;2:</translation>
    </message>
    <message>
        <source>Zweiter Teil des Dateinamens - optional der Name des Albums</source>
        <translation>Second part of the file name - optionally the name of the album</translation>
    </message>
    <message>
        <source>&amp;3:</source>
        <translation>&amp;3:</translation>
    </message>
    <message>
        <source>Dritter Teil des Dateinamens - üblicherweise die Tracknummer</source>
        <translation>Third part of the file name - usually the track number</translation>
    </message>
    <message>
        <source>&amp;4:</source>
        <translation>&amp;4:</translation>
    </message>
    <message>
        <source>Vierter Teil des Dateinamens - üblicherweise der Titel des Stückes</source>
        <translation>Fourth part of the file name - usually the title of the piece</translation>
    </message>
    <message>
        <source>Nichts</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Dateiname Teil %1</source>
        <translation>File name part %1</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>Profiles für Dateiname aus ID3Tag</source>
        <translation>Profiles for file names from the ID3 tag</translation>
    </message>
    <message>
        <source>Anzahl Stellen
der &amp;Nummer:</source>
        <translation>Digits of
the &amp;number:</translation>
    </message>
    <message>
        <source>Trennzeichen - kann auch leer gelassen werden, sieht aber dann nicht sehr schön aus</source>
        <translation>Separator - may be left empty, but then it does not look very nice</translation>
    </message>
    <message>
        <source>Trenn&amp;zeichen:</source>
        <translation>&amp;Separator:</translation>
    </message>
    <message>
        <source>Auch FLAC, Ogg, Opus und M4A</source>
        <translation>FLAC, Ogg, Opus and M4A too</translation>
    </message>
    <message>
        <source>Auch .flac-, .ogg-, .oga-, .opus-, .m4a- und .mp4-Dateien nach ihren Tags umbenennen</source>
        <translation>Rename .flac, .ogg, .oga, .opus, .m4a and .mp4 files by their tags too</translation>
    </message>
    <message>
        <source>MP3-Tags mit TagLib lesen (auch ID3v2.2)</source>
        <translation>Read MP3 tags with TagLib (also ID3v2.2)</translation>
    </message>
    <message>
        <source>MP3-Dateien wie die anderen Formate mit TagLib lesen: auch ID3v2.2, mehrere Interpreten mit Komma</source>
        <translation>Read MP3 files with TagLib like the other formats: also ID3v2.2, several artists with a comma</translation>
    </message>
</context>
<context>
    <name>tovrin::TextPage</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Textteile in den Dateinamen suchen und ersetzen</source>
        <translation>Search and replace parts of the file names</translation>
    </message>
    <message>
        <source>Text im Dateinamen suchen und ersetzen</source>
        <translation>Search and replace text in the file name</translation>
    </message>
    <message>
        <source>Suchen &amp;nach:</source>
        <translation>&amp;Search for:</translation>
    </message>
    <message>
        <source>&amp;Ersetzen durch:</source>
        <translation>Replace &amp;by:</translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation>Capitalize</translation>
    </message>
    <message>
        <source>Ersten Buchstaben jedes Wortes in Großbuchstaben umwandeln</source>
        <translation>Turn the first letter of every word into a capital</translation>
    </message>
    <message>
        <source>Regulärer Ausdruck</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>Suchtext als regulären Ausdruck lesen; $1 bis $9 im Ersatz setzen die Gruppen ein</source>
        <translation>Read the search text as a regular expression; $1 to $9 in the replacement insert the groups</translation>
    </message>
    <message>
        <source>Groß-/Kleinschreibung ignorieren</source>
        <translation>Ignore case</translation>
    </message>
    <message>
        <source>Suchtext in jeder Schreibweise finden, auch Umlaute</source>
        <translation>Find the search text in any case, umlauts too</translation>
    </message>
</context>
</TS>
