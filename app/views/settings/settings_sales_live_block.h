#pragma once

#include <functional>

#include <QWidget>

class QVBoxLayout;

// A part of a settings tab drawn again from the working copy when what it shows changes,
// without rebuilding the whole tab (its scroll position, focus and the rows around it stay).
// The previous content goes away on the event loop, so a control may ask for a rebuild from
// its own signal.
class SettingsLiveBlock : public QWidget {
    Q_OBJECT

public:
    using Builder = std::function<void(QVBoxLayout* column, QWidget* into)>;
    SettingsLiveBlock(Builder builder, QWidget* parent);

    void rebuild();

private:
    Builder _builder;
    QVBoxLayout* _outer = nullptr;
    QWidget* _content = nullptr;
};
