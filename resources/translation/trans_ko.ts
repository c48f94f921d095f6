<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>AgreementView</name>
    <message>
        <source>If you do not agree to the collection and use of personal information, you cannot use this program.</source>
        <translation>개인정보 수집 및 이용에 동의하지 않으면 이 프로그램을 사용할 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>ConfigAccess</name>
    <message>
        <source>No card is open.</source>
        <translation>카드가 열려 있지 않습니다.</translation>
    </message>
    <message>
        <source>The card was removed or replaced.</source>
        <translation>카드가 제거되었거나 교체되었습니다.</translation>
    </message>
    <message>
        <source>The card&apos;s settings file is gone.</source>
        <translation>카드의 설정 파일이 없습니다.</translation>
    </message>
    <message>
        <source>The card&apos;s settings file cannot be read: %1</source>
        <translation>카드의 설정 파일을 읽을 수 없습니다: %1</translation>
    </message>
    <message>
        <source>The card&apos;s settings file changed since it was read.</source>
        <translation>카드의 설정 파일이 읽은 후에 변경되었습니다.</translation>
    </message>
    <message>
        <source>Writing the card failed: %1</source>
        <translation>카드에 쓰지 못했습니다: %1</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>This model is not support!</source>
        <translation>지원되지 않는 모델입니다!</translation>
    </message>
</context>
<context>
    <name>SDCardView</name>
    <message>
        <source>SD Card is not selected!</source>
        <translation>SD 카드가 선택되지 않았습니다!</translation>
    </message>
    <message>
        <source>SD Card is not connected!</source>
        <translation>SD 카드가 연결되어 있지 않습니다!</translation>
    </message>
    <message>
        <source>SD Card is Empty!</source>
        <translation>SD 카드가 비어 있습니다!</translation>
    </message>
    <message>
        <source>This model is not supported!</source>
        <translation>지원되지 않는 모델입니다!</translation>
    </message>
    <message>
        <source>checksum is different!</source>
        <translation>체크섬이 다릅니다!</translation>
    </message>
    <message>
        <source>Setting file is not exist!</source>
        <translation>설정 파일이 없습니다!</translation>
    </message>
    <message>
        <source>Error is occured!</source>
        <translation>오류가 발생했습니다!</translation>
    </message>
</context>
<context>
    <name>SaveAsView</name>
    <message>
        <source>File Setting</source>
        <translation>파일 설정</translation>
    </message>
    <message>
        <source>Choose Save Scene</source>
        <translation>저장할 화면 선택</translation>
    </message>
    <message>
        <source>There is no select channel</source>
        <translation>선택된 채널이 없습니다</translation>
    </message>
    <message>
        <source>Search Folder</source>
        <translation>폴더 찾기</translation>
    </message>
    <message>
        <source>Please enter the folder to save to.</source>
        <translation>저장할 폴더를 입력하세요.</translation>
    </message>
    <message>
        <source>Please enter the full path of the folder to save to.</source>
        <translation>저장할 폴더의 전체 경로를 입력하세요.</translation>
    </message>
    <message>
        <source>The folder cannot be created:</source>
        <translation>폴더를 만들 수 없습니다:</translation>
    </message>
    <message>
        <source>Complete to Save Snapshot!</source>
        <translation>스냅샷 저장 완료!</translation>
    </message>
    <message>
        <source>Saving channel %1 (%2 of %3)</source>
        <translation>채널 %1 저장 중 (%3개 중 %2)</translation>
    </message>
    <message>
        <source>%1, frame %2, %3 fps, speed %4</source>
        <translation>%1, 프레임 %2, %3 fps, 속도 %4</translation>
    </message>
    <message>
        <source>Complete File Download!</source>
        <translation>파일 저장 완료!</translation>
    </message>
    <message>
        <source>Channel %1: %2</source>
        <translation>채널 %1: %2</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>저장됨</translation>
    </message>
    <message>
        <source>its camera file is missing</source>
        <translation>카메라 파일이 없습니다</translation>
    </message>
    <message>
        <source>the file to write is the recording itself</source>
        <translation>저장할 파일이 원본 녹화 파일입니다</translation>
    </message>
    <message>
        <source>ffmpeg was not found</source>
        <translation>ffmpeg를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>ffmpeg could not be started</source>
        <translation>ffmpeg를 시작할 수 없습니다</translation>
    </message>
    <message>
        <source>ffmpeg stopped unexpectedly</source>
        <translation>ffmpeg가 예기치 않게 중지되었습니다</translation>
    </message>
    <message>
        <source>ffmpeg failed (exit code %1)</source>
        <translation>ffmpeg 실패 (종료 코드 %1)</translation>
    </message>
    <message>
        <source>ffmpeg wrote no data</source>
        <translation>ffmpeg가 데이터를 쓰지 않았습니다</translation>
    </message>
    <message>
        <source>there is no picture of this channel</source>
        <translation>이 채널의 영상이 없습니다</translation>
    </message>
    <message>
        <source>the picture could not be written</source>
        <translation>이미지를 저장할 수 없습니다</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>저장되지 않음</translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>Confirm</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>A new version of the program has been downloaded to the path below.</source>
        <translation>새 버전의 프로그램이 아래 경로에 다운로드되었습니다.</translation>
    </message>
    <message>
        <source>Path: </source>
        <translation>경로: </translation>
    </message>
    <message>
        <source>New Version: </source>
        <translation>새 버전: </translation>
    </message>
    <message>
        <source>Close the program and run the installation file.</source>
        <translation>프로그램을 종료한 후 설치 파일을 실행하세요.</translation>
    </message>
    <message>
        <source>Network Communication is not working.</source>
        <translation>네트워크 통신이 작동하지 않습니다.</translation>
    </message>
    <message>
        <source>Update Message</source>
        <translation>업데이트 알림</translation>
    </message>
    <message>
        <source>Download is complete.</source>
        <translation>다운로드가 완료되었습니다.</translation>
    </message>
    <message>
        <source>Would you like to install now?</source>
        <translation>지금 설치하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>ui_agreementView</name>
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
    <name>ui_saveAsView</name>
    <message>
        <source>Choose Save Scene</source>
        <translation>저장할 화면 선택</translation>
    </message>
    <message>
        <source>Select the channels to save</source>
        <translation>저장할 채널을 선택하세요</translation>
    </message>
    <message>
        <source>Channel 1</source>
        <translation>채널 1</translation>
    </message>
    <message>
        <source>Channel 2</source>
        <translation>채널 2</translation>
    </message>
    <message>
        <source>Channel 3</source>
        <translation>채널 3</translation>
    </message>
    <message>
        <source>Channel 4</source>
        <translation>채널 4</translation>
    </message>
    <message>
        <source>Channel 5</source>
        <translation>채널 5</translation>
    </message>
    <message>
        <source>Save folder</source>
        <translation>저장 폴더</translation>
    </message>
    <message>
        <source>File type</source>
        <translation>파일 형식</translation>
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
        <translation>스냅샷 저장</translation>
    </message>
    <message>
        <source>Save Video</source>
        <translation>동영상 저장</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>ui_sdCardView</name>
    <message>
        <source>SD Card</source>
        <translation>SD 카드</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>ui_updateView</name>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>Download updates automatically</source>
        <translation>업데이트 자동 다운로드</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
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
