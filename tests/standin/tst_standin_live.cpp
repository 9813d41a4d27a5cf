// Live streams of the stand-in (playing and restarting them, and detection
// boxes, are the controllers' test's): refused for sources that cannot be
// opened, and no ffmpeg left behind after the stand-in stops or is killed.
#include "StandinProcess.h"
#include "StandinControl.h"

#include <QJsonArray>
#include <QtTest>

#include <signal.h>

namespace {
bool isDevice(const QJsonObject &m, const QString &action, qint64 id)
{
    return m.value("action").toString() == action && m.value("rowID").toVariant().toLongLong() == id;
}
} // namespace

class TstStandinLive : public QObject
{
    Q_OBJECT

    StandinProcess m_server;
    StandinControl m_client;
    QList<QJsonObject> m_devices;

    QJsonObject device(qint64 id)
    {
        return m_client.ask({{"ctl", "cam"}, {"action", "trInfo"}, {"rowID", id}}).value("record").toObject();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_client.open(m_server.port()));
        const QJsonObject answer = m_client.ask({{"ctl", "cam"}, {"action", "trQuery"}});
        QCOMPARE(answer.value("status").toString(), QStringLiteral("OK"));
        for (const QJsonValue &record : answer.value("records").toArray())
            m_devices.append(record.toObject());
        QCOMPARE(m_devices.size(), 4);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.ffmpegChildren().size(), 4, 5000);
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
