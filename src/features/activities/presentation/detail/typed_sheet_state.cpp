/*
 * Gives typed sheets their shared closing, error and digit filtering steps, signalling an error
 * change only when the text really differs.
 */
#include "features/activities/presentation/detail/typed_sheet_state.h"

#include "features/activities/presentation/detail/picker_result.h"

namespace orvane {

TypedSheetState::TypedSheetState(QString title, bool wide, QObject* parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_wide(wide)
{
}

void TypedSheetState::clear()
{
    // The int is arbitrary: a cleared result carries no value, and fromVariant tests the cleared
    // flag before looking at the value's type.
    emit closeRequested(PickerResult<int>::clearedResult().toVariant());
}

void TypedSheetState::showError(const QString& text)
{
    if (m_errorText != text) {
        m_errorText = text;
        emit errorTextChanged();
    }
}

void TypedSheetState::clearError()
{
    if (!m_errorText.isEmpty()) {
        m_errorText.clear();
        emit errorTextChanged();
    }
}

QString TypedSheetState::digitsOnly(const QString& text, int maxLength)
{
    QString digits;
    for (const QChar c : text) {
        // Only ASCII digits pass, so "1:234" with a limit of 2 gives "12".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < maxLength) {
            digits.append(c);
        }
    }
    return digits;
}

} // namespace orvane
