#pragma once

#include <QWidget>

#include <utility>

#include "views/widgets/deferred_redraw.h"

class QVBoxLayout;

// A settings tab drawn whole from the window's working copy: one body in a column, built again
// once the current event is over and swapped in, the focused control keeping its focus.
class SettingsRebuiltTab : public QWidget {
    Q_OBJECT

public:
    // Which focused control gets its focus back in the new body, found there by its name.
    enum class KeptFocus { field, anyControl };

    // Builds the tab again once the current event is over.
    void refreshState();

protected:
    SettingsRebuiltTab(const QString& name, KeptFocus kept, QWidget* parent);

    // Shows the first body; called by the tab's constructor once it can build one.
    void start();
    virtual QWidget* buildBody() = 0;
    // An empty body named name and its column, for buildBody.
    std::pair<QWidget*, QVBoxLayout*> newBody(const QString& name);

private:
    void rebuild();

    KeptFocus _kept;
    QVBoxLayout* _column = nullptr;
    QWidget* _body = nullptr;
    DeferredRedraw _redraw;
};
