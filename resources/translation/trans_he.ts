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
    <name>ConfigAccess</name>
    <message>
        <source>No card is open.</source>
        <translation>אין כרטיס פתוח.</translation>
    </message>
    <message>
        <source>The card was removed or replaced.</source>
        <translation>הכרטיס הוסר או הוחלף.</translation>
    </message>
    <message>
        <source>The card&apos;s settings file is gone.</source>
        <translation>קובץ ההגדרות של הכרטיס חסר.</translation>
    </message>
    <message>
        <source>The card&apos;s settings file cannot be read: %1</source>
        <translation>לא ניתן לקרוא את קובץ ההגדרות של הכרטיס: %1</translation>
    </message>
    <message>
        <source>The card&apos;s settings file changed since it was read.</source>
        <translation>קובץ ההגדרות של הכרטיס השתנה מאז שנקרא.</translation>
    </message>
    <message>
        <source>Writing the card failed: %1</source>
        <translation>הכתיבה לכרטיס נכשלה: %1</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>This model is not support!</source>
        <translation>דגם זה אינו נתמך!</translation>
    </message>
</context>
<context>
    <name>SDCardView</name>
    <message>
        <source>SD Card is not selected!</source>
        <translation>לא נבחר כרטיס SD!</translation>
    </message>
    <message>
        <source>SD Card is not connected!</source>
        <translation>כרטיס SD אינו מחובר!</translation>
    </message>
    <message>
        <source>SD Card is Empty!</source>
        <translation>כרטיס ה-SD ריק!</translation>
    </message>
    <message>
        <source>This model is not supported!</source>
        <translation>דגם זה אינו נתמך!</translation>
    </message>
    <message>
        <source>checksum is different!</source>
        <translation>סכום הביקורת שונה!</translation>
    </message>
    <message>
        <source>Setting file is not exist!</source>
        <translation>קובץ ההגדרות אינו קיים!</translation>
    </message>
    <message>
        <source>Error is occured!</source>
        <translation>אירעה שגיאה!</translation>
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
    <name>ui_sdCardView</name>
    <message>
        <source>SD Card</source>
        <translation>כרטיס SD</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>רענון</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>פתיחה</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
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
