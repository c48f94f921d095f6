<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>AgreementView</name>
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
    <name>SettingOpt</name>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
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
        <source>This setting changes how the card is divided and needs a card format, which is not available yet.</source>
        <translation>This setting changes how the card is divided and needs a card format, which is not available yet.</translation>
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
    <name>ui_waitAlertView</name>
    <message>
        <source>Please wait...</source>
        <translation>Please wait...</translation>
    </message>
</context>
</TS>
