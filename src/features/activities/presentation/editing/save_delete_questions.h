#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// The texts of the detail page's modal questions, buttons from left to
// right. The page shows them and hands back the index of the button pressed
// (-1 when the dialog was closed another way); SaveDeleteMixin turns the
// index into a choice.
struct QuestionTexts {
    QString title;
    QString content;
    QStringList buttons;
    int errorColouredButton = -1; // drawn in the palette's error colour; -1 for none
};

namespace SaveDeleteQuestions {

inline const QuestionTexts kRecurringComplete{
    QStringLiteral("Завершить повторение?"),
    QStringLiteral("Как вы хотите завершить эту активность?"),
    {QStringLiteral("Отмена"), QStringLiteral("Только сегодня"), QStringLiteral("Остановить серию")},
    2,
};

inline const QuestionTexts kSeriesEdit{
    QStringLiteral("Применить изменение?"),
    QStringLiteral("Применить к этому экземпляру или к этому и всем последующим?"),
    {QStringLiteral("Отмена"), QStringLiteral("Только это"), QStringLiteral("Это и последующие")},
    -1,
};

inline const QuestionTexts kDeleteConfirmation{
    QStringLiteral("Удалить активность?"),
    QStringLiteral("Это действие нельзя отменить"),
    {QStringLiteral("Отмена"), QStringLiteral("Удалить")},
    1,
};

inline const QuestionTexts kRecurringDelete{
    QStringLiteral("Удалить повторяющееся событие?"),
    QStringLiteral("Выберите, какие события вы хотите удалить:"),
    {QStringLiteral("Отмена"), QStringLiteral("Только это"), QStringLiteral("Это и последующие")},
    2,
};

inline const QString kDeleteButtonLabel = QStringLiteral("Удалить активность");

} // namespace SaveDeleteQuestions

} // namespace orvane
