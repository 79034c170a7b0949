#pragma once

#include "core/widgets/page_context.h"
#include "features/settings/presentation/helpers/settings_helper.h"
#include "features/settings/presentation/mixins/auth_state_mixin.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class OverlayEntry;

// The settings page's state and rules: the settings record as the rows show
// it, the theme, the account state, and every change the rows and sheets
// make, sent through the page's one SettingsHelper. The page and its
// sections (SettingsPage.qml) lay it out.
class SettingsPageController : public QObject, public AuthStateMixin {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::PageContext* context READ context WRITE setContext NOTIFY contextChanged)
    // Once the page's holder (its route entry or the dialog) has closed:
    // nothing of an unfinished wait reaches it after that.
    Q_PROPERTY(bool pageClosed READ isPageClosed WRITE setPageClosed NOTIFY pageClosedChanged)

    Q_PROPERTY(bool loaded READ isLoaded NOTIFY settingsChanged)
    Q_PROPERTY(bool showEditorToolbar READ showEditorToolbar NOTIFY settingsChanged)
    Q_PROPERTY(bool showInProgressAnimation READ showInProgressAnimation NOTIFY settingsChanged)
    Q_PROPERTY(int animationStyleIndex READ animationStyleIndex NOTIFY settingsChanged)
    Q_PROPERTY(double uiScale READ uiScale NOTIFY settingsChanged)
    Q_PROPERTY(QString uiScaleLabel READ uiScaleLabel NOTIFY settingsChanged)
    Q_PROPERTY(bool desktopNavPinned READ desktopNavPinned NOTIFY settingsChanged)
    Q_PROPERTY(QString panelSubtitle READ panelSubtitle NOTIFY settingsChanged)
    Q_PROPERTY(bool placementLeft READ placementLeft NOTIFY settingsChanged)
    Q_PROPERTY(int leftStyleIndex READ leftStyleIndex NOTIFY settingsChanged)
    Q_PROPERTY(bool bottomNavFullWidth READ bottomNavFullWidth NOTIFY settingsChanged)
    Q_PROPERTY(QStringList leftStyleLabels READ leftStyleLabels CONSTANT)

    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY themeChanged)
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY themeChanged)
    Q_PROPERTY(QStringList themeLabels READ themeLabels CONSTANT)
    Q_PROPERTY(QStringList themeIcons READ themeIcons CONSTANT)

    Q_PROPERTY(bool showProfile READ showProfile NOTIFY authChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY authChanged)
    Q_PROPERTY(QString profileEmail READ profileEmail NOTIFY authChanged)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY authChanged)
    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY authChanged)
    // The account state is being read.
    Q_PROPERTY(bool authLoading READ isAuthLoading NOTIFY authLoadingChanged)

public:
    static constexpr double kScaleMin = 0.7;
    static constexpr double kScaleMax = 1.2;
    static constexpr int kScaleDivisions = 10;

    explicit SettingsPageController(QObject* parent = nullptr);
    explicit SettingsPageController(PageContext* context, QObject* parent = nullptr);
    ~SettingsPageController() override;

    PageContext* context() const { return m_context; }
    void setContext(PageContext* context);
    bool isPageClosed() const { return m_pageClosed; }
    void setPageClosed(bool closed);

    // The record the rows show: the holder's loaded one, else a new record's.
    Settings settings() const;
    bool isLoaded() const;
    bool showEditorToolbar() const { return settings().showEditorToolbar; }
    bool showInProgressAnimation() const { return settings().showInProgressAnimation; }
    int animationStyleIndex() const { return animationStyleIndexOf(settings().inProgressAnimationStyle); }
    double uiScale() const { return settings().uiScale; }
    QString uiScaleLabel() const { return uiScaleLabelOf(settings().uiScale); }
    bool desktopNavPinned() const { return settings().desktopNavPinned; }
    QString panelSubtitle() const;
    bool placementLeft() const;
    int leftStyleIndex() const;
    bool bottomNavFullWidth() const { return settings().desktopBottomNavFullWidth; }
    QStringList leftStyleLabels() const;

    int themeIndex() const;
    QString themeLabel() const;
    QStringList themeLabels() const;
    QStringList themeIcons() const;

    bool showProfile() const { return showsProfile(authValues()); }
    QString profileName() const { return displayName(authValues()); }
    QString profileEmail() const { return authValues().email.value_or(QString()); }
    bool hasEmail() const { return authValues().email.has_value(); }
    QString avatarLetter() const { return AuthStateMixin::avatarLetter(authValues()); }
    bool isAuthLoading() const { return m_authLoads > 0; }

    // "70%" for 0.7: the value times 100, rounded, and "%".
    static QString uiScaleLabelOf(double scale);
    // 0 for "candyCane", 1 for any other style.
    static int animationStyleIndexOf(const QString& style);

    SettingsHelper& helper() { return m_helper; }

    // The rows' changes.
    Q_INVOKABLE void setShowEditorToolbar(bool value);
    Q_INVOKABLE void setShowInProgressAnimation(bool value);
    // 0 sends "candyCane", any other index "singleArc".
    Q_INVOKABLE void chooseAnimationStyle(int index);
    Q_INVOKABLE void setDesktopNavPinned(bool value);
    // The slider, at a point of its range from 0 to 1: the nearest of its
    // ten steps, sent only when it differs from the one shown (one write per
    // division passed).
    Q_INVOKABLE void moveScaleSlider(double fraction);
    // The panel sheet's choices: "left" / "bottom", the width, the left
    // style by its place in leftStyleLabels.
    Q_INVOKABLE void setDesktopNavPlacement(const QString& placement);
    Q_INVOKABLE void setDesktopBottomNavFullWidth(bool value);
    Q_INVOKABLE void chooseLeftStyle(int index);
    // The theme sheet's choice, by its place in themeLabels.
    Q_INVOKABLE void chooseTheme(int index);

    Q_INVOKABLE orvane::OverlayEntry* openThemeSheet();
    Q_INVOKABLE orvane::OverlayEntry* openPanelSheet();
    // Push "/login" or "/sync-settings"; the account state is read again
    // when the pushed page closes.
    Q_INVOKABLE void openLogin();
    Q_INVOKABLE void openSyncSettings();
    Q_INVOKABLE void reloadAuthState();

    // The push of a page from the account section, then the account state
    // read again; completes once both have.
    QCoro::Task<> pushFromAccount(QString location);
    QCoro::Task<> loadAuthState();

signals:
    void contextChanged();
    void pageClosedChanged();
    void settingsChanged();
    void themeChanged();
    void authChanged();
    void authLoadingChanged();

protected:
    void authValuesChanged() override { emit authChanged(); }

private:
    void follow();

    QPointer<PageContext> m_context;
    SettingsHelper m_helper;
    QMetaObject::Connection m_settingsConnection;
    QMetaObject::Connection m_themeConnection;
    bool m_pageClosed = false;
    bool m_authRequested = false;
    int m_authLoads = 0;
};

} // namespace orvane
