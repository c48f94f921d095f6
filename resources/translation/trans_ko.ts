<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>AgreementView</name>
    <message>
        <source>Privacy Agreement</source>
        <translation>개인정보 수집 동의</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>업데이트 자동 다운로드</translation>
    </message>
    <message>
        <source>Send the log automatically after a crash</source>
        <translation>오류로 종료된 경우 로그 자동 전송</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>동의</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>If you do not agree to the collection and use of personal information, you cannot use this program.</source>
        <translation>개인정보 수집 및 이용에 동의하지 않으면 이 프로그램을 사용할 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>KivFileListItem</name>
    <message>
        <source>There is no item.</source>
        <translation>항목이 없습니다.</translation>
    </message>
    <message>
        <source>Item is exist!</source>
        <translation>이미 목록에 있는 항목입니다!</translation>
    </message>
    <message>
        <source>Item format is different with our service supproted!</source>
        <translation>지원하지 않는 파일 형식입니다!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open Folder</source>
        <translation>폴더 열기</translation>
    </message>
</context>
<context>
    <name>ui_kivShortcutTable</name>
    <message>
        <source>Open Video File</source>
        <translation>동영상 파일 열기</translation>
    </message>
    <message>
        <source>Open SD Card</source>
        <translation>SD 카드 열기</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>인쇄</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>정보</translation>
    </message>
</context>
<context>
    <name>ui_mainwindow</name>
    <message>
        <source>File list</source>
        <translation>파일 목록</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>지도</translation>
    </message>
    <message>
        <source>All Type</source>
        <translation>전체</translation>
    </message>
    <message>
        <source>Infinity</source>
        <translation>상시</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>주차</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>이벤트</translation>
    </message>
</context>
<context>
    <name>ui_waitAlertView</name>
    <message>
        <source>Please wait...</source>
        <translation>잠시만 기다려 주십시오...</translation>
    </message>
</context>
</TS>
