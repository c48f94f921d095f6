<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>ui_waitAlertView</name>
    <message>
        <source>Please wait...</source>
        <translation>잠시만 기다려 주십시오...</translation>
    </message>
</context>
</TS>
