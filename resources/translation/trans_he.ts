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
    <name>SettingOpt</name>
    <message>
        <source>Show</source>
        <translation>הצג</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>הסתר</translation>
    </message>
</context>
<context>
    <name>SettingOptUpdate</name>
    <message>
        <source>Network communication is not working now.</source>
        <translation>התקשורת ברשת אינה פועלת כעת.</translation>
    </message>
    <message>
        <source>It&apos;s latest version!</source>
        <translation>זוהי הגרסה העדכנית ביותר!</translation>
    </message>
</context>
<context>
    <name>SettingView</name>
    <message>
        <source>Orvilo</source>
        <translation>אורווילו</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>מכשיר</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>מצלמה</translation>
    </message>
    <message>
        <source>Battery Protection</source>
        <translation>הגנת סוללה</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>זיכרון</translation>
    </message>
    <message>
        <source>Sensitive</source>
        <translation>רגישות</translation>
    </message>
    <message>
        <source>System</source>
        <translation>מערכת</translation>
    </message>
    <message>
        <source>Program Setting</source>
        <translation>הגדרות תוכנה</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>עדכון</translation>
    </message>
    <message>
        <source>There are unsaved settings.</source>
        <translation>יש הגדרות שלא נשמרו.</translation>
    </message>
    <message>
        <source>This setting changes how the card is divided and needs a card format, which is not available yet.</source>
        <translation>הגדרה זו משנה את חלוקת הכרטיס ודורשת פרמוט של הכרטיס, שאינו זמין עדיין.</translation>
    </message>
    <message>
        <source>SD is not exist!</source>
        <translation>כרטיס ה-SD אינו קיים!</translation>
    </message>
    <message>
        <source>The settings could not be written to the card. The card keeps its previous settings.
%1</source>
        <translation>לא ניתן היה לכתוב את ההגדרות לכרטיס. הכרטיס שומר על ההגדרות הקודמות.
%1</translation>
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
    <name>ui_settingOptProgram</name>
    <message>
        <source>Program Version</source>
        <translation>גרסת התוכנה</translation>
    </message>
    <message>
        <source>Program ID</source>
        <translation>מזהה התוכנה</translation>
    </message>
    <message>
        <source>Program Reset</source>
        <translation>איפוס התוכנה</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>איפוס</translation>
    </message>
</context>
<context>
    <name>ui_settingOptUpdate</name>
    <message>
        <source>Download updates automatically</source>
        <translation>הורדת עדכונים אוטומטית</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>אוטומטי</translation>
    </message>
    <message>
        <source>Check for a new version</source>
        <translation>בדיקת גרסה חדשה</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>בדוק עכשיו</translation>
    </message>
</context>
<context>
    <name>ui_settingView</name>
    <message>
        <source>Settings</source>
        <translation>הגדרות</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>מכשיר</translation>
    </message>
    <message>
        <source>Orvilo</source>
        <translation>אורווילו</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>ברירת מחדל</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>אישור</translation>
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
