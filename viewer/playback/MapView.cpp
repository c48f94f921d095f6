#include "MapView.h"

#include "AppWindowState.h"
#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "MapPage.h"
#include "MapPageKey.h"
#include "PlayerInterface.h"
#include "QAESEncryption.h"
#include "SettingInfo.h"
#include "StyleTemplate.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

std::list<GPSData> MapView::gpsData;
std::vector<MapData> MapView::mapData;

namespace {

// The largest enciphered page read; ours is a few kilobytes.
constexpr qint64 kMaxPageSize = 1024 * 1024;
// How long a view due after the first show waits for an event loop.
constexpr qint64 kLoopWaitMs = 500;

QVariant setting(const char* key, const QVariant& fallback)
{
    if (!SettingInfo::programSetting)
        return fallback;
    return SettingInfo::programSetting->value(QString::fromLatin1(key), fallback);
}

// A JavaScript string literal: JSON's quoting, which escapes quotes,
// backslashes and control characters.
QString jsString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A tile URL template the page may use: http or https with a host.
bool usableTileUrl(const QString& text)
{
    const QUrl url(text);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

}  // namespace

MapView::MapView(QWidget* parent)
    : KivWidget(parent)
{
    DBG::OutputInfo("[MapView]: Enter MapView class.");
    centralWidget = new QWidget(this);
    webview = new QWidget(centralWidget);
    setupUi();
    storedMaximumWidth = centralWidget->maximumWidth();

    bool ok = false;
    const double lat = setting(kDefaultLatitudeSetting, kDefaultLatitude).toDouble(&ok);
    const double lng = ok ? setting(kDefaultLongitudeSetting, kDefaultLongitude).toDouble(&ok) : 0;
    if (ok && MapData::isPlottable(float(lat), float(lng))) {
        defaultLatitude = float(lat);
        defaultLongitude = float(lng);
    }
    tileUrl = setting(kTileUrlSetting, QString::fromLatin1(kDefaultTileUrl)).toString().trimmed();
    if (!tileUrl.isEmpty() && !usableTileUrl(tileUrl)) {
        DBG::OutputWarning("[MapView]: The tile service is not an http or https address; no tiles.");
        tileUrl.clear();
    }
    tileAttribution = setting(kTileAttributionSetting, QString::fromUtf8(kDefaultTileAttribution)).toString();

    preparePage();
    defaultShown = false;
}

MapView::~MapView()
{
    // The page must go before its profile, and the view before the page.
    delete centralWidget;
    centralWidget = webview = nullptr;
    webEngineView = nullptr;
    delete page;
    delete profile;
}

void MapView::setupUi()
{
    JsonToUi reader;
    reader.openFile(QStringLiteral("MapView"));

    const struct { QWidget* widget; const char* entry; } panels[] = {
        {centralWidget, "centralWidget"},
        {webview, "webview"},
    };
    for (const auto& p : panels) {
        const UiItemStruct item = reader.parseData(QString::fromLatin1(p.entry));
        if (!FormScheme::passesEnable(item)) {
            FormScheme::failGate(p.widget);
            continue;
        }
        p.widget->setObjectName(QString::fromLatin1(p.entry));
        p.widget->setGeometry(QRect(item.position, item.size));
        p.widget->setMinimumSize(item.minimum);
        p.widget->setMaximumSize(item.maximum);
        p.widget->setContentsMargins(item.margin);
        p.widget->setStyleSheet(StyleTemplate::borderedPanel(item, reader.imagePath, false));
        p.widget->setVisible(item.show);
    }

    webViewItem = reader.parseData(QStringLiteral("webEngineView"));
}

// The view's own entry of the form, once the view exists.
void MapView::setupWebViewUi()
{
    const UiItemStruct& view = webViewItem;
    if (!FormScheme::passesShow(view)) {
        FormScheme::failGate(webEngineView);
        return;
    }
    webEngineView->setObjectName(QStringLiteral("webEngineView"));
    webEngineView->setGeometry(QRect(view.position, view.size));
    webEngineView->setMinimumSize(view.minimum);
    webEngineView->setMaximumSize(view.maximum);
    webEngineView->setContentsMargins(view.margin);
    webEngineView->setStyleSheet(QStringLiteral("background: ") + view.color[UiItemState::Default]
                                 + QStringLiteral(";"));
    webEngineView->setVisible(view.show);
}

// The enciphered page, deciphered and without its pad, up to its first
// zero byte; empty when it is missing or does not decipher.
QByteArray MapView::readPage(const QString& folder) const
{
    QFile file(folder + QStringLiteral("map.page"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPageSize) {
        DBG::OutputError("[MapView]: Cannot read the map page.");
        return QByteArray();
    }
    const QByteArray block = file.readAll();
    const QByteArray key = QByteArray::fromHex(
        setting(MapPageKey::kKeySetting, QString::fromLatin1(MapPageKey::kDefaultKey)).toString().toLatin1());
    const QByteArray iv = QByteArray::fromHex(
        setting(MapPageKey::kIvSetting, QString::fromLatin1(MapPageKey::kDefaultIv)).toString().toLatin1());
    const QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::CBC, QAESEncryption::ISO, key, iv);
    QByteArray text = QAESEncryption::removePadding(aes.decode(block));
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    // A wrong key gives bytes, not a page: never hand those to the engine.
    if (!text.contains("initMap") || !text.contains("setLatLng")) {
        DBG::OutputError("[MapView]: The map page does not decipher.");
        return QByteArray();
    }
    return text;
}

// Reads and deciphers the page for the view to come; a view that its
// description hides or disables (or whose panels it does) gets no page.
void MapView::preparePage()
{
    if (!FormScheme::passesShow(webViewItem) || !webview->isEnabled()) {
        m_pageState = PageState::Failed;
        return;
    }
    pageFolder = QDir::cleanPath(SettingInfo::clientAppPath + QStringLiteral("/../Resources/map"))
        + QLatin1Char('/');
    pageText = readPage(pageFolder);
    if (pageText.isEmpty()) {
        m_pageState = PageState::Failed;
        DBG::OutputInfo("[MapView]: Failed to set map data.");
        return;
    }
    m_pageState = PageState::Loading;
}

void MapView::showEvent(QShowEvent* event)
{
    KivWidget::showEvent(event);
    if (webEngineView || webViewQueued || exposeWatch)
        return;
    QWindow* handle = window()->windowHandle();
    if (handle && !handle->isExposed()) {
        // The window paints itself as its first expose arrives: the view
        // waits until after that, so the window is on screen whole first.
        exposeWatch = handle;
        handle->installEventFilter(this);
        return;
    }
    queueWebView();
}

bool MapView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == exposeWatch && event->type() == QEvent::Expose) {
        watched->removeEventFilter(this);
        exposeWatch.clear();
        queueWebView();
    }
    return KivWidget::eventFilter(watched, event);
}

// From the event loop, after what it is busy with now.
void MapView::queueWebView()
{
    if (webEngineView || webViewQueued)
        return;
    webViewQueued = true;
    webViewWait.start();
    QTimer::singleShot(0, this, &MapView::createWebViewInLoop);
}

// At start-up the splash waits for the window by running events outside
// any event loop; the engine's start would hold that wait, and the splash
// over the window, for as long as it takes.  So the view waits for an event
// loop to run, though never long.
void MapView::createWebViewInLoop()
{
    if (webEngineView)
        return;
    if (QThread::currentThread()->loopLevel() == 0 && webViewWait.elapsed() < kLoopWaitMs) {
        QTimer::singleShot(10, this, &MapView::createWebViewInLoop);
        return;
    }
    createWebView();
}

void MapView::createWebView()
{
    if (webEngineView)
        return;
    DBG::OutputDebug("MapView::createWebView");
    webEngineView = new QWebEngineView(webview);
    setupWebViewUi();
    if (m_pageState == PageState::Loading)
        loadPage();
    // Then what was asked of it before it existed.
    if (pendingViewSize)
        webEngineView->resize(*pendingViewSize);
    if (pendingViewVisible)
        webEngineView->setVisible(*pendingViewVisible);
    pendingViewSize.reset();
    pendingViewVisible.reset();
}

void MapView::loadPage()
{
    const QString& folder = pageFolder;
    // A profile of its own, kept in memory only, whose requests are limited
    // to the page's folder and the tile service.
    profile = new QWebEngineProfile;
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new MapRequestFilter(folder, QUrl(tileUrl), profile));
    page = new MapPage(profile, nullptr);
    QWebEngineSettings* settings = page->settings();
    // The page loads its scripts and styles from its own folder without
    // reading files by script; it reaches the network only for tiles.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, !tileUrl.isEmpty());
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    webEngineView->setPage(page);
    connect(page, &QWebEnginePage::loadFinished, this, &MapView::onPageLoadFinished);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        DBG::OutputError("[MapView]: The map page's process ended.");
        m_pageState = PageState::Failed;
        pendingScripts.clear();
        mapLoaded = false;
    });
    page->setHtml(QString::fromUtf8(pageText), QUrl::fromLocalFile(folder));
    webEngineView->show();
}

void MapView::onPageLoadFinished(bool ok)
{
    if (m_pageState != PageState::Loading)
        return;
    m_pageState = ok ? PageState::Loaded : PageState::Failed;
    if (!ok) {
        DBG::OutputError("[MapView]: The map page did not load.");
        pendingScripts.clear();
        setLoadMap(false);
        return;
    }
    runPage(QStringLiteral("setTileService(") + jsString(tileUrl) + QStringLiteral(", ")
            + jsString(tileAttribution) + QStringLiteral(")"));
    setLoadMap(true);
    // What was asked for while the page loaded, in order, after the page's
    // own set-up.
    const QStringList queued = pendingScripts;
    pendingScripts.clear();
    for (const QString& script : queued)
        runPage(script);
}

void MapView::runPage(const QString& script)
{
    switch (m_pageState) {
    case PageState::Loaded: {
        const QByteArray text = script.left(200).toUtf8();
        DBG::OutputDebug("[MapView]: page call %s", text.constData());
        page->runJavaScript(script);
        break;
    }
    case PageState::Loading:
        pendingScripts.append(script);
        // A recording for the map: the view is needed now.
        createWebView();
        break;
    case PageState::Failed:
        break;
    }
}

void MapView::setLoadMap(bool ok)
{
    DBG::OutputDebug("MapView::setLoadMap");
    if (!ok || m_pageState == PageState::Failed) {
        DBG::OutputInfo("[MapView]: Failed to set map data.");
        mapLoaded = false;
        return;
    }
    runPage(QStringLiteral("initMap()"));
    // initMap starts the page afresh: the route goes back on.
    sendRoute();
    DBG::OutputInfo("[MapView]: Set map data is complete.");
    mapLoaded = true;
}

bool MapView::isEmptyLatiLongitude(float lat, float lng)
{
    return lat == 0.0f && lng == 0.0f;
}

void MapView::setData()
{
    DBG::OutputDebug("MapView::setData");
    // Rebuilt from the samples: a second load of the same samples must not
    // give every point twice.
    mapData.clear();
    mapData.reserve(gpsData.size());
    for (const GPSData& g : gpsData)
        mapData.emplace_back(g.GetIndex(), g.GetPosition_lati(), g.GetPosition_lngi(), g.GetDirection_lati(),
                             g.GetDirection_lngi(), g.GetSpeed());
    setLoadMap(true);
}

void MapView::sendRoute()
{
    QString points;
    for (const MapData& p : mapData) {
        if (isEmptyLatiLongitude(p.GetLatitude(), p.GetLongitude()) || !p.isPlottable())
            continue;
        if (!points.isEmpty())
            points += QLatin1Char(',');
        points += QLatin1Char('[') + QString::number(p.GetLatitude(), 'f', 5) + QLatin1Char(',')
            + QString::number(p.GetLongitude(), 'f', 5) + QLatin1Char(']');
    }
    if (!points.isEmpty())
        runPage(QStringLiteral("setRoute([") + points + QStringLiteral("])"));
}

void MapView::sendPoint(float lat, float lng, float speed, bool first)
{
    if (!std::isfinite(speed))
        speed = 0;
    const QString latText = QString::number(lat, 'f', 5);
    const QString lngText = QString::number(lng, 'f', 5);
    const QString speedText = QString::number(speed, 'g', 6);
    runPage(QStringLiteral("setLatLng(") + latText + QStringLiteral(", ") + lngText + QStringLiteral(", ")
            + speedText + (first ? QStringLiteral(", true)") : QStringLiteral(", false)")));
    PlayerInterface::playInfo.latitude = latText;
    PlayerInterface::playInfo.longitude = lngText;
    PlayerInterface::playInfo.speed = speedText;
}

void MapView::onLoadMap()
{
    DBG::OutputDebug("MapView::onLoadMap");
    setData();
    if (mapData.empty())
        return;
    const MapData& first = mapData.front();
    float lat = first.GetLatitude();
    float lng = first.GetLongitude();
    float speed = first.GetSpeed();
    if (isEmptyLatiLongitude(lat, lng)) {
        defaultShown = true;
        lat = defaultLatitude;
        lng = defaultLongitude;
        speed = 0;
    }
    if (!mapLoaded || !MapData::isPlottable(lat, lng))
        return;
    sendPoint(lat, lng, speed, true);
}

// The sample of frame `index`, or the last one before it when that frame
// gave no sample.
const MapData* MapView::sampleAt(int index) const
{
    auto it = std::upper_bound(mapData.begin(), mapData.end(), index,
                               [](int i, const MapData& p) { return i < p.GetIndex(); });
    if (it == mapData.begin())
        return nullptr;
    return &*(it - 1);
}

void MapView::onUpdateMap()
{
    const PlayInfo& play = PlayerInterface::playInfo;
    if (!play.hasTelemetry || play.state == PlayState::Ready || play.state == PlayState::Idle || mapData.empty())
        return;
    if (!(play.totalTime > 0))
        return;
    const int last = mapData.back().GetIndex();
    const double at = double(last) * play.currentTime / play.totalTime;
    if (!std::isfinite(at))
        return;
    const int c = int(std::trunc(at));
    if (!(0 < c && c < last) || !mapLoaded)
        return;
    const MapData* sample = sampleAt(c);
    if (!sample)
        return;
    float lat = sample->GetLatitude();
    float lng = sample->GetLongitude();
    if (isEmptyLatiLongitude(lat, lng)) {
        defaultShown = true;
        lat = defaultLatitude;
        lng = defaultLongitude;
    } else if (!sample->isPlottable()) {
        return;
    } else if (defaultShown) {
        defaultShown = false;
        setLoadMap(true);
    }
    sendPoint(lat, lng, sample->GetSpeed(), false);
}

void MapView::onClearData()
{
    DBG::OutputDebug("MapView::onClearData");
    gpsData.clear();
    mapData.clear();
    // The page goes back to what it shows before any recording: no route,
    // marker or speed.  Calls still waiting for the page were for the
    // recording that is gone; the page starts afresh when it loads.
    if (m_pageState == PageState::Loaded)
        runPage(QStringLiteral("initMap()"));
    else
        pendingScripts.clear();
    mapLoaded = false;
    dragging = false;
    setMouseTracking(false);
    emit onSendBlockKeyboardEvent(false);
}

void MapView::onMapShow(bool show)
{
    centralWidget->setVisible(show);
    if (webEngineView)
        webEngineView->setVisible(show);
    else
        pendingViewVisible = show;
    webview->setVisible(show);
}

void MapView::resizeUi()
{
    DBG::OutputDebug("MapView::resizeUi");
    centralWidget->resize(storedMaximumWidth, height());
    webview->resize(storedMaximumWidth, height());
    if (webEngineView)
        webEngineView->resize(webview->size());
    else
        pendingViewSize = webview->size();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (AppWindowState::currentState != AppWindowState::FullScreen || event->button() != Qt::LeftButton)
        return;
    DBG::OutputDebug("MapView::mousePressEvent");
    emit onSendBlockKeyboardEvent(true);
    dragging = true;
    setMouseTracking(true);
    dragOffset = event->globalPos() - pos();
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (AppWindowState::currentState != AppWindowState::FullScreen || !dragging)
        return;
    move(event->globalPos() - dragOffset);
}

void MapView::mouseReleaseEvent(QMouseEvent*)
{
    DBG::OutputDebug("MapView::mouseReleaseEvent");
    dragging = false;
    setMouseTracking(false);
    emit onSendBlockKeyboardEvent(false);
}
