#pragma once

#include "core/network/api_error.h"

#include <QString>

namespace orvane {

// What a failed synchronisation or download tells the user: one plain
// Russian sentence per kind of failure, with the status code where the
// server answered. The error's own text and the server's body are for the
// log only (logDetail): a server's error page is neither readable nor safe
// to show.
class SyncFailureText {
public:
    // Continues "Ошибка синхронизации: " or "Ошибка загрузки: ".
    static QString of(const ApiError& error);
    // The records could not be written on this device.
    static inline const QString kLocalWrite =
        QStringLiteral("не удалось сохранить данные на этом устройстве. Подробности записаны в журнал.");
    // The server's time is more than a day ahead of this device's clock.
    static inline const QString kClockAhead = QStringLiteral(
        "время сервера и часы этого устройства расходятся больше чем на сутки. Проверьте дату и время.");
    // Anything else: a fault of the program rather than of the server.
    static inline const QString kUnexpected =
        QStringLiteral("непредвиденная ошибка. Подробности записаны в журнал.");

    // How much of the server's body the log keeps.
    static constexpr qsizetype kMaxLoggedBody = 300;
    // The error's text and the start of the body on one line, for the log.
    static QString logDetail(const ApiError& error);
};

} // namespace orvane
