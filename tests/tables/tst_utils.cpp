#include "common/Utils.h"

#include <QTemporaryDir>
#include <QtTest>

using LYNCommon::Utils;

// Source-address parsing, time texts and the small helpers.
class TstUtils : public QObject
{
    Q_OBJECT
    Utils m_utils;

    static qlonglong serverEpoch(const QDate &date, const QTime &time)
    {
        return QDateTime(date, time, Qt::OffsetFromUTC, Utils::kServerOffsetSeconds).toMSecsSinceEpoch();
    }

private slots:
    void parseUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("parts"); // IP, PROTOCOL, PORT, LOGIN, PASSWORD, OPTIONS
        QTest::newRow("full") << "rtsp://admin:secret@192.168.1.64:554/Streaming/Channels/101"
                              << QStringList{"192.168.1.64", "rtsp", "554", "admin", "secret", "Streaming/Channels/101"};
        QTest::newRow("spaces") << "  rtsp://user:pw@10.0.0.5:8554/live  "
                                << QStringList{"10.0.0.5", "rtsp", "8554", "user", "pw", "live"};
        QTest::newRow("bare address") << "192.168.0.10" << QStringList{"192.168.0.10", "", "", "", "", ""};
        QTest::newRow("letters only") << "camera" << QStringList{"", "camera", "", "", "", ""};
        QTest::newRow("no digits") << "http://host/path" << QStringList{"", "http", "", "host", "", "path"};
        // A password of digits is taken for the address.
        QTest::newRow("digit password") << "rtsp://admin:12345@192.168.1.7/s"
                                        << QStringList{"12345", "rtsp", "", "admin", "", "192.168.1.7/s"};
    }

    void parseUrl()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, parts);
        const QJsonObject result = m_utils.parseUrl(url);
        QCOMPARE(result.size(), 6);
        const QStringList keys{"IP", "PROTOCOL", "PORT", "LOGIN", "PASSWORD", "OPTIONS"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(keys.at(i) + "=" + result.value(keys.at(i)).toString(), keys.at(i) + "=" + parts.at(i));
    }

    void timeTextsAtTheServerOffset()
    {
        QCOMPARE(m_utils.utcmsec2LocalDateTime(0, "yyyy-MM-dd hh:mm"), QStringLiteral("1970-01-01 03:00"));
        const QDate today = QDate::currentDate();
        QCOMPARE(m_utils.utcmsec2LocalDateTime(serverEpoch(today, QTime(9, 5))), QStringLiteral("09:05"));
        if (today.dayOfYear() > 1 && today.dayOfYear() < today.daysInYear()) {
            QCOMPARE(m_utils.utcmsec2LocalDateTime(serverEpoch(today.addDays(-1), QTime(23, 59))), QStringLiteral("yesterday, 23:59"));
            QCOMPARE(m_utils.utcmsec2LocalDateTime(serverEpoch(today.addDays(1), QTime(0, 1))), QStringLiteral("tomorrow, 00:01"));
        }
        const QDate otherDay = today.dayOfYear() > 10 ? today.addDays(-5) : today.addDays(5);
        const QString expected = QDateTime(otherDay, QTime(7, 30)).toString("dd MMM hh:mm");
        QCOMPARE(m_utils.utcmsec2LocalDateTime(serverEpoch(otherDay, QTime(7, 30))), expected);
        QCOMPARE(m_utils.utcmsec2LocalDateTime(serverEpoch(QDate(2001, 2, 3), QTime(4, 5))),
                 QDateTime(QDate(2001, 2, 3), QTime(4, 5)).toString("dd MMM yyyy, hh:mm"));
    }

    void offsetsHashesAndGeometry()
    {
        QCOMPARE(m_utils.offset2Format(180), QStringLiteral("+03:00"));
        QCOMPARE(m_utils.offset2Format(-5), QStringLiteral("-00:05"));
        QCOMPARE(m_utils.offset2Format(0), QStringLiteral("00:00"));
        QCOMPARE(m_utils.getPwdHash(""), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));

        const QVariantMap tile = m_utils.translateRectToTile({0, 0, 1920, 1080}, {480, 270, 480, 270}, {100, 200, 40, 80}, {100, 100});
        QCOMPARE(tile.value("point").toPointF(), QPointF(25, 25));
        QCOMPARE(tile.value("rect").toRectF(), QRectF(25, 50, 10, 20));
        QCOMPARE(m_utils.msecsSinceStartOfDay(QDateTime()), 0);
    }

    void filesAndPassThroughKeys()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("data.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\xffimage", 7));
        file.close();
        QCOMPARE(m_utils.fileDataInBase64(file.fileName()), QString::fromLatin1(QByteArray("\x00\xffimage", 7).toBase64()));
        QCOMPARE(m_utils.fileDataInBase64(dir.filePath("missing")), QString());

        QJsonObject target{{"_request", "old"}, {"keep", 1}};
        Utils::copyPassThroughKeys({{"_request", "new"}, {"_requestId", 7}, {"status", true}}, target);
        QCOMPARE(target, (QJsonObject{{"_request", "new"}, {"_requestId", 7}, {"keep", 1}}));
    }
};

QTEST_MAIN(TstUtils)
#include "tst_utils.moc"
