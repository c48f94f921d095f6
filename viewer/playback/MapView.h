#pragma once

#include "GPSData.h"
#include "KivWidget.h"
#include "MapData.h"
#include "UiItemStruct.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <list>
#include <optional>
#include <vector>

class MapPage;
class QWebEngineProfile;
class QWebEngineView;
class QWindow;

// The GPS map panel in the right side panel: our map page (Resources/map,
// stored enciphered, drawn with Leaflet) in a web engine view.  When a
// recording opens, its route and first point go to the page; every half
// second the point of the play position follows.  The page's functions are
// only called, never awaited; calls made while the page still loads wait
// for it, and a page that failed to load gets none.  GUI thread only.
//
// The web engine view is the costliest part of the main window's start, so
// it is made only once the panel has first been shown (from the event loop,
// after the window has painted itself) or at the first call for the page,
// whichever is first.  The page is read and deciphered at construction; a
// size or visibility asked for before the view exists is kept and given to
// it when it is made, and calls for the page wait as they do while it loads.
class MapView : public KivWidget
{
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    // The GPS samples of the current recording in frame order; filled by
    // the controller on the GUI thread before it emits onSetTextData,
    // emptied when the play data is cleared.
    static std::list<GPSData> gpsData;
    // The samples as map points, in the same order.
    static std::vector<MapData> mapData;

    enum class PageState { Loading, Loaded, Failed };

    // Settings read when the view is built: the page's key and vector (see
    // MapPageKey.h), the point shown for a sample without a fix, and the
    // tile service (URL template with {z}, {x}, {y}; empty for none) with
    // the attribution it asks for.
    static constexpr const char* kDefaultLatitudeSetting = "mapDefaultLatitude";
    static constexpr const char* kDefaultLongitudeSetting = "mapDefaultLongitude";
    static constexpr const char* kTileUrlSetting = "mapTileUrl";
    static constexpr const char* kTileAttributionSetting = "mapTileAttribution";
    static constexpr double kDefaultLatitude = 37.5665;
    static constexpr double kDefaultLongitude = 126.978;
    static constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    static constexpr const char* kDefaultTileAttribution = "\u00a9 OpenStreetMap contributors";

    static bool isEmptyLatiLongitude(float lat, float lng);

    void setData();
    void resizeUi();
    // Loading until the view exists and its page has loaded.
    PageState pageState() const { return m_pageState; }
    // Makes the web view and starts its page now, when not done yet.
    void createWebView();

    QWidget* centralWidget = nullptr;
    QWidget* webview = nullptr;
    // Null until createWebView.
    QWebEngineView* webEngineView = nullptr;

    // Points may be sent.
    bool mapLoaded = false;
    // The page shows the default point because the sample had no fix.
    bool defaultShown = false;
    bool dragging = false;

public slots:
    void setLoadMap(bool ok);
    void onLoadMap();
    void onUpdateMap();
    // Forgets the recording: its samples and points, and on the page its
    // route, marker and speed.
    void onClearData();
    void onMapShow(bool show);

signals:
    // True when a full-screen drag starts; false when it ends or the data is cleared.
    void onSendBlockKeyboardEvent(bool flag);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onPageLoadFinished(bool ok);

private:
    void setupUi();
    void setupWebViewUi();
    void preparePage();
    void queueWebView();
    void createWebViewInLoop();
    void loadPage();
    QByteArray readPage(const QString& folder) const;
    void runPage(const QString& script);
    void sendRoute();
    void sendPoint(float lat, float lng, float speed, bool first);
    const MapData* sampleAt(int index) const;

    QWebEngineProfile* profile = nullptr;
    MapPage* page = nullptr;
    PageState m_pageState = PageState::Loading;
    // Calls made before the page finished loading, in call order.
    QStringList pendingScripts;
    // The view's description entry, applied when the view is made.
    UiItemStruct webViewItem;
    // The deciphered page and the folder it may load from.
    QByteArray pageText;
    QString pageFolder;
    // What resizeUi and onMapShow asked of the view before it existed.
    std::optional<QSize> pendingViewSize;
    std::optional<bool> pendingViewVisible;
    bool webViewQueued = false;
    QElapsedTimer webViewWait;
    // The window whose first expose the view waits for.
    QPointer<QWindow> exposeWatch;
    QPoint dragOffset;
    int storedMaximumWidth = 0;
    float defaultLatitude = float(kDefaultLatitude);
    float defaultLongitude = float(kDefaultLongitude);
    QString tileUrl;
    QString tileAttribution;
};
