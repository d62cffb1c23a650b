#pragma once

#include <QString>
#include <QStringList>

// Starts the application when the user logs in to the desktop, through the per-user XDG
// autostart entry "<config>/autostart/com.kavripos.app.desktop" that the desktop session reads
// at login (<config> is $XDG_CONFIG_HOME, else $HOME/.config). It keeps no state of its own.
class AutoStartService {
public:
    struct Options {
        bool testRun = false;       // never writes
        QString home;               // empty: there is no entry and the service cannot act
        QString configHome;         // $XDG_CONFIG_HOME; empty or relative: home + "/.config"
        QString executablePath;     // the program the entry starts
    };

    static constexpr char kLabel[] = "com.kavripos.app";

    explicit AutoStartService(Options options);
    static AutoStartService& instance();
    static Options defaultOptions();

    // True when the entry now matches the wanted state.
    bool setEnabled(bool enabled) const;
    // Whether the entry exists.
    bool isEnabled() const;

    // The entry's path; empty without a home folder.
    QString entryPath() const;
    // The command line of the entry.
    QStringList programArguments() const;
    // The Desktop Entry text for these arguments, each quoted and escaped for the Exec key.
    static QString entryContent(const QStringList& arguments);
    static QString quoteExecArgument(const QString& argument);

private:
    Options _options;
};
