<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Hold the mouse button here to see the build date</source>
        <translation>Maustaste hier gedrückt halten, um das Erstellungsdatum zu sehen</translation>
    </message>
    <message>
        <source>Web Site ...</source>
        <translation>Website ...</translation>
    </message>
</context>
<context>
    <name>TDateTimeForm</name>
    <message>
        <source>Date / Time</source>
        <translation>Datum / Zeit</translation>
    </message>
    <message>
        <source> Include files modified: </source>
        <translation> Dateien einbeziehen, geändert: </translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Datum:</translation>
    </message>
    <message>
        <source>&amp;Time:</source>
        <translation>&amp;Zeit:</translation>
    </message>
    <message>
        <source>&amp;Before</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>On or &amp;after</source>
        <translation>Am oder &amp;nach</translation>
    </message>
</context>
<context>
    <name>TDirSelect</name>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Directory Selection</source>
        <translation>Ordnerauswahl</translation>
    </message>
    <message>
        <source>Home folder</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>&amp;Place:</source>
        <translation>&amp;Speicherort:</translation>
    </message>
</context>
<context>
    <name>TFileAttributesForm</name>
    <message>
        <source>File Attributes</source>
        <translation>Dateiattribute</translation>
    </message>
    <message>
        <source>Include files with the following attributes;</source>
        <translation>Dateien mit folgenden Attributen einbeziehen;</translation>
    </message>
    <message>
        <source>&amp;Read-only</source>
        <translation>&amp;Schreibgeschützt</translation>
    </message>
    <message>
        <source>&amp;Archive</source>
        <translation>A&amp;rchiv</translation>
    </message>
    <message>
        <source>H&amp;idden</source>
        <translation>&amp;Versteckt</translation>
    </message>
    <message>
        <source>S&amp;ystem</source>
        <translation>S&amp;ystem</translation>
    </message>
    <message>
        <source>&amp;Normal files</source>
        <translation>&amp;Normale Dateien</translation>
    </message>
    <message>
        <source>Files you may not write to</source>
        <translation>Dateien, in die Sie nicht schreiben dürfen</translation>
    </message>
    <message>
        <source>Regular files</source>
        <translation>Reguläre Dateien</translation>
    </message>
    <message>
        <source>Files whose name begins with a point</source>
        <translation>Dateien, deren Name mit einem Punkt beginnt</translation>
    </message>
    <message>
        <source>Devices, pipes and sockets</source>
        <translation>Geräte, Pipes und Sockets</translation>
    </message>
    <message>
        <source>Files with none of the other chosen attributes</source>
        <translation>Dateien ohne eines der anderen gewählten Attribute</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>Stan&amp;dardwerte</translation>
    </message>
    <message>
        <source>E&amp;xclude All</source>
        <translation>Alle a&amp;usschließen</translation>
    </message>
    <message>
        <source>Files must have </source>
        <translation>Dateien müssen haben: </translation>
    </message>
    <message>
        <source>A&amp;ll of these attributes.</source>
        <translation>A&amp;lle diese Attribute.</translation>
    </message>
    <message>
        <source>Incl&amp;ude All</source>
        <translation>Alle &amp;einbeziehen</translation>
    </message>
    <message>
        <source>At l&amp;east one of these attributes.</source>
        <translation>&amp;Mindestens eines dieser Attribute.</translation>
    </message>
</context>
<context>
    <name>TFileContentsForm</name>
    <message>
        <source>Contents terms</source>
        <translation>Inhaltsbegriffe</translation>
    </message>
    <message>
        <source>File Contents</source>
        <translation>Dateiinhalt</translation>
    </message>
    <message>
        <source>Extended search capabilities.</source>
        <translation>Erweiterte Suchmöglichkeiten.</translation>
    </message>
    <message>
        <source>Qualified Files</source>
        <translation>Qualifizierte Dateien</translation>
    </message>
    <message>
        <source>boolean AND</source>
        <translation>boolesches UND</translation>
    </message>
    <message>
        <source>must &amp;not contain</source>
        <translation>darf &amp;nicht enthalten</translation>
    </message>
    <message>
        <source>boolean NOT</source>
        <translation>boolesches NICHT</translation>
    </message>
    <message>
        <source>E&amp;mpty</source>
        <translation>Lee&amp;ren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Hin&amp;zufügen</translation>
    </message>
    <message>
        <source>the &amp;word(s)</source>
        <translation>das/die &amp;Wort/Wörter</translation>
    </message>
    <message>
        <source>Please select a qualifier.</source>
        <translation>Bitte eine Bedingung wählen.</translation>
    </message>
    <message>
        <source>Please enter in a word or phrase.</source>
        <translation>Bitte ein Wort oder einen Ausdruck eingeben.</translation>
    </message>
    <message>
        <source>Enhanced &amp;search</source>
        <translation>Erweiterte &amp;Suche</translation>
    </message>
    <message>
        <source>must con&amp;tain</source>
        <translation>muss &amp;enthalten</translation>
    </message>
</context>
<context>
    <name>THelpWindow</name>
    <message>
        <source>Help topic</source>
        <translation>Hilfethema</translation>
    </message>
    <message>
        <source>Quindle Help</source>
        <translation>Quindle-Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
</context>
<context>
    <name>TKVM01</name>
    <message>
        <source>Search Locations</source>
        <translation>Suchorte</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Not searched</source>
        <translation>Nicht durchsucht</translation>
    </message>
</context>
<context>
    <name>TNotSearchedForm</name>
    <message>
        <source>Not searched</source>
        <translation>Nicht durchsucht</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy the list as text</source>
        <translation>Die Liste als Text kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Everything was searched.</source>
        <translation>Alles wurde durchsucht.</translation>
    </message>
    <message>
        <source>%1 folder or file could not be searched:</source>
        <translation>%1 Ordner oder Datei konnte nicht durchsucht werden:</translation>
    </message>
    <message>
        <source>%1 folders or files could not be searched:</source>
        <translation>%1 Ordner oder Dateien konnten nicht durchsucht werden:</translation>
    </message>
</context>
<context>
    <name>TRobotLog</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Search activity</source>
        <translation>Suchaktivität</translation>
    </message>
</context>
<context>
    <name>TSpecialItemsForm</name>
    <message>
        <source>Files / masks</source>
        <translation>Dateien / Masken</translation>
    </message>
    <message>
        <source>Include / exclude files names and types</source>
        <translation>Dateinamen und -typen einbeziehen / ausschließen</translation>
    </message>
    <message>
        <source> Names and masks</source>
        <translation> Namen und Masken</translation>
    </message>
    <message>
        <source>&amp;Item:</source>
        <translation>&amp;Eintrag:</translation>
    </message>
    <message>
        <source>&amp;Add Item</source>
        <translation>Eintrag hinzu&amp;fügen</translation>
    </message>
    <message>
        <source> Status </source>
        <translation> Status </translation>
    </message>
    <message>
        <source>E&amp;xclude</source>
        <translation>A&amp;usschließen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Restore &amp;Last Used</source>
        <translation>&amp;Zuletzt verwendete wiederherstellen</translation>
    </message>
    <message>
        <source>Only &amp;names that match a pattern</source>
        <translation>Nur &amp;Namen, die auf ein Muster passen</translation>
    </message>
    <message>
        <source>Adds a last item * (exclude): a name that no item above takes is left out</source>
        <translation>Fügt als letzten Eintrag * (ausschließen) hinzu: ein Name, den kein Eintrag darüber aufnimmt, wird ausgelassen</translation>
    </message>
    <message>
        <source>Please type-in or select a search location (folder).</source>
        <translation>Bitte einen Suchort (Ordner) eingeben oder wählen.</translation>
    </message>
    <message>
        <source>Incl&amp;ude</source>
        <translation>Ein&amp;beziehen</translation>
    </message>
    <message>
        <source>Restore O&amp;riginal</source>
        <translation>O&amp;riginal wiederherstellen</translation>
    </message>
</context>
<context>
    <name>TfrmNodeProperties</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>O&amp;rdner:</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Datum:</translation>
    </message>
    <message>
        <source>&amp;Time:</source>
        <translation>&amp;Zeit:</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Nur lesen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Versteckt</translation>
    </message>
    <message>
        <source>A regular file</source>
        <translation>Eine reguläre Datei</translation>
    </message>
    <message>
        <source>Read-only: you may not write to it</source>
        <translation>Schreibgeschützt: Sie dürfen nicht hineinschreiben</translation>
    </message>
    <message>
        <source>A device, pipe or socket</source>
        <translation>Ein Gerät, eine Pipe oder ein Socket</translation>
    </message>
    <message>
        <source>You may write to it</source>
        <translation>Sie dürfen hineinschreiben</translation>
    </message>
    <message>
        <source>Its name begins with a point</source>
        <translation>Ihr Name beginnt mit einem Punkt</translation>
    </message>
</context>
<context>
    <name>TfrmProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TfrmScriptCreator</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TuEnhancedSearch</name>
    <message>
        <source>Word list</source>
        <translation>Wortliste</translation>
    </message>
    <message>
        <source>Enhanced Search</source>
        <translation>Erweiterte Suche</translation>
    </message>
    <message>
        <source>&amp;word or phrase:</source>
        <translation>&amp;Wort oder Ausdruck:</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Put the word into the list</source>
        <translation>Das Wort in die Liste aufnehmen</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>Take the selected word back to edit it</source>
        <translation>Das gewählte Wort zum Bearbeiten zurückholen</translation>
    </message>
    <message>
        <source>&amp;empty</source>
        <translation>l&amp;eeren</translation>
    </message>
    <message>
        <source>Remove every word from the list</source>
        <translation>Alle Wörter aus der Liste entfernen</translation>
    </message>
    <message>
        <source> apply to articles that use </source>
        <translation> gilt für Dateien mit </translation>
    </message>
    <message>
        <source>&amp;all of these words.</source>
        <translation>a&amp;llen diesen Wörtern.</translation>
    </message>
    <message>
        <source>o&amp;ne or more of these words.</source>
        <translation>einem oder &amp;mehreren dieser Wörter.</translation>
    </message>
    <message>
        <source>Match words in words</source>
        <translation>Wörter auch in Wörtern finden</translation>
    </message>
</context>
<context>
    <name>global</name>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Save Completed</source>
        <translation>Speichern abgeschlossen</translation>
    </message>
    <message>
        <source>Search files (*.sea)</source>
        <translation>Suchdateien (*.sea)</translation>
    </message>
    <message>
        <source>Text Files (*.txt *.TXT);;ASCII Files (*.asc *.ASC)</source>
        <translation>Textdateien (*.txt *.TXT);;ASCII-Dateien (*.asc *.ASC)</translation>
    </message>
    <message>
        <source>Shell scripts (*.sh)</source>
        <translation>Shell-Skripte (*.sh)</translation>
    </message>
</context>
</TS>
