/*
 * Turns a failed request into two texts. The user's sentence is chosen by the kind of failure and,
 * where the server answered, by its status code; the log's line joins the error's own text with a
 * shortened piece of the server's body.
 */
#include "core/services/sync/sync_failure_text.h"

#include "core/utils/text_prefix.h"

namespace orvane {

namespace {

// A short plain reason for the server errors a user meets most.
QString serverReason(int status)
{
    switch (status) {
    case 500:
        return QStringLiteral("внутренняя ошибка сервера");
    case 502:
        return QStringLiteral("ошибка шлюза");
    case 503:
        return QStringLiteral("сервис временно недоступен");
    case 504:
        return QStringLiteral("шлюз не дождался ответа");
    default:
        // Empty tells statusSentence to show the bare number.
        return QString();
    }
}

QString statusSentence(int status)
{
    // For 503 the brackets hold "503 — сервис временно недоступен", for 501 just "501".
    if (status >= 500 && status <= 599) {
        const QString reason = serverReason(status);
        const QString code = reason.isEmpty() ? QString::number(status) : QString::number(status) + QStringLiteral(" — ") + reason;
        return QStringLiteral("сбой на сервере (%1). Попробуйте позже.").arg(code);
    }
    switch (status) {
    case 401:
        return QStringLiteral("сервер не принял вход в аккаунт (401). Войдите снова.");
    case 403:
        return QStringLiteral("сервер запретил доступ к данным аккаунта (403).");
    case 404:
        return QStringLiteral("сервер синхронизации не найден по этому адресу (404).");
    case 408:
        return QStringLiteral("сервер не дождался запроса (408). Попробуйте ещё раз.");
    case 413:
        return QStringLiteral("данных слишком много для одного запроса (413).");
    case 429:
        return QStringLiteral("слишком много запросов (429). Попробуйте через несколько минут.");
    default:
        break;
    }
    // Only codes without a sentence of their own get here, such as 418.
    if (status >= 400 && status <= 499) {
        return QStringLiteral("сервер отклонил запрос (%1).").arg(status);
    }
    // Left for statuses outside 400 to 599, including the 0 that stands for an absent code.
    return QStringLiteral("сервер ответил неожиданно (%1).").arg(status);
}

} // namespace

QString SyncFailureText::of(const ApiError& error)
{
    switch (error.kind()) {
    case ApiError::Kind::HttpStatus:
        return statusSentence(error.statusCode().value_or(0));
    case ApiError::Kind::Network:
        return QStringLiteral("нет связи с сервером. Проверьте подключение к интернету и попробуйте ещё раз.");
    case ApiError::Kind::Timeout:
        return QStringLiteral("сервер не ответил вовремя. Попробуйте позже.");
    case ApiError::Kind::InvalidReply:
        // A success status other than 200 carries no data the protocol knows.
        if (error.statusCode() && *error.statusCode() != 200) {
            // A 204, for instance, is reported as an unexpected answer with its number, not as an
            // unreadable one.
            return statusSentence(*error.statusCode());
        }
        return QStringLiteral("ответ сервера не удалось прочитать. Попробуйте позже.");
    case ApiError::Kind::NotConfigured:
        return QStringLiteral("соединение с сервером не настроено.");
    case ApiError::Kind::InsecureAddress:
        return QStringLiteral("адрес сервера не защищён, данные не отправлены.");
    case ApiError::Kind::Storage:
        return QStringLiteral("не удалось прочитать или сохранить данные входа на этом устройстве.");
    }
    // The switch has no default, so this is reached only by a value that none of its cases names.
    return kUnexpected;
}

QString SyncFailureText::logDetail(const ApiError& error)
{
    QString detail = error.toString();
    // Cut before decoding: a body can be megabytes.
    const QByteArray& raw = error.body();
    // One character takes at most 4 bytes in UTF-8, so 1200 bytes are enough for 300 characters
    // before simplified joins runs of whitespace. It also turns line breaks into spaces, which
    // keeps the entry on one line.
    const QString body = QString::fromUtf8(raw.left(4 * kMaxLoggedBody)).simplified();
    if (!body.isEmpty()) {
        detail += QStringLiteral("; body: ") + textPrefix(body, kMaxLoggedBody).toString();
        // Either cut earns the mark: a 5000-byte body made mostly of spaces may end up shorter
        // than 300 characters and still be incomplete.
        if (body.size() > kMaxLoggedBody || raw.size() > 4 * kMaxLoggedBody) {
            detail += u'…';
        }
    }
    return detail;
}

} // namespace orvane
