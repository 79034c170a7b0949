/*
 * Connects a settings page to the settings and theme holders of its page context and to the
 * account state. Setting the context rewires the change signals and starts the first account read.
 * Getters compute their values from the holders on each call, with defaults while nothing is
 * loaded, and setters hand changes to a helper bound to the same settings holder. Work that waits
 * runs in coroutines that check, after resuming, that the controller still exists.
 */
#include "features/settings/presentation/pages/settings_page_controller.h"

#include "core/navigation/navigator.h"
#include "core/network/http_client.h" // auth_service.h needs it complete
#include "core/services/auth_service.h"
#include "core/services/page_services.h"
#include "core/theme/theme_mode_holder.h"
#include "core/widgets/overlay_host.h"
#include "features/settings/domain/entities/in_progress_animation_style.h"
#include "features/settings/presentation/widgets/settings_sheets.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Finds the nearest slider step: a scale halfway along the range gives half the divisions,
// rounded. The clamp brings a stored scale outside the range to the first or last step.
int scaleStep(double scale)
{
    const double span = SettingsPageController::kScaleMax - SettingsPageController::kScaleMin;
    const int step = static_cast<int>(
        std::lround((scale - SettingsPageController::kScaleMin) / span * SettingsPageController::kScaleDivisions));
    return std::clamp(step, 0, SettingsPageController::kScaleDivisions);
}

// In hundredths, so a step reads back as the value it names (0.85, not
// 0.8500000000000001).
double scaleAt(int step)
{
    const int min = static_cast<int>(std::lround(SettingsPageController::kScaleMin * 100));
    const int max = static_cast<int>(std::lround(SettingsPageController::kScaleMax * 100));
    // Multiplied before the integer division to keep the remainder: a span of 30 hundredths in 4
    // divisions gives 15 at step 2, while dividing first would give 14.
    return (min + (max - min) * step / SettingsPageController::kScaleDivisions) / 100.0;
}

} // namespace

SettingsPageController::SettingsPageController(QObject* parent) : SettingsPageController(nullptr, parent) { }

SettingsPageController::SettingsPageController(PageContext* context, QObject* parent) : QObject(parent)
{
    setContext(context);
}

SettingsPageController::~SettingsPageController() = default;

void SettingsPageController::setContext(PageContext* context)
{
    if (context == m_context) {
        return;
    }
    m_context = context;
    // Rewired before the signals go out, because their listeners read the getters at once and must
    // get the new context's values.
    follow();
    emit contextChanged();
    emit settingsChanged();
    emit themeChanged();
    // The account state is read once the page has its context.
    if (m_context && !m_authRequested) {
        // Set once and not reset, so a later change of context does not read the account again by
        // itself.
        m_authRequested = true;
        reloadAuthState();
    }
}

// Closing goes one way: false is ignored, and a repeated true emits nothing.
void SettingsPageController::setPageClosed(bool closed)
{
    if (closed && !m_pageClosed) {
        m_pageClosed = true;
        emit pageClosedChanged();
    }
}

// Drops the links to the previous holders before making new ones, so that a holder left behind no
// longer triggers updates. Without a context the helper gets a null holder.
void SettingsPageController::follow()
{
    disconnect(m_settingsConnection);
    disconnect(m_themeConnection);
    SettingsBloc* bloc = m_context ? m_context->settingsBloc() : nullptr;
    m_helper.setBloc(bloc);
    if (bloc != nullptr) {
        m_settingsConnection = connect(bloc, &StateHolder::stateChanged, this, &SettingsPageController::settingsChanged);
    }
    if (ThemeModeHolder* theme = m_context ? m_context->themeHolder() : nullptr) {
        m_themeConnection = connect(theme, &StateHolder::stateChanged, this, &SettingsPageController::themeChanged);
    }
}

// Returns a copy, and default settings while there is no holder or its state is not the loaded
// one; isLoaded() tells the two cases apart.
Settings SettingsPageController::settings() const
{
    SettingsBloc* bloc = m_helper.bloc();
    if (bloc != nullptr) {
        if (const auto* loaded = std::get_if<SettingsLoaded>(&bloc->state())) {
            return loaded->settings;
        }
    }
    return Settings{};
}

bool SettingsPageController::isLoaded() const
{
    SettingsBloc* bloc = m_helper.bloc();
    return bloc != nullptr && bloc->isLoaded();
}

QString SettingsPageController::panelSubtitle() const
{
    return DesktopPanelSettingsDialog::getSubtitle(settings());
}

bool SettingsPageController::placementLeft() const
{
    return navigation::desktopNavPlacementFromSettingsString(settings().desktopNavPlacement)
        == navigation::DesktopNavPlacement::left;
}

// The position in the list that leftStyleLabels() also follows, so index and label agree; a style
// not in that list gives -1.
int SettingsPageController::leftStyleIndex() const
{
    const auto style = navigation::desktopLeftNavStyleFromSettingsString(settings().desktopLeftNavStyle);
    return static_cast<int>(DesktopPanelSettingsDialog::leftStyles().indexOf(style));
}

QStringList SettingsPageController::leftStyleLabels() const
{
    QStringList labels;
    for (const auto style : DesktopPanelSettingsDialog::leftStyles()) {
        labels.append(DesktopPanelSettingsDialog::leftStyleLabel(style));
    }
    return labels;
}

int SettingsPageController::themeIndex() const
{
    ThemeModeHolder* theme = m_context ? m_context->themeHolder() : nullptr;
    return AppThemeModeExtension::index(theme ? theme->state() : AppThemeMode::system);
}

QString SettingsPageController::themeLabel() const
{
    return ThemePickerDialog::label(AppThemeModeExtension::fromIndex(themeIndex()));
}

QStringList SettingsPageController::themeLabels() const
{
    QStringList labels;
    for (const auto mode : ThemePickerDialog::order()) {
        labels.append(ThemePickerDialog::label(mode));
    }
    return labels;
}

QStringList SettingsPageController::themeIcons() const
{
    QStringList icons;
    for (const auto mode : ThemePickerDialog::order()) {
        icons.append(ThemePickerDialog::icon(mode));
    }
    return icons;
}

QString SettingsPageController::uiScaleLabelOf(double scale)
{
    // Rounded because 1.15 * 100 is slightly under 115 in floating point and cutting it off would
    // show 114%.
    return QString::number(std::lround(scale * 100)) + QLatin1Char('%');
}

// Index 0 is candyCane and 1 stands for any other result; chooseAnimationStyle() maps back by the
// same pairing, so the two must change together.
int SettingsPageController::animationStyleIndexOf(const QString& style)
{
    return inProgressAnimationStyleFromName(style) == InProgressAnimationStyle::candyCane ? 0 : 1;
}

void SettingsPageController::setShowEditorToolbar(bool value)
{
    m_helper.setShowEditorToolbar(value);
}

void SettingsPageController::setShowInProgressAnimation(bool value)
{
    m_helper.setShowInProgressAnimation(value);
}

void SettingsPageController::chooseAnimationStyle(int index)
{
    m_helper.setInProgressAnimationStyle(enumName(index == 0 ? InProgressAnimationStyle::candyCane
                                                             : InProgressAnimationStyle::singleArc));
}

void SettingsPageController::setDesktopNavPinned(bool value)
{
    m_helper.setDesktopNavPinned(value);
}

void SettingsPageController::moveScaleSlider(double fraction)
{
    const std::optional<Settings> shown = m_helper.current();
    if (!shown) {
        return;
    }
    const int step = scaleStep(kScaleMin + std::clamp(fraction, 0.0, 1.0) * (kScaleMax - kScaleMin));
    // Dragging within one step writes nothing. A stored scale that lies between steps is still
    // written, even when its nearest step is the one chosen, so that it lands exactly on the grid;
    // the tolerance absorbs floating-point noise.
    if (step != scaleStep(shown->uiScale) || std::abs(shown->uiScale - scaleAt(step)) > 1e-9) {
        m_helper.setUiScale(scaleAt(step));
    }
}

void SettingsPageController::setDesktopNavPlacement(const QString& placement)
{
    m_helper.setDesktopNavPlacement(placement);
}

void SettingsPageController::setDesktopBottomNavFullWidth(bool value)
{
    m_helper.setDesktopBottomNavFullWidth(value);
}

void SettingsPageController::chooseLeftStyle(int index)
{
    const auto styles = DesktopPanelSettingsDialog::leftStyles();
    // An index outside the list, such as the -1 that leftStyleIndex() can give, changes nothing.
    if (index >= 0 && index < styles.size()) {
        m_helper.setDesktopLeftNavStyle(navigation::settingsString(styles.at(index)));
    }
}

void SettingsPageController::chooseTheme(int index)
{
    ThemeModeHolder* theme = m_context ? m_context->themeHolder() : nullptr;
    if (theme == nullptr) {
        return;
    }
    // Not awaited: the mode shows at once and is stored after.
    [](QPointer<ThemeModeHolder> cubit, AppThemeMode mode) -> QCoro::Task<> {
        try {
            auto setting = cubit->setTheme(mode);
            co_await setting;
        } catch (const std::exception& e) {
            qWarning("Storing the theme failed: %s", e.what());
        }
    }(theme, AppThemeModeExtension::fromIndex(index));
}

OverlayEntry* SettingsPageController::openThemeSheet()
{
    OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
    if (host == nullptr) {
        return nullptr;
    }
    return ThemePickerDialog::show(*host, this, AppThemeModeExtension::fromIndex(themeIndex()));
}

OverlayEntry* SettingsPageController::openPanelSheet()
{
    OverlayHost* host = m_context ? m_context->overlayHost() : nullptr;
    return host ? DesktopPanelSettingsDialog::show(*host, this) : nullptr;
}

void SettingsPageController::openLogin()
{
    pushFromAccount(QStringLiteral("/login"));
}

void SettingsPageController::openSyncSettings()
{
    pushFromAccount(QStringLiteral("/sync-settings"));
}

void SettingsPageController::reloadAuthState()
{
    loadAuthState();
}

// The location is taken by value since the callers pass a temporary and do not wait. The account
// state is read again once the push completes, as it may have changed in the meantime.
QCoro::Task<> SettingsPageController::pushFromAccount(QString location)
{
    Navigator* router = m_context ? m_context->router() : nullptr;
    if (router == nullptr) {
        co_return;
    }
    QPointer<SettingsPageController> self(this);
    auto pushing = router->push(location);
    co_await pushing;
    if (self) {
        auto loading = self->loadAuthState();
        co_await loading;
    }
}

QCoro::Task<> SettingsPageController::loadAuthState()
{
    PageServices* services = m_context ? m_context->services() : nullptr;
    if (services == nullptr) {
        co_return;
    }
    std::shared_ptr<AuthService> auth;
    try {
        // Getting the service may throw; that is logged and ends the read before the loading
        // counter is touched, so no loading state appears.
        auth = services->authService();
    } catch (const std::exception& e) {
        qWarning("The account state cannot be read: %s", e.what());
        co_return;
    }
    if (!auth) {
        co_return;
    }
    QPointer<SettingsPageController> self(this);
    // Reads can overlap, for instance a manual reload during the first one. The counter then goes
    // 1, 2, 1, 0, and the signal is sent only at the first 1 and at 0, so the loading state does
    // not flicker between them.
    if (++m_authLoads == 1) {
        emit authLoadingChanged();
    }
    auto loading = AuthStateMixin::loadAuthState(std::move(auth), QPointer<QObject>(this));
    co_await loading;
    // The guard comes first, as the counter belongs to a controller that may have been deleted
    // during the wait.
    if (self && --m_authLoads == 0) {
        emit authLoadingChanged();
    }
}

} // namespace orvane
