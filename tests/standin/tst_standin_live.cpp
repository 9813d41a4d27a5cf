// Live streams of the stand-in: played from the device records' SDP by the
// client's player, restarted, refused for sources that cannot be opened,
// detection boxes, and no ffmpeg left behind after the stand-in stops or is killed.
#include "SdpViewer.h"
#include "StandinProcess.h"
#include "WsClient.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {
constexpr int streamWaitMs = 20000;
constexpr int resumeWaitMs = 10000;

bool isDevice(const QJsonObject &m, const QString &action, qint64 id)
{
    return m.value("action").toString() == action && m.value("rowID").toVariant().toLongLong() == id;
}
} // namespace

class TstStandinLive : public QObject
{
    Q_OBJECT

    StandinProcess m_server;
    WsClient m_client;
    QTemporaryDir m_sdpDir;
    QList<QJsonObject> m_devices;

    QJsonObject device(qint64 id)
    {
        return m_client.ask({{"ctl", "cam"}, {"action", "trInfo"}, {"rowID", id}}).value("record").toObject();
    }

private slots:
    void initTestCase()
    {
        SdpViewer::configure();
        QVERIFY(m_server.start());
        QVERIFY(m_client.open(m_server.port()));
        const QJsonObject answer = m_client.ask({{"ctl", "cam"}, {"action", "trQuery"}});
        QCOMPARE(answer.value("status").toString(), QStringLiteral("OK"));
        for (const QJsonValue &record : answer.value("records").toArray())
            m_devices.append(record.toObject());
        QCOMPARE(m_devices.size(), 4);
    }

    void everyDemoDeviceStreamsAndPlays()
    {
        for (const QJsonObject &record : qAsConst(m_devices)) {
            QCOMPARE(record.value("recState").toString(), QStringLiteral("recording"));
            QVERIFY(record.value("sdp").toString().contains("m=video "));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server.ffmpegChildren().size(), 4, 5000);

        SdpViewer viewer;
        const QJsonObject first = m_devices.last();
        QVERIFY(viewer.play(first.value("sdp").toString(), m_sdpDir.filePath("live.sdp")));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.frames() >= 25, streamWaitMs);

        // A restart replaces the ffmpeg behind the stream; the player, still on
        // the same SDP, gets pictures again.
        const QList<qint64> before = m_server.ffmpegChildren();
        const qint64 id = first.value("rowID").toVariant().toLongLong();
        const QJsonObject restarted = m_client.ask({{"ctl", "cam"}, {"action", "trRestartCamera"}, {"rowID", id}});
        QCOMPARE(restarted.value("status").toString(), QStringLiteral("OK"));
        const QList<qint64> after = m_server.ffmpegChildren();
        QCOMPARE(after.size(), 4);
        int replaced = 0;
        for (qint64 pid : before)
            replaced += after.contains(pid) ? 0 : 1;
        QCOMPARE(replaced, 1);
        // Two seconds of pictures within ten: a stream that broke its sequence
        // would leave the player waiting for lost packets far longer.
        const unsigned framesAtRestart = viewer.frames();
        QTRY_VERIFY_WITH_TIMEOUT(viewer.frames() >= framesAtRestart + 50, resumeWaitMs);
        QCOMPARE(device(id).value("sdp").toString(), first.value("sdp").toString());

        const QJsonObject unknown = m_client.ask({{"ctl", "cam"}, {"action", "trRestartCamera"}, {"rowID", 9999}});
        QCOMPARE(unknown.value("status").toString(), QStringLiteral("ERROR"));
    }

    void sourceThatCannotBeOpenedGetsNoStream()
    {
        const int from = m_client.received.size();
        const QJsonObject added = m_client.ask({{"ctl", "cam"}, {"action", "trAdd"}, {"deviceName", "Side gate"}, {"camType", 2},
                                                {"source", "rtsp://admin:wrong@192.168.1.64:554/stream1"}});
        QCOMPARE(added.value("status").toString(), QStringLiteral("OK"));
        const qint64 id = added.value("rowID").toVariant().toLongLong();
        QVERIFY(!m_client.waitFor([&](const QJsonObject &m) { return isDevice(m, "srUpdated", id); }, 5000, from).isEmpty());
        QJsonObject record = device(id);
        QCOMPARE(record.value("recState").toString(), QStringLiteral("offline"));
        QCOMPARE(record.value("sdp").toString(), QString());
        QCOMPARE(m_server.ffmpegChildren().size(), 4);

        // With the right password the same device streams.
        const int fixedFrom = m_client.received.size();
        QCOMPARE(m_client.ask({{"ctl", "cam"}, {"action", "trUpdate"}, {"rowID", id},
                               {"source", "rtsp://admin:garden7@192.168.1.65:554/stream1"}}).value("status").toString(),
                 QStringLiteral("OK"));
        QVERIFY(!m_client.waitFor([&](const QJsonObject &m) { return isDevice(m, "srUpdated", id); }, 5000, fixedFrom).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(device(id).value("recState").toString() == QLatin1String("recording"), 5000);
        QVERIFY(device(id).value("sdp").toString().contains("s=Side gate"));
        QCOMPARE(m_server.ffmpegChildren().size(), 5);

        QCOMPARE(m_client.ask({{"ctl", "cam"}, {"action", "trRem"}, {"rowID", id}}).value("status").toString(), QStringLiteral("OK"));
        QCOMPARE(m_server.ffmpegChildren().size(), 4);
    }

    void objectDetectionSendsMovingBoxes()
    {
        const qint64 on = m_devices.at(0).value("rowID").toVariant().toLongLong();
        const qint64 off = m_devices.at(1).value("rowID").toVariant().toLongLong();
        const QJsonObject switched = m_client.ask({{"ctl", "moduleSystem"}, {"action", "trModuleOn"}, {"rstIDDevice", on},
                                                   {"workname", "cvObjectDetection"}});
        QCOMPARE(switched.value("status").toString(), QStringLiteral("OK"));
        const int from = m_client.received.size();
        auto boxesOf = [](qint64 id) {
            return [id](const QJsonObject &m) {
                return m.value("action").toString() == QLatin1String("srRectText")
                    && m.value("ctl").toString() == QLatin1String("cam")
                    && m.value("rstIDDevice").toVariant().toLongLong() == id;
            };
        };
        QVERIFY(!m_client.waitFor([&](const QJsonObject &m) { return boxesOf(on)(m) && m_client.count(boxesOf(on), from) >= 7; },
                                  6000, from).isEmpty());
        const int received = m_client.count(boxesOf(on), from);
        QCOMPARE(m_client.count(boxesOf(off), from), 0);

        QList<QJsonObject> messages;
        for (int i = from; i < m_client.received.size(); ++i) {
            if (boxesOf(on)(m_client.received.at(i)))
                messages.append(m_client.received.at(i));
        }
        // About two a second: seven messages take at least three seconds.
        const qint64 span = messages.last().value("dtCreate").toVariant().toLongLong()
                          - messages.first().value("dtCreate").toVariant().toLongLong();
        QVERIFY2(span >= 2500 * (received - 1) / 6 && span <= 800 * (received - 1), qPrintable(QString::number(span)));
        QSet<double> positions;
        for (const QJsonObject &message : qAsConst(messages)) {
            const QJsonArray rects = message.value("rects").toArray();
            QVERIFY(!rects.isEmpty());
            for (const QJsonValue &value : rects) {
                const QJsonObject rect = value.toObject();
                const double x = rect.value("x").toDouble(-1), y = rect.value("y").toDouble(-1);
                const double w = rect.value("width").toDouble(-1), h = rect.value("height").toDouble(-1);
                QVERIFY(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 1.0 + 1e-9 && y + h <= 1.0 + 1e-9);
                QVERIFY(!rect.value("label").toString().isEmpty());
                const double probability = rect.value("probability").toDouble(-1);
                QVERIFY(probability > 0 && probability <= 1);
            }
            positions.insert(rects.first().toObject().value("x").toDouble());
        }
        QVERIFY2(positions.size() > 1, "the boxes do not move");

        QCOMPARE(m_client.ask({{"ctl", "moduleSystem"}, {"action", "trModuleOff"}, {"rstIDDevice", on},
                               {"workname", "cvObjectDetection"}}).value("status").toString(), QStringLiteral("OK"));
        const int afterOff = m_client.received.size();
        QVERIFY(!QTest::qWaitFor([&] { return m_client.count(boxesOf(on), afterOff) > 0; }, 1500));
    }

    void gracefulStopEndsEveryStream()
    {
        const QList<qint64> streams = m_server.ffmpegChildren();
        QCOMPARE(streams.size(), 4);
        QVERIFY(m_server.stop());
        for (qint64 pid : streams)
            QVERIFY2(StandinProcess::isGone(pid), qPrintable(StandinProcess::commandLine(pid)));
    }

    void sigkillLeavesNoChild()
    {
        QVERIFY(m_server.start());
        QTRY_COMPARE_WITH_TIMEOUT(m_server.ffmpegChildren().size(), 4, 5000);
        const QList<qint64> streams = m_server.ffmpegChildren();
        ::kill(pid_t(m_server.pid()), SIGKILL);
        m_server.killHard();
        for (qint64 pid : streams)
            QTRY_VERIFY2_WITH_TIMEOUT(StandinProcess::isGone(pid), qPrintable(StandinProcess::commandLine(pid)), 5000);
    }
};

QTEST_MAIN(TstStandinLive)
#include "tst_standin_live.moc"
