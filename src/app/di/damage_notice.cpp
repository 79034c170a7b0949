/*
 * Turns the store's damage reports into one Russian sentence: each report gives a part with the
 * box's readable name, the record count and the kept file, and the parts are joined with
 * semicolons.
 */
#include "app/di/damage_notice.h"

#include <QFileInfo>
#include <QStringList>

namespace orvane {
namespace {

QString whatTheBoxHolds(const QString& box)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"activities", "активности"},
        {"activity_exceptions", "изменения повторов"},
        {"knowledge", "заметки"},
        {"tags", "метки"},
        {"settings", "настройки"},
        {"preferences", "оформление"},
        {"sync_queue", "очередь синхронизации"},
    };
    for (const auto& [name, text] : kNames) {
        if (box == QLatin1String(name)) {
            return QString::fromUtf8(text);
        }
    }
    // A box missing from the table is shown under its own name.
    return box;
}

// Picks the Russian plural: 1 and 21 take "запись", 2 to 4 and 22 take "записи", the rest
// "записей". Numbers ending in 11 to 14 are exceptions, so 111 stays with "записей" although it
// ends in 1.
QString records(int count)
{
    const int lastTwo = count % 100;
    const int last = count % 10;
    const char* word = "записей";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            word = "запись";
        } else if (last >= 2 && last <= 4) {
            word = "записи";
        }
    }
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word);
}

} // namespace

QString damageNotice(const std::vector<lodex::DamageReport>& reports)
{
    QStringList parts;
    bool restIsSound = true;
    for (const auto& report : reports) {
        // One report that cannot vouch for the rest removes the reassurance for all.
        restIsSound = restIsSound && report.restIsSound;
        // Without a positive count the part says "все записи" instead of a number.
        QString part = whatTheBoxHolds(report.box) + QStringLiteral(": ")
            + (report.frames > 0 ? records(report.frames) : QStringLiteral("все записи"));
        if (!report.keptFile.isEmpty()) {
            part += QStringLiteral(", сохранены в файле ") + QFileInfo(report.keptFile).fileName();
        }
        parts.append(part);
    }
    if (parts.isEmpty()) {
        return {};
    }
    // The reassurance only where every record outside what was set aside
    // was read.
    return QStringLiteral("Часть данных была повреждена и отложена (") + parts.join(QStringLiteral("; "))
        + (restIsSound ? QStringLiteral("). Остальные данные в порядке.") : QStringLiteral(")."));
}

} // namespace orvane
