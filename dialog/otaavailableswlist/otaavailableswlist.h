#ifndef OTAAVAILABLESWLIST_H
#define OTAAVAILABLESWLIST_H

#include "base/mappcontrol/mtransfertypes.h"
#include "dialog/comdetailsmsgdialog/comdetailsmsgdialog.h"
#include "dialog/otaavailableswlist/otafileiteminfo.h"
#include "dialog/otaavailableswlist/otasoftwareupdateinfo.h"
#include "panekit_export.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class ComProgressBarDialog;
class KxIconButton;
class MFileDownloader;
class MMd5VerifyThread;
class QScrollBar;
class QTableWidget;
class QTimer;
class Ui_OTASWListForm;

// The full-screen list of software versions offered over the air. It
// downloads the OTA list file when it opens, shows its entries, asks in a
// details dialog, then downloads the chosen entry's files one after another
// into the update directory, verifies them and hands them to the
// controller's OTA update request.
class PANEKIT_EXPORT OtaAvailableSwList : public QWidget
{
    Q_OBJECT

public:
    explicit OtaAvailableSwList(QWidget *parent = nullptr);
    ~OtaAvailableSwList() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    void exitSwList();
    void cancelByUser();
    void updateColWidth();
    void initUI();
    void updateListData();
    void addListItem(int first);
    // Appends the list file's usable entries; false for a file that cannot
    // be read, a syntax error, a document that is not an array, and [].
    bool parseJsonFile(QString path, bool usb);
    void startUSBOTAProcess();
    void startOTAProcess();
    void startDownload(QString &url, QString &path, QString &id);
    void detectNetwork();

    static bool bIsHaveInstance;

signals:
    void exitView();

private slots:
    void btnClickedSlot(QString id);
    void showDetails(int index);
    void detailDialogBtnClicked(ComDetailsMsgDialog::BtnId id);
    void downloadStatusSlot(QString downloadId, MFileCopyDownloadStatus status);
    void copyStatusSlot(QString Id, MFileCopyDownloadStatus status);
    void networkDetectAbnormal();
    void tableRangeChanged(int min, int max);
    void detailBtnClicked();
    void verifyProgressSlot(int percent);
    void verifyFinishedSlot(int result);
    void verifyCancelled();
    void listDownloadProgress(QString downloadId, float val);
    void listDownloadStalled();

private:
    enum class ListRead { Unreadable, Invalid, Refused, Empty, Read };

    // An address the download agent may be given: http or https.
    static bool isDownloadUrl(const QString &url);

    ListRead readListFile(const QString &path, bool usb);
    void startListDownload();
    void finishListDownload(MFileCopyDownloadStatus status);
    void finishFileDownload(const QString &downloadId, MFileCopyDownloadStatus status);
    void startVerification();
    void closeVerifyDialog();
    void removeStaleUpdateFiles(const QString &dir);
    void setButtonsDisabled(bool disabled);
    QString message() const;
    void setMessage(const QString &text);

    Ui_OTASWListForm *m_form;
    QTableWidget *m_table = nullptr;
    QList<OtaSoftwareUpdateInfo> m_swList;
    ComDetailsMsgDialog *m_detailDialog = nullptr;
    QMap<QString, MFileDownloader *> m_downloaders;
    QList<OtaFileItemInfo> m_otaFiles;
    QStringList m_savePaths;
    int m_fileIndex = 0;
    QObject *m_usbCopyWorker = nullptr;
    QScrollBar *m_customScrollBar = nullptr;
    KxIconButton *m_btnDown = nullptr;
    KxIconButton *m_btnUp = nullptr;
    int m_selectedIndex = -1;
    // The running digest check and its dialog; the check deletes itself.
    QPointer<MMd5VerifyThread> m_verifier;
    QPointer<ComProgressBarDialog> m_verifyDialog;
    // How the last list file read ended, for the message after the list download.
    ListRead m_lastListRead = ListRead::Unreadable;
    QString m_listSavePath;
    bool m_verifyCancelled = false;
    // The directory the chosen entry's files are saved in, fixed at its start.
    QString m_otaDir;
    // Runs while the list downloads, restarted by its progress.
    QTimer *m_listStallTimer = nullptr;
};

#endif
