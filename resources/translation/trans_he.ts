<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL" sourcelanguage="en_US">
<context>
    <name>ui_waitAlertView</name>
    <message>
        <source>Please wait...</source>
        <translation>נא להמתין...</translation>
    </message>
</context>
</TS>
