<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL" sourcelanguage="en_US">
<context>
    <name>AgreementView</name>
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
    <name>SaveAsView</name>
    <message>
        <source>File Setting</source>
        <translation>הגדרות קובץ</translation>
    </message>
    <message>
        <source>Choose Save Scene</source>
        <translation>בחר ערוצים לשמירה</translation>
    </message>
    <message>
        <source>There is no select channel</source>
        <translation>לא נבחר ערוץ</translation>
    </message>
    <message>
        <source>Search Folder</source>
        <translation>חיפוש תיקייה</translation>
    </message>
    <message>
        <source>Please enter the folder to save to.</source>
        <translation>הזן את התיקייה לשמירה.</translation>
    </message>
    <message>
        <source>Please enter the full path of the folder to save to.</source>
        <translation>הזן את הנתיב המלא של התיקייה לשמירה.</translation>
    </message>
    <message>
        <source>The folder cannot be created:</source>
        <translation>לא ניתן ליצור את התיקייה:</translation>
    </message>
    <message>
        <source>Complete to Save Snapshot!</source>
        <translation>שמירת התמונה הושלמה!</translation>
    </message>
    <message>
        <source>Saving channel %1 (%2 of %3)</source>
        <translation>שומר ערוץ %1 (%2 מתוך %3)</translation>
    </message>
    <message>
        <source>%1, frame %2, %3 fps, speed %4</source>
        <translation>%1, פריים %2, %3 fps, מהירות %4</translation>
    </message>
    <message>
        <source>Complete File Download!</source>
        <translation>שמירת הקובץ הושלמה!</translation>
    </message>
    <message>
        <source>Channel %1: %2</source>
        <translation>ערוץ %1: %2</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>נשמר</translation>
    </message>
    <message>
        <source>its camera file is missing</source>
        <translation>קובץ המצלמה חסר</translation>
    </message>
    <message>
        <source>the file to write is the recording itself</source>
        <translation>קובץ היעד הוא ההקלטה עצמה</translation>
    </message>
    <message>
        <source>ffmpeg was not found</source>
        <translation>ffmpeg לא נמצא</translation>
    </message>
    <message>
        <source>ffmpeg could not be started</source>
        <translation>לא ניתן להפעיל את ffmpeg</translation>
    </message>
    <message>
        <source>ffmpeg stopped unexpectedly</source>
        <translation>ffmpeg נעצר באופן בלתי צפוי</translation>
    </message>
    <message>
        <source>ffmpeg failed (exit code %1)</source>
        <translation>ffmpeg נכשל (קוד יציאה %1)</translation>
    </message>
    <message>
        <source>ffmpeg wrote no data</source>
        <translation>ffmpeg לא כתב נתונים</translation>
    </message>
    <message>
        <source>there is no picture of this channel</source>
        <translation>אין תמונה של ערוץ זה</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>לא ניתן לשמור את התמונה</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>לא נשמר</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Confirm</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>A new version of the program has been downloaded to the path below.</source>
        <translation>גרסה חדשה של התוכנה הורדה לנתיב שלהלן.</translation>
    </message>
    <message>
        <source>Path: </source>
        <translation>נתיב: </translation>
    </message>
    <message>
        <source>New Version: </source>
        <translation>גרסה חדשה: </translation>
    </message>
    <message>
        <source>Close the program and run the installation file.</source>
        <translation>סגור את התוכנה והפעל את קובץ ההתקנה.</translation>
    </message>
    <message>
        <source>Network Communication is not working.</source>
        <translation>התקשורת ברשת אינה פועלת.</translation>
    </message>
    <message>
        <source>Update Message</source>
        <translation>הודעת עדכון</translation>
    </message>
    <message>
        <source>Download is complete.</source>
        <translation>ההורדה הושלמה.</translation>
    </message>
    <message>
        <source>Would you like to install now?</source>
        <translation>האם להתקין עכשיו?</translation>
    </message>
</context>
<context>
    <name>ui_agreementView</name>
    <message>
        <source>Privacy Agreement</source>
        <translation>הסכמה לפרטיות</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>הורד עדכונים אוטומטית</translation>
    </message>
    <message>
        <source>Send the log automatically after a crash</source>
        <translation>שלח את היומן אוטומטית לאחר קריסה</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>מסכים</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
</context>
<context>
    <name>ui_chartView</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>0.000</source>
        <translation>0.000</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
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
    <name>ui_saveAsView</name>
    <message>
        <source>Choose Save Scene</source>
        <translation>בחר ערוצים לשמירה</translation>
    </message>
    <message>
        <source>Select the channels to save</source>
        <translation>בחר את הערוצים לשמירה</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>ערוץ 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>ערוץ 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>ערוץ 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>ערוץ 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>ערוץ 5</translation>
    </message>
    <message>
        <source>Save folder</source>
        <translation>תיקיית שמירה</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>סוג קובץ</translation>
    </message>
    <message>
        <source>AVI</source>
        <translation>AVI</translation>
    </message>
    <message>
        <source>MP4</source>
        <translation>MP4</translation>
    </message>
    <message>
        <source>Save Snapshot</source>
        <translation>שמור תמונה</translation>
    </message>
    <message>
        <source>Save Video</source>
        <translation>שמור וידאו</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>חזרה</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>שמור</translation>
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
    <name>ui_updateView</name>
    <message>
        <source>Update</source>
        <translation>עדכון</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>הורד עדכונים אוטומטית</translation>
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
