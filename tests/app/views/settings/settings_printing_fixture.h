/*
 * Redirects the process-wide services that the printing tab talks to into one temporary folder,
 * then offers helpers that act and wait until the tab is drawn again. The spooler is a generated
 * shell script that shares two files with the test, a call log and a hold marker, so a test can
 * steer it while it runs. SetUp() must install this before a window opens, because opening already
 * starts a queue refresh. afterWindowClosed() resets the file picker, the device folders and the
 * wiring.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "config/settings_wiring.h"
#include "core/hardware/printer_service.h"
#include "core/platform/platform_channels.h"
#include "loopback_devices.h"
#include "settings_window_fixture.h"
#include "views/settings/settings_printing_actions.h"
#include "views/widgets/toggle_switch.h"

// The host's file picker, answering with one path.
class ChosenLogo : public PlatformChannelHandler {
public:
    // Read at each request, so a test may change it between two clicks while the handler stays
    // registered.
    QString path;
    QVariantMap lastArguments;
    // Answers at once, whichever method is called, and keeps the latest arguments so that a test
    // can check which file types were asked for.
    PlatformReply handle(const QString&, const QVariantMap& arguments) override
    {
        lastArguments = arguments;
        return PlatformReply::ok(path);
    }
};

// Tab 6 over a real store, the real printer service wired to it, a queue lister of our own,
// a device folder in a temporary folder, and printers on 127.0.0.1.
class SettingsPrintingTabTest : public SettingsWindowTest {
protected:
    std::unique_ptr<SettingsWiring> wiring;
    QTemporaryDir tools;
    QDir dev;

    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        ASSERT_TRUE(tools.isValid());
        // Takes *settings, so the base SetUp() has to come first.
        wiring = std::make_unique<SettingsWiring>(*settings);
        wiring->installIntoServices(nullptr, nullptr, nullptr);
        setQueues({}, QString());
        dev = QDir(tools.filePath(QStringLiteral("dev")));
        ASSERT_TRUE(dev.mkpath(QStringLiteral("usb")));
        SettingsPrintingActions::setDeviceFolder(dev.path());
        // The tab scans from the folder above, while the service is given its usb subfolder. Both
        // must lie in the same tree, or a scanned path would not be one the service looks at.
        PrinterService::instance().setUsbDeviceFolder(dev.filePath(QStringLiteral("usb")));
        login(QStringLiteral("admin"), QStringLiteral("4826"));
    }

    void afterWindowClosed() override
    {
        // The picker is a local variable of a test body, so its registration must not outlast the
        // test.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr);
        SettingsPrintingActions::setDeviceFolder(QStringLiteral("/dev"));
        PrinterService::instance().setUsbDeviceFolder(QStringLiteral("/dev/usb"));
        wiring->removeFromServices();
    }

    // The spooler lists `queues` (with `defaultQueue` as the default when not empty). Each call
    // leaves a line in lpstatCalls(), and none answers while holdSpooler(true) holds it.
    void setQueues(const QStringList& queues, const QString& defaultQueue)
    {
        QString listing;
        for (const QString& q : queues)
            listing += QStringLiteral("echo 'printer %1 is idle.  enabled since Jan 1 2026'\n").arg(q);
        // With Alpha and Beta listed and Beta as default, "-d" prints "system default destination:
        // Beta" and any other call prints two printer lines and exits 0; without queues that call
        // exits 1. The listing ends in a newline or is empty, which is why "exit" can follow %2
        // directly. Names stand inside single quotes in the script, so they must not contain one.
        const QString script = QStringLiteral("#!/bin/sh\necho \"$*\" >> '%4'\nwhile [ -e '%5' ]; do sleep 0.05; done\n"
                                              "if [ \"$1\" = \"-d\" ]; then\n%1\nexit 0\nfi\n%2exit %3\n")
                                   .arg(defaultQueue.isEmpty() ? QStringLiteral("echo 'no system default destination'")
                                                               : QStringLiteral("echo 'system default destination: %1'").arg(defaultQueue),
                                        listing, queues.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"),
                                        tools.filePath(QStringLiteral("lpstat_calls")), tools.filePath(QStringLiteral("lpstat_hold")));
        const QString path = tools.filePath(QStringLiteral("lpstat"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The fixture creates no lp program at this path, so a job for a queue cannot reach the
        // machine's real spooler.
        PrinterService::instance().setSpoolerPrograms(tools.filePath(QStringLiteral("lp")), path);
    }

    void holdSpooler(bool held)
    {
        QFile hold(tools.filePath(QStringLiteral("lpstat_hold")));
        if (held)
            ASSERT_TRUE(hold.open(QIODevice::WriteOnly));
        else
            hold.remove();
    }
    // The log does not exist before the first call, which counts as 0. Queries with "-d" are
    // logged too, so compare with an earlier count rather than expect one line per refresh.
    int lpstatCalls()
    {
        QFile calls(tools.filePath(QStringLiteral("lpstat_calls")));
        return calls.open(QIODevice::ReadOnly) ? int(calls.readAll().count('\n')) : 0;
    }

    void open(QSize size = QSize(1280, 800))
    {
        showOn(QuillonSettingsDialog::kPrintingTab, size);
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        // The refresh of the system queues that the window starts when it opens.
        KAVRI_WAIT_TRUE(dialog->draft().printing.transient.systemRefreshes == 0, 5000);
        TestSupport::settleLayouts();
    }

    SettingsPrintingDraft& draft() { return dialog->draft().printing; }

    bool has(const QString& name) { return dialog->findChild<QWidget*>(name) != nullptr; }

    void settle() override
    {
        // Two rounds: handlers run in the first may post further events, which the second delivers
        // before the layouts are settled.
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        TestSupport::settleLayouts();
    }
    void click(const QString& name)
    {
        ASSERT_NO_FATAL_FAILURE(SettingsWindowTest::click(name));
        settle();
    }
    bool switchOn(const QString& row) { return in(row)->findChild<ToggleSwitch*>()->isChecked(); }
    QString resultText() { return has(QStringLiteral("settings_printer_test_message")) ? in<QLabel>(QStringLiteral("settings_printer_test_message"))->text() : QString(); }
    // The flag alone is not enough: the button must also exist and be enabled, which shows that
    // the tab was drawn after the test ended.
    void waitTestsIdle() { KAVRI_WAIT_TRUE(!draft().transient.anyTestRunning() && has(QStringLiteral("settings_test_printer_btn")) && in<QPushButton>(QStringLiteral("settings_test_printer_btn"))->isEnabled(), 8000); }
};
