#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QPushButton;
class StudioSwatchButton;
class VisualIdentityStudioState;
struct RestaurantVisualIdentity;

struct StudioOption {
    QString value;
    QString label;
    QString icon;
};

// A row of choice pills over one setting of the draft: the pill of the draft's value is
// selected; a tap writes its value. The pills wrap to fewer per row when the row is narrow.
class StudioOptionRow : public QWidget {
    Q_OBJECT

public:
    using Reader = std::function<QString(const RestaurantVisualIdentity&)>;
    using Writer = std::function<void(const QString& value)>;

    StudioOptionRow(VisualIdentityStudioState& state, const QString& name, const QList<StudioOption>& options, Reader read,
                    Writer write, QWidget* parent = nullptr);

    QPushButton* pill(const QString& value) const;
    QString selectedValue() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place(int columns);

    VisualIdentityStudioState& _state;
    QList<StudioOption> _options;
    QList<QPushButton*> _pills;
    Reader _read;
    QGridLayout* _grid = nullptr;
    int _columns = 0;
};

// The fourteen swatches over one colour of the draft; the swatch equal to it (in upper case)
// is selected.
class StudioSwatchRow : public QWidget {
    Q_OBJECT

public:
    using Reader = std::function<QString(const RestaurantVisualIdentity&)>;
    using Writer = std::function<void(const QString& hex)>;

    StudioSwatchRow(VisualIdentityStudioState& state, const QString& name, Reader read, Writer write, QWidget* parent = nullptr);

    const QList<StudioSwatchButton*>& swatches() const { return _swatches; }

private:
    void refresh();

    VisualIdentityStudioState& _state;
    QList<StudioSwatchButton*> _swatches;
    Reader _read;
};
