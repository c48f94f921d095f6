<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL" sourcelanguage="en_US">
<context>
    <name>AgreementView</name>
    <message>
        <source>Privacy Agreement</source>
        <translation>הסכמה למדיניות הפרטיות</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>הורד עדכונים באופן אוטומטי</translation>
    </message>
    <message>
        <source>Send the log automatically after a crash</source>
        <translation>שלח את היומן באופן אוטומטי לאחר קריסה</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>אני מסכים</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
    <message>
        <source>If you do not agree to the collection and use of personal information, you cannot use this program.</source>
        <translation>אם אינך מסכים לאיסוף המידע האישי ולשימוש בו, לא ניתן להשתמש בתוכנה זו.</translation>
    </message>
</context>
<context>
    <name>KivFileListItem</name>
    <message>
        <source>There is no item.</source>
        <translation>אין פריטים.</translation>
    </message>
    <message>
        <source>Item is exist!</source>
        <translation>הפריט כבר קיים!</translation>
    </message>
    <message>
        <source>Item format is different with our service supproted!</source>
        <translation>תבנית הפריט אינה נתמכת!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open Folder</source>
        <translation>פתח תיקייה</translation>
    </message>
</context>
<context>
    <name>ui_kivShortcutTable</name>
    <message>
        <source>Open Video File</source>
        <translation>פתח קובץ וידאו</translation>
    </message>
    <message>
        <source>Open SD Card</source>
        <translation>פתח כרטיס SD</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>שפה</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>הדפסה</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>הורדה</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>הגדרות</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>מידע</translation>
    </message>
</context>
<context>
    <name>ui_mainwindow</name>
    <message>
        <source>File list</source>
        <translation>רשימת קבצים</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>מפה</translation>
    </message>
    <message>
        <source>All Type</source>
        <translation>כל הסוגים</translation>
    </message>
    <message>
        <source>Infinity</source>
        <translation>רציף</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>חניה</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>אירוע</translation>
    </message>
</context>
<context>
    <name>ui_waitAlertView</name>
    <message>
        <source>Please wait...</source>
        <translation>נא להמתין...</translation>
    </message>
</context>
</TS>
