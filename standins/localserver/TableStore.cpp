#include "TableStore.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace Standin {

namespace {
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QVariant toSql(const QJsonValue &value, TableStore::Kind kind)
{
    switch (kind) {
    case TableStore::Kind::Integer:
        return value.toVariant().toLongLong();
    case TableStore::Kind::Boolean:
        return value.toBool() ? 1 : 0;
    case TableStore::Kind::Text:
        break;
    }
    return value.toString();
}
} // namespace

TableStore::TableStore()
    : m_connection(QStringLiteral("standin-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    defineTables();
}

TableStore::~TableStore()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void TableStore::defineTables()
{
    const Kind I = Kind::Integer, T = Kind::Text, B = Kind::Boolean;
    m_tables.insert("cam", {{"deviceName", T}, {"camType", I}, {"uid", T}, {"source", T}, {"realSource", T},
                            {"rtp", T}, {"sdp", T}, {"tileIndex", I}, {"recState", T}, {"dtRecStarted", I},
                            {"fileSdp", T}});
    m_tables.insert("archive", {{"rstIDDevice", I}, {"type", I}, {"dtStart", I}, {"dtEnd", I}, {"duration", I},
                                {"xOffset", I}, {"filePath", T}, {"secondsMap", T}, {"final", B}, {"detected", T},
                                {"deviceName", T}, {"image", T}});
    m_tables.insert("searchDevices", {{"deviceName", T}, {"camType", I}, {"uid", T}, {"source", T}, {"realSource", T},
                                      {"rtp", T}, {"sdp", T}, {"state", I}, {"isNew", B}});
    m_tables.insert("devicePassword", {{"login", T}, {"password", T}});
    m_tables.insert("telegramSettings", {{"phone", T}, {"code", T}, {"enabled", B}, {"groupName", T}, {"isLink", B}});
    m_tables.insert("youtubeSettings", {{"oauthParams", T}, {"isUploadEvents", B}, {"privacyType", I},
                                        {"isStreamDeviceOnYoutube", B}, {"rstIDStreamDevice", I}, {"serverURL", T},
                                        {"streamKey", T}, {"isMakeStreamOnlyOnEvent", B}, {"channelName", T},
                                        {"access_token", T}, {"refresh_token", T}, {"utc_expired_date", T}});
    m_tables.insert("onlineAccessSettings", {{"login", T}, {"password", T}, {"authKey", T}, {"enabled", B}});
    for (auto it = m_tables.begin(); it != m_tables.end(); ++it)
        it->append({{"dtUpdate", I}, {"dtInsert", I}});
}

bool TableStore::open(const QString &filePath, QString *error, Seed seed)
{
    m_fresh = !QFileInfo::exists(filePath);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(filePath);
    if (!m_db.open() || !createTables()) {
        *error = m_db.lastError().text() + m_lastError;
        return false;
    }
    seedChangeCounter();
    if (m_fresh && seed == Seed::TableSamples)
        addSamples();
    return true;
}

bool TableStore::createTables()
{
    for (auto it = m_tables.constBegin(); it != m_tables.constEnd(); ++it) {
        QStringList columns{QStringLiteral("\"rowID\" INTEGER PRIMARY KEY AUTOINCREMENT")};
        for (const Field &field : it.value())
            columns.append(quoted(field.name) + (field.kind == Kind::Text ? QStringLiteral(" TEXT") : QStringLiteral(" INTEGER")));
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoted(it.key()), columns.join(", ")))) {
            m_lastError = query.lastError().text();
            return false;
        }
    }
    return true;
}

void TableStore::addSamples()
{
    const qint64 hour = 3600 * 1000;
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 6 * hour;
    const QList<QJsonObject> cams{
        {{"deviceName", "Front door"}, {"camType", 2}, {"source", "rtsp://admin:admin@192.168.1.64:554/Streaming/Channels/101"}, {"recState", "recording"}},
        {{"deviceName", "Garden"}, {"camType", 2}, {"source", "rtsp://192.168.1.65:554/live"}, {"recState", "idle"}},
        {{"deviceName", "Desk camera"}, {"camType", 3}, {"source", "usb://0"}, {"recState", "idle"}},
    };
    QList<qint64> camIds;
    for (const QJsonObject &cam : cams)
        camIds.append(insert("cam", cam));
    for (int i = 0; i < 6; ++i) {
        const qint64 dtStart = start + i * hour;
        const int cam = i % 2;
        insert("archive", {{"rstIDDevice", camIds.at(cam)}, {"type", i % 3 == 0 ? 1 : 0}, {"dtStart", dtStart},
                           {"dtEnd", dtStart + 90 * 1000}, {"duration", 90}, {"xOffset", 0},
                           {"filePath", QStringLiteral("archive/%1.mp4").arg(i)}, {"final", true},
                           {"detected", i % 3 == 0 ? "person" : ""}, {"deviceName", cams.at(cam).value("deviceName")}});
    }
    insert("devicePassword", {{"login", "admin"}, {"password", "admin"}});
    insert("telegramSettings", {{"phone", ""}, {"code", ""}, {"enabled", false}, {"groupName", ""}, {"isLink", false}});
    insert("youtubeSettings", {{"privacyType", 1}, {"rstIDStreamDevice", -1}, {"serverURL", "rtmp://a.rtmp.youtube.com/live2"},
                               {"channelName", "Undefined channel"}});
    insert("onlineAccessSettings", {{"enabled", true}});
}

void TableStore::seedChangeCounter()
{
    for (auto it = m_tables.constBegin(); it != m_tables.constEnd(); ++it) {
        QSqlQuery query(m_db);
        if (query.exec(QStringLiteral("SELECT MAX(\"dtUpdate\") FROM %1").arg(quoted(it.key()))) && query.next())
            m_lastTime = qMax(m_lastTime, query.value(0).toLongLong());
    }
}

bool TableStore::hasTable(const QString &table) const
{
    return m_tables.contains(table);
}

bool TableStore::fieldKind(const QString &table, const QString &field, Kind *kind) const
{
    if (field == QLatin1String("rowID")) {
        *kind = Kind::Integer;
        return true;
    }
    for (const Field &f : m_tables.value(table)) {
        if (f.name == field) {
            *kind = f.kind;
            return true;
        }
    }
    return false;
}

QJsonObject TableStore::recordFrom(const QString &table, const QSqlRecord &row) const
{
    QJsonObject record{{"rowID", row.value("rowID").toLongLong()}};
    for (const Field &field : m_tables.value(table)) {
        const QVariant value = row.value(field.name);
        if (value.isNull())
            continue;
        if (field.kind == Kind::Integer)
            record.insert(field.name, value.toLongLong());
        else if (field.kind == Kind::Boolean)
            record.insert(field.name, value.toLongLong() != 0);
        else
            record.insert(field.name, value.toString());
    }
    return record;
}

QList<QJsonObject> TableStore::all(const QString &table) const
{
    QList<QJsonObject> records;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY \"rowID\" DESC").arg(quoted(table))))
        return records;
    while (query.next())
        records.append(recordFrom(table, query.record()));
    return records;
}

bool TableStore::find(const QString &table, qint64 rowId, QJsonObject *record) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE \"rowID\" = ?").arg(quoted(table)));
    query.addBindValue(rowId);
    if (!query.exec() || !query.next())
        return false;
    *record = recordFrom(table, query.record());
    return true;
}

qint64 TableStore::insert(const QString &table, const QJsonObject &values)
{
    const qint64 now = nextTime();
    QStringList names{quoted("dtInsert"), quoted("dtUpdate")};
    QVariantList bound{now, now};
    for (const Field &field : m_tables.value(table)) {
        if (field.name == QLatin1String("dtInsert") || field.name == QLatin1String("dtUpdate") || !values.contains(field.name))
            continue;
        names.append(quoted(field.name));
        bound.append(toSql(values.value(field.name), field.kind));
    }
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(table), names.join(", "), QStringList(QVector<QString>(names.size(), "?").toList()).join(", ")));
    for (const QVariant &value : qAsConst(bound))
        query.addBindValue(value);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

bool TableStore::update(const QString &table, qint64 rowId, const QJsonObject &values)
{
    QStringList sets{quoted("dtUpdate") + " = ?"};
    QVariantList bound{nextTime()};
    for (const Field &field : m_tables.value(table)) {
        if (field.name == QLatin1String("dtInsert") || field.name == QLatin1String("dtUpdate") || !values.contains(field.name))
            continue;
        sets.append(quoted(field.name) + " = ?");
        bound.append(toSql(values.value(field.name), field.kind));
    }
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE \"rowID\" = ?").arg(quoted(table), sets.join(", ")));
    for (const QVariant &value : qAsConst(bound))
        query.addBindValue(value);
    query.addBindValue(rowId);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return query.numRowsAffected() > 0;
}

bool TableStore::remove(const QString &table, qint64 rowId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE \"rowID\" = ?").arg(quoted(table)));
    query.addBindValue(rowId);
    return query.exec() && query.numRowsAffected() > 0;
}

QString TableStore::lastError() const
{
    return m_lastError;
}

qint64 TableStore::nextTime()
{
    m_lastTime = qMax(QDateTime::currentMSecsSinceEpoch(), m_lastTime + 1);
    return m_lastTime;
}

} // namespace Standin
