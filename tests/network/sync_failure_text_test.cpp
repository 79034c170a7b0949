// What a failed synchronisation tells the user, per kind of failure: a
// Russian sentence with the status where the server answered, never the
// server's body or the error's English text; the log keeps those, cut short.
#include "core/services/sync/sync_failure_text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Kind = ApiError::Kind;

// The sentences are compared in full, so a change of wording has to be made in this table too.
TEST(SyncFailureText, OneSentencePerKindOfFailure)
{
    // Has markup and the word "Error" in it, which the search for raw fragments would find if the
    // body leaked into a sentence.
    const QByteArray page = "<html><body><h1>Internal Server Error</h1></body></html>";
    struct Case {
        const char* name;
        ApiError error;
        QString sentence;
    };
    // The kind of error picks the sentence, and for an answered request the status refines it.
    // 401, 403, 404 and 429 have sentences of their own, while another 4xx such as 422 gets a
    // general one with its number. 500, 502, 503 and 504 add a short explanation, 599 just the
    // number. An InvalidReply with status 200 or with none reads as an unreadable answer, but one
    // with 202 as an unexpected answer.
    const Case cases[] = {
        {"no route", ApiError(Kind::Network, "POST /sync/all failed: Connection refused"),
         "нет связи с сервером. Проверьте подключение к интернету и попробуйте ещё раз."},
        {"timeout", ApiError(Kind::Timeout, "POST /sync/all got no reply within 30000 ms"),
         "сервер не ответил вовремя. Попробуйте позже."},
        {"401", ApiError::httpStatus(401, "{\"error\":\"Invalid token\"}", "POST", "/sync/all"),
         "сервер не принял вход в аккаунт (401). Войдите снова."},
        {"403", ApiError::httpStatus(403, "{\"error\":\"Forbidden\"}", "POST", "/sync/all"),
         "сервер запретил доступ к данным аккаунта (403)."},
        {"404", ApiError::httpStatus(404, "Not Found", "POST", "/sync/all"),
         "сервер синхронизации не найден по этому адресу (404)."},
        {"429", ApiError::httpStatus(429, {}, "POST", "/sync/all"),
         "слишком много запросов (429). Попробуйте через несколько минут."},
        {"other 4xx", ApiError::httpStatus(422, "{\"error\":\"bad\"}", "POST", "/sync/all"),
         "сервер отклонил запрос (422)."},
        {"500 with a page", ApiError::httpStatus(500, page, "POST", "/sync/all"),
         "сбой на сервере (500 — внутренняя ошибка сервера). Попробуйте позже."},
        {"502", ApiError::httpStatus(502, page, "POST", "/sync/all"),
         "сбой на сервере (502 — ошибка шлюза). Попробуйте позже."},
        {"503", ApiError::httpStatus(503, {}, "POST", "/sync/all"),
         "сбой на сервере (503 — сервис временно недоступен). Попробуйте позже."},
        {"504", ApiError::httpStatus(504, {}, "POST", "/sync/all"),
         "сбой на сервере (504 — шлюз не дождался ответа). Попробуйте позже."},
        {"other 5xx", ApiError::httpStatus(599, {}, "POST", "/sync/all"), "сбой на сервере (599). Попробуйте позже."},
        {"not JSON", ApiError(Kind::InvalidReply, "POST /sync/all: the reply is not valid JSON", 200, page),
         "ответ сервера не удалось прочитать. Попробуйте позже."},
        {"no data map", ApiError(Kind::InvalidReply, "data is not an object"),
         "ответ сервера не удалось прочитать. Попробуйте позже."},
        {"another success status", ApiError(Kind::InvalidReply, "Unexpected status 202", 202, "{\"queued\":true}"),
         "сервер ответил неожиданно (202)."},
        {"plain http to another host", ApiError(Kind::InsecureAddress, "Refusing http://example.org"),
         "адрес сервера не защищён, данные не отправлены."},
        {"no client", ApiError(Kind::NotConfigured, "The HTTP client is not set up"),
         "соединение с сервером не настроено."},
        {"keychain", ApiError(Kind::Storage, "Could not store the access token"),
         "не удалось прочитать или сохранить данные входа на этом устройстве."},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows run inside one test.
        SCOPED_TRACE(c.name);
        const QString sentence = SyncFailureText::of(c.error);
        EXPECT_EQ(sentence, c.sentence);
        // Guards the table as well: an expected sentence with raw text in it could pass the
        // comparison but would fail here.
        for (const char* raw : {"<", "{", "error", "Error", "HTTP", "status", "POST"}) {
            EXPECT_FALSE(sentence.contains(QLatin1String(raw))) << raw;
        }
    }
}

TEST(SyncFailureText, TheLogKeepsTheErrorAndTheStartOfTheBodyOnOneLine)
{
    // The line break with its two spaces, the tab and the last line break each become one space,
    // which keeps the log entry on a single line.
    const ApiError page = ApiError::httpStatus(500, "<html>\n  <body>Down for\tmaintenance</body>\n</html>", "POST",
                                               "/sync/all");
    EXPECT_EQ(SyncFailureText::logDetail(page),
              page.toString() + "; body: <html> <body>Down for maintenance</body> </html>");

    // A body of 20 MiB shows that the log entry stays short however much the server sends.
    const ApiError huge = ApiError::httpStatus(500, QByteArray(20 * 1024 * 1024, 'e'), "POST", "/sync/all");
    const QString detail = SyncFailureText::logDetail(huge);
    // The ellipsis marks the cut and comes on top of the kMaxLoggedBody characters.
    EXPECT_EQ(detail, huge.toString() + "; body: " + QString(SyncFailureText::kMaxLoggedBody, u'e') + u'…');

    const ApiError bare(Kind::Timeout, "POST /sync/all got no reply within 30000 ms");
    EXPECT_EQ(SyncFailureText::logDetail(bare), bare.toString()) << "no body, nothing added";
}

} // namespace
} // namespace orvane
