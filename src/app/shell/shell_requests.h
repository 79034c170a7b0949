#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

namespace orvane {

class MainPageController;

// Where the shell's three requests to screens of their own end: the activity
// detail overlay (a new activity), the tag editor (a new tag) and scrolling
// the activities timeline to an activity. Each has one handler, which the
// screen that answers it sets; until one is set, the request is logged and
// nothing is shown.
class ShellRequests : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    using ActivityHandler = std::function<void(const QVariant& activity)>;

    explicit ShellRequests(QObject* parent = nullptr);

    // Answers the controller's requests from now on.
    void follow(MainPageController& controller);

    void setActivityDetailOverlayHandler(Handler handler) { m_activityDetailOverlay = std::move(handler); }
    void setTagEditorHandler(Handler handler) { m_tagEditor = std::move(handler); }
    void setScrollToActivityHandler(ActivityHandler handler) { m_scrollToActivity = std::move(handler); }

    void showActivityDetailOverlay() const;
    void showTagEditor() const;
    void scrollToActivity(const QVariant& activity) const;

private:
    Handler m_activityDetailOverlay;
    Handler m_tagEditor;
    ActivityHandler m_scrollToActivity;
};

} // namespace orvane
