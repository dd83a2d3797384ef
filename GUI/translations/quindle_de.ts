<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutWindow</name>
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
    <message>
        <source>Quindle is free software under the MIT License.</source>
        <translation>Quindle ist freie Software unter der MIT-Lizenz.</translation>
    </message>
    <message>
        <source>&amp;License ...</source>
        <translation>&amp;Lizenz ...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>License text</source>
        <translation>Lizenztext</translation>
    </message>
    <message>
        <source>Read the license text</source>
        <translation>Den Lizenztext lesen</translation>
    </message>
    <message>
        <source>Program icon</source>
        <translation>Programmsymbol</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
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
    <name>ContentsDialog</name>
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
    <message>
        <source>Whole word</source>
        <translation>Ganzes Wort</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>RE2 syntax, one line at a time: ^ and $ stand at line ends</source>
        <translation>RE2-Syntax, Zeile für Zeile: ^ und $ stehen an den Zeilenenden</translation>
    </message>
    <message>
        <source>whole word</source>
        <translation>ganzes Wort</translation>
    </message>
    <message>
        <source>match case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>regular expression</source>
        <translation>regulärer Ausdruck</translation>
    </message>
    <message>
        <source>This regular expression cannot be used:
%1</source>
        <translation>Dieser reguläre Ausdruck ist nicht verwendbar:
%1</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>Bedingung</translation>
    </message>
</context>
<context>
    <name>DateTimeDialog</name>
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
    <message>
        <source>second</source>
        <translation>Sekunde</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tagen</translation>
    </message>
    <message>
        <source>week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>weeks</source>
        <translation>Wochen</translation>
    </message>
    <message>
        <source>At a &amp;moment:</source>
        <translation>Zu einem Zeit&amp;punkt:</translation>
    </message>
    <message>
        <source>Counted back from the start of each search:</source>
        <translation>Vom Beginn jeder Suche an zurückgerechnet:</translation>
    </message>
    <message>
        <source>Changed in the &amp;last</source>
        <translation>Geändert in den &amp;letzten</translation>
    </message>
    <message>
        <source>Changed in the last: how many</source>
        <translation>Geändert in den letzten: wie viele</translation>
    </message>
    <message>
        <source>Changed in the last: unit</source>
        <translation>Geändert in den letzten: Einheit</translation>
    </message>
    <message>
        <source>Changed mo&amp;re than</source>
        <translation>Seit &amp;mehr als</translation>
    </message>
    <message>
        <source>Changed more than: how many</source>
        <translation>Seit mehr als: wie viele</translation>
    </message>
    <message>
        <source>Changed more than: unit</source>
        <translation>Seit mehr als: Einheit</translation>
    </message>
    <message>
        <source>ago</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>Please tick &quot;At a moment&quot;, &quot;Changed in the last&quot; or &quot;Changed more than&quot;.</source>
        <translation>Bitte „Zu einem Zeitpunkt“, „Geändert in den letzten“ oder „Seit mehr als“ ankreuzen.</translation>
    </message>
    <message>
        <source>No file can be changed in the last %1 and more than %2 ago.</source>
        <translation>Keine Datei kann in den letzten %1 geändert und zugleich seit mehr als %2 unverändert sein.</translation>
    </message>
    <message>
        <source>changed in the last %1 and more than %2 ago</source>
        <translation>in den letzten %1 geändert und seit mehr als %2 unverändert</translation>
    </message>
    <message>
        <source>changed in the last %1</source>
        <translation>in den letzten %1 geändert</translation>
    </message>
    <message>
        <source>changed more than %1 ago</source>
        <translation>seit mehr als %1 unverändert</translation>
    </message>
</context>
<context>
    <name>ExplainWindow</name>
    <message>
        <source>Why Was This Found?</source>
        <translation>Warum wurde das gefunden?</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Unable to open this file:
</source>
        <translation>Diese Datei lässt sich nicht öffnen:
</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>Verdict: qualified, the search finds this file.</source>
        <translation>Urteil: qualifiziert, die Suche findet diese Datei.</translation>
    </message>
    <message>
        <source>Verdict: rejected, the search does not find this file.</source>
        <translation>Urteil: abgelehnt, die Suche findet diese Datei nicht.</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <source>hidden</source>
        <translation>versteckt</translation>
    </message>
    <message>
        <source>system</source>
        <translation>System</translation>
    </message>
    <message>
        <source>archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>all of: %1</source>
        <translation>alle von: %1</translation>
    </message>
    <message>
        <source>at least one of: %1</source>
        <translation>mindestens eines von: %1</translation>
    </message>
    <message>
        <source>must contain %1</source>
        <translation>muss %1 enthalten</translation>
    </message>
    <message>
        <source>must contain one of the words %1</source>
        <translation>muss eines der Wörter %1 enthalten</translation>
    </message>
    <message>
        <source>must contain all of the words %1</source>
        <translation>muss alle Wörter %1 enthalten</translation>
    </message>
    <message>
        <source>must not contain %1</source>
        <translation>darf %1 nicht enthalten</translation>
    </message>
    <message>
        <source>must not contain one of the words %1</source>
        <translation>darf keines der Wörter %1 enthalten</translation>
    </message>
    <message>
        <source>must not contain all of the words %1</source>
        <translation>darf nicht alle Wörter %1 enthalten</translation>
    </message>
    <message>
        <source>can contain %1</source>
        <translation>kann %1 enthalten</translation>
    </message>
    <message>
        <source>can contain one of the words %1</source>
        <translation>kann eines der Wörter %1 enthalten</translation>
    </message>
    <message>
        <source>can contain all of the words %1</source>
        <translation>kann alle Wörter %1 enthalten</translation>
    </message>
    <message>
        <source>Locations: rejected: the exclude location %1 holds the file directly</source>
        <translation>Suchorte: abgelehnt: der ausgeschlossene Ort %1 enthält die Datei direkt</translation>
    </message>
    <message>
        <source>Locations: no include location holds the file, so a search would not reach it; no exclude location holds it directly</source>
        <translation>Suchorte: kein einbezogener Ort enthält die Datei, eine Suche käme also nicht zu ihr; kein ausgeschlossener Ort enthält sie direkt</translation>
    </message>
    <message>
        <source>Locations: taken by the include location %1; no exclude location holds it directly</source>
        <translation>Suchorte: aufgenommen durch den einbezogenen Ort %1; kein ausgeschlossener Ort enthält sie direkt</translation>
    </message>
    <message>
        <source>%1: modified %2, which is not later than %3</source>
        <translation>%1: geändert %2, also nicht später als %3</translation>
    </message>
    <message>
        <source>%1: modified %2, which is later than %3</source>
        <translation>%1: geändert %2, also später als %3</translation>
    </message>
    <message>
        <source>%1: modified %2, which is not earlier than %3</source>
        <translation>%1: geändert %2, also nicht früher als %3</translation>
    </message>
    <message>
        <source>%1: modified %2, which is earlier than %3</source>
        <translation>%1: geändert %2, also früher als %3</translation>
    </message>
    <message>
        <source>%1: modified %2, which is any time</source>
        <translation>%1: geändert %2, jede Zeit passt</translation>
    </message>
    <message>
        <source>%1: modified %2, which is not any time</source>
        <translation>%1: geändert %2, keine Zeit passt</translation>
    </message>
    <message>
        <source>%1: takes every file; as the only filter, no other test is tried</source>
        <translation>%1: nimmt jede Datei; als einziger Filter wird kein anderer Test versucht</translation>
    </message>
    <message>
        <source>%1: takes every file</source>
        <translation>%1: nimmt jede Datei</translation>
    </message>
    <message>
        <source>%1: no mask decided, so the contents decide</source>
        <translation>%1: keine Maske hat entschieden, also entscheidet der Inhalt</translation>
    </message>
    <message>
        <source>%1: the exclude mask %2 takes the name %3</source>
        <translation>%1: die ausschließende Maske %2 trifft den Namen %3</translation>
    </message>
    <message>
        <source>%1: the exclude mask %2 rejects the name %3</source>
        <translation>%1: die ausschließende Maske %2 lehnt den Namen %3 ab</translation>
    </message>
    <message>
        <source>%1: the include mask %2 takes the name %3</source>
        <translation>%1: die einbeziehende Maske %2 nimmt den Namen %3</translation>
    </message>
    <message>
        <source>%1: the include mask %2 rejects the name %3</source>
        <translation>%1: die einbeziehende Maske %2 lehnt den Namen %3 ab</translation>
    </message>
    <message>
        <source>%1: the file is %2; matches %3</source>
        <translation>%1: die Datei ist %2; passt zu %3</translation>
    </message>
    <message>
        <source>%1: the file is %2; does not match %3</source>
        <translation>%1: die Datei ist %2; passt nicht zu %3</translation>
    </message>
    <message>
        <source>%1: could not be read (%2), which counts as text</source>
        <translation>%1: ließ sich nicht lesen (%2), das zählt als Text</translation>
    </message>
    <message>
        <source>%1: could not be read (%2); not text</source>
        <translation>%1: ließ sich nicht lesen (%2); kein Text</translation>
    </message>
    <message>
        <source>%1: text</source>
        <translation>%1: Text</translation>
    </message>
    <message>
        <source>%1: not text: the file ends inside a UTF-8 sequence</source>
        <translation>%1: kein Text: die Datei endet mitten in einer UTF-8-Folge</translation>
    </message>
    <message>
        <source>%1: not text: the first byte that is not text is at offset %2</source>
        <translation>%1: kein Text: das erste Byte, das kein Text ist, steht bei Position %2</translation>
    </message>
    <message>
        <source>%1: not text: a device, FIFO or socket is never read</source>
        <translation>%1: kein Text: ein Gerät, FIFO oder Socket wird nie gelesen</translation>
    </message>
    <message>
        <source>%1: not text: the file is empty</source>
        <translation>%1: kein Text: die Datei ist leer</translation>
    </message>
    <message>
        <source>    %1: found (the first hit ends at offset %2)</source>
        <translation>    %1: gefunden (der erste Treffer endet bei Position %2)</translation>
    </message>
    <message>
        <source>    %1: not found</source>
        <translation>    %1: nicht gefunden</translation>
    </message>
    <message>
        <source>    %1: not looked for further: the file was already decided</source>
        <translation>    %1: nicht weiter gesucht: über die Datei war schon entschieden</translation>
    </message>
    <message>
        <source>%1: content scanning is switched off, so the file passes unread</source>
        <translation>%1: die Inhaltsprüfung ist ausgeschaltet, die Datei kommt ungelesen durch</translation>
    </message>
    <message>
        <source>%1: could not be read (%2); rejected</source>
        <translation>%1: ließ sich nicht lesen (%2); abgelehnt</translation>
    </message>
    <message>
        <source>%1: a device, FIFO or socket is never read; rejected</source>
        <translation>%1: ein Gerät, FIFO oder Socket wird nie gelesen; abgelehnt</translation>
    </message>
    <message>
        <source>%1: the terms are satisfied</source>
        <translation>%1: die Begriffe sind erfüllt</translation>
    </message>
    <message>
        <source>%1: the terms are not satisfied</source>
        <translation>%1: die Begriffe sind nicht erfüllt</translation>
    </message>
    <message>
        <source>%1: not tried, the verdict was settled before it</source>
        <translation>%1: nicht versucht, das Urteil stand vorher fest</translation>
    </message>
    <message>
        <source>Walk: %1 is excluded with its sub-folders, so a search never enters it</source>
        <translation>Durchlauf: %1 ist mit seinen Unterordnern ausgeschlossen, eine Suche betritt ihn nie</translation>
    </message>
    <message>
        <source>Walk: folders named like %1 are skipped, so a search never enters it</source>
        <translation>Durchlauf: Ordner mit Namen wie %1 werden übersprungen, eine Suche betritt ihn nie</translation>
    </message>
    <message>
        <source>Walk: %1 is on another file system than its location, so a search never enters it</source>
        <translation>Durchlauf: %1 liegt auf einem anderen Dateisystem als sein Suchort, eine Suche betritt ihn nie</translation>
    </message>
    <message>
        <source>Walk: no include location holds the file, so a search never reaches it</source>
        <translation>Durchlauf: kein einbezogener Suchort enthält die Datei, eine Suche erreicht sie nie</translation>
    </message>
    <message>
        <source>Verdict: the filters take this file, but the search does not reach it.</source>
        <translation>Urteil: die Filter nehmen diese Datei, aber die Suche erreicht sie nicht.</translation>
    </message>
    <message>
        <source>Verdict: rejected, and the search does not reach it.</source>
        <translation>Urteil: abgelehnt, und die Suche erreicht sie nicht.</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>mindestens %1</translation>
    </message>
    <message>
        <source>at most %1</source>
        <translation>höchstens %1</translation>
    </message>
    <message>
        <source>any size</source>
        <translation>jede Größe</translation>
    </message>
    <message>
        <source>%1: %2, which is %3</source>
        <translation>%1: %2, also %3</translation>
    </message>
    <message>
        <source>%1: %2, which is not %3</source>
        <translation>%1: %2, also nicht %3</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>%1: passed</source>
        <translation>%1: bestanden</translation>
    </message>
    <message>
        <source>%1: rejected</source>
        <translation>%1: abgelehnt</translation>
    </message>
    <message>
        <source>%1 (%2), %3</source>
        <translation>%1 (%2), %3</translation>
    </message>
    <message>
        <source>%1, executable</source>
        <translation>%1, ausführbar</translation>
    </message>
    <message>
        <source>%1: %2, which is one of: %3</source>
        <translation>%1: %2, also eine von: %3</translation>
    </message>
    <message>
        <source>%1: %2, which is none of: %3</source>
        <translation>%1: %2, also keine von: %3</translation>
    </message>
    <message>
        <source>%1: not text: the first byte that is not text is 0x%2, at offset %3</source>
        <translation>%1: kein Text: das erste Byte, das kein Text ist, ist 0x%2, bei Position %3</translation>
    </message>
    <message>
        <source>Why was this found?</source>
        <translation>Warum wurde das gefunden?</translation>
    </message>
    <message>
        <source>Why was this not found?</source>
        <translation>Warum wurde das nicht gefunden?</translation>
    </message>
    <message>
        <source>Walk: the file is at level %1 of its location (1: the location&apos;s own files); the search takes files from level %2 on</source>
        <translation>Durchlauf: die Datei liegt auf Ebene %1 ihres Suchorts (1: die eigenen Dateien des Suchorts); die Suche nimmt Dateien ab Ebene %2</translation>
    </message>
    <message>
        <source>Walk: %1 lies below the %2 levels the search goes down, so it never enters it</source>
        <translation>Durchlauf: %1 liegt unterhalb der %2 Ebenen, die die Suche hinabsteigt, sie betritt ihn also nie</translation>
    </message>
    <message>
        <source>%1: modified %2, which is within the last %3</source>
        <translation>%1: geändert %2, also in den letzten %3</translation>
    </message>
    <message>
        <source>%1: modified %2, which is not within the last %3</source>
        <translation>%1: geändert %2, also nicht in den letzten %3</translation>
    </message>
    <message>
        <source>%1: modified %2, which is more than %3 ago</source>
        <translation>%1: geändert %2, also seit mehr als %3 unverändert</translation>
    </message>
    <message>
        <source>%1: modified %2, which is not more than %3 ago</source>
        <translation>%1: geändert %2, also nicht seit mehr als %3 unverändert</translation>
    </message>
    <message>
        <source>%1: no moment is ticked</source>
        <translation>%1: kein Zeitpunkt angekreuzt</translation>
    </message>
    <message>
        <source>%1: the name %2 matches %3</source>
        <translation>%1: der Name %2 passt zu %3</translation>
    </message>
    <message>
        <source>%1: the name %2 matches none of %3</source>
        <translation>%1: der Name %2 passt zu keinem von %3</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 Byte</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Unable to save file.</source>
        <translation>Die Datei lässt sich nicht speichern.</translation>
    </message>
    <message>
        <source>Save Search</source>
        <translation>Suche speichern</translation>
    </message>
    <message>
        <source>Open Search</source>
        <translation>Suche öffnen</translation>
    </message>
    <message>
        <source>Unable to read this file.</source>
        <translation>Diese Datei lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>Saving results. One moment, please</source>
        <translation>Ergebnisse werden gespeichert. Einen Moment bitte</translation>
    </message>
    <message>
        <source>File saved as %1. Would you like to view it now?</source>
        <translation>Datei gespeichert als %1. Möchten Sie sie jetzt ansehen?</translation>
    </message>
    <message>
        <source>The file is damaged, or it is not a search file of this program.</source>
        <translation>Die Datei ist beschädigt oder keine Suchdatei dieses Programms.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>You do not have permission to read the file.</source>
        <translation>Sie haben keine Berechtigung, die Datei zu lesen.</translation>
    </message>
    <message>
        <source>This is not a regular file.</source>
        <translation>Dies ist keine gewöhnliche Datei.</translation>
    </message>
</context>
<context>
    <name>FilePropertiesWindow</name>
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
    <name>FileTypeDialog</name>
    <message>
        <source>&amp;Documents</source>
        <translation>&amp;Dokumente</translation>
    </message>
    <message>
        <source>document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>&amp;Images</source>
        <translation>&amp;Bilder</translation>
    </message>
    <message>
        <source>image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>&amp;Audio</source>
        <translation>&amp;Audio</translation>
    </message>
    <message>
        <source>audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>&amp;Video</source>
        <translation>&amp;Video</translation>
    </message>
    <message>
        <source>video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>A&amp;rchives</source>
        <translation>A&amp;rchive</translation>
    </message>
    <message>
        <source>archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>&amp;Source code</source>
        <translation>&amp;Quelltext</translation>
    </message>
    <message>
        <source>source code</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <source>E&amp;xecutables</source>
        <translation>Aus&amp;führbare Dateien</translation>
    </message>
    <message>
        <source>executable</source>
        <translation>ausführbar</translation>
    </message>
    <message>
        <source>no kind</source>
        <translation>keine Art</translation>
    </message>
    <message>
        <source>File Type</source>
        <translation>Dateityp</translation>
    </message>
    <message>
        <source> Include files that are: </source>
        <translation> Dateien einschließen, die sind: </translation>
    </message>
    <message>
        <source>Known by the file&apos;s name. Executables are files with an execute bit, whatever their kind.</source>
        <translation>Erkannt am Dateinamen. Ausführbar sind Dateien mit einem Ausführungsrecht, gleich welcher Art.</translation>
    </message>
    <message>
        <source>Please choose at least one kind of file.</source>
        <translation>Bitte wählen Sie mindestens eine Art von Dateien.</translation>
    </message>
    <message>
        <source>File types cannot be told: %1.</source>
        <translation>Dateitypen können nicht erkannt werden: %1.</translation>
    </message>
</context>
<context>
    <name>FilterCatalogue</name>
    <message>
        <source>DETECT all files</source>
        <translation>ERFASSEN: alle Dateien</translation>
    </message>
    <message>
        <source>DETECT text files only</source>
        <translation>ERFASSEN: nur Textdateien</translation>
    </message>
    <message>
        <source>SELECT by attribute ...</source>
        <translation>AUSWÄHLEN nach Attributen ...</translation>
    </message>
    <message>
        <source>SELECT by date/time ...</source>
        <translation>AUSWÄHLEN nach Datum/Zeit ...</translation>
    </message>
    <message>
        <source>SELECT by contents ...</source>
        <translation>AUSWÄHLEN nach Inhalt ...</translation>
    </message>
    <message>
        <source>SELECT by name pattern ...</source>
        <translation>AUSWÄHLEN nach Namensmuster ...</translation>
    </message>
    <message>
        <source>SELECT by size ...</source>
        <translation>AUSWÄHLEN nach Größe ...</translation>
    </message>
    <message>
        <source>SELECT by file type ...</source>
        <translation>AUSWÄHLEN nach Dateityp ...</translation>
    </message>
    <message>
        <source>SELECT by name expression ...</source>
        <translation>AUSWÄHLEN nach Namensausdruck ...</translation>
    </message>
</context>
<context>
    <name>FolderChooser</name>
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
    <message>
        <source>Chosen folder</source>
        <translation>Gewählter Ordner</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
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
    <name>MainWindow</name>
    <message>
        <source>Search Locations</source>
        <translation>Suchorte</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Omit</source>
        <translation>Auslassen</translation>
    </message>
    <message>
        <source>Remove the selected item.</source>
        <translation>Den gewählten Eintrag entfernen.</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Öffnen ...</translation>
    </message>
    <message>
        <source>Let the desktop open the selected item.</source>
        <translation>Den gewählten Eintrag mit dem zugehörigen Programm öffnen.</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Remove all items.</source>
        <translation>Alle Einträge entfernen.</translation>
    </message>
    <message>
        <source>Properties ...</source>
        <translation>Eigenschaften ...</translation>
    </message>
    <message>
        <source>View the properities for the selected item.</source>
        <translation>Die Eigenschaften des gewählten Eintrags ansehen.</translation>
    </message>
    <message>
        <source>Save Results ...</source>
        <translation>Ergebnisse speichern ...</translation>
    </message>
    <message>
        <source>Save the results to a text-file.</source>
        <translation>Die Ergebnisse in eine Textdatei speichern.</translation>
    </message>
    <message>
        <source>Batch Maker ...</source>
        <translation>Skript erstellen ...</translation>
    </message>
    <message>
        <source>Create a batch, or script, file.</source>
        <translation>Eine Stapel- oder Skriptdatei erstellen.</translation>
    </message>
    <message>
        <source>Start the Quindle Robot.</source>
        <translation>Den Quindle-Roboter starten.</translation>
    </message>
    <message>
        <source>Ope&amp;n Search ...</source>
        <translation>Suche ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>Open a saved search.</source>
        <translation>Eine gespeicherte Suche öffnen.</translation>
    </message>
    <message>
        <source>New Searc&amp;h ...</source>
        <translation>&amp;Neue Suche ...</translation>
    </message>
    <message>
        <source>Start an new search.</source>
        <translation>Eine neue Suche beginnen.</translation>
    </message>
    <message>
        <source>&amp;Save Search ...</source>
        <translation>Suche &amp;speichern ...</translation>
    </message>
    <message>
        <source>Save the active search.</source>
        <translation>Die aktive Suche speichern.</translation>
    </message>
    <message>
        <source>Delet&amp;e Search ...</source>
        <translation>Suche &amp;löschen ...</translation>
    </message>
    <message>
        <source>Delete a search file.</source>
        <translation>Eine Suchdatei löschen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close Quindle</source>
        <translation>Quindle schließen</translation>
    </message>
    <message>
        <source>Help File ...</source>
        <translation>Hilfedatei ...</translation>
    </message>
    <message>
        <source>Open the help file.</source>
        <translation>Die Hilfedatei öffnen.</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>About Quindle.</source>
        <translation>Über Quindle.</translation>
    </message>
    <message>
        <source>Web Site ...</source>
        <translation>Website ...</translation>
    </message>
    <message>
        <source>Visit the Quindle Web-Site</source>
        <translation>Die Quindle-Website besuchen</translation>
    </message>
    <message>
        <source>Quick Search ...</source>
        <translation>Schnellsuche ...</translation>
    </message>
    <message>
        <source>Start Quick Search.</source>
        <translation>Schnellsuche starten.</translation>
    </message>
    <message>
        <source>Pag&amp;e Help...</source>
        <translation>Hilfe zur &amp;Seite...</translation>
    </message>
    <message>
        <source>Help with the active page.</source>
        <translation>Hilfe zur aktiven Seite.</translation>
    </message>
    <message>
        <source>Test a File...</source>
        <translation>Eine Datei prüfen...</translation>
    </message>
    <message>
        <source>Show what each filter of this search decides for a file.</source>
        <translation>Zeigen, wie jeder Filter dieser Suche über eine Datei entscheidet.</translation>
    </message>
    <message>
        <source>New Search</source>
        <translation>Neue Suche</translation>
    </message>
    <message>
        <source>Open Search ...</source>
        <translation>Suche öffnen ...</translation>
    </message>
    <message>
        <source>Show Search Robot ...</source>
        <translation>Suchroboter zeigen ...</translation>
    </message>
    <message>
        <source>Exit Quindle</source>
        <translation>Quindle beenden</translation>
    </message>
    <message>
        <source>Visit the Quindle Web-Site ...</source>
        <translation>Die Quindle-Website besuchen ...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Automation</source>
        <translation>&amp;Automatisierung</translation>
    </message>
    <message>
        <source>Run Search ...</source>
        <translation>Suche starten ...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>File Filters Used:</source>
        <translation>Verwendete Dateifilter:</translation>
    </message>
    <message>
        <source>Modify Filter Attributes</source>
        <translation>Filtereinstellungen ändern</translation>
    </message>
    <message>
        <source>&lt;&lt; </source>
        <translation>&lt;&lt; </translation>
    </message>
    <message>
        <source>Use the selected filter</source>
        <translation>Den gewählten Filter verwenden</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>Stop using the selected filter</source>
        <translation>Den gewählten Filter nicht mehr verwenden</translation>
    </message>
    <message>
        <source>File Filters Available:</source>
        <translation>Verfügbare Dateifilter:</translation>
    </message>
    <message>
        <source>View Filter Help</source>
        <translation>Filterhilfe zeigen</translation>
    </message>
    <message>
        <source>&amp;Location:</source>
        <translation>&amp;Ort:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>Dur&amp;chsuchen...</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>E&amp;mpty</source>
        <translation>Lee&amp;ren</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source> Status </source>
        <translation> Status </translation>
    </message>
    <message>
        <source>&amp;Include</source>
        <translation>Ein&amp;beziehen</translation>
    </message>
    <message>
        <source>E&amp;xclude</source>
        <translation>Aus&amp;schließen</translation>
    </message>
    <message>
        <source>Files directly in this folder are left out; its sub-folders are still searched</source>
        <translation>Dateien direkt in diesem Ordner werden ausgelassen; seine Unterordner werden weiter durchsucht</translation>
    </message>
    <message>
        <source>Exclude with &amp;sub-folders</source>
        <translation>Mit &amp;Unterordnern ausschließen</translation>
    </message>
    <message>
        <source>This folder and everything below it are not searched at all</source>
        <translation>Dieser Ordner und alles darunter werden gar nicht durchsucht</translation>
    </message>
    <message>
        <source>A search operation is running: Are you sure that you want to quit?</source>
        <translation>Eine Suche läuft: Wollen Sie Quindle wirklich beenden?</translation>
    </message>
    <message>
        <source>Do you want to save your search changes?</source>
        <translation>Möchten Sie die Änderungen an der Suche speichern?</translation>
    </message>
    <message>
        <source>folders named %1 are not entered</source>
        <translation>Ordner namens %1 werden nicht betreten</translation>
    </message>
    <message>
        <source>folders on another file system than their location are not entered</source>
        <translation>Ordner auf einem anderen Dateisystem als ihr Suchort werden nicht betreten</translation>
    </message>
    <message>
        <source>This search file also says: %1.</source>
        <translation>Diese Suchdatei legt außerdem fest: %1.</translation>
    </message>
    <message>
        <source>Search is already running.</source>
        <translation>Die Suche läuft bereits.</translation>
    </message>
    <message>
        <source>Unable to open the web site:
</source>
        <translation>Die Website lässt sich nicht öffnen:
</translation>
    </message>
    <message>
        <source>Include: this folder and its sub-folders are searched</source>
        <translation>Einbeziehen: dieser Ordner und seine Unterordner werden durchsucht</translation>
    </message>
    <message>
        <source>Exclude: files directly in this folder are left out</source>
        <translation>Ausschließen: Dateien direkt in diesem Ordner werden ausgelassen</translation>
    </message>
    <message>
        <source>Exclude with sub-folders: nothing in or below this folder is searched</source>
        <translation>Mit Unterordnern ausschließen: nichts in oder unter diesem Ordner wird durchsucht</translation>
    </message>
    <message>
        <source>Please type-in or select a search location (folder).</source>
        <translation>Bitte einen Suchort (Ordner) eingeben oder wählen.</translation>
    </message>
    <message>
        <source>`%1` is a file. Its name `%2` will be added to the names and masks of &quot;SELECT by name pattern ...&quot; (dialog &quot;Include / exclude files names and types&quot;).</source>
        <translation>`%1` ist eine Datei. Ihr Name `%2` wird zu den Namen und Masken von &quot;AUSWÄHLEN nach Namensmuster ...&quot; hinzugefügt (Dialog &quot;Dateinamen und -typen einbeziehen / ausschließen&quot;).</translation>
    </message>
    <message>
        <source>Unable to locate directory `%1`. Please try again, or use the `browse` feature.</source>
        <translation>Ordner `%1` nicht gefunden. Bitte erneut versuchen oder `Durchsuchen` verwenden.</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Show only paths that hold ...</source>
        <translation>Nur Pfade zeigen, die ... enthalten</translation>
    </message>
    <message>
        <source>Show only the files whose path holds this text, in any case.</source>
        <translation>Nur die Dateien zeigen, deren Pfad diesen Text enthält, ohne Rücksicht auf Groß- und Kleinschreibung.</translation>
    </message>
    <message>
        <source>Filter results</source>
        <translation>Ergebnisse filtern</translation>
    </message>
    <message>
        <source>Search &amp;Results</source>
        <translation>Such&amp;ergebnisse</translation>
    </message>
    <message>
        <source>%1 folder or file could not be searched</source>
        <translation>%1 Ordner oder Datei konnte nicht durchsucht werden</translation>
    </message>
    <message>
        <source>%1 folders or files could not be searched</source>
        <translation>%1 Ordner oder Dateien konnten nicht durchsucht werden</translation>
    </message>
    <message>
        <source>Test a File</source>
        <translation>Eine Datei prüfen</translation>
    </message>
    <message>
        <source>Unable to extract search filter.</source>
        <translation>Der Suchfilter lässt sich nicht bilden.</translation>
    </message>
    <message>
        <source>Unable to open this file.</source>
        <translation>Diese Datei lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>Unable to open this file, and no text editor could be started for it:
</source>
        <translation>Diese Datei lässt sich nicht öffnen, und kein Texteditor ließ sich dafür starten:
</translation>
    </message>
    <message>
        <source>Unable to open a property viewer for this item.</source>
        <translation>Für diesen Eintrag lassen sich keine Eigenschaften zeigen.</translation>
    </message>
    <message>
        <source>Unable to save results while search is running...</source>
        <translation>Während eine Suche läuft, lassen sich keine Ergebnisse speichern...</translation>
    </message>
    <message>
        <source>Unable to create script while search is running...</source>
        <translation>Während eine Suche läuft, kann kein Skript erstellt werden...</translation>
    </message>
    <message>
        <source>This scripting facility requires a list of files. Please run an Quindle operation to create same.</source>
        <translation>Die Skripterstellung braucht eine Liste von Dateien. Bitte zuerst mit Quindle eine Suche ausführen, die sie erzeugt.</translation>
    </message>
    <message>
        <source>Unable to create script at this time.</source>
        <translation>Das Skript kann jetzt nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Search File Fil&amp;ters</source>
        <translation>Datei&amp;filter</translation>
    </message>
    <message>
        <source>Search L&amp;ocations</source>
        <translation>Suchor&amp;te</translation>
    </message>
    <message>
        <source>Search Res&amp;ults</source>
        <translation>Suchergebn&amp;isse</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>More Tools</source>
        <translation>Weitere Werkzeuge</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>File Filters</source>
        <translation>Dateifilter</translation>
    </message>
    <message>
        <source>Status of the selected location</source>
        <translation>Status des gewählten Orts</translation>
    </message>
    <message>
        <source>No further rules in the search file</source>
        <translation>Keine weiteren Regeln in der Suchdatei</translation>
    </message>
    <message>
        <source>Clear the filter</source>
        <translation>Filter leeren</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Ergebnisse</translation>
    </message>
    <message>
        <source>Everything could be searched</source>
        <translation>Alles konnte durchsucht werden</translation>
    </message>
    <message>
        <source>More Menus</source>
        <translation>Weitere Menüs</translation>
    </message>
    <message>
        <source>Select All Files</source>
        <translation>Alle Dateien auswählen</translation>
    </message>
    <message>
        <source>This search file holds settings that this version of the program cannot read:
%1
They are kept in the file when it is saved and take no part in the search.</source>
        <translation>Diese Suchdatei enthält Einstellungen, die diese Version des Programms nicht lesen kann:
%1
Sie bleiben beim Speichern in der Datei erhalten und wirken bei der Suche nicht mit.</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Open all %1 selected files?</source>
        <translation>Alle %1 gewählten Dateien öffnen?</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Unable to open these files, and no text editor could be started for them:
</source>
        <translation>Diese Dateien lassen sich nicht öffnen, und für sie konnte kein Texteditor gestartet werden:
</translation>
    </message>
    <message>
        <source> Depth </source>
        <translation> Tiefe </translation>
    </message>
    <message>
        <source>S&amp;earch at most</source>
        <translation>H&amp;öchstens</translation>
    </message>
    <message>
        <source>a&amp;nd at least</source>
        <translation>und &amp;mindestens</translation>
    </message>
    <message>
        <source>no limit</source>
        <translation>ohne Grenze</translation>
    </message>
    <message>
        <source> levels deep</source>
        <translation> Ebenen tief suchen</translation>
    </message>
    <message>
        <source>Counted from each location: 1 is the location&apos;s own files, 2 its sub-folders&apos; files too; no limit searches every level</source>
        <translation>Von jedem Suchort an gezählt: 1 sind die eigenen Dateien des Suchorts, 2 auch die seiner Unterordner; ohne Grenze wird jede Ebene durchsucht</translation>
    </message>
    <message>
        <source>Search at most this many levels deep</source>
        <translation>Höchstens so viele Ebenen tief suchen</translation>
    </message>
    <message>
        <source>Search at least this many levels deep</source>
        <translation>Mindestens so viele Ebenen tief suchen</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>NameExpressionDialog</name>
    <message>
        <source>Name Expression</source>
        <translation>Namensausdruck</translation>
    </message>
    <message>
        <source>Include files whose &amp;name matches one of these regular expressions (one a line):</source>
        <translation>Dateien einbeziehen, deren &amp;Name zu einem dieser regulären Ausdrücke passt (einer pro Zeile):</translation>
    </message>
    <message>
        <source>Name expressions</source>
        <translation>Namensausdrücke</translation>
    </message>
    <message>
        <source>RE2 syntax. An expression is looked for anywhere in the name (^ and $ anchor it); letters match in either case unless it says (?-i).</source>
        <translation>RE2-Syntax. Ein Ausdruck wird überall im Namen gesucht (^ und $ verankern ihn); Buchstaben passen in beiden Schreibweisen, außer der Ausdruck sagt (?-i).</translation>
    </message>
    <message>
        <source>Please type at least one expression.</source>
        <translation>Bitte mindestens einen Ausdruck eingeben.</translation>
    </message>
    <message>
        <source>This regular expression cannot be used:
%1</source>
        <translation>Dieser reguläre Ausdruck ist nicht verwendbar:
%1</translation>
    </message>
</context>
<context>
    <name>NamePatternDialog</name>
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
    <message>
        <source>Names and masks</source>
        <translation>Namen und Masken</translation>
    </message>
    <message>
        <source>Status of the selected item</source>
        <translation>Status des gewählten Eintrags</translation>
    </message>
</context>
<context>
    <name>NotSearchedWindow</name>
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
    <name>OpenWith</name>
    <message>
        <source>Open With ...</source>
        <translation>Öffnen mit ...</translation>
    </message>
    <message>
        <source>Choose the application that opens the selected item.</source>
        <translation>Das Programm wählen, das den ausgewählten Eintrag öffnet.</translation>
    </message>
    <message>
        <source>Unable to open this file:
%1

%2</source>
        <translation>Diese Datei kann nicht geöffnet werden:
%1

%2</translation>
    </message>
    <message>
        <source>Unable to start %1 for this file:
%2

%3</source>
        <translation>%1 kann für diese Datei nicht gestartet werden:
%2

%3</translation>
    </message>
</context>
<context>
    <name>OpenWithDialog</name>
    <message>
        <source>Open With</source>
        <translation>Öffnen mit</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>Runs in a terminal, and no terminal program (x-terminal-emulator) was found.</source>
        <translation>Läuft in einem Terminal, und es wurde kein Terminalprogramm (x-terminal-emulator) gefunden.</translation>
    </message>
    <message>
        <source>this type</source>
        <translation>dieser Typ</translation>
    </message>
    <message>
        <source>No application on this system says it can open &quot;%1&quot; (%2).</source>
        <translation>Kein Programm auf diesem System gibt an, „%1“ (%2) öffnen zu können.</translation>
    </message>
    <message>
        <source>Choose an application to open &quot;%1&quot; (%2):</source>
        <translation>Ein Programm wählen, um „%1“ (%2) zu öffnen:</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Matching lines</source>
        <translation>Passende Zeilen</translation>
    </message>
    <message>
        <source>Looking for the matching lines ...</source>
        <translation>Die passenden Zeilen werden gesucht ...</translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Binary file: it holds the terms, but its lines are not shown.</source>
        <translation>Binärdatei: Sie enthält die Begriffe, aber ihre Zeilen werden nicht gezeigt.</translation>
    </message>
    <message>
        <source>Not a text file.</source>
        <translation>Keine Textdatei.</translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>Größe: %1 Bytes</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Geändert: %1</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 weitere</translation>
    </message>
    <message>
        <source>No line to show.</source>
        <translation>Keine Zeile zu zeigen.</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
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
    <name>ResultsActions</name>
    <message>
        <source>Open Containing Folder</source>
        <translation>Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>Show the selected items in the file manager.</source>
        <translation>Die gewählten Einträge in der Dateiverwaltung zeigen.</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Copy the paths of the selected items.</source>
        <translation>Die Pfade der gewählten Einträge kopieren.</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Namen kopieren</translation>
    </message>
    <message>
        <source>Copy the names of the selected items.</source>
        <translation>Die Namen der gewählten Einträge kopieren.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Move the selected files to the trash.</source>
        <translation>Die gewählten Dateien in den Papierkorb verschieben.</translation>
    </message>
    <message>
        <source>Why Was This Found?</source>
        <translation>Warum wurde das gefunden?</translation>
    </message>
    <message>
        <source>Show what each filter decided for the selected file.</source>
        <translation>Zeigen, wie jeder Filter über die gewählte Datei entschieden hat.</translation>
    </message>
    <message>
        <source>Unable to show the selected items in a file manager:
</source>
        <translation>Die gewählten Einträge lassen sich in keiner Dateiverwaltung zeigen:
</translation>
    </message>
    <message>
        <source>Move %1 to the trash?</source>
        <translation>%1 in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>... and %1</source>
        <translation>... und %1</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 weitere</translation>
    </message>
    <message>
        <source>These files could not be moved to the trash:
</source>
        <translation>Diese Dateien ließen sich nicht in den Papierkorb verschieben:
</translation>
    </message>
    <message>
        <source> byte</source>
        <translation> Byte</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> Bytes</translation>
    </message>
    <message>
        <source>Undo Omit</source>
        <translation>Auslassen rückgängig</translation>
    </message>
    <message>
        <source>Put the lines last omitted back on the list.</source>
        <translation>Die zuletzt ausgelassenen Zeilen wieder in die Liste aufnehmen.</translation>
    </message>
    <message>
        <source>Move &quot;%1&quot; to the trash?</source>
        <translation>„%1“ in den Papierkorb verschieben?</translation>
    </message>
</context>
<context>
    <name>ResultsExport</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Tab-separated text (*.tsv *.tab)</source>
        <translation>Text mit Tabulatoren (*.tsv *.tab)</translation>
    </message>
    <message>
        <source>Export Results ...</source>
        <translation>Ergebnisse exportieren ...</translation>
    </message>
    <message>
        <source>Save the listed files with their details as a CSV or tab-separated table, for a spreadsheet or a script.</source>
        <translation>Die aufgeführten Dateien mit ihren Angaben als CSV-Tabelle oder Tabelle mit Tabulatoren speichern, für eine Tabellenkalkulation oder ein Skript.</translation>
    </message>
    <message>
        <source>Export Results</source>
        <translation>Ergebnisse exportieren</translation>
    </message>
</context>
<context>
    <name>ResultsModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Found order</source>
        <translation>Fundreihenfolge</translation>
    </message>
</context>
<context>
    <name>ResultsTable</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Searching... %1 found so far</source>
        <translation>Suche läuft... bisher %1 gefunden</translation>
    </message>
    <message>
        <source>No files found (stopped).</source>
        <translation>Keine Dateien gefunden (angehalten).</translation>
    </message>
    <message>
        <source>No files found.</source>
        <translation>Keine Dateien gefunden.</translation>
    </message>
    <message>
        <source>%1 in %2 s (stopped)</source>
        <translation>%1 in %2 s (angehalten)</translation>
    </message>
    <message>
        <source>%1 in %2 s</source>
        <translation>%1 in %2 s</translation>
    </message>
    <message>
        <source>%1 file found</source>
        <translation>%1 Datei gefunden</translation>
    </message>
    <message>
        <source>%1 files found</source>
        <translation>%1 Dateien gefunden</translation>
    </message>
</context>
<context>
    <name>RunMonitorWindow</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Search activity</source>
        <translation>Suchaktivität</translation>
    </message>
    <message>
        <source>Search Activity Log</source>
        <translation>Suchprotokoll</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Start a search with the definition on the main window.</source>
        <translation>Eine Suche mit der Definition im Hauptfenster starten.</translation>
    </message>
    <message>
        <source>   Stop   </source>
        <translation>   Stopp   </translation>
    </message>
    <message>
        <source>Stop the running search.</source>
        <translation>Die laufende Suche anhalten.</translation>
    </message>
    <message>
        <source>Reset the folder counter.</source>
        <translation>Den Ordnerzähler zurücksetzen.</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message>
        <source>Qualified:</source>
        <translation>Qualifiziert:</translation>
    </message>
    <message>
        <source>Rejected:</source>
        <translation>Abgelehnt:</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Elapsed Time</source>
        <translation>Verstrichene Zeit</translation>
    </message>
    <message>
        <source>Please wait for present search operation to terminate.</source>
        <translation>Bitte warten, bis die laufende Suche beendet ist.</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>000000</source>
        <translation>000000</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Matching...</source>
        <translation>Vergleiche...</translation>
    </message>
    <message>
        <source>Rejecting...</source>
        <translation>Ablehnen...</translation>
    </message>
    <message>
        <source>Activated...</source>
        <translation>Aktiviert...</translation>
    </message>
    <message>
        <source>[ DONE ]</source>
        <translation>[ FERTIG ]</translation>
    </message>
    <message>
        <source>&gt;&gt; ABORTED &lt;&lt;</source>
        <translation>&gt;&gt; ABGEBROCHEN &lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt; HALTED &lt;&lt;</source>
        <translation>&gt;&gt; ANGEHALTEN &lt;&lt;</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Timer Reset</source>
        <translation>Zeit zurücksetzen</translation>
    </message>
    <message>
        <source>Reset Results</source>
        <translation>Ergebnisse zurücksetzen</translation>
    </message>
    <message>
        <source>Search status</source>
        <translation>Suchstatus</translation>
    </message>
    <message>
        <source>Folder being searched</source>
        <translation>Ordner, der gerade durchsucht wird</translation>
    </message>
    <message>
        <source>Size of the qualified files</source>
        <translation>Größe der qualifizierten Dateien</translation>
    </message>
    <message>
        <source>Size of the rejected files</source>
        <translation>Größe der abgelehnten Dateien</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Hide this window; a running search goes on.</source>
        <translation>Dieses Fenster ausblenden; eine laufende Suche geht weiter.</translation>
    </message>
    <message>
        <source>Set the elapsed time back to zero.</source>
        <translation>Die verstrichene Zeit auf null zurücksetzen.</translation>
    </message>
    <message>
        <source>Set the counters and size totals back to zero.</source>
        <translation>Die Zähler und Größensummen auf null zurücksetzen.</translation>
    </message>
    <message>
        <source>Show the help for this window.</source>
        <translation>Die Hilfe zu diesem Fenster zeigen.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Suche läuft...</translation>
    </message>
    <message>
        <source>Search stopped</source>
        <translation>Suche angehalten</translation>
    </message>
    <message>
        <source>Search finished</source>
        <translation>Suche beendet</translation>
    </message>
</context>
<context>
    <name>ScriptWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Unable to save file.</source>
        <translation>Die Datei lässt sich nicht speichern.</translation>
    </message>
    <message>
        <source>Automatic Scripting</source>
        <translation>Automatische Skripterstellung</translation>
    </message>
    <message>
        <source>[FILE NAME WILL GO HERE]</source>
        <translation>[HIER STEHT DER DATEINAME]</translation>
    </message>
    <message>
        <source>Bad file name</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>File %1 already exists. Okay to over-write?</source>
        <translation>Die Datei %1 gibt es schon. Überschreiben?</translation>
    </message>
    <message>
        <source>Saving script. One moment, please</source>
        <translation>Skript wird gespeichert. Einen Moment bitte</translation>
    </message>
    <message>
        <source>Do you want to view this file?
</source>
        <translation>Möchten Sie diese Datei ansehen?
</translation>
    </message>
    <message>
        <source>Unable to start a text editor for this file:
</source>
        <translation>Für diese Datei ließ sich kein Texteditor starten:
</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Befehl:</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Präfix:</translation>
    </message>
    <message>
        <source>(optional)</source>
        <translation>(optional)</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Suffix:</source>
        <translation>Suffix:</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
</context>
<context>
    <name>SizeDialog</name>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source> Include files of: </source>
        <translation> Dateien einschließen mit: </translation>
    </message>
    <message>
        <source>At &amp;least</source>
        <translation>&amp;Mindestens</translation>
    </message>
    <message>
        <source>Smallest size</source>
        <translation>Kleinste Größe</translation>
    </message>
    <message>
        <source>Unit of the smallest size</source>
        <translation>Einheit der kleinsten Größe</translation>
    </message>
    <message>
        <source>At &amp;most</source>
        <translation>&amp;Höchstens</translation>
    </message>
    <message>
        <source>Largest size</source>
        <translation>Größte Größe</translation>
    </message>
    <message>
        <source>Unit of the largest size</source>
        <translation>Einheit der größten Größe</translation>
    </message>
    <message>
        <source>Please choose &quot;At least&quot;, &quot;At most&quot; or both.</source>
        <translation>Bitte „Mindestens“, „Höchstens“ oder beides wählen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a size. Please type a number.</source>
        <translation>„%1“ ist keine Größe. Bitte eine Zahl eingeben.</translation>
    </message>
    <message>
        <source>No file can be at least %1 and at most %2 bytes.</source>
        <translation>Keine Datei kann mindestens %1 und höchstens %2 Bytes groß sein.</translation>
    </message>
</context>
<context>
    <name>WordListDialog</name>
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
