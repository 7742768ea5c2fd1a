/*
 * Checks a settings store that is reached only through static calls on DataSaveControl, together
 * with the tables of default values in DataDefault. Values go in by key and group, come back with
 * the caller's fallback when nothing is stored, and live in memory until a storage file is named.
 * Because that state belongs to the process and not to a test object, the world is reset before
 * each test row. The later tests follow values through a file, through a clear and through a full
 * reset, and compare the log of calls kept under "settings".
 */
#include "pktest.h"

#include "record/standinrecord.h"
#include "settings/comstridconst.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/resumestridconst.h"
#include "settings/setupstridconst.h"

#include <QTemporaryDir>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each data row, so a value saved by one row
    // cannot satisfy the next.
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void readFallsBackToTheGivenDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QVariant>("expected");
        // Stored before each row: "brightness" = 5 in the empty group, 7 in "other".
        QTest::newRow("unknown key") << "nothing" << QString() << QVariant("fallback");
        // An empty key reads as the fallback, although saving under one is refused with a warning.
        QTest::newRow("empty key") << QString() << QString() << QVariant("fallback");
        QTest::newRow("stored key") << "brightness" << QString() << QVariant(5);
        QTest::newRow("same key, other group") << "brightness" << "other" << QVariant(7);
        QTest::newRow("unknown group") << "brightness" << "nogroup" << QVariant("fallback");
    }

    void readFallsBackToTheGivenDefault()
    {
        QFETCH(QString, key);
        QFETCH(QString, group);
        QFETCH(QVariant, expected);
        QVERIFY(DataSaveControl::saveSettingData("brightness", 5));
        // The same key under "other" is a separate entry. If groups shared a slot, this 7 would
        // overwrite the 5 and the "stored key" row would fail.
        QVERIFY(DataSaveControl::saveSettingData("brightness", 7, "other", true));
        QCOMPARE(DataSaveControl::readSettingData(key, QVariant("fallback"), group), expected);
    }

    void defaultsOfKeysAndGroups()
    {
        QCOMPARE(DataDefault::getDefault(SetupStrIdConst::AutoConnectMode), QVariant(true));
        QCOMPARE(DataDefault::getDefault(SetupStrIdConst::setupBSDPopup), QVariant(true));
        // An unknown key gives an invalid QVariant, which a caller can tell apart from a real
        // default such as false or 0.
        QVERIFY(!DataDefault::getDefault("no such key").isValid());
        QVERIFY(!SetupStrIdConst::setupLangEnglish.isEmpty());

        const QVariantHash volumes = DataDefault::getGroupDefaultData(ComStrIdConst::mainVolumeGroup);
        QStringList streams = volumes.keys();
        // QVariantHash has no fixed key order, so the names are sorted before the comparison.
        streams.sort();
        QCOMPARE(streams, QStringList({"media", "other", "phone", "ringtone", "voice"}));
        for (const QVariant &v : volumes)
            QVERIFY2(v.toInt() >= 0 && v.toInt() <= 40, qPrintable(v.toString()));
        QVERIFY(DataDefault::getGroupDefaultData("no such group").isEmpty());
    }

    void fileKeepsValuesForAFreshStore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("settings.ini");
        // The file has to be named before the saves, since they are meant to land in it.
        DataSaveControl::setStorageFile(path);
        QCOMPARE(DataSaveControl::storageFile(), path);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupBrightNess, 10, QString(), true);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupBSDPopup, false, QString(), true);
        DataSaveControl::saveSettingData("media", 33, ComStrIdConst::mainVolumeGroup, true);
        DataSaveControl::saveSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName, "radio");
        QVERIFY(QFile::exists(path));

        // Back in memory nothing of it shows; a fresh store on the file reads it all.
        pk::resetWorld();
        // The stored value is 10, so getting the fallback 20 proves that the reset cut the store
        // off from the file.
        QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupBrightNess, 20).toInt(), 20);
        DataSaveControl::setStorageFile(path);
        const QVariant bright = DataSaveControl::readSettingData(SetupStrIdConst::setupBrightNess, 20);
        // toInt() would also accept the text "10". Checking the type first makes sure an int comes
        // back from the file as an int, and below a bool as a bool.
        QCOMPARE(bright.userType(), int(QMetaType::Int));
        QCOMPARE(bright.toInt(), 10);
        // The fallback is the opposite of the stored value, so false can only have come from the
        // file.
        const QVariant popup = DataSaveControl::readSettingData(SetupStrIdConst::setupBSDPopup, true);
        QCOMPARE(popup.userType(), int(QMetaType::Bool));
        QCOMPARE(popup.toBool(), false);
        QCOMPARE(DataSaveControl::readSettingData("media", 0, ComStrIdConst::mainVolumeGroup).toInt(), 33);
        // Without its group, "media" is unknown, so the 33 must not show up here.
        QCOMPARE(DataSaveControl::readSettingData("media", 0).toInt(), 0);
        QCOMPARE(DataSaveControl::readSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName),
                 QVariant("radio"));
    }

    void clearForgetsSettingsButNotResume_data()
    {
        QTest::addColumn<bool>("inFile");
        QTest::newRow("memory") << false;
        QTest::newRow("file") << true;
    }

    // Clearing drops plain and grouped settings alike but leaves the resume entry. The fallbacks 0
    // and 20 differ from the saved 3 and 12, so a surviving value would be noticed.
    void clearForgetsSettingsButNotResume()
    {
        QFETCH(bool, inFile);
        QTemporaryDir dir;
        if (inFile)
            DataSaveControl::setStorageFile(dir.filePath("settings.ini"));
        DataSaveControl::saveSettingData(SetupStrIdConst::setupDimmer, 3);
        DataSaveControl::saveSettingData("phone", 12, ComStrIdConst::mainVolumeGroup);
        DataSaveControl::saveSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName, "auxin");

        DataSaveControl::clearSettingData();
        // Naming the same file again before reading means the clear must hold for the file too,
        // not just for values in memory.
        if (inFile)
            DataSaveControl::setStorageFile(dir.filePath("settings.ini"));

        QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupDimmer, 0).toInt(), 0);
        QCOMPARE(DataSaveControl::readSettingData("phone", 20, ComStrIdConst::mainVolumeGroup).toInt(), 20);
        QCOMPARE(DataSaveControl::readSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName),
                 QVariant("auxin"));
    }

    void writesAreRecordedAndResetEmpties()
    {
        DataSaveControl::saveSettingData(ComStrIdConst::systemMute, true, QString(), true);
        // The expected warning must be announced before the call that prints it; Qt Test also
        // fails the test if it never arrives.
        QTest::ignoreMessage(QtWarningMsg, "settings: saveSettingData without a key ignored");
        QVERIFY(!DataSaveControl::saveSettingData(QString(), 1));
        DataSaveControl::saveSrcResume("g", "n", "radio");
        DataSaveControl::clearSettingData();
        DataSaveControl::readSettingData(ComStrIdConst::systemMute);

        // This is a copy, so the saves further down do not change what is compared.
        const QVector<standin::Call> calls = standin::Record::of("settings");
        // Four entries for five calls: the refused save is recorded as well, at index 1 with its
        // empty key, while the read leaves no entry.
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls.at(0).name, QString("saveSettingData"));
        QCOMPARE(calls.at(0).args, QVariantList({ComStrIdConst::systemMute, true, QString(), true}));
        QCOMPARE(calls.at(1).args.value(0).toString(), QString());
        QCOMPARE(calls.at(2).name, QString("saveSrcResume"));
        QCOMPARE(calls.at(3).name, QString("clearSettingData"));

        DataSaveControl::saveSettingData("k", 1);
        DataSaveControl::saveSettingData("removed", 1);
        // Saving an invalid QVariant removes the key instead of storing an empty value.
        DataSaveControl::saveSettingData("removed", QVariant());
        QVERIFY(!DataSaveControl::readSettingData("removed").isValid());
        QTemporaryDir dir;
        DataSaveControl::setStorageFile(dir.filePath("s.ini"));
        // After the reset the store has no file, and neither "k" nor the resume value saved
        // earlier can be read.
        standin::resetAll();
        QVERIFY(DataSaveControl::storageFile().isEmpty());
        QVERIFY(!DataSaveControl::readSettingData("k").isValid());
        QVERIFY(!DataSaveControl::readSrcResume("g", "n").isValid());
    }
};

PK_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
