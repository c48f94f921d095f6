#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

// The map page's own web page: it stays on the document the map view
// loads (links in the page, such as a tile service's attribution, open
// nothing) and opens no windows.
class MapPage : public QWebEnginePage
{
    Q_OBJECT

public:
    MapPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    bool documentSet = false;
};

// What the map page may load: files inside its own folder, and the tile
// service's host over http or https when one is set.  Every other request
// is blocked.  Runs on the web engine's I/O thread: set up once, then only
// read.
class MapRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    // folder: the page's folder; tileService: the tile URL template or empty.
    MapRequestFilter(const QString& folder, const QUrl& tileService, QObject* parent);

    bool allows(const QUrl& url) const;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const QString folder;   // cleaned, ends in "/"
    const QString tileScheme;
    const QString tileHost;
    const int tilePort;
};
