<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AgreementView</name>
    <message>
        <source>If you do not agree to the collection and use of personal information, you cannot use this program.</source>
        <translation>If you do not agree to the collection and use of personal information, you cannot use this program.</translation>
    </message>
</context>
<context>
    <name>ConfigAccess</name>
    <message>
        <source>No card is open.</source>
        <translation>No card is open.</translation>
    </message>
    <message>
        <source>The card was removed or replaced.</source>
        <translation>The card was removed or replaced.</translation>
    </message>
    <message>
        <source>The card&apos;s settings file is gone.</source>
        <translation>The card&apos;s settings file is gone.</translation>
    </message>
    <message>
        <source>The card&apos;s settings file cannot be read: %1</source>
        <translation>The card&apos;s settings file cannot be read: %1</translation>
    </message>
    <message>
        <source>The card&apos;s settings file changed since it was read.</source>
        <translation>The card&apos;s settings file changed since it was read.</translation>
    </message>
    <message>
        <source>Writing the card failed: %1</source>
        <translation>Writing the card failed: %1</translation>
    </message>
    <message>
        <source>Fail to format SDCard!</source>
        <translation>Fail to format SDCard!</translation>
    </message>
    <message>
        <source>Nothing on the card was changed.</source>
        <translation>Nothing on the card was changed.</translation>
    </message>
    <message>
        <source>A recording is still playing.</source>
        <translation>A recording is still playing.</translation>
    </message>
    <message>
        <source>A copy of a card&apos;s settings that did not go back to its card is still in %1. Copy it to its card&apos;s CONFIG folder, or move it away, first.</source>
        <translation>A copy of a card&apos;s settings that did not go back to its card is still in %1. Copy it to its card&apos;s CONFIG folder, or move it away, first.</translation>
    </message>
    <message>
        <source>The card&apos;s settings could not be copied.</source>
        <translation>The card&apos;s settings could not be copied.</translation>
    </message>
    <message>
        <source>The card was removed before it was emptied.</source>
        <translation>The card was removed before it was emptied.</translation>
    </message>
    <message>
        <source>The format was stopped before it ended; the card&apos;s settings were put back.</source>
        <translation>The format was stopped before it ended; the card&apos;s settings were put back.</translation>
    </message>
    <message>
        <source>The card was removed while it was being formatted. A copy of its CONFIG folder is kept in %1.</source>
        <translation>The card was removed while it was being formatted. A copy of its CONFIG folder is kept in %1.</translation>
    </message>
    <message>
        <source>The card&apos;s CONFIG folder could not be put back on the card. A copy of it is kept in %1.</source>
        <translation>The card&apos;s CONFIG folder could not be put back on the card. A copy of it is kept in %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) or folder(s) could not be deleted; the card&apos;s settings were put back.</source>
        <translation>
            <numerusform>%n file or folder could not be deleted; the card&apos;s settings were put back.</numerusform>
            <numerusform>%n files or folders could not be deleted; the card&apos;s settings were put back.</numerusform>
        </translation>
    </message>
    <message>
        <source>The card was emptied and its settings were put back, but the temporary copy of its settings could not be removed.</source>
        <translation>The card was emptied and its settings were put back, but the temporary copy of its settings could not be removed.</translation>
    </message>
    <message>
        <source>The card is not there any more.</source>
        <translation>The card is not there any more.</translation>
    </message>
    <message>
        <source>The folder is not the card that was opened.</source>
        <translation>The folder is not the card that was opened.</translation>
    </message>
    <message>
        <source>The card&apos;s path is not a plain full path.</source>
        <translation>The card&apos;s path is not a plain full path.</translation>
    </message>
    <message>
        <source>The folder is not a removable medium.</source>
        <translation>The folder is not a removable medium.</translation>
    </message>
    <message>
        <source>The folder lies on the system volume.</source>
        <translation>The folder lies on the system volume.</translation>
    </message>
    <message>
        <source>The folder is a network share.</source>
        <translation>The folder is a network share.</translation>
    </message>
    <message>
        <source>There is no safe place for the copy of the card&apos;s settings.</source>
        <translation>There is no safe place for the copy of the card&apos;s settings.</translation>
    </message>
    <message>
        <source>The card is being formatted.</source>
        <translation>The card is being formatted.</translation>
    </message>
    <message>
        <source>The settings description holds no settings for this camera.</source>
        <translation>The settings description holds no settings for this camera.</translation>
    </message>
</context>
<context>
    <name>KivFileComboBox</name>
    <message>
        <source>  All Type</source>
        <translation>  All Type</translation>
    </message>
    <message>
        <source>  Filter</source>
        <translation>  Filter</translation>
    </message>
</context>
<context>
    <name>KivFileListItem</name>
    <message>
        <source>There is no item.</source>
        <translation>There is no item.</translation>
    </message>
    <message>
        <source>Item is exist!</source>
        <translation>Item is exist!</translation>
    </message>
    <message>
        <source>Item format is different with our service supproted!</source>
        <translation>Item format is different with our service supproted!</translation>
    </message>
    <message>
        <source>Do you want to delete the selected files at list?</source>
        <translation>Do you want to delete the selected files at list?</translation>
    </message>
    <message>
        <source>Do you want to delete the selected files at disk?</source>
        <translation>Do you want to delete the selected files at disk?</translation>
    </message>
    <message>
        <source>These files could not be deleted from the disk:
%1</source>
        <translation>These files could not be deleted from the disk:
%1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>  Delete at list  </source>
        <translation>  Delete at list  </translation>
    </message>
    <message>
        <source>  Delete from disk  </source>
        <translation>  Delete from disk  </translation>
    </message>
    <message>
        <source>This recording cannot be played:
%1</source>
        <translation>This recording cannot be played:
%1</translation>
    </message>
</context>
<context>
    <name>LanguageView</name>
    <message>
        <source>English </source>
        <translation>English </translation>
    </message>
    <message>
        <source>Korean </source>
        <translation>Korean </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Front Scene</source>
        <translation>Front Scene</translation>
    </message>
    <message>
        <source>Rear Scene1</source>
        <translation>Rear Scene1</translation>
    </message>
    <message>
        <source>Rear Scene2</source>
        <translation>Rear Scene2</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>All Type</source>
        <translation>All Type</translation>
    </message>
    <message>
        <source>Infinity</source>
        <translation>Infinity</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>Parking</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>This is the latest version.</source>
        <translation>This is the latest version.</translation>
    </message>
    <message>
        <source>There is a newer version.</source>
        <translation>There is a newer version.</translation>
    </message>
    <message>
        <source>Would you like to download it?</source>
        <translation>Would you like to download it?</translation>
    </message>
    <message>
        <source>There is not enough space on your main drive.</source>
        <translation>There is not enough space on your main drive.</translation>
    </message>
    <message>
        <source>At least 350 MB is required.</source>
        <translation>At least 350 MB is required.</translation>
    </message>
    <message>
        <source>The internet is disconnected or slow.</source>
        <translation>The internet is disconnected or slow.</translation>
    </message>
    <message>
        <source>Please recheck the connection status.</source>
        <translation>Please recheck the connection status.</translation>
    </message>
    <message>
        <source>The SD card was removed.</source>
        <translation>The SD card was removed.</translation>
    </message>
</context>
<context>
    <name>PreviewPrint</name>
    <message>
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>FileName: </source>
        <translation>FileName: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Model Name: </source>
        <translation>Model Name: </translation>
    </message>
    <message>
        <source>Speed: </source>
        <translation>Speed: </translation>
    </message>
    <message>
        <source>Memo: </source>
        <translation>Memo: </translation>
    </message>
</context>
<context>
    <name>PrintChannelSelectView</name>
    <message>
        <source>There is not selected channel!</source>
        <translation>There is not selected channel!</translation>
    </message>
</context>
<context>
    <name>PrintView</name>
    <message>
        <source>The report could not be printed.</source>
        <translation>The report could not be printed.</translation>
    </message>
    <message>
        <source>Please check the printer or the file name and try again.</source>
        <translation>Please check the printer or the file name and try again.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>FileName: </source>
        <translation>FileName: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Model Name: </source>
        <translation>Model Name: </translation>
    </message>
    <message>
        <source>Speed: </source>
        <translation>Speed: </translation>
    </message>
    <message>
        <source>Memo: </source>
        <translation>Memo: </translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>This model is not support!</source>
        <translation>This model is not support!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
</context>
<context>
    <name>SDCardView</name>
    <message>
        <source>SD Card is not selected!</source>
        <translation>SD Card is not selected!</translation>
    </message>
    <message>
        <source>SD Card is not connected!</source>
        <translation>SD Card is not connected!</translation>
    </message>
    <message>
        <source>SD Card is Empty!</source>
        <translation>SD Card is Empty!</translation>
    </message>
    <message>
        <source>This model is not supported!</source>
        <translation>This model is not supported!</translation>
    </message>
    <message>
        <source>checksum is different!</source>
        <translation>checksum is different!</translation>
    </message>
    <message>
        <source>Setting file is not exist!</source>
        <translation>Setting file is not exist!</translation>
    </message>
    <message>
        <source>Error is occured!</source>
        <translation>Error is occured!</translation>
    </message>
</context>
<context>
    <name>SaveAsView</name>
    <message>
        <source>File Setting</source>
        <translation>File Setting</translation>
    </message>
    <message>
        <source>Choose Save Scene</source>
        <translation>Choose Save Scene</translation>
    </message>
    <message>
        <source>There is no select channel</source>
        <translation>There is no select channel</translation>
    </message>
    <message>
        <source>Search Folder</source>
        <translation>Search Folder</translation>
    </message>
    <message>
        <source>Please enter the folder to save to.</source>
        <translation>Please enter the folder to save to.</translation>
    </message>
    <message>
        <source>Please enter the full path of the folder to save to.</source>
        <translation>Please enter the full path of the folder to save to.</translation>
    </message>
    <message>
        <source>The folder cannot be created:</source>
        <translation>The folder cannot be created:</translation>
    </message>
    <message>
        <source>Complete to Save Snapshot!</source>
        <translation>Complete to Save Snapshot!</translation>
    </message>
    <message>
        <source>Saving channel %1 (%2 of %3)</source>
        <translation>Saving channel %1 (%2 of %3)</translation>
    </message>
    <message>
        <source>%1, frame %2, %3 fps, speed %4</source>
        <translation>%1, frame %2, %3 fps, speed %4</translation>
    </message>
    <message>
        <source>Complete File Download!</source>
        <translation>Complete File Download!</translation>
    </message>
    <message>
        <source>Channel %1: %2</source>
        <translation>Channel %1: %2</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>its camera file is missing</source>
        <translation>its camera file is missing</translation>
    </message>
    <message>
        <source>the file to write is the recording itself</source>
        <translation>the file to write is the recording itself</translation>
    </message>
    <message>
        <source>ffmpeg was not found</source>
        <translation>ffmpeg was not found</translation>
    </message>
    <message>
        <source>ffmpeg could not be started</source>
        <translation>ffmpeg could not be started</translation>
    </message>
    <message>
        <source>ffmpeg stopped unexpectedly</source>
        <translation>ffmpeg stopped unexpectedly</translation>
    </message>
    <message>
        <source>ffmpeg failed (exit code %1)</source>
        <translation>ffmpeg failed (exit code %1)</translation>
    </message>
    <message>
        <source>ffmpeg wrote no data</source>
        <translation>ffmpeg wrote no data</translation>
    </message>
    <message>
        <source>there is no picture of this channel</source>
        <translation>there is no picture of this channel</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>the picture could not be written</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>not saved</translation>
    </message>
    <message>
        <source>%1 already exists, saved as %2</source>
        <translation>%1 already exists, saved as %2</translation>
    </message>
    <message>
        <source>the file could not be stored in the folder</source>
        <translation>the file could not be stored in the folder</translation>
    </message>
</context>
<context>
    <name>SettingOpt</name>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Front Resolution</source>
        <translation>Front Resolution</translation>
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
        <translation>Front Record FPS</translation>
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
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Rear Resolution</source>
        <translation>Rear Resolution</translation>
    </message>
    <message>
        <source>1280x720</source>
        <translation>1280x720</translation>
    </message>
    <message>
        <source>Video Bitrate</source>
        <translation>Video Bitrate</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>Bright</translation>
    </message>
    <message>
        <source>Front Rotate</source>
        <translation>Front Rotate</translation>
    </message>
    <message>
        <source>Rear Rotate</source>
        <translation>Rear Rotate</translation>
    </message>
    <message>
        <source>Audio Record</source>
        <translation>Audio Record</translation>
    </message>
    <message>
        <source>Time Stamp</source>
        <translation>Time Stamp</translation>
    </message>
    <message>
        <source>Speed Stamp</source>
        <translation>Speed Stamp</translation>
    </message>
    <message>
        <source>SD Card Format</source>
        <translation>SD Card Format</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Low Power Mode</source>
        <translation>Low Power Mode</translation>
    </message>
    <message>
        <source>Cut Time</source>
        <translation>Cut Time</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>2 min</source>
        <translation>2 min</translation>
    </message>
    <message>
        <source>3 min</source>
        <translation>3 min</translation>
    </message>
    <message>
        <source>Driving Record Mode</source>
        <translation>Driving Record Mode</translation>
    </message>
    <message>
        <source>Smart</source>
        <translation>Smart</translation>
    </message>
    <message>
        <source>Cut-off Voltage</source>
        <translation>Cut-off Voltage</translation>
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
        <translation>Cut-off Timer</translation>
    </message>
    <message>
        <source>6 h</source>
        <translation>6 h</translation>
    </message>
    <message>
        <source>12 h</source>
        <translation>12 h</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <source>48 h</source>
        <translation>48 h</translation>
    </message>
    <message>
        <source>Sleep Mode</source>
        <translation>Sleep Mode</translation>
    </message>
    <message>
        <source>Memory Allocation</source>
        <translation>Memory Allocation</translation>
    </message>
    <message>
        <source>Driving priority</source>
        <translation>Driving priority</translation>
    </message>
    <message>
        <source>Event priority</source>
        <translation>Event priority</translation>
    </message>
    <message>
        <source>Parking priority</source>
        <translation>Parking priority</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Event Protect</source>
        <translation>Event Protect</translation>
    </message>
    <message>
        <source>Parking Record Mode</source>
        <translation>Parking Record Mode</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Time lapse</source>
        <translation>Time lapse</translation>
    </message>
    <message>
        <source>Driving Impact</source>
        <translation>Driving Impact</translation>
    </message>
    <message>
        <source>Parking Impact</source>
        <translation>Parking Impact</translation>
    </message>
    <message>
        <source>Motion Sensitivity</source>
        <translation>Motion Sensitivity</translation>
    </message>
    <message>
        <source>Voice Guide</source>
        <translation>Voice Guide</translation>
    </message>
    <message>
        <source>Speaker Volume</source>
        <translation>Speaker Volume</translation>
    </message>
    <message>
        <source>Speed Unit</source>
        <translation>Speed Unit</translation>
    </message>
    <message>
        <source>km/h</source>
        <translation>km/h</translation>
    </message>
    <message>
        <source>mi/h</source>
        <translation>mi/h</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <translation>Time Zone</translation>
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
        <translation>Security LED</translation>
    </message>
    <message>
        <source>Front Security LED</source>
        <translation>Front Security LED</translation>
    </message>
    <message>
        <source>Rear Security LED</source>
        <translation>Rear Security LED</translation>
    </message>
    <message>
        <source>Speed Alert</source>
        <translation>Speed Alert</translation>
    </message>
    <message>
        <source>80 km/h</source>
        <translation>80 km/h</translation>
    </message>
    <message>
        <source>100 km/h</source>
        <translation>100 km/h</translation>
    </message>
    <message>
        <source>120 km/h</source>
        <translation>120 km/h</translation>
    </message>
    <message>
        <source>140 km/h</source>
        <translation>140 km/h</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Date Format</translation>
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
        <translation>Wi-Fi Band</translation>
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
        <translation>Model Name</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>Wifi Password</source>
        <translation>Wifi Password</translation>
    </message>
    <message>
        <source>Initialize</source>
        <translation>Initialize</translation>
    </message>
    <message>
        <source>Lane Departure Alert</source>
        <translation>Lane Departure Alert</translation>
    </message>
    <message>
        <source>Forward Collision Alert</source>
        <translation>Forward Collision Alert</translation>
    </message>
    <message>
        <source>Start Alert</source>
        <translation>Start Alert</translation>
    </message>
</context>
<context>
    <name>SettingOptUpdate</name>
    <message>
        <source>Network communication is not working now.</source>
        <translation>Network communication is not working now.</translation>
    </message>
    <message>
        <source>It&apos;s latest version!</source>
        <translation>It&apos;s latest version!</translation>
    </message>
</context>
<context>
    <name>SettingView</name>
    <message>
        <source>Orvilo</source>
        <translation>Orvilo</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Battery Protection</source>
        <translation>Battery Protection</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Sensitive</source>
        <translation>Sensitive</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Program Setting</source>
        <translation>Program Setting</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>There are unsaved settings.</source>
        <translation>There are unsaved settings.</translation>
    </message>
    <message>
        <source>SD is not exist!</source>
        <translation>SD is not exist!</translation>
    </message>
    <message>
        <source>The settings could not be written to the card. The card keeps its previous settings.
%1</source>
        <translation>The settings could not be written to the card. The card keeps its previous settings.
%1</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>File Format</translation>
    </message>
    <message>
        <source>Do you Really want to file format?</source>
        <translation>Do you Really want to file format?</translation>
    </message>
    <message>
        <source>It can&apos;t go back if you clicked yes.</source>
        <translation>It can&apos;t go back if you clicked yes.</translation>
    </message>
    <message>
        <source>Device Reset</source>
        <translation>Device Reset</translation>
    </message>
    <message>
        <source>The memory will be formatted to return some settings to defaults.</source>
        <translation>The memory will be formatted to return some settings to defaults.</translation>
    </message>
    <message>
        <source>Would you like to return your device to factory settings?</source>
        <translation>Would you like to return your device to factory settings?</translation>
    </message>
    <message>
        <source>Complete!</source>
        <translation>Complete!</translation>
    </message>
    <message>
        <source>Program Reset</source>
        <translation>Program Reset</translation>
    </message>
    <message>
        <source>Program will be quit.</source>
        <translation>Program will be quit.</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>A new version of the program has been downloaded to the path below.</source>
        <translation>A new version of the program has been downloaded to the path below.</translation>
    </message>
    <message>
        <source>Path: </source>
        <translation>Path: </translation>
    </message>
    <message>
        <source>New Version: </source>
        <translation>New Version: </translation>
    </message>
    <message>
        <source>Close the program and run the installation file.</source>
        <translation>Close the program and run the installation file.</translation>
    </message>
    <message>
        <source>Network Communication is not working.</source>
        <translation>Network Communication is not working.</translation>
    </message>
    <message>
        <source>Update Message</source>
        <translation>Update Message</translation>
    </message>
    <message>
        <source>Download is complete.</source>
        <translation>Download is complete.</translation>
    </message>
    <message>
        <source>Would you like to install now?</source>
        <translation>Would you like to install now?</translation>
    </message>
</context>
<context>
    <name>ui_aboutView</name>
    <message>
        <source>Program Information</source>
        <translation>Program Information</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Shortcut Keys</source>
        <translation>Shortcut Keys</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Check for Updates</translation>
    </message>
</context>
<context>
    <name>ui_agreementView</name>
    <message>
        <source>Privacy Agreement</source>
        <translation>Privacy Agreement</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>Download updates automatically</translation>
    </message>
    <message>
        <source>Send the log automatically after a crash</source>
        <translation>Send the log automatically after a crash</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
        <translation>  All Type</translation>
    </message>
</context>
<context>
    <name>ui_kivShortcutTable</name>
    <message>
        <source>Open Video File</source>
        <translation>Open Video File</translation>
    </message>
    <message>
        <source>Open SD Card</source>
        <translation>Open SD Card</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>ui_kivTypeList</name>
    <message>
        <source>Infinity</source>
        <translation>Infinity</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>Parking</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
</context>
<context>
    <name>ui_languageView</name>
    <message>
        <source>Language Setting</source>
        <translation>Language Setting</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui_mainwindow</name>
    <message>
        <source>File list</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>All Type</source>
        <translation>All Type</translation>
    </message>
    <message>
        <source>Infinity</source>
        <translation>Infinity</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>Parking</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>CAM 1</source>
        <translation>CAM 1</translation>
    </message>
    <message>
        <source>CAM 2</source>
        <translation>CAM 2</translation>
    </message>
</context>
<context>
    <name>ui_printChannelSelectView</name>
    <message>
        <source>Select Print Channel</source>
        <translation>Select Print Channel</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Channel 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Channel 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Channel 5</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui_printView</name>
    <message>
        <source>Print Preview</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>Apply Memo</source>
        <translation>Apply Memo</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui_saveAsView</name>
    <message>
        <source>Choose Save Scene</source>
        <translation>Choose Save Scene</translation>
    </message>
    <message>
        <source>Select the channels to save</source>
        <translation>Select the channels to save</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>Channel 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>Channel 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>Channel 5</translation>
    </message>
    <message>
        <source>Save folder</source>
        <translation>Save folder</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>File type</translation>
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
        <translation>Save Snapshot</translation>
    </message>
    <message>
        <source>Save Video</source>
        <translation>Save Video</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>ui_sdCardView</name>
    <message>
        <source>SD Card</source>
        <translation>SD Card</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui_settingOptProgram</name>
    <message>
        <source>Program Version</source>
        <translation>Program Version</translation>
    </message>
    <message>
        <source>Program ID</source>
        <translation>Program ID</translation>
    </message>
    <message>
        <source>Program Reset</source>
        <translation>Program Reset</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>ui_settingOptUpdate</name>
    <message>
        <source>Download updates automatically</source>
        <translation>Download updates automatically</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Check for a new version</source>
        <translation>Check for a new version</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Check Now</translation>
    </message>
</context>
<context>
    <name>ui_settingView</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Orvilo</source>
        <translation>Orvilo</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui_updateView</name>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>Download updates automatically</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui_waitAlertView</name>
    <message>
        <source>Please wait...</source>
        <translation>Please wait...</translation>
    </message>
</context>
</TS>
