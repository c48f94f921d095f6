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
    <message>
        <source>Fail to format SDCard!</source>
        <translation>אתחול כרטיס ה-SD נכשל!</translation>
    </message>
    <message>
        <source>Nothing on the card was changed.</source>
        <translation>דבר בכרטיס לא שונה.</translation>
    </message>
    <message>
        <source>A recording is still playing.</source>
        <translation>הקלטה עדיין מתנגנת.</translation>
    </message>
    <message>
        <source>A copy of a card&apos;s settings that did not go back to its card is still in %1. Copy it to its card&apos;s CONFIG folder, or move it away, first.</source>
        <translation>עותק של הגדרות כרטיס שלא הוחזר לכרטיס שלו עדיין נמצא ב-%1. העתק אותו קודם לתיקיית CONFIG של הכרטיס, או העבר אותו למקום אחר.</translation>
    </message>
    <message>
        <source>The card&apos;s settings could not be copied.</source>
        <translation>לא ניתן היה להעתיק את הגדרות הכרטיס.</translation>
    </message>
    <message>
        <source>The card was removed before it was emptied.</source>
        <translation>הכרטיס הוצא לפני שרוקן.</translation>
    </message>
    <message>
        <source>The format was stopped before it ended; the card&apos;s settings were put back.</source>
        <translation>האתחול נעצר לפני שהסתיים; הגדרות הכרטיס הוחזרו.</translation>
    </message>
    <message>
        <source>The card was removed while it was being formatted. A copy of its CONFIG folder is kept in %1.</source>
        <translation>הכרטיס הוצא בזמן האתחול. עותק של תיקיית CONFIG שלו שמור ב-%1.</translation>
    </message>
    <message>
        <source>The card&apos;s CONFIG folder could not be put back on the card. A copy of it is kept in %1.</source>
        <translation>לא ניתן היה להחזיר את תיקיית CONFIG לכרטיס. עותק שלה שמור ב-%1.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) or folder(s) could not be deleted; the card&apos;s settings were put back.</source>
        <translation>
            <numerusform>לא ניתן היה למחוק קובץ או תיקייה אחד; הגדרות הכרטיס הוחזרו.</numerusform>
            <numerusform>לא ניתן היה למחוק %n קבצים או תיקיות; הגדרות הכרטיס הוחזרו.</numerusform>
        </translation>
    </message>
    <message>
        <source>The card was emptied and its settings were put back, but the temporary copy of its settings could not be removed.</source>
        <translation>הכרטיס רוקן והגדרותיו הוחזרו, אך לא ניתן היה למחוק את העותק הזמני של ההגדרות.</translation>
    </message>
    <message>
        <source>The card is not there any more.</source>
        <translation>הכרטיס כבר אינו שם.</translation>
    </message>
    <message>
        <source>The folder is not the card that was opened.</source>
        <translation>התיקייה אינה הכרטיס שנפתח.</translation>
    </message>
    <message>
        <source>The card&apos;s path is not a plain full path.</source>
        <translation>נתיב הכרטיס אינו נתיב מלא פשוט.</translation>
    </message>
    <message>
        <source>The folder is not a removable medium.</source>
        <translation>התיקייה אינה התקן נשלף.</translation>
    </message>
    <message>
        <source>The folder lies on the system volume.</source>
        <translation>התיקייה נמצאת בכונן המערכת.</translation>
    </message>
    <message>
        <source>The folder is a network share.</source>
        <translation>התיקייה היא שיתוף רשת.</translation>
    </message>
    <message>
        <source>There is no safe place for the copy of the card&apos;s settings.</source>
        <translation>אין מקום בטוח לעותק של הגדרות הכרטיס.</translation>
    </message>
    <message>
        <source>The card is being formatted.</source>
        <translation>הכרטיס מפורמט כעת.</translation>
    </message>
    <message>
        <source>The settings description holds no settings for this camera.</source>
        <translation>תיאור ההגדרות אינו מכיל הגדרות עבור מצלמה זו.</translation>
    </message>
</context>
<context>
    <name>KivFileComboBox</name>
    <message>
        <source>  All Type</source>
        <translation>  כל הסוגים</translation>
    </message>
    <message>
        <source>  Filter</source>
        <translation>  סינון</translation>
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
    <message>
        <source>Do you want to delete the selected files at list?</source>
        <translation>האם למחוק את הקבצים שנבחרו מהרשימה?</translation>
    </message>
    <message>
        <source>Do you want to delete the selected files at disk?</source>
        <translation>האם למחוק את הקבצים שנבחרו מהדיסק?</translation>
    </message>
    <message>
        <source>These files could not be deleted from the disk:
%1</source>
        <translation>לא ניתן היה למחוק את הקבצים האלה מהדיסק:
%1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>אזהרה</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>כן</translation>
    </message>
    <message>
        <source>No</source>
        <translation>לא</translation>
    </message>
    <message>
        <source>  Delete at list  </source>
        <translation>  מחק מהרשימה  </translation>
    </message>
    <message>
        <source>  Delete from disk  </source>
        <translation>  מחק מהדיסק  </translation>
    </message>
    <message>
        <source>This recording cannot be played:
%1</source>
        <translation>לא ניתן להפעיל את ההקלטה הזו:
%1</translation>
    </message>
</context>
<context>
    <name>LanguageView</name>
    <message>
        <source>English </source>
        <translation>אנגלית </translation>
    </message>
    <message>
        <source>Korean </source>
        <translation>קוריאנית </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Front Scene</source>
        <translation>תצוגה קדמית</translation>
    </message>
    <message>
        <source>Rear Scene1</source>
        <translation>תצוגה אחורית 1</translation>
    </message>
    <message>
        <source>Rear Scene2</source>
        <translation>תצוגה אחורית 2</translation>
    </message>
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
    <message>
        <source>This is the latest version.</source>
        <translation>זו הגרסה העדכנית ביותר.</translation>
    </message>
    <message>
        <source>There is a newer version.</source>
        <translation>קיימת גרסה חדשה יותר.</translation>
    </message>
    <message>
        <source>Would you like to download it?</source>
        <translation>האם ברצונך להוריד אותה?</translation>
    </message>
    <message>
        <source>There is not enough space on your main drive.</source>
        <translation>אין מספיק מקום בכונן הראשי.</translation>
    </message>
    <message>
        <source>At least 350 MB is required.</source>
        <translation>נדרשים לפחות 350 MB.</translation>
    </message>
    <message>
        <source>The internet is disconnected or slow.</source>
        <translation>האינטרנט מנותק או איטי.</translation>
    </message>
    <message>
        <source>Please recheck the connection status.</source>
        <translation>נא לבדוק שוב את מצב החיבור.</translation>
    </message>
    <message>
        <source>The SD card was removed.</source>
        <translation>כרטיס ה-SD הוסר.</translation>
    </message>
</context>
<context>
    <name>PreviewPrint</name>
    <message>
        <source>Report</source>
        <translation>דוח</translation>
    </message>
    <message>
        <source>FileName: </source>
        <translation>שם קובץ: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>תאריך: </translation>
    </message>
    <message>
        <source>Model Name: </source>
        <translation>שם דגם: </translation>
    </message>
    <message>
        <source>Speed: </source>
        <translation>מהירות: </translation>
    </message>
    <message>
        <source>Memo: </source>
        <translation>הערה: </translation>
    </message>
</context>
<context>
    <name>PrintChannelSelectView</name>
    <message>
        <source>There is not selected channel!</source>
        <translation>לא נבחר ערוץ!</translation>
    </message>
</context>
<context>
    <name>PrintView</name>
    <message>
        <source>The report could not be printed.</source>
        <translation>לא ניתן היה להדפיס את הדוח.</translation>
    </message>
    <message>
        <source>Please check the printer or the file name and try again.</source>
        <translation>בדוק את המדפסת או את שם הקובץ ונסה שוב.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>דוח</translation>
    </message>
    <message>
        <source>FileName: </source>
        <translation>שם קובץ: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>תאריך: </translation>
    </message>
    <message>
        <source>Model Name: </source>
        <translation>שם דגם: </translation>
    </message>
    <message>
        <source>Speed: </source>
        <translation>מהירות: </translation>
    </message>
    <message>
        <source>Memo: </source>
        <translation>הערה: </translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>RTL</translation>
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
    <name>QObject</name>
    <message>
        <source>Open Folder</source>
        <translation>פתח תיקייה</translation>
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
    <message>
        <source>%1 already exists, saved as %2</source>
        <translation>%1 כבר קיים, נשמר בשם %2</translation>
    </message>
    <message>
        <source>the file could not be stored in the folder</source>
        <translation>לא ניתן לשמור את הקובץ בתיקייה</translation>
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
    <message>
        <source>Front Resolution</source>
        <translation>רזולוציה קדמית</translation>
    </message>
    <message>
        <source>1920x1080</source>
        <translation>1920x1080</translation>
    </message>
    <message>
        <source>2560x1440</source>
        <translation>2560x1440</translation>
    </message>
    <message>
        <source>Front Record FPS</source>
        <translation>קצב פריימים קדמי</translation>
    </message>
    <message>
        <source>30 fps</source>
        <translation>30 fps</translation>
    </message>
    <message>
        <source>60 fps</source>
        <translation>60 fps</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>כבוי</translation>
    </message>
    <message>
        <source>On</source>
        <translation>פועל</translation>
    </message>
    <message>
        <source>Rear Resolution</source>
        <translation>רזולוציה אחורית</translation>
    </message>
    <message>
        <source>1280x720</source>
        <translation>1280x720</translation>
    </message>
    <message>
        <source>Video Bitrate</source>
        <translation>קצב סיביות וידאו</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>רגיל</translation>
    </message>
    <message>
        <source>High</source>
        <translation>גבוה</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>הגבוה ביותר</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>בהירות</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>כהה</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>בהיר</translation>
    </message>
    <message>
        <source>Front Rotate</source>
        <translation>סיבוב קדמי</translation>
    </message>
    <message>
        <source>Rear Rotate</source>
        <translation>סיבוב אחורי</translation>
    </message>
    <message>
        <source>Audio Record</source>
        <translation>הקלטת שמע</translation>
    </message>
    <message>
        <source>Time Stamp</source>
        <translation>חותמת זמן</translation>
    </message>
    <message>
        <source>Speed Stamp</source>
        <translation>חותמת מהירות</translation>
    </message>
    <message>
        <source>SD Card Format</source>
        <translation>פרמוט כרטיס SD</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>פרמוט</translation>
    </message>
    <message>
        <source>Low Power Mode</source>
        <translation>מצב צריכה נמוכה</translation>
    </message>
    <message>
        <source>Cut Time</source>
        <translation>זמן ניתוק</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>דקה אחת</translation>
    </message>
    <message>
        <source>2 min</source>
        <translation>2 דקות</translation>
    </message>
    <message>
        <source>3 min</source>
        <translation>3 דקות</translation>
    </message>
    <message>
        <source>Driving Record Mode</source>
        <translation>מצב הקלטה בנסיעה</translation>
    </message>
    <message>
        <source>Smart</source>
        <translation>חכם</translation>
    </message>
    <message>
        <source>Cut-off Voltage</source>
        <translation>מתח ניתוק</translation>
    </message>
    <message>
        <source>11.6 V</source>
        <translation>11.6 V</translation>
    </message>
    <message>
        <source>11.8 V</source>
        <translation>11.8 V</translation>
    </message>
    <message>
        <source>12.0 V</source>
        <translation>12.0 V</translation>
    </message>
    <message>
        <source>23.2 V</source>
        <translation>23.2 V</translation>
    </message>
    <message>
        <source>23.6 V</source>
        <translation>23.6 V</translation>
    </message>
    <message>
        <source>Cut-off Timer</source>
        <translation>שעון ניתוק</translation>
    </message>
    <message>
        <source>6 h</source>
        <translation>6 שעות</translation>
    </message>
    <message>
        <source>12 h</source>
        <translation>12 שעות</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 שעות</translation>
    </message>
    <message>
        <source>48 h</source>
        <translation>48 שעות</translation>
    </message>
    <message>
        <source>Sleep Mode</source>
        <translation>מצב שינה</translation>
    </message>
    <message>
        <source>Memory Allocation</source>
        <translation>הקצאת זיכרון</translation>
    </message>
    <message>
        <source>Driving priority</source>
        <translation>עדיפות לנסיעה</translation>
    </message>
    <message>
        <source>Event priority</source>
        <translation>עדיפות לאירועים</translation>
    </message>
    <message>
        <source>Parking priority</source>
        <translation>עדיפות לחניה</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>החלפת הקלטות ישנות</translation>
    </message>
    <message>
        <source>Event Protect</source>
        <translation>הגנת אירועים</translation>
    </message>
    <message>
        <source>Parking Record Mode</source>
        <translation>מצב הקלטה בחניה</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>זיהוי תנועה</translation>
    </message>
    <message>
        <source>Time lapse</source>
        <translation>צילום בהילוך מהיר</translation>
    </message>
    <message>
        <source>Driving Impact</source>
        <translation>רגישות לזעזוע בנסיעה</translation>
    </message>
    <message>
        <source>Parking Impact</source>
        <translation>רגישות לזעזוע בחניה</translation>
    </message>
    <message>
        <source>Motion Sensitivity</source>
        <translation>רגישות לתנועה</translation>
    </message>
    <message>
        <source>Voice Guide</source>
        <translation>הנחיה קולית</translation>
    </message>
    <message>
        <source>Speaker Volume</source>
        <translation>עוצמת הרמקול</translation>
    </message>
    <message>
        <source>Speed Unit</source>
        <translation>יחידת מהירות</translation>
    </message>
    <message>
        <source>km/h</source>
        <translation>קמ״ש</translation>
    </message>
    <message>
        <source>mi/h</source>
        <translation>מייל/שעה</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>אזור זמן</translation>
    </message>
    <message>
        <source>GMT-12</source>
        <translation>GMT-12</translation>
    </message>
    <message>
        <source>GMT-11</source>
        <translation>GMT-11</translation>
    </message>
    <message>
        <source>GMT-10</source>
        <translation>GMT-10</translation>
    </message>
    <message>
        <source>GMT-9</source>
        <translation>GMT-9</translation>
    </message>
    <message>
        <source>GMT-8</source>
        <translation>GMT-8</translation>
    </message>
    <message>
        <source>GMT-7</source>
        <translation>GMT-7</translation>
    </message>
    <message>
        <source>GMT-6</source>
        <translation>GMT-6</translation>
    </message>
    <message>
        <source>GMT-5</source>
        <translation>GMT-5</translation>
    </message>
    <message>
        <source>GMT-4</source>
        <translation>GMT-4</translation>
    </message>
    <message>
        <source>GMT-3</source>
        <translation>GMT-3</translation>
    </message>
    <message>
        <source>GMT-2</source>
        <translation>GMT-2</translation>
    </message>
    <message>
        <source>GMT-1</source>
        <translation>GMT-1</translation>
    </message>
    <message>
        <source>GMT+0</source>
        <translation>GMT+0</translation>
    </message>
    <message>
        <source>GMT+1</source>
        <translation>GMT+1</translation>
    </message>
    <message>
        <source>GMT+2</source>
        <translation>GMT+2</translation>
    </message>
    <message>
        <source>GMT+3</source>
        <translation>GMT+3</translation>
    </message>
    <message>
        <source>GMT+4</source>
        <translation>GMT+4</translation>
    </message>
    <message>
        <source>GMT+5</source>
        <translation>GMT+5</translation>
    </message>
    <message>
        <source>GMT+6</source>
        <translation>GMT+6</translation>
    </message>
    <message>
        <source>GMT+7</source>
        <translation>GMT+7</translation>
    </message>
    <message>
        <source>GMT+8</source>
        <translation>GMT+8</translation>
    </message>
    <message>
        <source>GMT+9</source>
        <translation>GMT+9</translation>
    </message>
    <message>
        <source>GMT+10</source>
        <translation>GMT+10</translation>
    </message>
    <message>
        <source>GMT+11</source>
        <translation>GMT+11</translation>
    </message>
    <message>
        <source>GMT+12</source>
        <translation>GMT+12</translation>
    </message>
    <message>
        <source>GMT+13</source>
        <translation>GMT+13</translation>
    </message>
    <message>
        <source>GMT+14</source>
        <translation>GMT+14</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>Security LED</source>
        <translation>נורית אבטחה</translation>
    </message>
    <message>
        <source>Front Security LED</source>
        <translation>נורית אבטחה קדמית</translation>
    </message>
    <message>
        <source>Rear Security LED</source>
        <translation>נורית אבטחה אחורית</translation>
    </message>
    <message>
        <source>Speed Alert</source>
        <translation>התראת מהירות</translation>
    </message>
    <message>
        <source>80 km/h</source>
        <translation>80 קמ״ש</translation>
    </message>
    <message>
        <source>100 km/h</source>
        <translation>100 קמ״ש</translation>
    </message>
    <message>
        <source>120 km/h</source>
        <translation>120 קמ״ש</translation>
    </message>
    <message>
        <source>140 km/h</source>
        <translation>140 קמ״ש</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>תבנית תאריך</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>YYYY/MM/DD</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/DD/YYYY</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>Wi-Fi Band</source>
        <translation>תדר Wi-Fi</translation>
    </message>
    <message>
        <source>2.4 GHz</source>
        <translation>2.4 GHz</translation>
    </message>
    <message>
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>שם הדגם</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>גרסת קושחה</translation>
    </message>
    <message>
        <source>Wifi Password</source>
        <translation>סיסמת Wi-Fi</translation>
    </message>
    <message>
        <source>Initialize</source>
        <translation>אתחול</translation>
    </message>
    <message>
        <source>Lane Departure Alert</source>
        <translation>התראת סטייה מנתיב</translation>
    </message>
    <message>
        <source>Forward Collision Alert</source>
        <translation>התראת התנגשות קדמית</translation>
    </message>
    <message>
        <source>Start Alert</source>
        <translation>התראת יציאה</translation>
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
        <source>SD is not exist!</source>
        <translation>כרטיס ה-SD אינו קיים!</translation>
    </message>
    <message>
        <source>The settings could not be written to the card. The card keeps its previous settings.
%1</source>
        <translation>לא ניתן היה לכתוב את ההגדרות לכרטיס. הכרטיס שומר על ההגדרות הקודמות.
%1</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>אתחול קבצים</translation>
    </message>
    <message>
        <source>Do you Really want to file format?</source>
        <translation>האם אתה בטוח שברצונך לאתחל?</translation>
    </message>
    <message>
        <source>It can&apos;t go back if you clicked yes.</source>
        <translation>לא ניתן לבטל לאחר לחיצה על כן.</translation>
    </message>
    <message>
        <source>Device Reset</source>
        <translation>איפוס המכשיר</translation>
    </message>
    <message>
        <source>The memory will be formatted to return some settings to defaults.</source>
        <translation>הזיכרון יאותחל כדי להחזיר חלק מההגדרות לברירת המחדל.</translation>
    </message>
    <message>
        <source>Would you like to return your device to factory settings?</source>
        <translation>האם להחזיר את המכשיר להגדרות היצרן?</translation>
    </message>
    <message>
        <source>Complete!</source>
        <translation>הושלם!</translation>
    </message>
    <message>
        <source>Program Reset</source>
        <translation>איפוס התוכנה</translation>
    </message>
    <message>
        <source>Program will be quit.</source>
        <translation>התוכנה תיסגר.</translation>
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
    <name>ui_aboutView</name>
    <message>
        <source>Program Information</source>
        <translation>מידע על התוכנה</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>זכויות יוצרים</translation>
    </message>
    <message>
        <source>Shortcut Keys</source>
        <translation>קיצורי מקשים</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>בדיקת עדכונים</translation>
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
    <name>ui_kivFileComboBox</name>
    <message>
        <source>  All Type</source>
        <translation>  כל הסוגים</translation>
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
    <name>ui_kivTypeList</name>
    <message>
        <source>Infinity</source>
        <translation>רציף</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>אירוע</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>חניה</translation>
    </message>
    <message>
        <source>User</source>
        <translation>משתמש</translation>
    </message>
</context>
<context>
    <name>ui_languageView</name>
    <message>
        <source>Language Setting</source>
        <translation>הגדרת שפה</translation>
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
    <message>
        <source>Front</source>
        <translation>קדמי</translation>
    </message>
    <message>
        <source>CAM 1</source>
        <translation>מצלמה 1</translation>
    </message>
    <message>
        <source>CAM 2</source>
        <translation>מצלמה 2</translation>
    </message>
</context>
<context>
    <name>ui_printChannelSelectView</name>
    <message>
        <source>Select Print Channel</source>
        <translation>בחירת ערוץ להדפסה</translation>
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
        <source>OK</source>
        <translation>אישור</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
</context>
<context>
    <name>ui_printView</name>
    <message>
        <source>Print Preview</source>
        <translation>תצוגה מקדימה</translation>
    </message>
    <message>
        <source>Apply Memo</source>
        <translation>החל הערה</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>הדפסה</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>ביטול</translation>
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
