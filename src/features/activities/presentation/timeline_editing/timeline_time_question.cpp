/*
 * Asks whether a time change applies to one occurrence of a series or to the following ones too,
 * and turns the pressed button's index into an optional choice. The coroutine suspends until the
 * dialog answers.
 */
#include "features/activities/presentation/timeline_editing/timeline_time_question.h"

#include "core/widgets/overlay_host.h"

#include <QUrl>
#include <QVariantMap>

namespace orvane {

const QString TimelineTimeQuestion::kTitle = QStringLiteral("Изменить время?");
const QString TimelineTimeQuestion::kText =
    QStringLiteral("Изменить время только для этого события или для этого и всех последующих?");
// The order is tied to choiceOf, which reads positions: 0 gives none, 1 and 2 give a choice.
const QStringList TimelineTimeQuestion::kButtons{QStringLiteral("Отмена"), QStringLiteral("Только это"),
                                                 QStringLiteral("Это и последующие")};

std::optional<RecurringTimeEditChoice> TimelineTimeQuestion::choiceOf(int button)
{
    switch (button) {
    case 1:
        return RecurringTimeEditChoice::thisOnly;
    case 2:
        return RecurringTimeEditChoice::thisAndFuture;
    default:
        return std::nullopt;
    }
}

QCoro::Task<std::optional<RecurringTimeEditChoice>> TimelineTimeQuestion::ask(QPointer<OverlayHost> host)
{
    if (!host) {
        co_return std::nullopt;
    }
    QVariantMap properties{
        {QStringLiteral("title"), kTitle},
        {QStringLiteral("content"), kText},
        {QStringLiteral("buttons"), kButtons},
    };
    auto shown = host->showPremiumDialog(QUrl(QStringLiteral("qrc:/Orvane/QuestionDialog.qml")), std::move(properties));
    const QVariant button = co_await std::move(shown);
    // An invalid answer becomes -1, which matches no button and so falls to the default of
    // choiceOf.
    co_return choiceOf(button.isValid() ? button.toInt() : -1);
}

} // namespace orvane
