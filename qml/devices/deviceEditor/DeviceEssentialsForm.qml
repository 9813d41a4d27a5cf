import QtQuick 2.15
import QtQuick.Layouts 1.15
import LYN 1.0
import "../../components"
import "../../components/buttons"
import "../../components/text"
import "../../misc"
import "../DeviceSource.js" as DeviceSource

// Name, type and source address of a device. A source the camera-source
// parser cannot take apart is marked and keeps the form from being sent.
LynForm {
    id: form

    property SearchDevicesController searchController
    readonly property bool sourceRejected: sourceProblem !== ""
    property string sourceProblem: ""
    readonly property int ipCameraType: DeviceSource.ipCameraType
    // Where a new device goes on the tile grid.
    property int newTileIndex: 0

    function populateForm(record) {
        nameEdit.text = record.deviceName || ""
        sourceEdit.text = record.source || ""
        var type = record.camType === undefined ? ipCameraType : Number(record.camType)
        typeBox.currentIndex = Math.max(0, typeBox.comboBox.indexOfValue(type))
        sourceProblem = ""
        probeProblem.text = ""
    }

    function getMapParams() {
        var params = { "deviceName": nameEdit.text.trim(), "camType": Number(typeBox.currentValue),
                       "source": sourceEdit.text.trim() }
        if (editorState === Enums.EditorState.ADD)
            params.tileIndex = newTileIndex
        return params
    }

    function validate() {
        sourceProblem = DeviceSource.problem(sourceEdit.text, searchController.parseUrl(sourceEdit.text.trim()),
                                             Number(typeBox.currentValue))
        return sourceProblem
    }

    DeviceTypeController { id: deviceTypes }

    Connections {
        target: form.searchController
        function onSaTryGetRtspByIP(reply) {
            if (reply._request !== "deviceEditorProbe")
                return
            probeButton.enabled = true
            if (reply.status === "OK" && reply.source) {
                sourceEdit.text = reply.source
                if (nameEdit.text.trim() === "" && reply.record && reply.record.deviceName)
                    nameEdit.text = reply.record.deviceName
                form.sourceProblem = ""
                probeProblem.text = ""
            } else {
                probeProblem.text = qsTr("No camera answers at this address")
            }
        }
    }

    LabelEdit {
        id: nameEdit
        objectName: "deviceNameEdit"
        Layout.fillWidth: true
        label: qsTr("Device name")
        placeholderText: qsTr("Front door")
    }
    LabelComboBox {
        id: typeBox
        objectName: "deviceTypeBox"
        Layout.fillWidth: true
        label: qsTr("Device type")
        model: deviceTypes.proxyModel
        textRole: "name"
        valueRole: "code"
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: LynAppStyle.spacing

        LabelEdit {
            id: sourceEdit
            objectName: "deviceSourceEdit"
            Layout.fillWidth: true
            label: qsTr("Source address")
            placeholderText: "rtsp://user:password@192.168.1.10:554/stream"
            onEdited: form.sourceProblem = ""
        }
        LynButton {
            id: probeButton
            objectName: "deviceProbeButton"
            text: qsTr("Find")
            onClicked: {
                if (!form.connected) {
                    form.showNetworkError()
                    return
                }
                var parts = form.searchController.parseUrl(sourceEdit.text)
                enabled = false
                probeProblem.text = ""
                form.searchController.trTryGetRtspByIP({ "ip": parts.IP !== "" ? parts.IP : sourceEdit.text.trim(),
                                                         "_request": "deviceEditorProbe" })
            }
        }
    }
    Binding {
        target: sourceEdit.field
        property: "color"
        value: LynAppStyle.errorColor
        when: form.sourceRejected
    }
    LynLabel {
        objectName: "deviceSourceError"
        Layout.fillWidth: true
        Layout.leftMargin: sourceEdit.labelWidth + LynAppStyle.spacing
        visible: form.sourceRejected
        text: form.sourceProblem
        color: LynAppStyle.errorColor
        wrapMode: Text.WordWrap
    }
    LynLabel {
        id: probeProblem
        objectName: "deviceProbeError"
        Layout.fillWidth: true
        Layout.leftMargin: sourceEdit.labelWidth + LynAppStyle.spacing
        visible: text !== ""
        color: LynAppStyle.warningColor
    }
}
