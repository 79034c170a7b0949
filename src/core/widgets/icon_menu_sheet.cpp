/*
 * Serves the icon table as a list model, keeps the chosen name and picks the cell colours; a
 * coroutine opens the chooser and turns its answer back into an icon. Icons travel as names: they
 * are converted on the way in and back again when the opened entry closes. A selection set from
 * outside or by a tap goes through one setter, which normalises the name and tells the views.
 */
#include "core/widgets/icon_menu_sheet.h"

#include "core/widgets/chooser_overlay.h"
#include "core/widgets/overlay_host.h"

namespace orvane {

IconMenuSheet::IconMenuSheet(QObject* parent)
    : QAbstractListModel(parent)
{
}

int IconMenuSheet::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(AppIcons::pickerIconNames().size());
}

QVariant IconMenuSheet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const QString& name = AppIcons::pickerIconNames().at(index.row());
    switch (role) {
    case NameRole:
        return name;
    case GlyphRole:
        return AppIcons::ligatureFor(name);
    case SelectedRole:
        return name == m_selectedName;
    case SheetRole:
        // The cast is needed because data() is const while this role hands out a mutable pointer
        // to the model.
        return QVariant::fromValue(const_cast<IconMenuSheet*>(this));
    default:
        return {};
    }
}

QHash<int, QByteArray> IconMenuSheet::roleNames() const
{
    return { { NameRole, "name" }, { GlyphRole, "glyph" }, { SelectedRole, "selected" }, { SheetRole, "sheet" } };
}

void IconMenuSheet::setSelectedName(const QString& name)
{
    // The trip through the icon turns the name into the one the table gives for it, so that it can
    // be compared with the row names; a name that yields nothing becomes empty.
    const QString canonical = AppIcons::iconToName(AppIcons::iconFromName(name)).value_or(QString());
    if (canonical == m_selectedName) {
        return;
    }
    m_selectedName = canonical;
    emit selectedNameChanged();
    if (rowCount() > 0) {
        // All rows are refreshed for this role, which covers both the cell losing the mark and the
        // one gaining it.
        emit dataChanged(index(0), index(rowCount() - 1), { SelectedRole });
    }
}

void IconMenuSheet::setSelectedIcon(const std::optional<IconData>& icon)
{
    setSelectedName(AppIcons::iconToName(icon).value_or(QString()));
}

QString IconMenuSheet::choose(int row)
{
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const QString name = AppIcons::pickerIconNames().at(row);
    // Done before the signal, so a handler of chosen() already reads the new selectedName.
    setSelectedName(name);
    emit chosen(name);
    return name;
}

QColor IconMenuSheet::cellBackground(bool selected, bool dark, const AppColors& colors, const QColor& primary)
{
    if (selected) {
        QColor c = primary;
        c.setAlphaF(0.15f);
        return c;
    }
    return dark ? colors.background() : colors.surfaceVariant();
}

QColor IconMenuSheet::cellBorder(bool selected, bool dark, const AppColors& colors, const QColor& primary)
{
    if (selected) {
        return primary;
    }
    return dark ? colors.surfaceElevated() : colors.border();
}

QColor IconMenuSheet::cellIconColor(bool selected, bool dark, const QColor& primary)
{
    if (selected) {
        return primary;
    }
    // The first byte is the alpha: 0xB3 is 179 of 255, about 0.7.
    return dark ? QColor::fromRgba(0xB3FFFFFF) : AppColors::light().textPrimary();
}

QColor IconMenuSheet::handleColor(bool dark, const AppColors& colors)
{
    return dark ? colors.surfaceElevated() : colors.border();
}

QCoro::Task<std::optional<IconData>> showIconMenuSheet(OverlayHost& host, std::optional<IconData> selectedIcon)
{
    const QVariantMap properties {
        { QStringLiteral("selectedName"), AppIcons::iconToName(selectedIcon).value_or(QString()) },
    };
    OverlayEntry* entry = ChooserOverlay::open(host, QUrl(QStringLiteral("qrc:/Orvane/IconMenuDialog.qml")),
        QUrl(QStringLiteral("qrc:/Orvane/IconMenuSheetView.qml")), properties);
    auto closed = entry->waitForResult();
    const QVariant result = co_await closed;
    // An invalid result, as from an entry closed without a choice, is passed on as nullopt rather
    // than as an empty name.
    co_return AppIcons::iconFromName(result.isValid() ? std::optional<QString>(result.toString()) : std::nullopt);
}

} // namespace orvane
