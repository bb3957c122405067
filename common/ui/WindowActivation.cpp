#include "common/ui/WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace common::ui {

namespace {

QWidget* ownerOfBox(const QWidget& window)
{
    if (qobject_cast<const QMessageBox*>(&window) == nullptr)
        return nullptr;
    QWidget* parent = window.parentWidget();
    return parent != nullptr ? parent->window() : nullptr;
}

// The program's windows in the order they became active, as far as the rule
// needs it. It sees each activation before the window itself does (as the
// application's event filter). Activations of other programs are not seen:
// coming back from one is like coming back from the last window seen.
class ActivationHistory : public QObject
{
public:
    // The history of the running application, made on first use.
    static const ActivationHistory& instance()
    {
        static QPointer<ActivationHistory> history;
        if (history.isNull()) {
            history = new ActivationHistory(qApp);
            qApp->installEventFilter(history);
            // The activation that asks has passed the filter already.
            if (QWidget* active = QApplication::activeWindow())
                history->noteActive(*active);
        }
        return *history;
    }

    bool backFromOwnBoxes(const QWidget& window) const { return last_ == &window && back_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && QApplication::activeWindow() == window)
                noteActive(*window);
        }
        return false;
    }

private:
    using QObject::QObject;

    void noteActive(QWidget& window)
    {
        last_ = &window;
        if (QWidget* owner = ownerOfBox(window)) {
            if (owner != returnsTo_)
                returnsTo_ = nullptr;
            else
                boxSince_ = true;
            back_ = false;
            return;
        }
        back_ = returnsTo_ == &window && boxSince_;
        returnsTo_ = &window;
        boxSince_ = false;
    }

    QPointer<QWidget> last_;      // the window activated last
    QPointer<QWidget> returnsTo_; // none but its own message boxes were active since it was
    bool boxSince_ = false;       // and one of them was
    bool back_ = false;           // last_ came back from its own message boxes
};

// Whether a modal window is up that is neither `window` nor one it lies in.
bool blockedByModal(const QWidget& window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return false;
    for (const QWidget* w = &window; w != nullptr; w = w->parentWidget())
        if (w == modal)
            return false;
    return true;
}

} // namespace

bool isActivation(const QWidget& window, const QEvent& event)
{
    if (event.type() != QEvent::ActivationChange)
        return false;
    const ActivationHistory& history = ActivationHistory::instance();
    return window.isActiveWindow() && !blockedByModal(window) && !history.backFromOwnBoxes(window);
}

} // namespace common::ui
