#include "common/ui/FixedWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace common::ui {

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

Owned<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t words)
{
    return {
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, words), nullptr),
        &std::free};
}

// The name the window manager gives itself: the _NET_WM_NAME of the window
// that the root's _NET_SUPPORTING_WM_CHECK names; "" without one.
std::string managerName(xcb_connection_t* c, xcb_window_t window)
{
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry)
        return {};
    const auto check =
        property(c, geometry->root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (!check || xcb_get_property_value_length(check.get()) != sizeof(xcb_window_t))
        return {};
    xcb_window_t manager = XCB_WINDOW_NONE;
    std::memcpy(&manager, xcb_get_property_value(check.get()), sizeof manager);
    const auto name = property(c, manager, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 64);
    if (!name)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

// The toolbar type first, then the types Qt gave the window, for a window
// manager that knows none of those before.
void typeAsToolbar(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t types = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolbar = atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    std::vector<xcb_atom_t> list{toolbar};
    if (const auto own = property(c, window, types, XCB_ATOM_ATOM, 32)) {
        const auto count =
            static_cast<std::size_t>(xcb_get_property_value_length(own.get())) / sizeof(xcb_atom_t);
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(own.get()));
        for (std::size_t i = 0; i < count; ++i)
            if (atoms[i] != toolbar)
                list.push_back(atoms[i]);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, types, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(list.size()), list.data());
    xcb_flush(c);
}

// Types the window for Openbox each time it shows: its native window then
// exists and is mapped only after the show event.
class ButtonsKeptOff : public QObject
{
public:
    explicit ButtonsKeptOff(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show)
            showing();
        return false;
    }

private:
    void showing()
    {
        // The offscreen platform answers for X11 too, with no connection.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QWindow* handle = window_.windowHandle();
        if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
            x11->connection() == nullptr || handle == nullptr || window_.internalWinId() == 0)
            return;
        xcb_connection_t* c = x11->connection();
        const auto id = static_cast<xcb_window_t>(window_.internalWinId());
        if (managerName(c, id) != "Openbox")
            return;
        typeAsToolbar(c, id);
        // Openbox maps a toolbar without the keyboard unless it is modal; Qt
        // asks once the window is mapped.
        if (window_.windowType() == Qt::Dialog &&
            !window_.testAttribute(Qt::WA_ShowWithoutActivating))
            handle->requestActivate();
    }

    QWidget& window_;
};

} // namespace

Qt::WindowFlags fixedWindowFlags(Qt::WindowType type)
{
    return type | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

void withoutMinMaxButtons(QWidget& window)
{
    const Qt::WindowFlags flags =
        fixedWindowFlags(window.windowType() == Qt::Tool ? Qt::Tool : Qt::Dialog);
    if (window.windowFlags() != flags)
        window.setWindowFlags(flags);
    new ButtonsKeptOff(window);
}

} // namespace common::ui
