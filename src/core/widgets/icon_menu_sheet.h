#pragma once

#include "core/theme/app_colors.h"
#include "core/widgets/app_icons.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class OverlayHost;

// The icon chooser's state and cells: the 70 offered icons in order, the one
// equal to selectedIcon marked. choose() is what a tap on a cell does.
class IconMenuSheet : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedName READ selectedName WRITE setSelectedName NOTIFY selectedNameChanged)
    Q_PROPERTY(int columns READ columns CONSTANT)

public:
    enum Roles { NameRole = Qt::UserRole + 1, GlyphRole, SelectedRole, SheetRole };

    static constexpr int kColumns = 6;
    static constexpr double kSpacing = 8;
    static constexpr double kCellSize = 56;
    static constexpr double kCellRadius = 12;
    static constexpr double kDialogWidth = 560;
    static constexpr double kDialogHeight = 520;
    static constexpr double kSheetHeightFraction = 0.7;
    static inline const QString kTitle = QStringLiteral("Выбрать иконку");

    explicit IconMenuSheet(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The table name of the chosen icon; empty when none or not a table icon.
    QString selectedName() const { return m_selectedName; }
    void setSelectedName(const QString& name);
    void setSelectedIcon(const std::optional<IconData>& icon);
    int columns() const { return kColumns; }

    // Marks the cell and reports chosen() with its name: the chooser closes
    // with it, also when it was already the chosen one.
    Q_INVOKABLE QString choose(int row);

    Q_INVOKABLE static QColor cellBackground(bool selected, bool dark, const orvane::AppColors& colors,
        const QColor& primary);
    Q_INVOKABLE static QColor cellBorder(bool selected, bool dark, const orvane::AppColors& colors,
        const QColor& primary);
    Q_INVOKABLE static double cellBorderWidth(bool selected) { return selected ? 2 : 1; }
    // Unchosen glyphs: white at 70 % on the dark surfaces, the light theme's
    // text colour on the light ones (white there would not be seen).
    Q_INVOKABLE static QColor cellIconColor(bool selected, bool dark, const QColor& primary);
    Q_INVOKABLE static QColor handleColor(bool dark, const orvane::AppColors& colors);

signals:
    void selectedNameChanged();
    void chosen(const QString& name);

private:
    QString m_selectedName;
};

// Opens the chooser over the host: a dialog at least 600 px wide, else a
// bottom sheet. Completes with the tapped icon, or none when closed without
// a choice.
QCoro::Task<std::optional<IconData>> showIconMenuSheet(OverlayHost& host, std::optional<IconData> selectedIcon);

} // namespace orvane
