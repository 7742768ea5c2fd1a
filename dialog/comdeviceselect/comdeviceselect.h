#ifndef COMDEVICESELECT_H
#define COMDEVICESELECT_H

#include "dialog/comdeviceselect/setupdeviceinfo.h"
#include "panekit_export.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class ComDeviceModel;
class SetupDevicesModel;
class Ui_ComDeviceSelectForm;

// The kit's chooser of a storage device (USB stick, memory card), filled by
// its creator, or of an Android Auto phone, which it asks the "androidauto"
// module for. A storage tap reports the device's path and leaves the chooser
// open; a phone tap asks the module to connect the phone and closes it.
class PANEKIT_EXPORT ComDeviceSelect : public QWidget
{
    Q_OBJECT

public:
    // Fixed to int: a host may hand on a kind this kit does not know.
    enum ComDeviceType : int {
        UsbDevice = 0,
        CardDevice = 1,
        AndroidAutoDevice = 2
    };

    // The string list is not read. While reversing the chooser is built
    // hidden and stays inert.
    ComDeviceSelect(QStringList list, ComDeviceSelect::ComDeviceType type, QRect rect, QWidget *parent = nullptr);
    ~ComDeviceSelect() override;

    ComDeviceSelect::ComDeviceType getDeviceType() const;
    // Storage kinds only: the devices, path to slot number.
    void setDeviceHash(QHash<QString, int> devices);
    void setLightDevice(QString path);

    // The hash type of refreshAAOnlineDevices, registered under both the
    // module's and the chooser's spelling. Run before a string connection.
    static void registerMetaTypes();

signals:
    void selectDeviceSig(QString devicePath);
    void clickedDialogOutSig();
    void refreshDevList();
    void changeAADeviceConnectState(unsigned long long int id);

private slots:
    void itemClicked(int row);
    void itemClied(QModelIndex index);
    void refreshDeiviceList(const unsigned long long &connectedId,
                            QSharedPointer<QHash<unsigned long long, QString> > devices);
    void curDeviceChanged(const unsigned long long &id);

private:
    void connectModule(QObject *module);

    Ui_ComDeviceSelectForm *ui;
    ComDeviceModel *m_deviceModel = nullptr;
    SetupDevicesModel *m_phoneModel = nullptr;
    int m_curPhoneRow = -1;
    QList<QSharedPointer<SetupDeviceInfo> > m_phones;
    ComDeviceSelect::ComDeviceType m_type;
};

#endif
