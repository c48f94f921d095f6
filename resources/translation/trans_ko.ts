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
    <message>
        <source>Fail to format SDCard!</source>
        <translation>SD 카드를 포맷하지 못했습니다!</translation>
    </message>
    <message>
        <source>Nothing on the card was changed.</source>
        <translation>카드의 내용은 바뀌지 않았습니다.</translation>
    </message>
    <message>
        <source>A recording is still playing.</source>
        <translation>녹화 영상이 아직 재생 중입니다.</translation>
    </message>
    <message>
        <source>A copy of a card&apos;s settings that did not go back to its card is still in %1. Copy it to its card&apos;s CONFIG folder, or move it away, first.</source>
        <translation>카드로 되돌아가지 못한 카드 설정의 사본이 아직 %1에 있습니다. 먼저 그 사본을 해당 카드의 CONFIG 폴더에 복사하거나 다른 곳으로 옮기십시오.</translation>
    </message>
    <message>
        <source>The card&apos;s settings could not be copied.</source>
        <translation>카드의 설정을 복사할 수 없습니다.</translation>
    </message>
    <message>
        <source>The card was removed before it was emptied.</source>
        <translation>카드를 비우기 전에 카드가 제거되었습니다.</translation>
    </message>
    <message>
        <source>The format was stopped before it ended; the card&apos;s settings were put back.</source>
        <translation>포맷이 끝나기 전에 중단되었습니다. 카드의 설정은 되돌려 놓았습니다.</translation>
    </message>
    <message>
        <source>The card was removed while it was being formatted. A copy of its CONFIG folder is kept in %1.</source>
        <translation>포맷 중에 카드가 제거되었습니다. CONFIG 폴더의 사본은 %1에 보관되어 있습니다.</translation>
    </message>
    <message>
        <source>The card&apos;s CONFIG folder could not be put back on the card. A copy of it is kept in %1.</source>
        <translation>카드의 CONFIG 폴더를 카드에 되돌려 놓을 수 없습니다. 사본은 %1에 보관되어 있습니다.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) or folder(s) could not be deleted; the card&apos;s settings were put back.</source>
        <translation>
            <numerusform>파일 또는 폴더 %n개를 삭제할 수 없습니다. 카드의 설정은 되돌려 놓았습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>The card was emptied and its settings were put back, but the temporary copy of its settings could not be removed.</source>
        <translation>카드를 비우고 설정을 되돌려 놓았지만, 설정의 임시 사본을 삭제할 수 없습니다.</translation>
    </message>
    <message>
        <source>The card is not there any more.</source>
        <translation>카드가 더 이상 없습니다.</translation>
    </message>
    <message>
        <source>The folder is not the card that was opened.</source>
        <translation>이 폴더는 열었던 카드가 아닙니다.</translation>
    </message>
    <message>
        <source>The card&apos;s path is not a plain full path.</source>
        <translation>카드의 경로가 단순한 전체 경로가 아닙니다.</translation>
    </message>
    <message>
        <source>The folder is not a removable medium.</source>
        <translation>이 폴더는 이동식 저장 장치가 아닙니다.</translation>
    </message>
    <message>
        <source>The folder lies on the system volume.</source>
        <translation>이 폴더는 시스템 볼륨에 있습니다.</translation>
    </message>
    <message>
        <source>The folder is a network share.</source>
        <translation>이 폴더는 네트워크 공유입니다.</translation>
    </message>
    <message>
        <source>There is no safe place for the copy of the card&apos;s settings.</source>
        <translation>카드 설정의 사본을 둘 안전한 곳이 없습니다.</translation>
    </message>
    <message>
        <source>The card is being formatted.</source>
        <translation>카드를 포맷하는 중입니다.</translation>
    </message>
    <message>
        <source>The settings description holds no settings for this camera.</source>
        <translation>설정 설명에 이 카메라의 설정이 없습니다.</translation>
    </message>
</context>
<context>
    <name>KivFileComboBox</name>
    <message>
        <source>  All Type</source>
        <translation>  전체 유형</translation>
    </message>
    <message>
        <source>  Filter</source>
        <translation>  필터</translation>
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
    <message>
        <source>Do you want to delete the selected files at list?</source>
        <translation>선택한 파일을 목록에서 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>Do you want to delete the selected files at disk?</source>
        <translation>선택한 파일을 디스크에서 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>These files could not be deleted from the disk:
%1</source>
        <translation>다음 파일을 디스크에서 삭제하지 못했습니다:
%1</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>  Delete at list  </source>
        <translation>  목록에서 삭제  </translation>
    </message>
    <message>
        <source>  Delete from disk  </source>
        <translation>  디스크에서 삭제  </translation>
    </message>
    <message>
        <source>This recording cannot be played:
%1</source>
        <translation>이 녹화 파일은 재생할 수 없습니다:
%1</translation>
    </message>
</context>
<context>
    <name>LanguageView</name>
    <message>
        <source>English </source>
        <translation>영어 </translation>
    </message>
    <message>
        <source>Korean </source>
        <translation>한국어 </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Front Scene</source>
        <translation>전방 화면</translation>
    </message>
    <message>
        <source>Rear Scene1</source>
        <translation>후방 화면1</translation>
    </message>
    <message>
        <source>Rear Scene2</source>
        <translation>후방 화면2</translation>
    </message>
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
    <message>
        <source>This is the latest version.</source>
        <translation>최신 버전입니다.</translation>
    </message>
    <message>
        <source>There is a newer version.</source>
        <translation>새로운 버전이 있습니다.</translation>
    </message>
    <message>
        <source>Would you like to download it?</source>
        <translation>다운로드하시겠습니까?</translation>
    </message>
    <message>
        <source>There is not enough space on your main drive.</source>
        <translation>주 드라이브의 공간이 부족합니다.</translation>
    </message>
    <message>
        <source>At least 350 MB is required.</source>
        <translation>최소 350 MB가 필요합니다.</translation>
    </message>
    <message>
        <source>The internet is disconnected or slow.</source>
        <translation>인터넷 연결이 끊겼거나 느립니다.</translation>
    </message>
    <message>
        <source>Please recheck the connection status.</source>
        <translation>연결 상태를 다시 확인해 주세요.</translation>
    </message>
    <message>
        <source>The SD card was removed.</source>
        <translation>SD 카드가 제거되었습니다.</translation>
    </message>
</context>
<context>
    <name>PreviewPrint</name>
    <message>
        <source>Report</source>
        <translation>보고서</translation>
    </message>
    <message>
        <source>FileName: </source>
        <translation>파일 이름: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>날짜: </translation>
    </message>
    <message>
        <source>Model Name: </source>
        <translation>모델명: </translation>
    </message>
    <message>
        <source>Speed: </source>
        <translation>속도: </translation>
    </message>
    <message>
        <source>Memo: </source>
        <translation>메모: </translation>
    </message>
</context>
<context>
    <name>PrintChannelSelectView</name>
    <message>
        <source>There is not selected channel!</source>
        <translation>선택된 채널이 없습니다!</translation>
    </message>
</context>
<context>
    <name>PrintView</name>
    <message>
        <source>The report could not be printed.</source>
        <translation>보고서를 인쇄하지 못했습니다.</translation>
    </message>
    <message>
        <source>Please check the printer or the file name and try again.</source>
        <translation>프린터 또는 파일 이름을 확인한 후 다시 시도하십시오.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>보고서</translation>
    </message>
    <message>
        <source>FileName: </source>
        <translation>파일 이름: </translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>날짜: </translation>
    </message>
    <message>
        <source>Model Name: </source>
        <translation>모델명: </translation>
    </message>
    <message>
        <source>Speed: </source>
        <translation>속도: </translation>
    </message>
    <message>
        <source>Memo: </source>
        <translation>메모: </translation>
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
        <translation>지원되지 않는 모델입니다!</translation>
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
    <message>
        <source>%1 already exists, saved as %2</source>
        <translation>%1 파일이 이미 있어 %2(으)로 저장됨</translation>
    </message>
    <message>
        <source>the file could not be stored in the folder</source>
        <translation>파일을 폴더에 저장할 수 없습니다</translation>
    </message>
</context>
<context>
    <name>SettingOpt</name>
    <message>
        <source>Show</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>숨기기</translation>
    </message>
    <message>
        <source>Front Resolution</source>
        <translation>전방 해상도</translation>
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
        <translation>전방 녹화 FPS</translation>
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
        <translation>끄기</translation>
    </message>
    <message>
        <source>On</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>Rear Resolution</source>
        <translation>후방 해상도</translation>
    </message>
    <message>
        <source>1280x720</source>
        <translation>1280x720</translation>
    </message>
    <message>
        <source>Video Bitrate</source>
        <translation>영상 비트레이트</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>High</source>
        <translation>높음</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>최고</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>밝기</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>어둡게</translation>
    </message>
    <message>
        <source>Bright</source>
        <translation>밝게</translation>
    </message>
    <message>
        <source>Front Rotate</source>
        <translation>전방 회전</translation>
    </message>
    <message>
        <source>Rear Rotate</source>
        <translation>후방 회전</translation>
    </message>
    <message>
        <source>Audio Record</source>
        <translation>음성 녹음</translation>
    </message>
    <message>
        <source>Time Stamp</source>
        <translation>시간 표시</translation>
    </message>
    <message>
        <source>Speed Stamp</source>
        <translation>속도 표시</translation>
    </message>
    <message>
        <source>SD Card Format</source>
        <translation>SD 카드 포맷</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>포맷</translation>
    </message>
    <message>
        <source>Low Power Mode</source>
        <translation>저전력 모드</translation>
    </message>
    <message>
        <source>Cut Time</source>
        <translation>차단 시간</translation>
    </message>
    <message>
        <source>1 min</source>
        <translation>1분</translation>
    </message>
    <message>
        <source>2 min</source>
        <translation>2분</translation>
    </message>
    <message>
        <source>3 min</source>
        <translation>3분</translation>
    </message>
    <message>
        <source>Driving Record Mode</source>
        <translation>주행 녹화 모드</translation>
    </message>
    <message>
        <source>Smart</source>
        <translation>스마트</translation>
    </message>
    <message>
        <source>Cut-off Voltage</source>
        <translation>차단 전압</translation>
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
        <translation>차단 타이머</translation>
    </message>
    <message>
        <source>6 h</source>
        <translation>6시간</translation>
    </message>
    <message>
        <source>12 h</source>
        <translation>12시간</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24시간</translation>
    </message>
    <message>
        <source>48 h</source>
        <translation>48시간</translation>
    </message>
    <message>
        <source>Sleep Mode</source>
        <translation>절전 모드</translation>
    </message>
    <message>
        <source>Memory Allocation</source>
        <translation>메모리 할당</translation>
    </message>
    <message>
        <source>Driving priority</source>
        <translation>주행 우선</translation>
    </message>
    <message>
        <source>Event priority</source>
        <translation>이벤트 우선</translation>
    </message>
    <message>
        <source>Parking priority</source>
        <translation>주차 우선</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>덮어쓰기</translation>
    </message>
    <message>
        <source>Event Protect</source>
        <translation>이벤트 보호</translation>
    </message>
    <message>
        <source>Parking Record Mode</source>
        <translation>주차 녹화 모드</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>동작 감지</translation>
    </message>
    <message>
        <source>Time lapse</source>
        <translation>타임랩스</translation>
    </message>
    <message>
        <source>Driving Impact</source>
        <translation>주행 충격 감도</translation>
    </message>
    <message>
        <source>Parking Impact</source>
        <translation>주차 충격 감도</translation>
    </message>
    <message>
        <source>Motion Sensitivity</source>
        <translation>동작 감지 감도</translation>
    </message>
    <message>
        <source>Voice Guide</source>
        <translation>음성 안내</translation>
    </message>
    <message>
        <source>Speaker Volume</source>
        <translation>스피커 음량</translation>
    </message>
    <message>
        <source>Speed Unit</source>
        <translation>속도 단위</translation>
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
        <translation>시간대</translation>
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
        <translation>보안 LED</translation>
    </message>
    <message>
        <source>Front Security LED</source>
        <translation>전방 보안 LED</translation>
    </message>
    <message>
        <source>Rear Security LED</source>
        <translation>후방 보안 LED</translation>
    </message>
    <message>
        <source>Speed Alert</source>
        <translation>과속 경고</translation>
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
        <translation>날짜 형식</translation>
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
        <translation>Wi-Fi 대역</translation>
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
        <translation>모델명</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation>펌웨어 버전</translation>
    </message>
    <message>
        <source>Wifi Password</source>
        <translation>Wi-Fi 비밀번호</translation>
    </message>
    <message>
        <source>Initialize</source>
        <translation>초기화</translation>
    </message>
    <message>
        <source>Lane Departure Alert</source>
        <translation>차선 이탈 경고</translation>
    </message>
    <message>
        <source>Forward Collision Alert</source>
        <translation>전방 추돌 경고</translation>
    </message>
    <message>
        <source>Start Alert</source>
        <translation>출발 알림</translation>
    </message>
</context>
<context>
    <name>SettingOptUpdate</name>
    <message>
        <source>Network communication is not working now.</source>
        <translation>지금은 네트워크 통신이 작동하지 않습니다.</translation>
    </message>
    <message>
        <source>It&apos;s latest version!</source>
        <translation>최신 버전입니다!</translation>
    </message>
</context>
<context>
    <name>SettingView</name>
    <message>
        <source>Orvilo</source>
        <translation>오르빌로</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>카메라</translation>
    </message>
    <message>
        <source>Battery Protection</source>
        <translation>배터리 보호</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>메모리</translation>
    </message>
    <message>
        <source>Sensitive</source>
        <translation>감도</translation>
    </message>
    <message>
        <source>System</source>
        <translation>시스템</translation>
    </message>
    <message>
        <source>Program Setting</source>
        <translation>프로그램 설정</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>There are unsaved settings.</source>
        <translation>저장되지 않은 설정이 있습니다.</translation>
    </message>
    <message>
        <source>SD is not exist!</source>
        <translation>SD 카드가 없습니다!</translation>
    </message>
    <message>
        <source>The settings could not be written to the card. The card keeps its previous settings.
%1</source>
        <translation>설정을 카드에 쓰지 못했습니다. 카드는 이전 설정을 유지합니다.
%1</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>파일 포맷</translation>
    </message>
    <message>
        <source>Do you Really want to file format?</source>
        <translation>정말로 포맷하시겠습니까?</translation>
    </message>
    <message>
        <source>It can&apos;t go back if you clicked yes.</source>
        <translation>예를 누르면 되돌릴 수 없습니다.</translation>
    </message>
    <message>
        <source>Device Reset</source>
        <translation>장치 초기화</translation>
    </message>
    <message>
        <source>The memory will be formatted to return some settings to defaults.</source>
        <translation>일부 설정을 기본값으로 되돌리기 위해 메모리를 포맷합니다.</translation>
    </message>
    <message>
        <source>Would you like to return your device to factory settings?</source>
        <translation>장치를 공장 설정으로 되돌리시겠습니까?</translation>
    </message>
    <message>
        <source>Complete!</source>
        <translation>완료!</translation>
    </message>
    <message>
        <source>Program Reset</source>
        <translation>프로그램 초기화</translation>
    </message>
    <message>
        <source>Program will be quit.</source>
        <translation>프로그램이 종료됩니다.</translation>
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
    <name>ui_aboutView</name>
    <message>
        <source>Program Information</source>
        <translation>프로그램 정보</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>저작권</translation>
    </message>
    <message>
        <source>Shortcut Keys</source>
        <translation>단축키</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>업데이트 확인</translation>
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
    <name>ui_kivFileComboBox</name>
    <message>
        <source>  All Type</source>
        <translation>  전체 유형</translation>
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
    <name>ui_kivTypeList</name>
    <message>
        <source>Infinity</source>
        <translation>상시</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>이벤트</translation>
    </message>
    <message>
        <source>Parking</source>
        <translation>주차</translation>
    </message>
    <message>
        <source>User</source>
        <translation>사용자</translation>
    </message>
</context>
<context>
    <name>ui_languageView</name>
    <message>
        <source>Language Setting</source>
        <translation>언어 설정</translation>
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
    <message>
        <source>Front</source>
        <translation>전방</translation>
    </message>
    <message>
        <source>CAM 1</source>
        <translation>카메라 1</translation>
    </message>
    <message>
        <source>CAM 2</source>
        <translation>카메라 2</translation>
    </message>
</context>
<context>
    <name>ui_printChannelSelectView</name>
    <message>
        <source>Select Print Channel</source>
        <translation>인쇄할 채널 선택</translation>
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
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>ui_printView</name>
    <message>
        <source>Print Preview</source>
        <translation>인쇄 미리보기</translation>
    </message>
    <message>
        <source>Apply Memo</source>
        <translation>메모 적용</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>인쇄</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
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
    <name>ui_settingOptProgram</name>
    <message>
        <source>Program Version</source>
        <translation>프로그램 버전</translation>
    </message>
    <message>
        <source>Program ID</source>
        <translation>프로그램 ID</translation>
    </message>
    <message>
        <source>Program Reset</source>
        <translation>프로그램 초기화</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>초기화</translation>
    </message>
</context>
<context>
    <name>ui_settingOptUpdate</name>
    <message>
        <source>Download updates automatically</source>
        <translation>업데이트 자동 다운로드</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>Check for a new version</source>
        <translation>새 버전 확인</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>지금 확인</translation>
    </message>
</context>
<context>
    <name>ui_settingView</name>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Orvilo</source>
        <translation>오르빌로</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>기본값</translation>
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
