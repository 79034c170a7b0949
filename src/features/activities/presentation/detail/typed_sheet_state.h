#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvane {

// What the typed date and time sheets share: their caption, the error line
// and the way they close. The digit fields' rules live in the subclasses.
class TypedSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A typed sheet's state is made by the sheet's opener")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool wide READ isWide CONSTANT)

public:
    // The field that should take the keyboard focus next.
    enum Field { Day, Month, Year, Hour, Minute };
    Q_ENUM(Field)

    QString title() const { return m_title; }
    QString errorText() const { return m_errorText; }
    bool isWide() const { return m_wide; }

    // "Очистить": closes with the cleared result, whatever the fields hold.
    Q_INVOKABLE void clear();

signals:
    void errorTextChanged();
    void focusRequested(int field);
    // The sheet closes with a PickerResult in its variant form.
    void closeRequested(const QVariant& result);

protected:
    TypedSheetState(QString title, bool wide, QObject* parent);

    void showError(const QString& text);
    void clearError();
    // Only digits are kept, at most `maxLength` of them.
    static QString digitsOnly(const QString& text, int maxLength);

private:
    QString m_title;
    QString m_errorText;
    bool m_wide = false;
};

} // namespace orvane
