#pragma once

#include "features/settings/presentation/mixins/settings_tool_context.h"

#include <QCoroTask>

namespace orvane {

class OverlayEntry;

// The backup sheet (export, import) and the confirmation that clears the
// activities and knowledge items. The sheet and the dialog close before
// their action starts; every message goes to the developer section that
// opened them, and none once it is gone.
class BackupDialog {
public:
    static inline const QString kSheetSource = QStringLiteral("qrc:/Orvane/BackupSheet.qml");
    // The confirmation is the shared question; it closes with the button's
    // index, 1 for "Удалить всё".
    static inline const QString kClearDialogSource = QStringLiteral("qrc:/Orvane/QuestionDialog.qml");
    // What the sheet closes with.
    static inline const QString kExport = QStringLiteral("export");
    static inline const QString kImport = QStringLiteral("import");

    static inline const QString kClearTitle = QStringLiteral("Очистить данные");
    // Tags, occurrence changes, the settings and the theme stay: the text
    // says what goes.
    static inline const QString kClearText =
        QStringLiteral("Все активности и заметки будут удалены безвозвратно. Теги и настройки останутся. "
                       "Рекомендуем сначала сделать резервную копию.");
    // Signed in, the deletions are synchronised: they reach the account and
    // every device signed in to it.
    static inline const QString kClearSignedInText =
        QStringLiteral("Все активности и заметки будут удалены безвозвратно — из аккаунта и со всех устройств, "
                       "на которых выполнен вход в него. Теги и настройки останутся. "
                       "Рекомендуем сначала сделать резервную копию.");
    static inline const QString kCancel = QStringLiteral("Отмена");
    static inline const QString kClearButton = QStringLiteral("Удалить всё");

    static inline const QString kClearedMessage =
        QStringLiteral("Все активности и заметки удалены. Перезапустите приложение.");
    // Clearing asked for while an export or import runs: the import would
    // put its records back once it ends, so nothing is cleared.
    static inline const QString kClearWhileBackupMessage =
        QStringLiteral("Идёт резервное копирование. Очистить данные можно после его окончания.");

    // Open, then act on the choice; complete when the action has.
    static QCoro::Task<> show(QPointer<SettingsToolContext> context);
    static QCoro::Task<> showClearDataDialog(QPointer<SettingsToolContext> context);

    static QCoro::Task<> exportData(QPointer<SettingsToolContext> context);
    static QCoro::Task<> importData(QPointer<SettingsToolContext> context);
    static QCoro::Task<> clearData(QPointer<SettingsToolContext> context);
};

} // namespace orvane
