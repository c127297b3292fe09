#pragma once
// The window tree. Every window, part and menu is a Window: it has a parent
// (which owns it), an optional owner, a rectangle in its parent's pixels
// (bottom-left origin), a user-data slot (cargo) and a backend peer that shows
// it. Windows are made with parent->add<T>(...) and go with destroy() or with
// their parent. The model is the truth; peers only mirror it, so a window works
// the same with or without a screen.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/event/event.hpp"
#include "platform/window/color.hpp"
#include "platform/window/font.hpp"
#include "platform/window/geometry.hpp"

namespace window {

enum class Kind { Desktop, Form, Static, PushButton, Edit, Mle, TabPage, BitmapPart, Browse, Menu };

// What changed, for a peer to bring its view up to date.
enum class Change { Geometry, Visibility, Text, Style, Focus, Modal, Pointer, Items, Content };

class Window;

// A backend's view of one window.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void update(Change what) = 0;
    // Gives a key to a part that handles keys itself (the multi-line edit);
    // false when the peer has no native handling and the model should act.
    virtual bool deliverKey(int key, const base::Value& mp2) { (void)key; (void)mp2; return false; }
};

class Window : public event::EventTarget {
public:
    Window(Window* parent, Rect rect) : parent_(parent), rect_(rect) {}
    ~Window() override;

    virtual Kind kind() const = 0;

    // This window's number, given once in the process and never again: a
    // holder that keeps it in place of a pointer finds the window with
    // FindWindow (toolkit.hpp), or learns that it has gone.
    std::uint64_t serial() const { return serial_; }

    Window* parent() const { return parent_; }
    Window* owner() const { return owner_ ? owner_ : parent_; }
    void setOwner(Window* w) { owner_ = w; }
    const std::vector<std::unique_ptr<Window>>& children() const { return children_; }

    // Rectangle in the parent's pixels, bottom-left origin.
    Rect rect() const { return rect_; }
    Point pos() const { return {rect_.x, rect_.y}; }
    Size size() const { return {rect_.w, rect_.h}; }
    void setRect(Rect r);
    void setPos(Point p) { setRect({p.x, p.y, rect_.w, rect_.h}); }
    // Position on the desktop (sums the parents' positions).
    Point desktopPos() const;

    bool visible() const { return visible_; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool v);

    const base::Value& cargo() const { return cargo_; }
    void setCargo(base::Value v) { cargo_ = std::move(v); }

    const Font& font() const { return font_; }
    void setFont(Font f);
    // Presentation colours of a part (text and background); transparent
    // background leaves the parent's drawing visible.
    Color foreground() const { return fg_; }
    Color backgroundColor() const { return bg_; }
    bool transparent() const { return transparent_; }
    void setColors(Color fg, Color bg, bool transparentBackground = false);

    // Makes a child of this window; the new window is shown through the backend.
    template <class T, class... A> T* add(A&&... args) {
        auto child = std::make_unique<T>(this, std::forward<A>(args)...);
        T* raw = child.get();
        children_.push_back(std::move(child));
        static_cast<Window*>(raw)->realize();
        return raw;
    }
    // Destroys this window and its children; the pointer is invalid afterwards.
    void destroy();
    // Destroys every child.
    void destroyChildren();

    // The form this window lies in (itself for a form), nullptr when none.
    class Form* form();
    // False while an application-modal window other than this window's form
    // (or a form it owns) is open: input to it is refused.
    bool acceptsInput();

    Peer* peer() const { return peer_.get(); }
    // Tells the peer about a change (no-op without peer).
    void changed(Change what) { if (peer_) peer_->update(what); }

protected:
    // Called once after construction, when the window is in the tree.
    virtual void realize();
    // Children, then the peer: for destructors of windows whose peer reads
    // their own state, before that state goes.
    void teardown() { destroyChildren(); peer_.reset(); }

private:
    static std::uint64_t nextSerial();

    std::uint64_t serial_ = nextSerial();
    Window* parent_;
    Window* owner_ = nullptr;
    Rect rect_;
    bool visible_ = true;
    base::Value cargo_;
    Font font_;
    Color fg_ = Color::black();
    Color bg_ = Color::index(0);
    bool transparent_ = false;
    std::vector<std::unique_ptr<Window>> children_;
    std::unique_ptr<Peer> peer_;
};

} // namespace window
