#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class LanMeshService;
class ManagementContext;
class PosDatabase;
class QScrollArea;
class QVBoxLayout;
class SettingsProvider;

// "Multi-Caisses & Z Global": the tills of the store live, and the consolidated Z. It only
// reads: the lanes come from the store network (reloaded on each of its change notifications,
// never polled), the store Z from the database on a worker. UI thread only; answers that come
// back after the panel was closed are dropped.
class MultiRegisterSupervisionPanel : public QWidget {
    Q_OBJECT

public:
    enum class ZDatePreset { today, yesterday, last7Days, thisMonth };

    MultiRegisterSupervisionPanel(ManagementContext& context, QWidget* parent);
    ~MultiRegisterSupervisionPanel() override;

    static QString presetLabel(ZDatePreset preset);
    // The whole-second bounds of `preset` seen at `now`.
    static std::pair<QDateTime, QDateTime> resolveDateRange(ZDatePreset preset, const QDateTime& now);
    // The lane columns for the width available.
    static int laneColumnsFor(int width);

    // "Actualiser": the lanes and the store Z again.
    void refreshAll();
    void showSubView(int index);
    void choosePreset(ZDatePreset preset);
    // None: every till.
    void chooseStation(const std::optional<QString>& stationCode);
    void broadcastCatalog();
    void printZGlobal();
    void exportZGlobalCsv();

    int subView() const { return _subView; }
    bool isLoading() const { return _loading; }
    bool isPrinting() const { return _printing; }
    QVariantList lanes() const { return _lanes; }
    QVariantMap report() const { return _report; }
    ZDatePreset preset() const { return _preset; }
    std::optional<QString> stationFilter() const { return _stationFilter; }

signals:
    // A full refresh was applied (or failed); the lanes alone were reloaded.
    void refreshFinished();
    void lanesReloaded();
    void printFinished();
    void exportFinished(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadLanesOnly();
    void onMeshChanged();
    void redraw();
    LanMeshService* mesh() const;
    SettingsProvider* settings() const;
    PosDatabase& database() const;
    QVariantList readLanes() const;

    QWidget* buildHeader(QWidget* parent);
    QWidget* buildSubTabs(QWidget* parent);
    QWidget* buildLiveSupervisionView(QWidget* parent);
    QWidget* buildZGlobalView(QWidget* parent);

    ManagementContext& _context;
    std::shared_ptr<bool> _alive;
    QVBoxLayout* _column = nullptr;
    QWidget* _content = nullptr;
    QScrollArea* _scroll = nullptr;
    int _columns = 0;
    bool _compact = false;
    int _subView = 0;
    bool _loading = true;
    // Only the latest refresh may land: an earlier one answers for another period or till.
    quint64 _refreshSerial = 0;
    bool _printing = false;
    QVariantList _lanes;
    QVariantMap _report;
    ZDatePreset _preset = ZDatePreset::today;
    std::optional<QString> _stationFilter;
};
