// The map view and its page: NMEA positions to signed degrees, the page's
// cipher, what the page may load, and the calls the view makes to the page
// (read back from the page itself and from the status log) while a
// recording's points are built, played and cleared.  Offscreen, with the
// real web engine.

#include "AppWindowState.h"
#include "ControllerTestSupport.h"
#include "GPSData.h"
#include "MapData.h"
#include "MapPage.h"
#include "MapPageKey.h"
#include "MapView.h"
#include "PlayerInterface.h"
#include "QAESEncryption.h"
#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using ControllerTestSupport::waitUntil;

// ------------------------------------------------------------ conversion

struct NmeaCase
{
    const char* name;
    float lat, lng;     // NMEA
    long latCode, lngCode;
    float wantLat, wantLng;
    const char* latText;  // as sent to the page
};

// Codes 1 are north and east; 0, 2 and 3 (what cameras write without a fix
// or with junk) give south and west.
const NmeaCase kNmea[] = {
    {"north_east", 3723.5f, 12659.5678f, 1, 1, 37.391667f, 126.992797f, "37.39167"},
    {"south_code_0", 3723.5f, 12659.5678f, 0, 1, -37.391667f, 126.992797f, "-37.39167"},
    {"south_code_2", 3723.5f, 12659.5678f, 2, 1, -37.391667f, 126.992797f, "-37.39167"},
    {"south_code_3", 3723.5f, 12659.5678f, 3, 1, -37.391667f, 126.992797f, "-37.39167"},
    {"west_code_0", 5130.0f, 7.5f, 1, 0, 51.5f, -0.125f, "51.50000"},
    {"west_code_3", 5130.0f, 7.5f, 1, 3, 51.5f, -0.125f, "51.50000"},
    {"south_west", 3352.0f, 15112.0f, 0, 2, -33.866667f, -151.2f, "-33.86666"},
    {"zero", 0.0f, 0.0f, 1, 1, 0.0f, 0.0f, "0.00000"},
    {"whole_degrees", 1000.0f, 18000.0f, 1, 1, 10.0f, 180.0f, "10.00000"},
    {"minutes_only", 59.99f, 0.6f, 1, 1, 0.999833f, 0.01f, "0.99983"},
};

TEST(MapDataTest, NmeaToSignedDegreesWithHemisphereCodes)
{
    for (const NmeaCase& c : kNmea) {
        SCOPED_TRACE(c.name);
        const GPSData gps(7, c.lat, c.lng, 12.5f, c.latCode, c.lngCode);
        EXPECT_EQ(gps.GetDirection_lati(), c.latCode == 1);
        EXPECT_EQ(gps.GetDirection_lngi(), c.lngCode == 1);
        const MapData point(gps.GetIndex(), gps.GetPosition_lati(), gps.GetPosition_lngi(), gps.GetDirection_lati(),
                            gps.GetDirection_lngi(), gps.GetSpeed());
        EXPECT_EQ(point.GetIndex(), 7);
        EXPECT_NEAR(point.GetLatitude(), c.wantLat, 1e-5);
        EXPECT_NEAR(point.GetLongitude(), c.wantLng, 1e-5);
        EXPECT_EQ(point.GetSpeed(), 12.5f);
        EXPECT_EQ(QString::number(point.GetLatitude(), 'f', 5), QLatin1String(c.latText));
    }
}

TEST(MapDataTest, OnlyFiniteInRangePositionsArePlottable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float lat, lng; bool plottable; } cases[] = {
        {0, 0, true},       {90, 180, true},  {-90, -180, true}, {90.001f, 0, false},
        {0, -180.01f, false}, {nan, 0, false}, {0, inf, false},   {-inf, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lng);
        EXPECT_EQ(MapData::isPlottable(c.lat, c.lng), c.plottable);
    }
    // NMEA 9500.0 is 95 degrees: no latitude.
    EXPECT_FALSE(MapData(0, 9500.0f, 100.0f, true, true, 0).isPlottable());
    EXPECT_TRUE(MapView::isEmptyLatiLongitude(0.0f, -0.0f));
    EXPECT_FALSE(MapView::isEmptyLatiLongitude(0.0f, 0.0001f));
}

// ------------------------------------------------------------ cipher

QAESEncryption defaultCipher()
{
    return QAESEncryption(QAESEncryption::AES_128, QAESEncryption::CBC, QAESEncryption::ISO,
                          QByteArray::fromHex(MapPageKey::kDefaultKey), QByteArray::fromHex(MapPageKey::kDefaultIv));
}

TEST(MapPageCipherTest, RoundTripPadsToWholeBlocks)
{
    const QAESEncryption aes = defaultCipher();
    for (int size : {1, 15, 16, 17, 31, 32, 33, 1000}) {
        SCOPED_TRACE(size);
        QByteArray text(size, '\0');
        for (int i = 0; i < size; ++i)
            text[i] = char('a' + i % 26);
        const QByteArray block = aes.encode(text);
        // ISO padding always adds at least one byte: 16 bytes take two blocks.
        EXPECT_EQ(block.size(), (size / 16 + 1) * 16);
        const QByteArray padded = aes.decode(block);
        ASSERT_EQ(padded.size(), block.size());
        EXPECT_EQ(static_cast<unsigned char>(padded.at(size)), 0x80);
        EXPECT_EQ(padded.mid(size + 1), QByteArray(padded.size() - size - 1, '\0'));
        EXPECT_EQ(QAESEncryption::removePadding(padded), text);
    }
    // A known answer, so the cipher is AES-128-CBC and not merely reversible.
    const QAESEncryption nist(QAESEncryption::AES_128, QAESEncryption::CBC, QAESEncryption::ISO,
                              QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c"),
                              QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(nist.decode(QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d")).toHex(),
              QByteArray("6bc1bee22e409f96e93d7e117393172a"));
}

TEST(MapPageCipherTest, WrongSizesGiveNothing)
{
    const QByteArray key = QByteArray::fromHex(MapPageKey::kDefaultKey);
    const QByteArray iv = QByteArray::fromHex(MapPageKey::kDefaultIv);
    const QByteArray block = defaultCipher().encode("page");
    const struct { const char* name; QByteArray key, iv, input; } cases[] = {
        {"short_vector", key, iv.left(15), block},
        {"long_vector", key, iv + "x", block},
        {"short_key", key.left(8), iv, block},
        {"no_vector", key, QByteArray(), block},
        {"part_block", key, iv, block.left(10)},
        {"empty", key, iv, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::CBC, QAESEncryption::ISO, c.key, c.iv);
        EXPECT_TRUE(aes.decode(c.input).isEmpty());
    }
    // Bytes that end in no pad come back as they are.
    EXPECT_EQ(QAESEncryption::removePadding("abc"), QByteArray("abc"));
    EXPECT_EQ(QAESEncryption::removePadding(QByteArray("ab\0\0", 4)), QByteArray("ab\0\0", 4));
}

// The shipped page deciphers with the built-in key, defines what the view
// calls, and carries no key or address of ours.
TEST(MapPageCipherTest, ShippedPageDeciphersAndHoldsNoSecret)
{
    QFile file(ViewerTestEnv::builtResourcePath() + QStringLiteral("/map/map.page"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray block = file.readAll();
    EXPECT_FALSE(block.contains("initMap")) << "stored enciphered";
    const QByteArray page = QAESEncryption::removePadding(defaultCipher().decode(block));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_FALSE(page.contains('\0'));
    for (const char* name : {"function initMap()", "function setLatLng(lat, lng, speed, first)",
                             "function setRoute(points)", "function setTileService(url, attribution)"})
        EXPECT_TRUE(page.contains(name)) << name;
    EXPECT_FALSE(page.contains(MapPageKey::kDefaultKey));
    EXPECT_FALSE(page.contains(MapPageKey::kDefaultIv));
    EXPECT_FALSE(page.contains("http")) << "the tile service comes from the settings";
    for (const char* file : {"leaflet.js", "leaflet.css", "images/layers.png"})
        EXPECT_TRUE(QFile::exists(ViewerTestEnv::builtResourcePath() + QStringLiteral("/map/") + file)) << file;
}

// ------------------------------------------------------------ access

TEST(MapRequestFilterTest, OnlyThePagesFolderAndTheTileHost)
{
    const MapRequestFilter filter(QStringLiteral("/opt/viewer/Resources/map"),
                                  QUrl(QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png")), nullptr);
    const struct { const char* url; bool allowed; } cases[] = {
        {"file:///opt/viewer/Resources/map/leaflet.js", true},
        {"file:///opt/viewer/Resources/map/images/layers.png", true},
        {"file:///opt/viewer/Resources/map/../json/MapView.json", false},
        {"file:///opt/viewer/Resources/mapx/leaflet.js", false},
        {"file:///opt/viewer/Resources/map", false},
        {"file:///etc/passwd", false},
        {"https://tiles.example.org/3/4/5.png", true},
        {"https://tiles.example.org:443/3/4/5.png", true},
        {"https://tiles.example.org:8443/3/4/5.png", false},
        {"http://tiles.example.org/3/4/5.png", false},
        {"https://tiles.example.org.evil.test/3/4/5.png", false},
        {"https://other.example.org/x.js", false},
        {"ftp://tiles.example.org/x", false},
        {"data:image/png;base64,AAAA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(filter.allows(QUrl(QString::fromLatin1(c.url))), c.allowed);
    }
    // With no tile service, nothing on the network at all.
    const MapRequestFilter offline(QStringLiteral("/opt/viewer/Resources/map/"), QUrl(), nullptr);
    EXPECT_FALSE(offline.allows(QUrl(QStringLiteral("https://tiles.example.org/3/4/5.png"))));
    EXPECT_FALSE(offline.allows(QUrl(QStringLiteral("http:///x"))));
    EXPECT_TRUE(offline.allows(QUrl(QStringLiteral("file:///opt/viewer/Resources/map/leaflet.css"))));
}

// ------------------------------------------------------------ the view and its page

// The page's own state, read back with a script.
QVariant evalPage(MapView& view, const QString& script)
{
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    view.webEngineView->page()->runJavaScript(script, [result, done](const QVariant& v) {
        *result = v;
        *done = true;
    });
    waitUntil([done] { return *done; }, 5000);
    return *result;
}

QStringList pageCalls()
{
    QStringList calls;
    const QString tag = QStringLiteral("[MapView]: page call ");
    for (const QString& line : ViewerTestEnv::logLines()) {
        const int at = line.indexOf(tag);
        if (at >= 0)
            calls << line.mid(at + tag.size());
    }
    return calls;
}

QStringList callsStartingWith(const QString& prefix)
{
    QStringList out;
    for (const QString& call : pageCalls())
        if (call.startsWith(prefix))
            out << call;
    return out;
}

class MapViewPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControllerTestSupport::resetShared();
        MapView::mapData.clear();
        AppWindowState::currentState = AppWindowState::Normal;
        // No tile service: this machine has no network, and the page must
        // not need one.
        SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kTileUrlSetting), QString());
        ViewerTestEnv::clearLog();
    }

    void TearDown() override
    {
        view.reset();
        SettingInfo::programSetting->remove(QString::fromLatin1(MapView::kTileUrlSetting));
        SettingInfo::programSetting->remove(QString::fromLatin1(MapPageKey::kKeySetting));
        ControllerTestSupport::resetShared();
        MapView::mapData.clear();
    }

    void build()
    {
        view = std::make_unique<MapView>();
        view->resize(393, 296);
        view->show();
    }

    bool waitLoaded()
    {
        return waitUntil([this] { return view->pageState() != MapView::PageState::Loading; }, 20000)
            && view->pageState() == MapView::PageState::Loaded;
    }

    // Lets the page run what the view sent it.
    void settle() { evalPage(*view, QStringLiteral("0")); }

    // A route of n samples from frame 0, 1, ...: north-east in small steps.
    static void route(int n)
    {
        for (int k = 0; k < n; ++k)
            MapView::gpsData.emplace_back(k, 3733.0f + 0.5f * k, 12659.0f + 0.5f * k, 10.0f + k, 1, 1);
    }

    static void playAt(double current, double total)
    {
        PlayInfo& play = PlayerInterface::playInfo;
        play.hasTelemetry = true;
        play.state = PlayState::Playing;
        play.currentTime = current;
        play.totalTime = total;
    }

    QVariantList markerAt()
    {
        return evalPage(*view, QStringLiteral("marker ? [marker.getLatLng().lat, marker.getLatLng().lng] : null"))
            .toList();
    }

    std::unique_ptr<MapView> view;
};

// A recording opened while the page still loads: the calls wait, and once
// the page is there it shows the route and the first point.
TEST_F(MapViewPage, CallsBeforeTheLoadAreQueued)
{
    build();
    ASSERT_EQ(view->pageState(), MapView::PageState::Loading);
    route(10);
    view->onLoadMap();
    EXPECT_TRUE(view->mapLoaded) << "calls may be made; they wait for the page";
    EXPECT_TRUE(pageCalls().isEmpty()) << "nothing ran before the page had loaded";
    EXPECT_EQ(PlayerInterface::playInfo.latitude, QStringLiteral("37.55000"));

    ASSERT_TRUE(waitLoaded());
    settle();
    const QStringList calls = pageCalls();
    ASSERT_GE(calls.size(), 4);
    EXPECT_TRUE(calls.at(0).startsWith(QLatin1String("setTileService(\"\", ")));
    EXPECT_EQ(calls.at(1), QStringLiteral("initMap()"));
    EXPECT_EQ(calls.last(), QStringLiteral("setLatLng(37.55000, 126.98333, 10, true)"));
    EXPECT_EQ(evalPage(*view, QStringLiteral("route.getLatLngs().length")).toInt(), 10);
    const QVariantList marker = markerAt();
    ASSERT_EQ(marker.size(), 2);
    EXPECT_NEAR(marker.at(0).toDouble(), 37.55, 1e-5);
    EXPECT_NEAR(marker.at(1).toDouble(), 126.98333, 1e-5);
    EXPECT_EQ(evalPage(*view, QStringLiteral("speedText.textContent")).toString(), QStringLiteral("10.0"));
    // The page was fitted to the route.
    EXPECT_TRUE(evalPage(*view, QStringLiteral("map.getBounds().contains(route.getBounds())")).toBool());
    EXPECT_GT(evalPage(*view, QStringLiteral("map.getZoom()")).toInt(), 8);
}

// The web view is made after the panel is first shown, not inside the
// show, and only from an event loop (the splash's wait for the window runs
// events without one).  Sizing and showing asked for before it exists reach
// it when it is made: it ends as a view made at once and asked the same.
TEST_F(MapViewPage, SizeAndVisibilityAskedBeforeTheViewExistsTakeEffect)
{
    using Step = std::function<void(MapView&)>;
    const Step fit = [](MapView& v) { v.resizeUi(); };
    const Step hide = [](MapView& v) { v.onMapShow(false); };
    const Step show = [](MapView& v) { v.onMapShow(true); };
    const auto height = [](int h) { return Step([h](MapView& v) { v.resize(393, h); }); };
    const struct { const char* name; std::vector<Step> steps; } cases[] = {
        {"fitted", {height(250), fit}},
        {"hidden", {hide}},
        {"hidden_then_shown", {hide, show}},
        {"fitted_hidden_refitted", {height(200), fit, hide, height(280), fit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked before the view exists.
        auto early = std::make_unique<MapView>();
        EXPECT_EQ(early->webEngineView, nullptr);
        early->resize(393, 296);
        for (const Step& step : c.steps)
            step(*early);
        EXPECT_EQ(early->webEngineView, nullptr) << "sizing and showing do not need the view";
        early->show();
        EXPECT_EQ(early->webEngineView, nullptr) << "made after the show";
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 100)
            QCoreApplication::processEvents();
        EXPECT_EQ(early->webEngineView, nullptr) << "made from an event loop";
        ASSERT_TRUE(waitUntil([&] { return early->webEngineView != nullptr; }, 5000));

        // Asked of a view that exists.
        auto late = std::make_unique<MapView>();
        late->resize(393, 296);
        late->show();
        ASSERT_TRUE(waitUntil([&] { return late->webEngineView != nullptr; }, 5000));
        for (const Step& step : c.steps)
            step(*late);

        EXPECT_EQ(early->webEngineView->size(), late->webEngineView->size());
        EXPECT_EQ(early->webEngineView->size(), early->webview->size());
        EXPECT_EQ(early->webEngineView->isHidden(), late->webEngineView->isHidden());
        EXPECT_EQ(early->webview->isHidden(), late->webview->isHidden());
        EXPECT_EQ(early->webEngineView->objectName(), QStringLiteral("webEngineView"));
        for (MapView* v : {early.get(), late.get()})
            EXPECT_TRUE(waitUntil([v] { return v->pageState() != MapView::PageState::Loading; }, 20000)
                        && v->pageState() == MapView::PageState::Loaded);
    }
}

// A recording's points and the play position sent to a view that was never
// shown: the view is made for them, and the page gets them once it has
// loaded, in order.
TEST_F(MapViewPage, PointsBeforeTheViewExistsReachThePage)
{
    view = std::make_unique<MapView>();
    view->resize(393, 296);
    ASSERT_EQ(view->webEngineView, nullptr);
    route(11);
    view->onLoadMap();
    ASSERT_NE(view->webEngineView, nullptr) << "made for the first call to the page";
    EXPECT_TRUE(view->mapLoaded);
    playAt(5500, 10000);  // c = 5
    view->onUpdateMap();
    EXPECT_TRUE(pageCalls().isEmpty());

    ASSERT_TRUE(waitLoaded());
    settle();
    // The page's own set-up after its load, then what waited for it.
    QStringList calls;
    for (const QString& call : pageCalls())
        calls << call.left(call.indexOf(QLatin1Char('(')));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("setTileService"), QStringLiteral("initMap"),
                                  QStringLiteral("setRoute"), QStringLiteral("initMap"), QStringLiteral("setRoute"),
                                  QStringLiteral("setLatLng"), QStringLiteral("setLatLng")}));
    EXPECT_EQ(callsStartingWith(QStringLiteral("setLatLng(")),
              (QStringList{QStringLiteral("setLatLng(37.55000, 126.98333, 10, true)"),
                           QStringLiteral("setLatLng(37.59167, 127.02500, 15, false)")}));
    EXPECT_EQ(evalPage(*view, QStringLiteral("route.getLatLngs().length")).toInt(), 11);
    const QVariantList marker = markerAt();
    ASSERT_EQ(marker.size(), 2);
    EXPECT_NEAR(marker.at(0).toDouble(), 37.59167, 1e-5);
}

// The half-second tick sends the sample of the play position; at the very
// start and at the end nothing goes out.
TEST_F(MapViewPage, TickSendsThePointOfThePlayPosition)
{
    build();
    ASSERT_TRUE(waitLoaded());
    route(11);  // indexes 0..10: L = 10
    view->onLoadMap();
    const struct { double current; const char* sent; } cases[] = {
        {0, nullptr},
        {999, nullptr},                                      // c = 0
        {1000, "setLatLng(37.55833, 126.99167, 11, false)"},  // c = 1
        {5500, "setLatLng(37.59167, 127.02500, 15, false)"},  // c = 5
        {9999, "setLatLng(37.62500, 127.05833, 19, false)"},  // c = 9
        {10000, nullptr},                                    // c = L
        {20000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        ViewerTestEnv::clearLog();
        playAt(c.current, 10000);
        view->onUpdateMap();
        settle();
        const QStringList sent = callsStartingWith(QStringLiteral("setLatLng("));
        if (c.sent) {
            EXPECT_EQ(sent, QStringList{QString::fromLatin1(c.sent)});
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
    }
    const QVariantList marker = markerAt();
    ASSERT_EQ(marker.size(), 2);
    EXPECT_NEAR(marker.at(0).toDouble(), 37.625, 1e-5);
    EXPECT_EQ(PlayerInterface::playInfo.speed, QStringLiteral("19"));

    // Not playing or paused, no telemetry, no length: nothing, and no
    // division by zero.
    ViewerTestEnv::clearLog();
    const struct { int state; bool telemetry; double total; } quiet[] = {
        {PlayState::Ready, true, 10000}, {PlayState::Idle, true, 10000},
        {PlayState::Playing, false, 10000}, {PlayState::Playing, true, 0},
        {PlayState::Paused, true, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& q : quiet) {
        playAt(5000, q.total);
        PlayerInterface::playInfo.state = q.state;
        PlayerInterface::playInfo.hasTelemetry = q.telemetry;
        view->onUpdateMap();
    }
    settle();
    EXPECT_TRUE(callsStartingWith(QStringLiteral("setLatLng(")).isEmpty());
}

// Frames without a sample (too short, not finite) leave gaps in the
// indexes: the tick takes the last sample at or before the frame.
TEST_F(MapViewPage, GapsInTheFramesTakeTheSampleBefore)
{
    build();
    ASSERT_TRUE(waitLoaded());
    for (int k : {0, 1, 2, 7, 8, 20})
        MapView::gpsData.emplace_back(k, 3700.0f + k, 12700.0f, 1.0f * k, 1, 1);
    view->onLoadMap();
    ViewerTestEnv::clearLog();
    playAt(6000, 10000);  // c = 12: frame 8's sample
    view->onUpdateMap();
    settle();
    EXPECT_EQ(callsStartingWith(QStringLiteral("setLatLng(")),
              QStringList{QStringLiteral("setLatLng(37.13334, 127.00000, 8, false)")});
}

// Positions a map cannot show never reach the page, neither in the route
// nor as a point.
TEST_F(MapViewPage, ImpossiblePositionsNeverReachThePage)
{
    build();
    ASSERT_TRUE(waitLoaded());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MapView::gpsData.emplace_back(0, 9500.0f, 12700.0f, 5.0f, 1, 1);   // 95 degrees north
    MapView::gpsData.emplace_back(1, 3700.0f, 18100.0f, 5.0f, 1, 1);   // 181 degrees east
    MapView::gpsData.emplace_back(2, nan, 12700.0f, 5.0f, 1, 1);
    MapView::gpsData.emplace_back(3, 3700.0f, inf, 5.0f, 1, 1);
    MapView::gpsData.emplace_back(4, 3700.0f, 12700.0f, nan, 1, 1);    // good position, no speed
    MapView::gpsData.emplace_back(5, 3730.0f, 12730.0f, 7.0f, 1, 1);
    MapView::gpsData.emplace_back(6, 3800.0f, 12800.0f, 7.0f, 1, 1);
    view->onLoadMap();
    EXPECT_TRUE(PlayerInterface::playInfo.latitude.isEmpty()) << "the first sample cannot be shown";
    for (double t : {1000.0, 2000.0, 3000.0, 4000.0, 5000.0}) {  // c = 1 .. 5 of L = 6
        playAt(t, 6000);
        view->onUpdateMap();
    }
    settle();
    EXPECT_EQ(callsStartingWith(QStringLiteral("setRoute(")),
              QStringList{QStringLiteral("setRoute([[37.00000,127.00000],[37.50000,127.50000],[38.00000,128.00000]])")});
    EXPECT_EQ(callsStartingWith(QStringLiteral("setLatLng(")),
              (QStringList{QStringLiteral("setLatLng(37.00000, 127.00000, 0, false)"),
                           QStringLiteral("setLatLng(37.50000, 127.50000, 7, false)")}));
    for (const QString& call : pageCalls()) {
        EXPECT_FALSE(call.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << call.toStdString();
        EXPECT_FALSE(call.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << call.toStdString();
    }
}

// Samples without a fix (0, 0) show the default point: speed 0 first, the
// sample's speed later, and the first real point comes after a fresh
// initMap.
TEST_F(MapViewPage, SamplesWithoutAFixShowTheDefaultPoint)
{
    SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kDefaultLatitudeSetting), 48.85);
    SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kDefaultLongitudeSetting), 2.35);
    build();
    SettingInfo::programSetting->remove(QString::fromLatin1(MapView::kDefaultLatitudeSetting));
    SettingInfo::programSetting->remove(QString::fromLatin1(MapView::kDefaultLongitudeSetting));
    ASSERT_TRUE(waitLoaded());
    for (int k = 0; k < 4; ++k)
        MapView::gpsData.emplace_back(k, 0.0f, 0.0f, 20.0f + k, 1, 1);
    MapView::gpsData.emplace_back(4, 3700.0f, 12700.0f, 30.0f, 1, 1);
    MapView::gpsData.emplace_back(5, 3701.0f, 12700.0f, 31.0f, 1, 1);
    ViewerTestEnv::clearLog();
    view->onLoadMap();
    EXPECT_TRUE(view->defaultShown);
    playAt(2000, 5000);  // c = 2: still no fix
    view->onUpdateMap();
    playAt(4000, 5000);  // c = 4: the first fix
    view->onUpdateMap();
    EXPECT_FALSE(view->defaultShown);
    settle();
    const QStringList calls = pageCalls();
    const QStringList want = {
        QStringLiteral("initMap()"),
        QStringLiteral("setRoute([[37.00000,127.00000],[37.01667,127.00000]])"),
        QStringLiteral("setLatLng(48.85000, 2.35000, 0, true)"),
        QStringLiteral("setLatLng(48.85000, 2.35000, 22, false)"),
        QStringLiteral("initMap()"),
        QStringLiteral("setRoute([[37.00000,127.00000],[37.01667,127.00000]])"),
        QStringLiteral("setLatLng(37.00000, 127.00000, 30, false)"),
    };
    EXPECT_EQ(calls, want);
}

// A page that cannot be deciphered is never loaded: not reported loaded,
// and it gets no calls.
TEST_F(MapViewPage, PageThatDoesNotDecipherGetsNoCalls)
{
    SettingInfo::programSetting->setValue(QString::fromLatin1(MapPageKey::kKeySetting),
                                          QStringLiteral("00112233445566778899aabbccddeeff"));
    build();
    EXPECT_EQ(view->pageState(), MapView::PageState::Failed);
    route(5);
    view->onLoadMap();
    EXPECT_FALSE(view->mapLoaded);
    playAt(2000, 5000);
    view->onUpdateMap();
    QTest::qWait(300);
    EXPECT_TRUE(pageCalls().isEmpty());
    EXPECT_TRUE(ViewerTestEnv::logLines().filter(QStringLiteral("The map page does not decipher.")).size() == 1);
    EXPECT_TRUE(PlayerInterface::playInfo.latitude.isEmpty());
}

// A page whose load fails is not reported loaded; what was queued is
// dropped and nothing more is sent.
TEST_F(MapViewPage, PageThatFailedToLoadGetsNoCalls)
{
    build();
    route(5);
    view->onLoadMap();
    ASSERT_EQ(view->pageState(), MapView::PageState::Loading);
    emit view->webEngineView->page()->loadFinished(false);
    EXPECT_EQ(view->pageState(), MapView::PageState::Failed);
    EXPECT_FALSE(view->mapLoaded);
    view->onLoadMap();
    EXPECT_FALSE(view->mapLoaded) << "a recording's points do not make a failed page loaded";
    playAt(2000, 5000);
    view->onUpdateMap();
    // The engine's own late report changes nothing.
    waitUntil([] { return false; }, 1500);
    EXPECT_EQ(view->pageState(), MapView::PageState::Failed);
    EXPECT_TRUE(pageCalls().isEmpty());
    EXPECT_EQ(ViewerTestEnv::logLines().filter(QStringLiteral("[MapView]: Failed to set map data.")).size(), 2);
}

// The page keeps its document: a navigation elsewhere is refused.
TEST_F(MapViewPage, PageStaysOnItsDocument)
{
    build();
    ASSERT_TRUE(waitLoaded());
    const QUrl before = view->webEngineView->page()->url();
    evalPage(*view, QStringLiteral("window.location.href = 'file:///etc/passwd'; 0"));
    evalPage(*view, QStringLiteral("window.open('file:///etc/hostname'); 0"));
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(view->webEngineView->page()->url(), before);
    EXPECT_TRUE(evalPage(*view, QStringLiteral("typeof initMap === 'function' && typeof L === 'object'")).toBool())
        << "Leaflet loaded from the page's own folder";
    // A script reads files of its own folder and no others.
    auto readLength = [this](const QString& url) {
        return evalPage(*view, QStringLiteral("(function(){try{var x=new XMLHttpRequest();x.open('GET','")
                                   + url
                                   + QStringLiteral("',false);x.send();return x.responseText.length;}"
                                                    "catch(e){return -1;}})()"))
            .toInt();
    };
    EXPECT_GT(readLength(QStringLiteral("leaflet.css")), 1000);
    EXPECT_LE(readLength(QStringLiteral("file:///etc/hostname")), 0);
    EXPECT_LE(readLength(QStringLiteral("../json/MapView.json")), 0);
}

// Clearing empties both lists, ends a drag and unblocks the keyboard; the
// drag itself exists only in full screen.
TEST_F(MapViewPage, ClearAndFullScreenDrag)
{
    build();
    QSignalSpy block(view.get(), &MapView::onSendBlockKeyboardEvent);
    const QPoint start = view->pos();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(view->dragging) << "not in full screen";
    EXPECT_EQ(block.count(), 0);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(block.count(), 1);
    EXPECT_FALSE(block.takeFirst().at(0).toBool()) << "a release always unblocks";

    AppWindowState::currentState = AppWindowState::FullScreen;
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(view->dragging);
    ASSERT_EQ(block.count(), 1);
    EXPECT_TRUE(block.takeFirst().at(0).toBool());
    QMouseEvent move(QEvent::MouseMove, QPointF(25, 45), QPointF(view->mapToGlobal(QPoint(25, 45))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    EXPECT_EQ(view->pos(), start + QPoint(20, 40));

    route(3);
    view->onLoadMap();
    view->onClearData();
    EXPECT_FALSE(view->dragging);
    EXPECT_FALSE(view->hasMouseTracking());
    EXPECT_FALSE(view->mapLoaded);
    EXPECT_TRUE(MapView::gpsData.empty());
    EXPECT_TRUE(MapView::mapData.empty());
    ASSERT_EQ(block.count(), 1);
    EXPECT_FALSE(block.takeFirst().at(0).toBool());
    AppWindowState::currentState = AppWindowState::Normal;
}

// Once the play data is cleared the page shows what it showed before any
// recording: no route, no marker, no speed, the world view.  Calls still
// waiting for a page that loads are dropped with the recording.
TEST_F(MapViewPage, ClearingShowsThePageAsBeforeAnyRecording)
{
    const QString state = QStringLiteral(
        "JSON.stringify([route === null, marker === null, speedText.textContent, map.getZoom(),"
        " map.getCenter().lat, map.getCenter().lng])");
    build();
    ASSERT_TRUE(waitLoaded());
    settle();
    const QString fresh = evalPage(*view, state).toString();
    ASSERT_FALSE(fresh.isEmpty());

    route(10);
    view->onLoadMap();
    playAt(6000, 10000);
    view->onUpdateMap();
    settle();
    ASSERT_NE(evalPage(*view, state).toString(), fresh) << "the recording is on the page";
    view->onClearData();
    settle();
    EXPECT_EQ(evalPage(*view, state).toString(), fresh);

    // Cleared while the page still loads.
    view.reset();
    ControllerTestSupport::resetShared();
    ViewerTestEnv::clearLog();
    build();
    ASSERT_EQ(view->pageState(), MapView::PageState::Loading);
    route(10);
    view->onLoadMap();
    view->onClearData();
    ASSERT_TRUE(waitLoaded());
    settle();
    EXPECT_EQ(evalPage(*view, state).toString(), fresh);
    EXPECT_TRUE(callsStartingWith(QStringLiteral("setLatLng")).isEmpty());
}

// A tile service on loopback: one green picture for every tile it is asked
// for.  With no port it answers nothing (a service that cannot be reached).
class TileServer : public QObject
{
public:
    explicit TileServer(bool answer)
    {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(qRgb(0x2e, 0x7d, 0x32));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        if (!answer)
            server.close();
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n" + png);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port); }

    QTcpServer server;
    QByteArray png;
    quint16 port = 0;
    int requests = 0;
};

int countNear(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 24 && std::abs(qGreen(p) - qGreen(colour)) < 24
                && std::abs(qBlue(p) - qBlue(colour)) < 24)
                ++n;
        }
    return n;
}

// Where the tile service answers, its tiles lie under the route with its
// attribution shown as text; where it does not, the route is drawn on the
// plain background all the same.
TEST_F(MapViewPage, TilesWhereTheServiceAnswersRouteAlways)
{
    const struct { const char* name; bool answers; } cases[] = {{"answering", true}, {"unreachable", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileServer tiles(c.answers);
        SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kTileUrlSetting), tiles.url());
        SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kTileAttributionSetting),
                                              QStringLiteral("<b>Tiles</b> & Co"));
        build();
        ASSERT_TRUE(waitLoaded());
        route(12);
        view->onLoadMap();
        settle();
        const QRgb green = qRgb(0x2e, 0x7d, 0x32);
        if (c.answers)
            EXPECT_TRUE(waitUntil([&] { return countNear(view->webEngineView->grab().toImage(), green) > 20000; },
                                  10000));
        else
            waitUntil([] { return false; }, 1500);
        const QImage shot = view->webEngineView->grab().toImage();
        shot.save(QDir::tempPath() + QStringLiteral("/tiles_") + QLatin1String(c.name) + QStringLiteral(".png"));
        EXPECT_GT(countNear(shot, qRgb(0x31, 0x8d, 0xff)), 100) << "the route";
        EXPECT_GT(countNear(shot, qRgb(0xff, 0x3a, 0x00)), 50) << "the marker";
        if (c.answers) {
            EXPECT_GT(tiles.requests, 0);
            EXPECT_EQ(evalPage(*view, QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent"))
                          .toString(),
                      QStringLiteral("Leaflet | <b>Tiles</b> & Co"))
                << "shown as text";
        } else {
            EXPECT_EQ(countNear(shot, green), 0);
            EXPECT_GT(countNear(shot, qRgb(0x1d, 0x1f, 0x22)), 50000) << "the plain background";
        }
        view.reset();
        SettingInfo::programSetting->remove(QString::fromLatin1(MapView::kTileAttributionSetting));
    }
}

// A second load of the same samples rebuilds the points instead of adding
// them again.
TEST_F(MapViewPage, PointsAreRebuiltPerLoad)
{
    build();
    route(4);
    view->onLoadMap();
    view->onLoadMap();
    EXPECT_EQ(MapView::mapData.size(), 4u);
}

}  // namespace
