/*
 * Lets the user pick a storage device or an Android Auto phone from one list; the kind passed at
 * construction decides which of two models stands behind it. Storage records are pushed in through
 * setDeviceHash() and a tap goes out as a path. Phones come by signal from the "androidauto"
 * module, and a tap goes back to it as an id. No model exists while reversing or when the module
 * is missing, so the code that fills or highlights the list tests its model pointer first.
 */
#include "dialog/comdeviceselect/comdeviceselect.h"

#include "dialog/comdeviceselect/comdevicemodel.h"
#include "dialog/comdeviceselect/setupdevicesmodel.h"
#include "dialog/comdialogkit/comdialogkit.h"
#include "ui_comdeviceselectform.h"
#include "util/picture.h"

#include "appframework/module.h"
#include "appframework/modulemanager.h"

#include <QMetaType>

#include <limits>

namespace {

typedef QSharedPointer<QHash<quint64, QString> > PhoneHash;

const char *const AndroidAutoModule = "androidauto";

QString pictureOf(ComDeviceSelect::ComDeviceType type)
{
    switch (type) {
    case ComDeviceSelect::UsbDevice:
        return QStringLiteral(":/image/07_usb.png");
    case ComDeviceSelect::CardDevice:
        return QStringLiteral(":/image/07_card.png");
    default:
        return QStringLiteral(":/image/01_android_auto.png");
    }
}

} // namespace

void ComDeviceSelect::registerMetaTypes()
{
    // The module spells the id quint64, the chooser unsigned long long: both
    // names must lead to one type id, or the string connection is refused.
    // The module may have registered its spelling already.
    const char *const moduleName = "QSharedPointer<QHash<quint64,QString> >";
    const char *const chooserName = "QSharedPointer<QHash<unsigned long long,QString> >";
    int id = QMetaType::type(moduleName);
    if (id == QMetaType::UnknownType)
        id = qRegisterMetaType<PhoneHash>(moduleName);
    if (QMetaType::type(chooserName) == QMetaType::UnknownType)
        QMetaType::registerTypedef(chooserName, id);
    if (QMetaType::type("unsigned long long int") == QMetaType::UnknownType)
        qRegisterMetaType<unsigned long long>("unsigned long long int");
}

ComDeviceSelect::ComDeviceSelect(QStringList, ComDeviceSelect::ComDeviceType type, QRect rect, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ComDeviceSelectForm)
    , m_type(type)
{
    kxappframework::ModuleManager *manager = kxappframework::ModuleManager::self();
    ui->setupUi(this);
    // m_type is set by now, so getDeviceType() still answers on a chooser left inert here; both
    // model pointers stay null.
    if (ComDialogKit::guardReverse(this, ui->outBackground, "ComDeviceSelect", __LINE__))
        return;

    const QString logo = pictureOf(type);
    ui->deviceLogo->setIcon(logo);
    // The picture's height, but no taller than the pieces' container: the
    // 289 px pictures are drawn fitted to it, and the panel stands inside it.
    const int height = qMin(panekit::loadPicture(logo).height(), ui->widget->minimumHeight());
    ui->deviceLogo->setFixedHeight(height);
    ui->deviceLogo->raise();
    ui->background->setFixedHeight(height);
    ui->background->move(ui->background->x(), 0);

    connect(ui->outBackground, SIGNAL(pressMask(QPoint)), this, SIGNAL(clickedDialogOutSig()));
    setGeometry(rect);

    // Any kind but AndroidAutoDevice takes the storage branch below, where ComDeviceModel labels
    // every kind other than UsbDevice as a card.
    if (type == AndroidAutoDevice) {
        const QSharedPointer<kxappframework::Module> module = manager->getModule(QLatin1String(AndroidAutoModule));
        if (!module)
            return;
        m_phoneModel = new SetupDevicesModel(this);
        ui->list->setModel(m_phoneModel);
        connectModule(module->getModuleObj());
        connect(ui->list, SIGNAL(itemClicked(QModelIndex)), this, SLOT(itemClied(QModelIndex)));
        // Comes last because connectModule() has just wired this signal to the module, and an
        // answer delivered within the emit needs m_phoneModel to exist already.
        emit refreshDevList();
    } else {
        m_deviceModel = new ComDeviceModel(type, this);
        ui->list->setModel(m_deviceModel);
        connect(ui->list, SIGNAL(itemClicked(int)), this, SLOT(itemClicked(int)));
    }
}

ComDeviceSelect::~ComDeviceSelect()
{
    delete ui;
    delete m_phoneModel;
    delete m_deviceModel;
    m_phones.clear();
}

void ComDeviceSelect::connectModule(QObject *module)
{
    // A module without an object answers nothing; the list stays empty.
    if (!module)
        return;
    registerMetaTypes();
    connect(module, SIGNAL(refreshAAOnlineDevices(quint64,QSharedPointer<QHash<quint64,QString> >)), this,
            SLOT(refreshDeiviceList(unsigned long long,QSharedPointer<QHash<unsigned long long,QString> >)));
    connect(this, SIGNAL(refreshDevList()), module, SLOT(getOnlineAADevice()));
    connect(this, SIGNAL(changeAADeviceConnectState(unsigned long long int)), module,
            SLOT(changeAADeviceConnectState(unsigned long long int)));
    connect(module, SIGNAL(aaConnectDeviceChanged(quint64)), this, SLOT(curDeviceChanged(unsigned long long)));
}

ComDeviceSelect::ComDeviceType ComDeviceSelect::getDeviceType() const
{
    return m_type;
}

// Replaces the whole list. QHash iterates in no fixed order, so refreshModel() sorts the records
// and takes the new row count; without that call the model would keep reporting the old one. For a
// USB chooser, slots 1 and 0 become the rows "USB A" (slot 0) and "USB B" (slot 1).
void ComDeviceSelect::setDeviceHash(QHash<QString, int> devices)
{
    if (!m_deviceModel)
        return;
    m_deviceModel->m_devices.clear();
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        ComDeviceInfo device;
        device.path = it.key();
        device.index = it.value();
        m_deviceModel->m_devices.append(device);
    }
    m_deviceModel->refreshModel();
}

void ComDeviceSelect::setLightDevice(QString path)
{
    if (m_deviceModel)
        m_deviceModel->setLightDevice(path);
}

void ComDeviceSelect::itemClicked(int row)
{
    if (!m_deviceModel || row < 0 || row >= m_deviceModel->m_devices.size())
        return;
    emit selectDeviceSig(m_deviceModel->m_devices.at(row).path);
}

// Handles a phone tap. The row indexes m_phones directly, which works because refreshDeiviceList()
// fills it in the same order as the names in the model. An invalid index leaves the chooser open;
// a valid one closes it even when no request is sent.
void ComDeviceSelect::itemClied(QModelIndex index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return;
    const int row = index.row();
    if (row < m_phones.size()) {
        const QSharedPointer<SetupDeviceInfo> phone = m_phones.at(row);
        if (phone && phone->id != std::numeric_limits<quint64>::max())
            emit changeAADeviceConnectState(phone->id);
    }
    // Deletion waits for the event loop, so the list can finish emitting the click that led here.
    deleteLater();
}

// Rebuilds the phones from the module's answer; a null hash empties the list. If the hash yields
// ids 5 then 7 and 7 is connected, m_curPhoneRow becomes 1; a connected id that is not in the hash
// leaves it at -1, and no row is lit.
void ComDeviceSelect::refreshDeiviceList(const unsigned long long &connectedId,
                                         QSharedPointer<QHash<unsigned long long, QString> > devices)
{
    if (!m_phoneModel)
        return;
    m_phones.clear();
    m_curPhoneRow = -1;
    QList<QString> names;
    if (devices) {
        for (auto it = devices->constBegin(); it != devices->constEnd(); ++it) {
            QSharedPointer<SetupDeviceInfo> phone(new SetupDeviceInfo);
            phone->id = it.key();
            phone->name = it.value();
            if (phone->id == connectedId)
                m_curPhoneRow = m_phones.size();
            m_phones.append(phone);
            names.append(phone->name);
        }
    }
    // setListData() leaves the old highlight row in place, so the new one has to be set after the
    // refill.
    m_phoneModel->setListData(names);
    m_phoneModel->setLightIndex(m_curPhoneRow);
}

// Moves the highlight without touching the list; an id not among the known phones clears it with
// row -1.
void ComDeviceSelect::curDeviceChanged(const unsigned long long &id)
{
    if (!m_phoneModel)
        return;
    int row = -1;
    for (int i = 0; i < m_phones.size(); ++i) {
        if (m_phones.at(i) && m_phones.at(i)->id == id) {
            row = i;
            break;
        }
    }
    m_curPhoneRow = row;
    m_phoneModel->setLightIndex(row);
}
