// The "Devices" tab of the real window against the stand-in local server, driven
// by mouse and keys as a user would: the device table and its editor with the
// detection modules, the camera search and the device passwords.
#include "StandinDatabase.h"
#include "StandinProcess.h"
#include "StartupTestMain.h"
#include "UiTestSupport.h"

#include "base/SettingsSimple.h"
#include "nt_common/core/singleton/SpSingleton.h"
#include "shell/ClientStartup.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using namespace UiTestSupport;

namespace {
const QString kPorchSource = QStringLiteral("rtsp://service:porch71@192.168.1.71:554/cam/realmonitor");
const QString kYardSource = QStringLiteral("rtsp://root:pass4k@192.168.1.72:554/axis-media");
const QString kHallSource = QStringLiteral("rtsp://admin:12345@192.168.1.70:554/h264/ch1/main");
const QString kHallViewerSource = QStringLiteral("rtsp://viewer:12345@192.168.1.70:554/h264/ch1/main");
constexpr int kVideoMs = 30000;
constexpr int kServerMs = 20000;

QQuickItem *under(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = under(child, objectName))
            return found;
    }
    return nullptr;
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

int roleOf(const QAbstractItemModel *model, const QByteArray &name)
{
    return model->roleNames().key(name, -1);
}
} // namespace

class TstDevicesScreens : public QObject
{
    Q_OBJECT
public:
    explicit TstDevicesScreens(LynClient::ClientStartup &startup)
        : m_startup(startup)
    {
    }

private slots:
    void initTestCase();
    void deviceTableShowsTheServersDevices();
    void addedDeviceTakesTheFirstFreeTile();
    void editedNameReachesTableAndServer();
    void detectionModuleSwitchesAndKeepsItsState();
    void moduleParameterIsStored();
    void rejectedSourceIsMarkedAndNotSent();
    void refusedAddShowsAddError();
    void deviceIsDeletedAfterConfirmation();
    void searchFindsCamerasAndSavesTheChecked();
    void passwordPairIsAddedEditedRemoved();
    void savingWithoutServerShowsNetworkError();
    void cleanup();
    void cleanupTestCase();

private:
    bool shown(const QString &objectName) const;
    // Shown and no longer moving: a menu lays its entries out after it opens,
    // and a table lays out its header again as its columns arrive.
    bool settled(const QString &objectName) const;
    bool settled(const std::function<QQuickItem *()> &find) const;
    bool clickItem(QQuickItem *target);
    // Presses, moves in steps and releases the left button, as a hand drags.
    void drag(const QPointF &from, const QPointF &to);
    // The window point at a fraction of the picture a region editor shows.
    QPointF pictureAt(QQuickItem *crop, double x, double y) const;
    void typeInto(const QString &fieldName, const QString &text);
    QAbstractItemModel *modelOf(const QString &tableName);
    int rowWith(QAbstractItemModel *model, const QByteArray &role, const QVariant &value) const;
    QVariant valueAt(QAbstractItemModel *model, int row, const QByteArray &role) const;
    QQuickItem *rowItem(const QString &tableName, const QByteArray &role, const QVariant &value);
    bool clickRow(const QString &tableName, const QByteArray &role, const QVariant &value);
    QString serverLog() const;
    int deviceCount() const { return m_database->rows("cam").size(); }

    LynClient::ClientStartup &m_startup;
    StandinProcess m_standin;
    std::unique_ptr<StandinDatabase> m_database;
    QQuickWindow *m_window = nullptr;
    QList<std::shared_ptr<QAbstractItemModelTester>> m_testers;
    QList<QAbstractItemModel *> m_testedModels;
    qint64 m_porchId = -1;
};

bool TstDevicesScreens::shown(const QString &objectName) const
{
    QQuickItem *found = item(m_window, objectName);
    return found && found->isVisible() && found->window() == m_window;
}

bool TstDevicesScreens::settled(const QString &objectName) const
{
    return settled([&]() -> QQuickItem * { return shown(objectName) ? item(m_window, objectName) : nullptr; });
}

bool TstDevicesScreens::settled(const std::function<QQuickItem *()> &find) const
{
    QPointF last(-1, -1);
    int still = 0;
    return QTest::qWaitFor([&] {
        QQuickItem *found = find();
        if (!found || !found->isVisible() || found->width() <= 0)
            return false;
        const QPointF now = centreOf(found);
        still = now == last ? still + 1 : 0;
        last = now;
        return still >= 2;
    }, kServerMs);
}

bool TstDevicesScreens::clickItem(QQuickItem *target)
{
    if (!target || !target->isVisible())
        return false;
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(target).toPoint());
    return true;
}

void TstDevicesScreens::drag(const QPointF &from, const QPointF &to)
{
    constexpr int steps = 8;
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(m_window, (from + (to - from) * step / steps).toPoint());
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, to.toPoint());
}

QPointF TstDevicesScreens::pictureAt(QQuickItem *crop, double x, double y) const
{
    const QRectF picture = crop->property("picture").toRectF();
    return crop->mapToScene(picture.topLeft() + QPointF(x * picture.width(), y * picture.height()));
}

void TstDevicesScreens::typeInto(const QString &fieldName, const QString &text)
{
    QVERIFY2(click(m_window, fieldName), qPrintable(fieldName));
    QTRY_VERIFY(item(m_window, fieldName)->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    for (const QChar ch : text)
        QTest::keyClick(m_window, ch.toLatin1());
    QTRY_COMPARE(item(m_window, fieldName)->property("text").toString(), text);
}

QAbstractItemModel *TstDevicesScreens::modelOf(const QString &tableName)
{
    QQuickItem *rows = item(m_window, tableName + QStringLiteral("ViewInnerRows"));
    if (!rows)
        return nullptr;
    auto *model = rows->property("model").value<QAbstractItemModel *>();
    if (model && !m_testedModels.contains(model)) {
        m_testedModels.append(model);
        m_testers.append(std::make_shared<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    return model;
}

int TstDevicesScreens::rowWith(QAbstractItemModel *model, const QByteArray &role, const QVariant &value) const
{
    if (!model)
        return -1;
    const int roleId = roleOf(model, role);
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(roleId).toString() == value.toString())
            return row;
    }
    return -1;
}

QVariant TstDevicesScreens::valueAt(QAbstractItemModel *model, int row, const QByteArray &role) const
{
    return model ? model->index(row, 0).data(roleOf(model, role)) : QVariant();
}

QQuickItem *TstDevicesScreens::rowItem(const QString &tableName, const QByteArray &role, const QVariant &value)
{
    QAbstractItemModel *model = modelOf(tableName);
    const int row = rowWith(model, role, value);
    if (row < 0)
        return nullptr;
    const QVariant id = valueAt(model, row, "rowID");
    QQuickItem *rows = item(m_window, tableName + QStringLiteral("ViewInnerRows"));
    QQuickItem *content = rows ? rows->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!content)
        return nullptr;
    // Delegates are matched by the record they show: indexes move as rows arrive.
    for (QQuickItem *delegate : content->childItems()) {
        if (delegate->isVisible() && delegate->objectName().startsWith(QLatin1String("row_"))
            && delegate->property("rowId") == id)
            return delegate;
    }
    return nullptr;
}

bool TstDevicesScreens::clickRow(const QString &tableName, const QByteArray &role, const QVariant &value)
{
    if (!QTest::qWaitFor([&] { return rowItem(tableName, role, value) != nullptr; }, kServerMs))
        return false;
    return clickItem(rowItem(tableName, role, value));
}

QString TstDevicesScreens::serverLog() const
{
    QFile file(m_standin.folder() + QStringLiteral("/localserver.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TstDevicesScreens::initTestCase()
{
    QVERIFY(m_standin.start());
    m_database = std::make_unique<StandinDatabase>(m_standin.folder() + QStringLiteral("/localserver.db"));
    QCOMPARE(deviceCount(), 4);
    useLocalServer(m_standin.port());
    // Failed adds and updates are shown as dialogs.
    SpSingleton<LynClientBase::SettingsSimple>::sharedInstance()->setValue("other", "useDialogOnError", "yes");
    m_window = openWindow(m_startup);
    QVERIFY(m_window);
    QTRY_COMPARE_WITH_TIMEOUT(item(m_window, "connectionStateLabel")->property("text").toString(),
                              QStringLiteral("Connected"), kServerMs);
    QVERIFY(click(m_window, "devicesTabButton"));
    // The page is created in the background; it is there once its tool bar and rows are.
    QTRY_VERIFY_WITH_TIMEOUT(shown("devicesToolBarAddButton") && modelOf("deviceTable"), kServerMs);
    QTRY_COMPARE_WITH_TIMEOUT(modelOf("deviceTable")->rowCount(), 4, kServerMs);
    QTRY_VERIFY(under(item(m_window, "deviceTableViewInnerRows"), "row_3"));
}

void TstDevicesScreens::deviceTableShowsTheServersDevices()
{
    QAbstractItemModel *model = modelOf("deviceTable");
    QVERIFY(model);
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 4, kServerMs);
    for (const QJsonObject &device : m_database->rows("cam"))
        QVERIFY2(rowWith(model, "deviceName", device.value("deviceName").toString()) >= 0,
                 qPrintable(device.value("deviceName").toString()));
    // The header sorts through the proxy: by name, then the other way round.
    // The desktop's events table has a column of the same role, so look inside this table.
    const auto header = [this] { return under(item(m_window, "deviceTable"), QStringLiteral("header_deviceName")); };
    QVERIFY(settled(header));
    QVERIFY(clickItem(header()));
    QTRY_COMPARE(item(m_window, "deviceTable")->property("sortRole").toString(), QStringLiteral("deviceName"));
    QTRY_COMPARE(valueAt(model, 0, "deviceName").toString(), QStringLiteral("Desk camera"));
    QVERIFY(clickItem(header()));
    QTRY_COMPARE(valueAt(model, 0, "deviceName").toString(), QStringLiteral("Garden"));
    // Passwords in source addresses stay hidden in the table.
    QQuickItem *front = rowItem("deviceTable", "deviceName", "Front door");
    QVERIFY(front);
    QQuickItem *cell = under(front, QStringLiteral("cell_%1_source").arg(front->property("rowIndex").toInt()));
    QVERIFY(cell);
    QVERIFY(shownText(cell).contains(QStringLiteral("admin:***@192.168.1.64")));
    QVERIFY(!shownText(cell).contains(QStringLiteral("admin123")));
    // The free-text search narrows the rows.
    typeInto("devicesToolBarFilter", QStringLiteral("garage"));
    QTRY_COMPARE(model->rowCount(), 1);
    QCOMPARE(valueAt(model, 0, "deviceName").toString(), QStringLiteral("Garage"));
    auto *settings = SpSingleton<LynClientBase::SettingsSimple>::sharedInstance().data();
    QTRY_COMPARE(settings->value("deviceTable", "filter", ""), QStringLiteral("garage"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_COMPARE(model->rowCount(), 4);
    QTRY_COMPARE(settings->value("deviceTable", "filter", "-"), QString());
    QCOMPARE(settings->value("deviceTable", "sortRole", ""), QStringLiteral("deviceName"));
    // Columns are chosen from the tool bar's menu, and the choice is kept.
    QVERIFY(click(m_window, "devicesToolBarColumnsButton"));
    QVERIFY(settled("deviceColumn_source"));
    QVERIFY(click(m_window, "deviceColumn_source"));
    QTRY_VERIFY(!item(m_window, "header_source")->isVisible());
    QCOMPARE(settings->value("deviceTable", "hiddenColumns", ""), QStringLiteral("source"));
    QVERIFY(click(m_window, "devicesToolBarColumnsButton"));
    QVERIFY(settled("deviceColumn_source"));
    QVERIFY(click(m_window, "deviceColumn_source"));
    QTRY_VERIFY(item(m_window, "header_source")->isVisible());
    QCOMPARE(settings->value("deviceTable", "hiddenColumns", "-"), QString());
    saveScreenshot(m_window, "devices_table");
}

void TstDevicesScreens::addedDeviceTakesTheFirstFreeTile()
{
    QVERIFY(click(m_window, "devicesToolBarAddButton"));
    QTRY_VERIFY(shown("deviceEditorFrameAcceptButton"));
    typeInto("deviceNameEditField", QStringLiteral("Porch test"));
    typeInto("deviceSourceEditField", kPorchSource);
    QVERIFY(click(m_window, "deviceEditorFrameAcceptButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown("deviceEditorFrameAcceptButton"), kServerMs);

    QAbstractItemModel *model = modelOf("deviceTable");
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(model, "deviceName", "Porch test") >= 0, kServerMs);
    const QJsonObject stored = m_database->rowWhere("cam", "deviceName", "Porch test");
    QVERIFY(!stored.isEmpty());
    QCOMPARE(stored.value("source").toString(), kPorchSource);
    QCOMPARE(stored.value("camType").toInt(), 2);
    // The demo devices hold tiles 0 to 3.
    QCOMPARE(stored.value("tileIndex").toInt(), 4);
    m_porchId = stored.value("rowID").toVariant().toLongLong();
    const int row = rowWith(model, "deviceName", "Porch test");
    QCOMPARE(valueAt(model, row, "tileIndex").toInt(), 4);
    QCOMPARE(valueAt(model, row, "rowID").toLongLong(), m_porchId);
}

void TstDevicesScreens::editedNameReachesTableAndServer()
{
    QAbstractItemModel *model = modelOf("deviceTable");
    // A right click offers the tool bar's actions.
    QTRY_VERIFY(rowItem("deviceTable", "deviceName", "Porch test"));
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier,
                      centreOf(rowItem("deviceTable", "deviceName", "Porch test")).toPoint());
    QVERIFY(settled("deviceRowMenuEdit"));
    QVERIFY(click(m_window, "deviceRowMenuEdit"));
    QTRY_VERIFY(shown("deviceEditorFrameAcceptButton"));
    // The record comes from the server's info answer.
    QTRY_COMPARE_WITH_TIMEOUT(item(m_window, "deviceSourceEditField")->property("text").toString(), kPorchSource, kServerMs);
    QCOMPARE(item(m_window, "deviceNameEditField")->property("text").toString(), QStringLiteral("Porch test"));
    // The stand-in streams the new device; its picture plays in the editor.
    QQuickItem *preview = item(m_window, "cameraPreviewPanel");
    QTRY_VERIFY_WITH_TIMEOUT(preview->property("showingPicture").toBool(), kVideoMs);
    // The test pattern shows many colours; an empty surface is one flat colour.
    const QRect area = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height())).toRect().adjusted(4, 4, -4, -4);
    QTRY_VERIFY_WITH_TIMEOUT(distinctColours(m_window->grabWindow().copy(area)) > 50, kVideoMs);
    saveScreenshot(m_window, "device_editor_device_tab");

    typeInto("deviceNameEditField", QStringLiteral("Porch renamed"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!shown("deviceEditorFrameAcceptButton"), kServerMs);
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(model, "deviceName", "Porch renamed") >= 0, kServerMs);
    QCOMPARE(rowWith(model, "deviceName", "Porch test"), -1);
    QCOMPARE(m_database->rowWhere("cam", "rowID", QString::number(m_porchId)).value("deviceName").toString(),
             QStringLiteral("Porch renamed"));
}

void TstDevicesScreens::detectionModuleSwitchesAndKeepsItsState()
{
    QAbstractItemModel *model = modelOf("deviceTable");
    const QRegularExpression detection(QStringLiteral("SENT \\{[^\\n]*\"action\":\"srRectText\"[^\\n]*\"rstIDDevice\":%1[,}]").arg(m_porchId));
    QVERIFY(!serverLog().contains(detection));

    QVERIFY(clickRow("deviceTable", "deviceName", "Porch renamed"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(shown("deviceEditorDetectionTab"));
    QTRY_VERIFY(item(m_window, "deviceEditorDetectionTab")->isEnabled());
    QVERIFY(click(m_window, "deviceEditorDetectionTab"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("detectorSwitch_cvObjectDetection"), kServerMs);
    QQuickItem *objectSwitch = item(m_window, "detectorSwitch_cvObjectDetection");
    QVERIFY(!objectSwitch->property("checked").toBool());
    // Nine modules, with the icons and hints of their kinds.
    for (const char *workname : {"cvMotionDetection", "cvObjectDetection", "cvFaceDetection", "cvFaceRecognition",
                                 "dummyFireFlameAndSmokeDetection", "cvPLicplate", "dummyPeopleCounter",
                                 "dummyQueueLength", "dummyDetectionOfAbandonedObjects"})
        QVERIFY2(item(m_window, QStringLiteral("detectorPanel_") + workname), workname);
    QCOMPARE(item(m_window, "detectorIcon_cvPLicplate")->property("source").toString(),
             QStringLiteral("qrc:/img/detectors/license_plate.png"));
    QCOMPARE(item(m_window, "detectorIcon_cvMotionDetection")->property("source").toString(),
             QStringLiteral("qrc:/img/detectors/motion.png"));
    QVERIFY(shownText(item(m_window, "detectorHint_cvObjectDetection")).startsWith(QStringLiteral("Detecting instances")));

    // The panels are laid out as they arrive; click once the switch stands still.
    QVERIFY(settled("detectorSwitch_cvObjectDetection"));
    QVERIFY(click(m_window, "detectorSwitch_cvObjectDetection"));
    QTRY_VERIFY_WITH_TIMEOUT(objectSwitch->property("checked").toBool(), kServerMs);
    QCOMPARE(item(m_window, "detectorPanel_cvObjectDetection")->property("state").toString(), QStringLiteral("ON"));
    QTRY_VERIFY_WITH_TIMEOUT(serverLog().contains(detection), kVideoMs);
    saveScreenshot(m_window, "device_editor_detection_tab");

    // Escape closes the editor; opened again, it shows the module still on.
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("deviceEditorFrameAcceptButton"));
    QVERIFY(clickRow("deviceTable", "deviceName", "Porch renamed"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(shown("deviceEditorDetectionTab"));
    QVERIFY(click(m_window, "deviceEditorDetectionTab"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("detectorSwitch_cvObjectDetection"), kServerMs);
    QTRY_VERIFY_WITH_TIMEOUT(item(m_window, "detectorSwitch_cvObjectDetection")->property("checked").toBool(), kServerMs);
    QVERIFY(!item(m_window, "detectorSwitch_cvMotionDetection")->property("checked").toBool());
}

void TstDevicesScreens::moduleParameterIsStored()
{
    // A region that lies outside the picture, as a broken server could hand it out.
    QVERIFY(m_database->storeModuleParams(m_porchId, "cvObjectDetection",
                                          {{"region", QJsonObject{{"x", 5}, {"y", "top"}, {"width", -1}, {"height", 1e300}}}}));
    // The editor is still open on the detection tab.
    QVERIFY(settled("detectorParams_cvObjectDetection"));
    QVERIFY(click(m_window, "detectorParams_cvObjectDetection"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("moduleParam_threshold"), kServerMs);
    QQuickItem *threshold = item(m_window, "moduleParam_threshold");
    QCOMPARE(threshold->property("value").toInt(), 50);
    QVERIFY(shown("moduleParam_classes"));
    QVERIFY(clickItem(threshold));
    QTRY_VERIFY(threshold->hasActiveFocus());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(m_window, Qt::Key_Up);
    QTRY_COMPARE(threshold->property("value").toInt(), 55);
    saveScreenshot(m_window, "device_editor_module_params");

    // The region is dragged over the device's live picture; the broken one is not used.
    QVERIFY(shown("moduleParam_region"));
    QVERIFY(shown("moduleParamRegionWarning_region"));
    QCOMPARE(shownText(item(m_window, "moduleParamRegionText_region")),
             QStringLiteral("Left 0%, top 0%, width 100%, height 100%"));
    QVERIFY(settled("moduleParam_region"));
    QQuickItem *crop = item(m_window, "moduleParam_region");
    QTRY_VERIFY_WITH_TIMEOUT(crop->property("showingPicture").toBool(), kVideoMs);
    // Draw a region from (20 %, 30 %) to (70 %, 80 %), then move it by (+10 %, -10 %).
    drag(pictureAt(crop, 0.2, 0.3), pictureAt(crop, 0.7, 0.8));
    QTRY_COMPARE(shownText(item(m_window, "moduleParamRegionText_region")),
                 QStringLiteral("Left 20%, top 30%, width 50%, height 50%"));
    QCOMPARE(item(m_window, "moduleParamRegionWarning_region")->opacity(), 0.0);
    drag(pictureAt(crop, 0.45, 0.55), pictureAt(crop, 0.55, 0.45));
    QTRY_COMPARE(shownText(item(m_window, "moduleParamRegionText_region")),
                 QStringLiteral("Left 30%, top 20%, width 50%, height 50%"));
    // Inside the frame the live picture shows through; outside it is dimmed.
    const QRect inside = QRectF(pictureAt(crop, 0.35, 0.25), pictureAt(crop, 0.75, 0.65)).toRect();
    QTRY_VERIFY_WITH_TIMEOUT(distinctColours(m_window->grabWindow().copy(inside)) > 50, kVideoMs);
    saveScreenshot(m_window, "device_editor_region");
    QVERIFY(click(m_window, "moduleParamsAcceptButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown("moduleParamsAcceptButton"), kServerMs);
    const QJsonObject params = m_database->moduleParams(m_porchId, "cvObjectDetection");
    QCOMPARE(params.value("threshold").toInt(), 55);
    const QJsonObject region = params.value("region").toObject();
    const double pixel = 2.0 / crop->property("picture").toRectF().width();
    const std::pair<const char *, double> expected[] = {{"x", 0.3}, {"y", 0.2}, {"width", 0.5}, {"height", 0.5}};
    for (const auto &[key, value] : expected)
        QVERIFY2(qAbs(region.value(key).toDouble(-1) - value) <= pixel, key);
    // Read back from the server, the region stands where it was left.
    QVERIFY(click(m_window, "detectorParams_cvObjectDetection"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("moduleParam_region"), kServerMs);
    QTRY_COMPARE(shownText(item(m_window, "moduleParamRegionText_region")),
                 QStringLiteral("Left 30%, top 20%, width 50%, height 50%"));
    QVERIFY(!shown("moduleParamRegionWarning_region"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("moduleParamsAcceptButton"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("deviceEditorFrameAcceptButton"));
}

void TstDevicesScreens::rejectedSourceIsMarkedAndNotSent()
{
    QVERIFY(click(m_window, "devicesToolBarAddButton"));
    QTRY_VERIFY(shown("deviceEditorFrameAcceptButton"));
    QVERIFY(!shown("deviceSourceError"));
    typeInto("deviceNameEditField", QStringLiteral("Broken source"));
    typeInto("deviceSourceEditField", QStringLiteral("no address here"));
    QVERIFY(click(m_window, "deviceEditorFrameAcceptButton"));
    QTRY_VERIFY(shown("deviceSourceError"));
    QVERIFY(!shownText(item(m_window, "deviceSourceError")).isEmpty());
    QTRY_VERIFY(shown("deviceEssentialsFormErrorDialogAcceptButton"));
    QVERIFY(click(m_window, "deviceEssentialsFormErrorDialogAcceptButton"));
    QTRY_VERIFY(!shown("deviceEssentialsFormErrorDialogAcceptButton"));
    // The editor stays open with the mark; Escape closes it.
    QVERIFY(shown("deviceEditorFrameAcceptButton"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("deviceEditorFrameAcceptButton"));
    // Nothing reached the server: the next case's add does, this one never.
    QCOMPARE(deviceCount(), 5);
}

void TstDevicesScreens::refusedAddShowsAddError()
{
    auto *settings = SpSingleton<LynClientBase::SettingsSimple>::sharedInstance().data();
    QFile trigger(m_standin.folder() + QStringLiteral("/refuse-next-add"));
    // Without dialogs, the server's reason stands in the editor, which stays open.
    settings->setValue("other", "useDialogOnError", "no");
    QVERIFY(trigger.open(QIODevice::WriteOnly));
    trigger.close();
    QVERIFY(click(m_window, "devicesToolBarAddButton"));
    QTRY_VERIFY(shown("deviceEditorFrameAcceptButton"));
    typeInto("deviceNameEditField", QStringLiteral("Refused inline"));
    typeInto("deviceSourceEditField", kYardSource);
    QVERIFY(!shown("deviceEditorSaveError"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(shown("deviceEditorSaveError"), kServerMs);
    QCOMPARE(shownText(item(m_window, "deviceEditorSaveError")), QStringLiteral("Failed to add: Adding is refused on request"));
    QVERIFY(!trigger.exists());
    QVERIFY(!shown("deviceEssentialsFormErrorDialogTitle"));
    QVERIFY(shown("deviceEditorFrameAcceptButton"));
    // In sight, not scrolled away below the form.
    const auto sceneRect = [](QQuickItem *it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
    QVERIFY(sceneRect(item(m_window, "deviceEditorFrame")).contains(sceneRect(item(m_window, "deviceEditorSaveError"))));
    saveScreenshot(m_window, "device_editor_inline_error");
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("deviceEditorFrameAcceptButton"));

    // With dialogs, the same refusal is a dialog.
    settings->setValue("other", "useDialogOnError", "yes");
    QVERIFY(trigger.open(QIODevice::WriteOnly));
    trigger.close();
    QVERIFY(click(m_window, "devicesToolBarAddButton"));
    QTRY_VERIFY(shown("deviceEditorFrameAcceptButton"));
    // The form of the last add starts empty again.
    QCOMPARE(item(m_window, "deviceNameEditField")->property("text").toString(), QString());
    QVERIFY(!shown("deviceSourceError"));
    typeInto("deviceNameEditField", QStringLiteral("Refused yard"));
    // The probe asks the server for the camera at an address and fills in its source.
    typeInto("deviceSourceEditField", QStringLiteral("192.168.1.99"));
    QVERIFY(click(m_window, "deviceProbeButton"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("deviceProbeError"), kServerMs);
    typeInto("deviceSourceEditField", QStringLiteral("192.168.1.72"));
    QVERIFY(click(m_window, "deviceProbeButton"));
    QTRY_COMPARE_WITH_TIMEOUT(item(m_window, "deviceSourceEditField")->property("text").toString(), kYardSource, kServerMs);
    QVERIFY(!shown("deviceProbeError"));
    QCOMPARE(item(m_window, "deviceNameEditField")->property("text").toString(), QStringLiteral("Refused yard"));
    QVERIFY(click(m_window, "deviceEditorFrameAcceptButton"));
    QTRY_VERIFY_WITH_TIMEOUT(shown("deviceEssentialsFormErrorDialogTitle"), kServerMs);
    QCOMPARE(shownText(item(m_window, "deviceEssentialsFormErrorDialogTitle")), QStringLiteral("Add error"));
    QCOMPARE(shownText(item(m_window, "deviceEssentialsFormErrorDialogText")), QStringLiteral("Failed to add"));
    QVERIFY(!trigger.exists());
    QVERIFY(!shown("deviceEditorSaveError"));
    QVERIFY(click(m_window, "deviceEssentialsFormErrorDialogAcceptButton"));
    QTRY_VERIFY(!shown("deviceEssentialsFormErrorDialogAcceptButton"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("deviceEditorFrameAcceptButton"));
    QCOMPARE(deviceCount(), 5);
    const QString log = serverLog();
    QVERIFY(log.contains(QStringLiteral("Refused yard")));
    QVERIFY(log.contains(QStringLiteral("Refused inline")));
    QVERIFY(!log.contains(QStringLiteral("Broken source")));
    QVERIFY(!log.contains(QStringLiteral("no address here")));
}

void TstDevicesScreens::deviceIsDeletedAfterConfirmation()
{
    QAbstractItemModel *model = modelOf("deviceTable");
    QVERIFY(clickRow("deviceTable", "deviceName", "Porch renamed"));
    QTest::keyClick(m_window, Qt::Key_Delete);
    QTRY_VERIFY(shown("deviceTableDeleteDialogAcceptButton"));
    QCOMPARE(shownText(item(m_window, "deviceTableDeleteDialogTitle")), QStringLiteral("Delete device"));
    QCOMPARE(shownText(item(m_window, "deviceTableDeleteDialogText")), QStringLiteral("Delete selected device?"));
    // Declining keeps the device.
    QVERIFY(click(m_window, "deviceTableDeleteDialogRejectButton"));
    QTRY_VERIFY(!shown("deviceTableDeleteDialogAcceptButton"));
    QCOMPARE(deviceCount(), 5);
    QVERIFY(click(m_window, "devicesToolBarDeleteButton"));
    QTRY_VERIFY(shown("deviceTableDeleteDialogAcceptButton"));
    QVERIFY(click(m_window, "deviceTableDeleteDialogAcceptButton"));
    QTRY_COMPARE_WITH_TIMEOUT(rowWith(model, "deviceName", "Porch renamed"), -1, kServerMs);
    QCOMPARE(model->rowCount(), 4);
    QVERIFY(m_database->rowWhere("cam", "rowID", QString::number(m_porchId)).isEmpty());
}

void TstDevicesScreens::searchFindsCamerasAndSavesTheChecked()
{
    QVERIFY(click(m_window, "devicesToolBarSearchButton"));
    QTRY_VERIFY(shown("searchDeviceTable"));
    QCOMPARE(shownText(item(m_window, "searchStateLabel")), QStringLiteral("Not searched yet"));
    // A search stopped on the way.
    QVERIFY(click(m_window, "searchStartButton"));
    QTRY_COMPARE(shownText(item(m_window, "searchStateLabel")), QStringLiteral("Searching…"));
    QVERIFY(click(m_window, "searchStopButton"));
    QTRY_COMPARE_WITH_TIMEOUT(shownText(item(m_window, "searchStateLabel")), QStringLiteral("Search stopped"), kServerMs);
    // A whole one: the six IP cameras of the stand-in's network.
    QVERIFY(click(m_window, "searchStartButton"));
    QTRY_COMPARE_WITH_TIMEOUT(shownText(item(m_window, "searchStateLabel")), QStringLiteral("Search finished"), kServerMs);
    QAbstractItemModel *found = modelOf("searchDeviceTable");
    QVERIFY(found);
    QTRY_COMPARE(found->rowCount(), 6);
    for (const QString &name : {"Front door", "Garden", "Garage", "Hall IPC-2MP", "Porch PTZ", "Yard 4K bullet"})
        QVERIFY2(rowWith(found, "deviceName", name) >= 0, qPrintable(name));
    // Address and login are taken apart from the source address.
    int yard = rowWith(found, "deviceName", "Yard 4K bullet");
    QCOMPARE(valueAt(found, yard, "ip").toString(), QStringLiteral("192.168.1.72"));
    QCOMPARE(valueAt(found, yard, "login").toString(), QStringLiteral("root"));
    // Known cameras are not new and not checked; the three others are.
    QCOMPARE(valueAt(found, rowWith(found, "deviceName", "Front door"), "isAdd").toBool(), false);
    QCOMPARE(valueAt(found, yard, "isAdd").toBool(), true);
    saveScreenshot(m_window, "device_search_table");

    // A found camera is edited before it is saved: a double click opens it.
    QTRY_VERIFY(rowItem("searchDeviceTable", "deviceName", "Hall IPC-2MP"));
    QTest::mouseDClick(m_window, Qt::LeftButton, Qt::NoModifier,
                       centreOf(rowItem("searchDeviceTable", "deviceName", "Hall IPC-2MP")).toPoint());
    QTRY_VERIFY(shown("searchDeviceEditorFrameAcceptButton"));
    QCOMPARE(item(m_window, "searchDeviceNameEditField")->property("text").toString(), QStringLiteral("Hall IPC-2MP"));
    // A password of digits only is read from the address as written.
    QCOMPARE(item(m_window, "searchDeviceLoginEditField")->property("text").toString(), QStringLiteral("admin"));
    QCOMPARE(item(m_window, "searchDevicePasswordEditField")->property("text").toString(), QStringLiteral("12345"));
    typeInto("searchDeviceSourceEditField", QStringLiteral("no address here"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(shown("searchDeviceSourceError"));
    QTRY_VERIFY(shown("searchDeviceFormErrorDialogAcceptButton"));
    QVERIFY(click(m_window, "searchDeviceFormErrorDialogAcceptButton"));
    QTRY_VERIFY(!shown("searchDeviceFormErrorDialogAcceptButton"));
    QCOMPARE(valueAt(found, rowWith(found, "deviceName", "Hall IPC-2MP"), "source").toString(), kHallSource);
    // The login and password follow the address, and the address follows them.
    typeInto("searchDeviceSourceEditField", kHallSource);
    QVERIFY(!shown("searchDeviceSourceError"));
    QCOMPARE(item(m_window, "searchDeviceLoginEditField")->property("text").toString(), QStringLiteral("admin"));
    typeInto("searchDeviceLoginEditField", QStringLiteral("viewer"));
    QCOMPARE(item(m_window, "searchDeviceSourceEditField")->property("text").toString(), kHallViewerSource);
    typeInto("searchDeviceNameEditField", QStringLiteral("Hall renamed"));
    saveScreenshot(m_window, "device_search_editor");
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(!shown("searchDeviceEditorFrameAcceptButton"));
    const int hallRow = rowWith(found, "deviceName", "Hall renamed");
    QVERIFY(hallRow >= 0);
    QCOMPARE(valueAt(found, hallRow, "source").toString(), kHallViewerSource);
    QCOMPARE(valueAt(found, hallRow, "login").toString(), QStringLiteral("viewer"));
    QCOMPARE(valueAt(found, hallRow, "ip").toString(), QStringLiteral("192.168.1.70"));
    QCOMPARE(valueAt(found, hallRow, "isAdd").toBool(), true);

    // Unchecked, the yard camera stays out.
    yard = rowWith(found, "deviceName", "Yard 4K bullet");
    QQuickItem *rows = item(m_window, "searchDeviceTableViewInnerRows");
    QVERIFY(clickItem(under(rows, QStringLiteral("checkBox_%1").arg(yard))));
    QTRY_COMPARE(valueAt(found, yard, "isAdd").toBool(), false);
    QVERIFY(click(m_window, "searchSaveButton"));

    QAbstractItemModel *devices = modelOf("deviceTable");
    QTRY_COMPARE_WITH_TIMEOUT(devices->rowCount(), 6, kServerMs);
    QTRY_COMPARE_WITH_TIMEOUT(deviceCount(), 6, kServerMs);
    // The edited camera is saved as edited.
    const QJsonObject hall = m_database->rowWhere("cam", "deviceName", "Hall renamed");
    const QJsonObject porch = m_database->rowWhere("cam", "deviceName", "Porch PTZ");
    QVERIFY(!hall.isEmpty());
    QCOMPARE(hall.value("source").toString(), kHallViewerSource);
    QVERIFY(!porch.isEmpty());
    QVERIFY(m_database->rowWhere("cam", "deviceName", "Yard 4K bullet").isEmpty());
    // Tiles 4 and 5 are the free ones after the four demo devices.
    QCOMPARE(QSet<int>({hall.value("tileIndex").toInt(), porch.value("tileIndex").toInt()}), QSet<int>({4, 5}));
    QCOMPARE(valueAt(devices, rowWith(devices, "deviceName", "Porch PTZ"), "tileIndex").toInt(),
             porch.value("tileIndex").toInt());
    QVERIFY(click(m_window, "searchBackButton"));
    QTRY_VERIFY(shown("deviceTable"));
}

void TstDevicesScreens::passwordPairIsAddedEditedRemoved()
{
    QVERIFY(click(m_window, "devicesToolBarPasswordsButton"));
    QTRY_VERIFY(shown("devicePasswordTable"));
    QAbstractItemModel *model = modelOf("devicePasswordTable");
    QVERIFY(model);
    const int before = m_database->rows("devicePassword").size();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), before, kServerMs);

    QVERIFY(click(m_window, "devicePasswordToolBarAddButton"));
    QTRY_VERIFY(shown("devicePasswordEditorFrameAcceptButton"));
    typeInto("devicePasswordLoginEditField", QStringLiteral("installer"));
    typeInto("devicePasswordPasswordEditField", QStringLiteral("s3cret"));
    QVERIFY(click(m_window, "devicePasswordEditorFrameAcceptButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown("devicePasswordEditorFrameAcceptButton"), kServerMs);
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(model, "login", "installer") >= 0, kServerMs);
    QJsonObject stored = m_database->rowWhere("devicePassword", "login", "installer");
    QCOMPARE(stored.value("password").toString(), QStringLiteral("s3cret"));
    const QString id = stored.value("rowID").toVariant().toString();
    // The password is not shown in the table.
    QTRY_VERIFY(rowItem("devicePasswordTable", "login", "installer"));
    QQuickItem *pair = rowItem("devicePasswordTable", "login", "installer");
    QQuickItem *passwordCell = under(pair, QStringLiteral("cell_%1_password").arg(pair->property("rowIndex").toInt()));
    QVERIFY(passwordCell);
    QVERIFY(!shownText(passwordCell).isEmpty());
    QVERIFY(!shownText(passwordCell).contains(QStringLiteral("s3cret")));
    saveScreenshot(m_window, "device_passwords_table");

    QVERIFY(clickRow("devicePasswordTable", "login", "installer"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(shown("devicePasswordEditorFrameAcceptButton"));
    QTRY_COMPARE_WITH_TIMEOUT(item(m_window, "devicePasswordLoginEditField")->property("text").toString(),
                              QStringLiteral("installer"), kServerMs);
    typeInto("devicePasswordLoginEditField", QStringLiteral("integrator"));
    QVERIFY(click(m_window, "devicePasswordEditorFrameAcceptButton"));
    QTRY_VERIFY_WITH_TIMEOUT(rowWith(model, "login", "integrator") >= 0, kServerMs);
    QCOMPARE(m_database->rowWhere("devicePassword", "rowID", id).value("login").toString(), QStringLiteral("integrator"));
    QCOMPARE(m_database->rowWhere("devicePassword", "rowID", id).value("password").toString(), QStringLiteral("s3cret"));

    QVERIFY(clickRow("devicePasswordTable", "login", "integrator"));
    QTest::keyClick(m_window, Qt::Key_Delete);
    QTRY_VERIFY(shown("devicePasswordTableDeleteDialogAcceptButton"));
    QCOMPARE(shownText(item(m_window, "devicePasswordTableDeleteDialogText")), QStringLiteral("Delete selected record?"));
    QVERIFY(click(m_window, "devicePasswordTableDeleteDialogAcceptButton"));
    QTRY_COMPARE_WITH_TIMEOUT(rowWith(model, "login", "integrator"), -1, kServerMs);
    QVERIFY(m_database->rowWhere("devicePassword", "rowID", id).isEmpty());
    QVERIFY(click(m_window, "devicePasswordToolBarBackButton"));
    QTRY_VERIFY(shown("deviceTable"));
}

void TstDevicesScreens::savingWithoutServerShowsNetworkError()
{
    QVERIFY(m_standin.stop());
    QTRY_COMPARE_WITH_TIMEOUT(item(m_window, "connectionStateLabel")->property("text").toString(),
                              QStringLiteral("Disconnected"), kServerMs);
    QVERIFY(click(m_window, "devicesToolBarAddButton"));
    QTRY_VERIFY(shown("deviceEditorFrameAcceptButton"));
    typeInto("deviceNameEditField", QStringLiteral("While offline"));
    typeInto("deviceSourceEditField", kYardSource);
    QVERIFY(click(m_window, "deviceEditorFrameAcceptButton"));
    QTRY_VERIFY(shown("deviceEssentialsFormErrorDialogTitle"));
    QCOMPARE(shownText(item(m_window, "deviceEssentialsFormErrorDialogTitle")), QStringLiteral("Network error"));
    QCOMPARE(shownText(item(m_window, "deviceEssentialsFormErrorDialogText")),
             QStringLiteral("Connection is lost. Try again later..."));
    saveScreenshot(m_window, "device_editor_network_error");
    QVERIFY(click(m_window, "deviceEssentialsFormErrorDialogAcceptButton"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!shown("deviceEditorFrameAcceptButton"));
}

void TstDevicesScreens::cleanup()
{
    if (QTest::currentTestFailed() && m_window)
        saveScreenshot(m_window, QStringLiteral("devices_failed_%1").arg(QString::fromLatin1(QTest::currentTestFunction())));
}

void TstDevicesScreens::cleanupTestCase()
{
    m_testers.clear();
    m_database.reset();
    if (m_standin.isRunning())
        m_standin.stop();
}

int main(int argc, char *argv[])
{
    return runInStartedClient<TstDevicesScreens>(argc, argv);
}

#include "tst_devices_screens.moc"
