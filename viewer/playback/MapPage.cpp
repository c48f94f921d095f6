/*
 * Keeps the map page to its own document and to the requests it needs. MapPage lets the first
 * main-frame navigation through, refuses later ones and those of sub-frames, and passes console
 * lines to the log. MapRequestFilter fixes its folder and tile address at construction;
 * interceptRequest then blocks what allows refuses.
 */
#include "MapPage.h"

#include "DBG.h"

#include <QDir>
#include <QWebEngineUrlRequestInfo>

MapPage::MapPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

bool MapPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (!isMainFrame)
        return false;
    // The first navigation is the document the view sets; anything after it
    // would take the map away.
    if (documentSet) {
        // The byte array has to outlive the log call, as constData points into it.
        const QByteArray text = url.toDisplayString().left(200).toUtf8();
        DBG::OutputWarning("[MapView]: The map page may not open %s", text.constData());
        return false;
    }
    documentSet = true;
    return true;
}

QWebEnginePage* MapPage::createWindow(WebWindowType)
{
    return nullptr;
}

void MapPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int lineNumber,
                                       const QString&)
{
    const QByteArray text = message.left(500).toUtf8();
    DBG::OutputDebug("[MapView]: page line %d: %s", lineNumber, text.constData());
}

// The closing slash keeps sibling folders out: /res/map/ is no prefix of /res/maps/a.js.
MapRequestFilter::MapRequestFilter(const QString& folder, const QUrl& tileService, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , folder(QDir::cleanPath(folder) + QLatin1Char('/'))
    , tileScheme(tileService.scheme())
    , tileHost(tileService.host())
    , tilePort(tileService.port(tileService.scheme() == QLatin1String("https") ? 443 : 80))
{
}

bool MapRequestFilter::allows(const QUrl& url) const
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data"))
        return true;
    if (scheme == QLatin1String("file")) {
        // cleanPath folds "..", so a path that leaves the folder does not
        // keep its prefix.
        const QString path = QDir::cleanPath(url.toLocalFile());
        return path.startsWith(folder);
    }
    // Without a tile service the host is empty, and the network stays closed.
    if (tileHost.isEmpty() || scheme != tileScheme)
        return false;
    // A port left out becomes the scheme's default on both sides, so https without a port matches
    // a template that names 443.
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return url.host() == tileHost && port == tilePort;
}

void MapRequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!allows(info.requestUrl()))
        info.block(true);
}
