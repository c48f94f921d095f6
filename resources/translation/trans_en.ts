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
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>This model is not support!</source>
        <translation>This model is not support!</translation>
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
